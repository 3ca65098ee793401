/*
 * Provides Win32-style string helpers over UTF-16 units: copying and comparing, case folding,
 * printf-style formatting and conversion between code pages. Formatting parses the format itself,
 * lays out text arguments directly and rebuilds each number conversion in narrow form for
 * snprintf, under a C locale. Conversions build a complete string first, and Deliver then copies
 * it into the caller's buffer or reports its size. Malformed UTF-8 and unpaired surrogates become
 * U+FFFD, so bad input does not stop a conversion.
 */
#include "platform/strings.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cwctype>
#include <locale.h>

namespace {

// The C locale for number conversions, whatever the process has set.
locale_t NumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// A UTF-8 ctype locale for case folding of single units.
locale_t CaseLocale()
{
    // Where C.UTF-8 is not available the plain C locale stands in. ASCII letters do not depend on
    // either, since CharLowerUnit and CharUpperUnit fold them arithmetically.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return l ? l : newlocale(LC_ALL_MASK, "C", nullptr);
    }();
    return locale;
}

// Switches the calling thread's locale for the lifetime of the object and puts the previous one
// back on every way out. uselocale affects this thread alone, so other threads keep their
// settings. Copying is disabled because a copy would restore the locale a second time.
class ScopedCLocale {
public:
    ScopedCLocale() : previous_(uselocale(NumericLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the
// control characters of the same value, so every byte round-trips.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t Cp1252ToUnit(unsigned char b)
{
    // Byte 0x80 becomes U+20AC from index 0 of the table; byte 0xE9 lies outside the table's range
    // and keeps its value as U+00E9.
    return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
}

// Returns -1 for a unit Windows-1252 cannot hold.
int UnitToCp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // A reverse lookup: U+2122 sits at index 25, which gives 0x80 + 25 = 0x99. U+0080 is not in
    // the table, because that byte means U+20AC, so it ends at -1.
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == u)
            return static_cast<int>(0x80 + i);
    return -1;
}

bool KnownCodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_1252 || codePage == CP_LATIN1 || codePage == CP_UTF8;
}

// Copies a converted text into a caller's buffer with the Win32 conventions.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* target, int capacity)
{
    const int needed = static_cast<int>(converted.size());
    // Capacity 0 is a size query and is answered before target is looked at, so target may be
    // null.
    if (capacity == 0)
        return needed;
    // A text that does not fit is not copied in part; the result is 0 and the buffer stays
    // untouched. No terminator is added, so one is present only if the converted text contained
    // it.
    if (!target || capacity < needed)
        return 0;
    std::copy(converted.begin(), converted.end(), target);
    return needed;
}

void AppendPadded(std::u16string& out, std::u16string_view text, int width, bool left)
{
    // Text wider than the field is kept whole. With width 5, "abc" gets two spaces, in front or,
    // when left is set, behind.
    const int pad = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!left)
        out.append(static_cast<std::size_t>(pad), u' ');
    out.append(text);
    if (left)
        out.append(static_cast<std::size_t>(pad), u' ');
}

} // namespace

std::size_t lstrlenW(const WCHAR* text)
{
    // Null counts as an empty string, so callers can measure optional text without a check.
    if (!text)
        return 0;
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

WCHAR* lstrcpyW(WCHAR* target, const WCHAR* source)
{
    std::size_t i = 0;
    // The terminator is copied before the loop tests it, so target needs room for lstrlenW(source)
    // + 1 units.
    do {
        target[i] = source[i];
    } while (source[i++]);
    return target;
}

WCHAR* lstrcpynW(WCHAR* target, const WCHAR* source, int count)
{
    // With no room even for a terminator, target is left as it was.
    if (count <= 0)
        return target;
    int i = 0;
    // One unit is kept back for the terminator: with count 4, "hello" becomes "hel" followed by 0.
    for (; i < count - 1 && source[i]; ++i)
        target[i] = source[i];
    target[i] = 0;
    return target;
}

WCHAR* lstrcatW(WCHAR* target, const WCHAR* source)
{
    // Writing starts on the old terminator; target must have room for both texts and one
    // terminator.
    lstrcpyW(target + lstrlenW(target), source);
    return target;
}

int lstrcmpW(const WCHAR* a, const WCHAR* b)
{
    // Compares by unit value with null taken as empty. Only the sign of the result has meaning.
    return std::u16string_view(a ? a : u"").compare(b ? b : u"");
}

WCHAR CharLowerUnit(WCHAR c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    // Half of a surrogate pair has no case of its own, so characters beyond U+FFFF pass through
    // unfolded.
    if (IsSurrogate(c))
        return c;
    const wint_t lower = towlower_l(static_cast<wint_t>(c), CaseLocale());
    // A mapping that does not fit one UTF-16 unit is dropped and the original unit kept, so
    // folding never changes a text's length.
    return lower <= 0xFFFF ? static_cast<WCHAR>(lower) : c;
}

WCHAR CharUpperUnit(WCHAR c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c;
    if (IsSurrogate(c))
        return c;
    const wint_t upper = towupper_l(static_cast<wint_t>(c), CaseLocale());
    return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : c;
}

// Orders by the lowercased units, then by length: "abc" against "ABCD" gives -1. Folding to lower
// case also decides where punctuation sorts: '_' (0x5F) comes before 'A', which is compared as
// 0x61.
int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const WCHAR x = CharLowerUnit(a[i]);
        const WCHAR y = CharLowerUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int lstrcmpiW(const WCHAR* a, const WCHAR* b)
{
    return CompareNoCase(a ? a : u"", b ? b : u"");
}

std::u16string ToLowerText(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = CharLowerUnit(c);
    return out;
}

// Walks the format once and takes arguments from args in order. Plain text is copied, and each
// conversion is gathered as flags, width, precision, length and type. The arguments must match the
// types read below, since a mismatch upsets every later argument as well. A null format gives an
// empty text and reads no arguments.
std::u16string FormatTextV(const WCHAR* format, va_list args)
{
    std::u16string out;
    if (!format)
        return out;
    // Keeps the decimal point a '.' whatever locale the thread uses; it stays in force until the
    // function returns.
    ScopedCLocale cLocale;
    for (const WCHAR* p = format; *p;) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        // start remembers the '%' so that an unknown conversion can be copied unchanged.
        const WCHAR* start = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        // Collect the conversion in narrow form, resolving '*' as printf does.
        std::string conversion8 = "%";
        // left and width duplicate what goes into conversion8, because text and characters are
        // padded by AppendPadded and do not pass through snprintf.
        bool left = false;
        int width = 0;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
            left = left || *p == u'-';
            conversion8.push_back(static_cast<char>(*p++));
        }
        if (*p == u'*') {
            width = va_arg(args, int);
            // A negative '*' width means left alignment: -8 adds "-8" to the conversion and sets
            // width to 8.
            if (width < 0) {
                left = true;
                width = -width;
                conversion8.push_back('-');
            }
            conversion8 += std::to_string(width);
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                width = width * 10 + (*p - u'0');
                conversion8.push_back(static_cast<char>(*p++));
            }
        }
        // -1 means no precision was given, which differs from 0: "%.0s" prints nothing, while "%s"
        // prints the whole text.
        int precision = -1;
        if (*p == u'.') {
            conversion8.push_back('.');
            ++p;
            precision = 0;
            if (*p == u'*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9')
                    precision = precision * 10 + (*p++ - u'0');
            }
            // A negative '*' precision counts as absent, so the '.' already added is taken off
            // again. Left in place, it would mean precision 0.
            if (precision < 0) {
                precision = -1;
                conversion8.pop_back();
            } else {
                conversion8 += std::to_string(precision);
            }
        }
        std::string length;
        while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't' || *p == u'I')
            length.push_back(static_cast<char>(*p++));
        // At the end of the format p stays on the terminator, so the outer loop stops. A lone '%'
        // at the end then reaches the default case and is copied.
        const WCHAR conversion = *p ? *p++ : 0;
        switch (conversion) {
        case u's':
        case u'S': {
            std::u16string text;
            // Only "h" selects a narrow argument, read as UTF-8. Otherwise both 's' and 'S' take
            // UTF-16 text.
            if (length == "h") {
                const char* s = va_arg(args, const char*);
                text = Utf8ToUtf16(s ? s : "(null)");
            } else {
                const WCHAR* s = va_arg(args, const WCHAR*);
                text = s ? s : u"(null)";
            }
            // Precision is counted in UTF-16 units after conversion, so it can split a surrogate
            // pair.
            if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
                text.resize(static_cast<std::size_t>(precision));
            AppendPadded(out, text, width, left);
            break;
        }
        case u'c': {
            const WCHAR c = static_cast<WCHAR>(va_arg(args, int));
            AppendPadded(out, std::u16string_view(&c, 1), width, left);
            break;
        }
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
            // The length decides which type is read from args, and the suffix given to snprintf
            // has to match it. Unsigned and hexadecimal conversions read the signed type of the
            // same width, and snprintf interprets the bits.
            const char conv = static_cast<char>(conversion);
            char buffer[64];
            if (length == "ll" || length == "I64" || length == "j") {
                conversion8 += "ll";
                conversion8.push_back(conv);
                std::snprintf(buffer, sizeof buffer, conversion8.c_str(), va_arg(args, long long));
            } else if (length == "l" || length == "z" || length == "t") {
                conversion8 += "l";
                conversion8.push_back(conv);
                std::snprintf(buffer, sizeof buffer, conversion8.c_str(), va_arg(args, long));
            } else {
                conversion8.push_back(conv);
                std::snprintf(buffer, sizeof buffer, conversion8.c_str(), va_arg(args, int));
            }
            out += Utf8ToUtf16(buffer);
            break;
        }
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': {
            conversion8.push_back(static_cast<char>(conversion));
            // The argument is taken once into a variable because it is formatted twice: first to
            // measure it, then to write it. Large values such as 1e300 with "%f" need hundreds of
            // characters, so no fixed buffer is used.
            const double value = va_arg(args, double);
            const int needed = std::snprintf(nullptr, 0, conversion8.c_str(), value);
            // The extra byte is for snprintf's terminator, and the resize below removes it.
            std::string buffer(static_cast<std::size_t>(needed > 0 ? needed : 0) + 1, '\0');
            std::snprintf(buffer.data(), buffer.size(), conversion8.c_str(), value);
            buffer.resize(static_cast<std::size_t>(needed > 0 ? needed : 0));
            out += Utf8ToUtf16(buffer);
            break;
        }
        case u'p': {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
            out += Utf8ToUtf16(buffer);
            break;
        }
        default:
            // An unknown conversion is copied as it stands.
            out.append(start, p);
            break;
        }
    }
    return out;
}

std::u16string FormatText(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string out = FormatTextV(format, args);
    va_end(args);
    return out;
}

int StringPrintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::u16string out = FormatTextV(format, args);
    va_end(args);
    if (!buffer || count == 0)
        return -1;
    // The terminator needs room too: "hello" requires count 6. With count 5 the buffer becomes an
    // empty string and the result is -1; there is no partial text.
    if (out.size() + 1 > count) {
        buffer[0] = 0;
        return -1;
    }
    std::copy(out.begin(), out.end(), buffer);
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}

std::string FormatNarrow(const char* format, ...)
{
    ScopedCLocale cLocale;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up the list it is given, so it works on a copy and args stays fresh
    // for the second call.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(static_cast<std::size_t>(needed > 0 ? needed : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(needed > 0 ? needed : 0));
    return out;
}

// Decodes one sequence per pass: the lead byte sets the number of continuation bytes and the
// smallest value that length may encode. Each rejected sequence gives one U+FFFD, and decoding
// resumes at the first byte not consumed.
std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t extra = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F; extra = 1; minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F; extra = 2; minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07; extra = 3; minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::size_t j = 1;
        // Stops at the first byte that is no continuation, leaving j as the number of bytes used.
        // For E2 82 41 it stops with j at 2, so one U+FFFD is written and 41 is still read as 'A'.
        for (; j <= extra; ++j) {
            if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80)
                break;
            c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        }
        // Besides cut-off sequences this refuses overlong forms, surrogates and values above
        // U+10FFFF. C0 80 decodes to 0, below the minimum of 0x80, so it does not pass as a NUL.
        if (j <= extra || c < minimum || c > 0x10FFFF || IsSurrogate(c)) {
            out.push_back(0xFFFD);
            i += j;
            continue;
        }
        i += j;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits are 0x3D and the
            // lower ten 0x200, giving the pair D83D DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A pair is joined only when a high surrogate is directly followed by a low one; the extra
        // increment skips the second half. A surrogate on its own becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(c)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string AnsiToWide(std::string_view text, UINT codePage)
{
    if (codePage == CP_UTF8)
        return Utf8ToUtf16(text);
    std::u16string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // The two single-byte pages differ only in 0x80..0x9F: byte 0x80 is U+0080 in Latin-1 and
        // U+20AC otherwise. Any page that is neither UTF-8 nor Latin-1 is treated as Windows-1252
        // here; only the Win32 entry points refuse unknown pages.
        out.push_back(codePage == CP_LATIN1 ? static_cast<char16_t>(b) : Cp1252ToUnit(b));
    }
    return out;
}

namespace {

// Sets replaced to true but never to false, so the caller must initialise it. The UTF-8 path
// ignores both replacement and replaced.
std::string WideToAnsiChecked(std::u16string_view text, UINT codePage, char replacement, bool& replaced)
{
    if (codePage == CP_UTF8)
        return Utf16ToUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) {
        const int b = codePage == CP_LATIN1 ? (u <= 0xFF ? u : -1) : UnitToCp1252(u);
        if (b < 0) {
            replaced = true;
            out.push_back(replacement);
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

} // namespace

std::string WideToAnsi(std::u16string_view text, UINT codePage)
{
    bool replaced = false;
    return WideToAnsiChecked(text, codePage, '?', replaced);
}

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, const char* source, int sourceBytes,
                        WCHAR* target, int targetUnits)
{
    // A length of -1 means the source is terminated; 0 and other negative lengths are refused.
    if (!KnownCodePage(codePage) || !source || targetUnits < 0 || sourceBytes == 0 || sourceBytes < -1)
        return 0;
    // With -1 the terminator is converted and counted, so "abc" gives 4. With an explicit length
    // of 3 the result is 3 and target gets no terminator.
    const std::size_t n = sourceBytes == -1 ? std::char_traits<char>::length(source) + 1
                                             : static_cast<std::size_t>(sourceBytes);
    return Deliver(AnsiToWide(std::string_view(source, n), codePage), target, targetUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const WCHAR* source, int sourceUnits,
                        char* target, int targetBytes, const char* defaultChar, BOOL* usedDefaultChar)
{
    if (!KnownCodePage(codePage) || !source || targetBytes < 0 || sourceUnits == 0 || sourceUnits < -1)
        return 0;
    // UTF-8 has no use for a default character, and as in Win32, asking for one is an error.
    if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))
        return 0;
    const std::size_t n = sourceUnits == -1 ? lstrlenW(source) + 1 : static_cast<std::size_t>(sourceUnits);
    bool replaced = false;
    const std::string converted =
        WideToAnsiChecked(std::u16string_view(source, n), codePage, defaultChar ? *defaultChar : '?', replaced);
    // Reported before delivery, so it is also set for a size query or when the buffer turns out
    // too small.
    if (usedDefaultChar)
        *usedDefaultChar = replaced ? TRUE : FALSE;
    return Deliver(converted, target, targetBytes);
}
