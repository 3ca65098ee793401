/*
 * Converts text between bytes and 16-bit units, and moves zero-terminated strings to and from
 * streams. The whole-string conversions pass through the pointer versions, so they too stop at an
 * embedded zero. The readers and writers keep no state besides the stream's own and report failure
 * through its flags.
 */
#include "geometry/StringConversions.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t BoundedLength(const char* p, std::int32_t length)
{
    if (!p || length <= 0)
        return 0;
    // The search is bounded by length, so a text without a terminator is not read past its end.
    const void* zero = std::memchr(p, 0, static_cast<std::size_t>(length));
    return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : static_cast<std::size_t>(length);
}

} // namespace

void NarrowToWide(std::u16string& out, const char* p, std::int32_t length)
{
    const std::size_t n = BoundedLength(p, length);
    // Assigning into out reuses its storage, so repeated conversions allocate
    // only when a text is longer than any before it.
    out.resize(n);
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(p[i]));
}

void NarrowToWide(std::u16string& out, const std::string& in)
{
    // The size is capped before the cast, as a larger one would not fit the 32-bit length.
    NarrowToWide(out, in.data(), static_cast<std::int32_t>(std::min<std::size_t>(in.size(), INT32_MAX)));
}

void WideToNarrow(std::string& out, const char16_t* p, std::int32_t length)
{
    out.clear();
    if (!p || length <= 0)
        return;
    for (std::int32_t i = 0; i < length; ++i) {
        // Unit 0x0141 becomes byte 0x41. Unit 0x0100 has a zero low byte and so ends the text.
        const char byte = static_cast<char>(p[i] & 0xFF);
        if (byte == 0)
            break;
        out.push_back(byte);
    }
}

void ConvertToNarrow(const std::u16string& in, std::string& out)
{
    WideToNarrow(out, in.data(), static_cast<std::int32_t>(std::min<std::size_t>(in.size(), INT32_MAX)));
}

void ConvertToWide(const std::string& in, std::u16string& out)
{
    NarrowToWide(out, in);
}

std::istream& ReadWideStringZ(std::u16string& out, std::istream& in)
{
    out.clear();
    // The true argument keeps the sentry from skipping white space, which is data here: a first
    // byte of 0x20 belongs to a unit.
    const std::istream::sentry ok(in, true);
    if (!ok)
        return in;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int low = buffer->sbumpc();
        // After an end of stream in the low byte no second read is made. A lone low byte at the
        // end is dropped and counts as a missing terminator.
        const int high = low == std::char_traits<char>::eof() ? low : buffer->sbumpc();
        if (high == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit | std::ios::failbit);
            break;
        }
        // Low 0x41 and high 0x01 give 0x0141. Only a unit with both bytes zero terminates, so a
        // single zero byte is ordinary data.
        const auto unit = static_cast<char16_t>(static_cast<unsigned>(low) | (static_cast<unsigned>(high) << 8));
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    return in;
}

std::ostream& WriteWideStringZ(const std::u16string& s, std::ostream& out)
{
    // The buffer starts zero-filled with room for one unit more, which leaves the terminator in
    // place. "A" is written as 41 00 00 00. A zero unit inside s is written too, but a reader
    // stops there.
    std::string bytes((s.size() + 1) * 2, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) {
        bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::istream& ReadNarrowStringZ(std::string& out, std::istream& in)
{
    out.clear();
    std::getline(in, out, '\0');
    // getline reaches the end of the stream only when the terminator is missing.
    if (in.eof())
        in.setstate(std::ios::failbit);
    return in;
}

std::ostream& WriteNarrowStringZ(const std::string& s, std::ostream& out)
{
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return out.put('\0');
}
