// The strings of the desktop formats: tagged strings, length-prefixed
// strings and text kept in fixed fields. All hold 8-bit text in the ANSI
// code page.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "formats/DesktopStream.h"

// Tag 6 or 4: 1-byte length; tag 20: 4-byte length and UTF-8 text. Written
// always with tag 6, so at most 255 bytes travel.
class VNFILE_6VLPSTRING {
public:
    // A tag-20 text longer than this is taken for damage.
    static constexpr std::int32_t kMaxWideBytes = 1 << 20;
    static constexpr const char* kUnknownTag = "Unknown Delphi string type.";

    VNFILE_6VLPSTRING() = default;
    VNFILE_6VLPSTRING(std::string value) : text(std::move(value)) {}
    VNFILE_6VLPSTRING(const char* value) : text(value ? value : "") {}
    virtual ~VNFILE_6VLPSTRING() = default;
    VNFILE_6VLPSTRING(const VNFILE_6VLPSTRING&) = default;
    VNFILE_6VLPSTRING& operator=(const VNFILE_6VLPSTRING&) = default;

    // A text of length 0 (or one cut off with the data) leaves the text as
    // it was; an unknown tag throws DesktopFormatError with kUnknownTag.
    virtual DesktopInStream& Read(DesktopInStream& in);
    virtual DesktopOutStream& Write(DesktopOutStream& out) const;

    bool operator==(const VNFILE_6VLPSTRING& other) const { return text == other.text; }

    std::string text;
};

// Reads count bytes of text and keeps them up to the first NUL.
std::string ReadDesktopText(DesktopInStream& in, std::uint32_t count, const char* what);

// A bare length prefix (unsigned 8-bit or signed 16-bit) and the text.
template <class Length>
class VNFILE_VLPSTRING {
public:
    static constexpr std::size_t kMaxBytes = std::numeric_limits<Length>::max();

    VNFILE_VLPSTRING() = default;
    explicit VNFILE_VLPSTRING(std::string value) : text(std::move(value)) {}
    virtual ~VNFILE_VLPSTRING() = default;
    VNFILE_VLPSTRING(const VNFILE_VLPSTRING&) = default;
    VNFILE_VLPSTRING& operator=(const VNFILE_VLPSTRING&) = default;

    virtual DesktopInStream& Read(DesktopInStream& in)
    {
        Length length = 0;
        in.Get(length);
        if (length > 0) {
            text = ReadDesktopText(in, static_cast<std::uint32_t>(length), "A name");
        }
        return in;
    }

    // Longer texts are cut, so the length always matches the bytes.
    virtual DesktopOutStream& Write(DesktopOutStream& out) const
    {
        const std::size_t length = std::min(text.size(), kMaxBytes);
        out.Put(static_cast<Length>(length));
        out.WriteBytes(text.data(), length);
        return out;
    }

    std::string text;
};

// NUL-terminated text in a field of N bytes, read and written whole.
template <std::size_t N>
struct FixedText {
    std::array<char, N> bytes{};

    FixedText() = default;
    FixedText(std::string_view value) { Set(value); }

    // The characters up to the first NUL, never past the field.
    std::string Text() const { return std::string(bytes.data(), ::strnlen(bytes.data(), N)); }
    // Cuts to N - 1 characters and zero-fills the rest.
    void Set(std::string_view value)
    {
        bytes.fill(0);
        std::memcpy(bytes.data(), value.data(), std::min(value.size(), N - 1));
    }
    // The whole field as it stands.
    void Read(DesktopInStream& in) { in.ReadBytes(bytes.data(), N); }
    void Write(DesktopOutStream& out) const { out.WriteBytes(bytes.data(), N); }
    bool operator==(const FixedText&) const = default;
};

// A length byte followed by N - 1 bytes of characters; kept NUL-terminated
// inside the field, so at most N - 2 characters.
template <std::size_t N>
struct ShortText {
    static constexpr std::size_t MaxLength = N - 2;

    std::array<char, N> bytes{};

    ShortText() = default;
    ShortText(std::string_view value) { Set(value); }

    // The characters after the length byte up to the first NUL.
    std::string Text() const { return std::string(bytes.data() + 1, ::strnlen(bytes.data() + 1, N - 1)); }
    void Set(std::string_view value)
    {
        bytes.fill(0);
        const std::size_t length = std::min(value.size(), MaxLength);
        bytes[0] = static_cast<char>(length);
        std::memcpy(bytes.data() + 1, value.data(), length);
    }
    // Forces the NUL after the characters, or in the last byte when the
    // length byte is out of range; the length byte stays as it is.
    void Fix(int limit)
    {
        const int length = static_cast<std::int8_t>(bytes[0]);
        bytes[length >= 1 && length <= limit ? length + 1 : N - 1] = 0;
    }
    // The whole field as it stands; Fix is the reader's to apply.
    void Read(DesktopInStream& in) { in.ReadBytes(bytes.data(), N); }
    // The whole field with the NUL that Fix(limit) forces; the text keeps
    // its own bytes.
    void Write(DesktopOutStream& out, int limit) const
    {
        ShortText fixed = *this;
        fixed.Fix(limit);
        out.WriteBytes(fixed.bytes.data(), N);
    }
    bool operator==(const ShortText&) const = default;
};
