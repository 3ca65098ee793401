/*
 * Checks string conversion between bytes and UTF-16 units, zero-terminated strings in streams, and
 * the checksum of a UTF-16 text. Conversion is unit by unit without a code page: a byte becomes
 * the unit of the same value, and a unit keeps only its low byte. A zero ends a text on
 * conversion, on reading and for the checksum, but not on writing. Outputs often start with old
 * contents to show that they are replaced.
 */
#include "geometry/Crc32Static.h"
#include "geometry/StringConversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// Takes a list rather than a literal so that zero bytes are kept and count towards the length.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

TEST(StringConversions, BytesAndUnitsCorrespondOneToOne)
{
    std::u16string wide;
    const std::string bytes = Bytes({0x41, 0xE9, 0x00});
    NarrowToWide(wide, bytes.data(), 2);
    EXPECT_EQ(wide, u"A\u00E9");

    std::string narrow;
    // Only the low byte is kept, so 0x20AC becomes 0xAC and cannot be converted back.
    const char16_t units[] = {0x20AC, 0x00FF, 0x0041};
    WideToNarrow(narrow, units, 3);
    EXPECT_EQ(narrow, Bytes({0xAC, 0xFF, 0x41}));

    // Every byte survives the round trip.
    std::string all;
    // Zero is left out because it would end the text at once.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    ConvertToWide(all, wide);
    ASSERT_EQ(wide.size(), 255u);
    // The bytes start at 1, so the index is one less than the value.
    EXPECT_EQ(wide[0xE8], u'\u00E9');
    ConvertToNarrow(wide, narrow);
    EXPECT_EQ(narrow, all);
}

TEST(StringConversions, TextsEndAtTheirZeroOrTheirLength)
{
    std::u16string wide = u"previous";
    const std::string embedded = Bytes({'a', 'b', 0, 'c'});
    NarrowToWide(wide, embedded);
    EXPECT_EQ(wide, u"ab");

    // No zero byte within the length: nothing past it is read (the sanitizer
    // catches an over-read of this exact-size buffer).
    const auto unterminated = std::make_unique<char[]>(3);
    std::memcpy(unterminated.get(), "xyz", 3);
    NarrowToWide(wide, unterminated.get(), 3);
    EXPECT_EQ(wide, u"xyz");

    // A null pointer gives an empty text whatever the length, and so does a negative length.
    NarrowToWide(wide, nullptr, 5);
    EXPECT_EQ(wide, u"");
    NarrowToWide(wide, "abc", -1);
    EXPECT_EQ(wide, u"");

    std::string narrow = "previous";
    const char16_t units[] = {u'a', 0x0100, u'b'};
    WideToNarrow(narrow, units, 3);
    EXPECT_EQ(narrow, "a") << "a unit whose low byte is zero ends the text";
    WideToNarrow(narrow, u"abc", 2);
    EXPECT_EQ(narrow, "ab");
}

TEST(StreamStrings, WideStringsAreLittleEndianUnitsWithAZeroUnit)
{
    std::stringstream stream;
    WriteWideStringZ(u"AB", stream);
    WriteWideStringZ(u"\u20AC", stream);
    EXPECT_EQ(stream.str(), Bytes({0x41, 0, 0x42, 0, 0, 0, 0xAC, 0x20, 0, 0}));

    std::u16string text;
    ASSERT_TRUE(ReadWideStringZ(text, stream));
    EXPECT_EQ(text, u"AB");
    // Two units and the zero unit make 6 bytes; the terminator is consumed, so the next read
    // starts on the next text.
    EXPECT_EQ(stream.tellg(), 6);
    ASSERT_TRUE(ReadWideStringZ(text, stream));
    EXPECT_EQ(text, u"\u20AC");
}

TEST(StreamStrings, NarrowStringsEndWithAZeroByte)
{
    std::stringstream stream;
    WriteNarrowStringZ("", stream);
    WriteNarrowStringZ("x\xE9", stream);
    EXPECT_EQ(stream.str(), Bytes({0, 'x', 0xE9, 0}));

    std::string text = "previous";
    ASSERT_TRUE(ReadNarrowStringZ(text, stream));
    // An empty text is a successful read that clears the old contents.
    EXPECT_EQ(text, "");
    ASSERT_TRUE(ReadNarrowStringZ(text, stream));
    EXPECT_EQ(text, "x\xE9");
}

TEST(StreamStrings, AnEmbeddedZeroIsWrittenButEndsTheTextRead)
{
    std::stringstream stream;
    // The explicit length keeps the zero inside the literal. Three units and the terminator make
    // the 8 bytes expected below.
    WriteWideStringZ(std::u16string(u"a\0b", 3), stream);
    EXPECT_EQ(stream.str().size(), 8u);
    std::u16string text;
    ASSERT_TRUE(ReadWideStringZ(text, stream));
    EXPECT_EQ(text, u"a");
}

TEST(StreamStrings, AnUnterminatedTextFailsTheStream)
{
    struct Case {
        std::string bytes;
        bool wide;
    } cases[] = {
        {"", true},                       // nothing at all
        {Bytes({0x41, 0, 0x42}), true},   // ends inside a unit
        {Bytes({0x41, 0, 0x42, 0}), true}, // ends after a whole unit
        {"", false},
        {"abc", false},
    };
    for (const Case& c : cases) {
        std::istringstream stream(c.bytes);
        if (c.wide) {
            std::u16string text;
            ReadWideStringZ(text, stream);
            // For wide texts only an upper bound is checked, while the narrow reader must keep
            // what it read before the data ran out.
            EXPECT_LE(text.size(), 2u);
        } else {
            std::string text;
            ReadNarrowStringZ(text, stream);
            EXPECT_EQ(text, c.bytes);
        }
        EXPECT_TRUE(stream.fail()) << c.bytes.size() << (c.wide ? " wide" : " narrow");
    }

    // A failed stream reads nothing more.
    std::istringstream failed(Bytes({0x41, 0, 0, 0}));
    // The bytes themselves hold a complete text, so only the state of the stream can stop the
    // read. The old contents are still cleared.
    failed.setstate(std::ios::failbit);
    std::u16string text = u"previous";
    ReadWideStringZ(text, failed);
    EXPECT_EQ(text, u"");
}

TEST(Crc32Static, ChecksumOfTheUtf16Bytes)
{
    // An empty text reports success but leaves the caller's value alone, which the 7 makes
    // visible.
    std::uint32_t crc = 7;
    EXPECT_EQ(CCrc32Static::StringCrc32(u"", crc), 1);
    EXPECT_EQ(crc, 7u);
    EXPECT_EQ(CCrc32Static::StringCrc32(u"abc", crc), 1);
    EXPECT_EQ(crc, 0xAD957AB0u); // CRC-32 of 61 00 62 00 63 00
    // The length of 7 takes in the part after the zero, yet the checksum equals that of the text
    // before it.
    CCrc32Static::StringCrc32(std::u16string(u"abc\0def", 7), crc);
    EXPECT_EQ(crc, 0xAD957AB0u);
    CCrc32Static::StringCrc32(u"A\u00E9", crc);
    EXPECT_EQ(crc, 0x8D50A8E1u);
}
