/*
 * Checks length, copying and comparison of 16-bit strings, printf-style formatting, and conversion
 * between UTF-16, UTF-8 and single-byte code pages. Conversions are tried through helpers that
 * return strings and through calls that fill a caller's buffer and answer a count. The tests do
 * not build on each other, but the process locale is shared: the formatting test changes it and
 * must put it back.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Strings, LengthCopyAndCompare)
{
    EXPECT_EQ(lstrlenW(nullptr), 0u);
    EXPECT_EQ(lstrlenW(u"abc"), 3u);
    WCHAR buffer[8];
    // The count includes the terminator, so 8 leaves room for seven characters.
    lstrcpynW(buffer, u"abcdefghij", 8);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    lstrcpyW(buffer, u"ab");
    lstrcatW(buffer, u"cd");
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_LT(lstrcmpW(u"ABC", u"abc"), 0);
    EXPECT_EQ(lstrcmpiW(u"GLA1", u"gla1"), 0);
    // Case folding reaches beyond ASCII: the accented capitals equal their small forms.
    EXPECT_EQ(lstrcmpiW(u"\u00C9T\u00C9", u"\u00E9t\u00E9"), 0);
    // Once case is ignored "abc" is a prefix of "ABCD", and the shorter string sorts first. By
    // plain code units 'a' would sort after 'A'.
    EXPECT_LT(lstrcmpiW(u"abc", u"ABCD"), 0);
    EXPECT_GT(CompareNoCase(u"b", u"A"), 0);
}

TEST(Strings, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, where the machine has one.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // French is tried only if German is missing. If both fail the locale stays as it was, and the
    // cases still run.
    const bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");

    // The actual texts are formatted while this array is initialised, so the locale has to be
    // switched before it.
    struct Case {
        std::u16string expected;
        std::u16string actual;
    } cases[] = {
        {u"12.50", FormatText(u"%.*f", 2, 12.5)},
        {u"3", FormatText(u"%.0f", 2.5000001)},
        {u"-0.125", FormatText(u"%.3f", -0.125)},
        {u"42 ft", FormatText(u"%d %s", 42, u"ft")},
        {u"[  ab]", FormatText(u"[%4s]", u"ab")},
        {u"[ab  ]", FormatText(u"[%-4s]", u"ab")},
        {u"x=ff", FormatText(u"x=%x", 255)},
        {u"100%", FormatText(u"%d%%", 100)},
        {u"caf\u00E9", FormatText(u"%hs", "caf\xC3\xA9")},
        {u"Z", FormatText(u"%c", u'Z')},
        {u"1.5e+03", FormatText(u"%.1e", 1500.0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << Utf16ToUtf8(c.expected);
    EXPECT_EQ(FormatNarrow("%.2f", 0.5), "0.50");

    WCHAR small[4];
    // "1234" needs five units with its terminator and only four are there: the answer is -1 and
    // the buffer is left empty, not cut. "123" fits exactly, and its count of 3 leaves out the
    // terminator.
    EXPECT_EQ(StringPrintf(small, 4, u"%d", 1234), -1);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(StringPrintf(small, 4, u"%d", 123), 3);
    EXPECT_EQ(std::u16string(small), u"123");

    std::setlocale(LC_ALL, saved.c_str());
    if (!haveComma)
        GTEST_LOG_(INFO) << "no locale with a decimal comma installed; checked in the C locale only";
}

TEST(Strings, Utf8AndUtf16)
{
    // One character for each UTF-8 length from one to four bytes; the last is a surrogate pair in
    // UTF-16.
    const std::u16string text = u"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(Utf16ToUtf8(text), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    // The literal is split so that 'b' is not read as another hex digit. The bad byte becomes one
    // U+FFFD and decoding goes on behind it.
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD") << "overlong forms are refused";
    // A three-byte sequence cut after two bytes gives a single replacement, not one for each byte.
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx") << "a lone surrogate";
}

TEST(Strings, AnsiCodePageRoundTrips)
{
    // The default code page differs from Latin-1 between 0x80 and 0x9F: 0x80 is the euro sign.
    // Bytes without a character there, such as 0x81, map to the unit of the same value, which lets
    // them come back unchanged.
    struct Case {
        unsigned char byte;
        char16_t unit;
    } cases[] = {
        {0x41, u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const std::string narrow(1, static_cast<char>(c.byte));
        EXPECT_EQ(AnsiToWide(narrow), std::u16string(1, c.unit)) << int(c.byte);
        EXPECT_EQ(WideToAnsi(std::u16string(1, c.unit)), narrow) << int(c.byte);
    }
    // Every byte survives the trip in both code pages.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
    EXPECT_EQ(WideToAnsi(AnsiToWide(all, CP_LATIN1), CP_LATIN1), all);
    EXPECT_EQ(AnsiToWide("\x80", CP_LATIN1), u"\u0080");
}

TEST(Strings, UnmappableCharactersAreReplaced)
{
    char out[16] = {};
    BOOL used = FALSE;
    const WCHAR text[] = u"a\u4E2D\u20AC";
    // Length -1 reads up to the terminator and converts it too: 'a', '?', 0x80 and the zero make
    // 4.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, &used), 4);
    EXPECT_STREQ(out, "a?\x80");
    EXPECT_TRUE(used);
    EXPECT_EQ(WideToAnsi(u"\u20AC", CP_LATIN1), "?");
    // The flag is still TRUE from the first call, so this also shows that a conversion without
    // replacements clears it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"x", -1, out, sizeof out, "_", &used), 2);
    EXPECT_FALSE(used);
}

TEST(Strings, ConversionBufferRules)
{
    // With no output buffer the call answers the size needed. A length of -1 counts the
    // terminator; an explicit 3 does not.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4) << "size with terminator";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0) << "too small";
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, wide, 8), 2);
    EXPECT_EQ(wide[0], 0x00E9);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, wide, 8), 0) << "unknown code page";
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, nullptr, 0, nullptr, nullptr), 2);
}
