// The start of a pocket sketch file: the version pair and the 256-byte
// information block with who saved and created the sketch and when; and the
// copy of both that the application keeps for the open file, so that saving
// it again keeps its creation fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr std::int32_t PocketMajorVersion = 1;
constexpr std::int32_t PocketMinorVersion = 256;

// The version pair at the start of the file: two little-endian int32.
using PocketVersionBytes = std::array<std::uint8_t, 8>;
PocketVersionBytes EncodePocketVersion(std::int32_t major, std::int32_t minor);
void DecodePocketVersion(const PocketVersionBytes& bytes, std::int32_t& major, std::int32_t& minor);

// Older majors (0 and below included) read as well as the current one; the
// minor must match exactly.
constexpr bool IsReadablePocketVersion(std::int32_t major, std::int32_t minor)
{
    return major <= PocketMajorVersion && minor == PocketMinorVersion;
}

// A calendar time without the day of the week, as the information block and
// the desktop stamps carry it.
struct DateFields {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
};

// The present system time (UTC).
DateFields CurrentDateFields();

struct PocketFileHeader;

struct FileInfoBlock {
    static constexpr std::size_t Size = 256;
    static constexpr std::size_t TextUnits = 48;
    using Bytes = std::array<std::uint8_t, Size>;
    using Text = std::array<char16_t, TextUnits>;

    Text savedBy{};
    DateFields saved;
    // 0 while the creation fields below are unset; otherwise the version the
    // file was first saved with, or the version of the desktop file it came
    // from.
    std::int32_t origin = 0;
    Text createdBy{};
    DateFields created;
    std::int32_t reserved = 0;

    static FileInfoBlock FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    // A text field up to its terminator or the end of the field.
    static std::u16string GetText(const Text& field);
    // Cut to the field; the rest is zero (no terminator when it fills it).
    static void SetText(Text& field, std::u16string_view text);

    // Frees the header's block when its version is one this program writes;
    // otherwise the block stays with the header.
    static void Release(PocketFileHeader& header);
};

struct PocketFileHeader {
    std::int32_t major = 0; // 0: no file yet
    std::int32_t minor = 0;
    std::unique_ptr<FileInfoBlock> block; // null: none yet
};
