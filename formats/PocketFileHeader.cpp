/*
 * Converts the version pair and the 256-byte information block between bytes and fields. FromBytes
 * and ToBytes use the same offset constants and paired helpers, so what one writes the other reads
 * back. Integers and text units are put together byte by byte, low byte first, so the result does
 * not depend on the machine's byte order. Release then decides by the version whether a header
 * keeps its block.
 */
#include "formats/PocketFileHeader.h"

#include <algorithm>

#include "platform/time.h"

namespace {

// Byte offsets inside the information block.
constexpr std::size_t SavedByAt = 0;
constexpr std::size_t SavedAt = 96;
constexpr std::size_t OriginAt = 124;
constexpr std::size_t CreatedByAt = 128;
constexpr std::size_t CreatedAt = 224;
constexpr std::size_t ReservedAt = 252;
constexpr std::size_t TextBytes = FileInfoBlock::TextUnits * 2;
constexpr std::size_t DateBytes = 7 * 4;
// The offsets are checked as a chain: each field starts where the one before it ends (0 + 96 = 96,
// 96 + 28 = 124), and the last one ends at 256. Moving or resizing a single field stops the build
// instead of changing the file layout.
static_assert(SavedAt == SavedByAt + TextBytes && OriginAt == SavedAt + DateBytes);
static_assert(CreatedByAt == OriginAt + 4 && CreatedAt == CreatedByAt + TextBytes);
static_assert(ReservedAt == CreatedAt + DateBytes && ReservedAt + 4 == FileInfoBlock::Size);

using Bytes = FileInfoBlock::Bytes;

std::int32_t LoadInt32(const std::uint8_t* bytes)
{
    std::uint32_t bits = 0;
    // Starts at the highest byte so that bytes[0] ends up lowest: 00 01 00 00 gives 256. The index
    // is tested before it is lowered, which ends the unsigned count at 0.
    for (std::size_t i = 4; i-- > 0;)
        bits = (bits << 8) | bytes[i];
    return static_cast<std::int32_t>(bits);
}

void StoreInt32(std::uint8_t* bytes, std::int32_t value)
{
    // The shifts work on the unsigned bit pattern, so negative values come back unchanged from
    // LoadInt32.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(const Bytes& bytes, std::size_t at)
{
    return LoadInt32(bytes.data() + at);
}

void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value)
{
    StoreInt32(bytes.data() + at, value);
}

FileInfoBlock::Text GetTextField(const Bytes& bytes, std::size_t at)
{
    FileInfoBlock::Text field{};
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = static_cast<char16_t>(bytes[at + 2 * i] | (bytes[at + 2 * i + 1] << 8));
    return field;
}

void PutTextField(Bytes& bytes, std::size_t at, const FileInfoBlock::Text& field)
{
    for (std::size_t i = 0; i < field.size(); ++i) {
        bytes[at + 2 * i] = static_cast<std::uint8_t>(field[i] & 0xFF);
        bytes[at + 2 * i + 1] = static_cast<std::uint8_t>(field[i] >> 8);
    }
}

DateFields GetDate(const Bytes& bytes, std::size_t at)
{
    return {GetInt32(bytes, at), GetInt32(bytes, at + 4), GetInt32(bytes, at + 8), GetInt32(bytes, at + 12),
        GetInt32(bytes, at + 16), GetInt32(bytes, at + 20), GetInt32(bytes, at + 24)};
}

void PutDate(Bytes& bytes, std::size_t at, const DateFields& date)
{
    // The order has to match GetDate, four bytes each, which puts the milliseconds at offset 24.
    const std::int32_t fields[] = {date.year, date.month, date.day, date.hour, date.minute, date.second,
        date.millisecond};
    for (std::size_t i = 0; i < 7; ++i)
        PutInt32(bytes, at + 4 * i, fields[i]);
}

} // namespace

PocketVersionBytes EncodePocketVersion(std::int32_t major, std::int32_t minor)
{
    PocketVersionBytes bytes{};
    StoreInt32(bytes.data(), major);
    StoreInt32(bytes.data() + 4, minor);
    return bytes;
}

void DecodePocketVersion(const PocketVersionBytes& bytes, std::int32_t& major, std::int32_t& minor)
{
    major = LoadInt32(bytes.data());
    minor = LoadInt32(bytes.data() + 4);
}

DateFields CurrentDateFields()
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

FileInfoBlock FileInfoBlock::FromBytes(const Bytes& bytes)
{
    FileInfoBlock block;
    block.savedBy = GetTextField(bytes, SavedByAt);
    block.saved = GetDate(bytes, SavedAt);
    block.origin = GetInt32(bytes, OriginAt);
    block.createdBy = GetTextField(bytes, CreatedByAt);
    block.created = GetDate(bytes, CreatedAt);
    block.reserved = GetInt32(bytes, ReservedAt);
    return block;
}

FileInfoBlock::Bytes FileInfoBlock::ToBytes() const
{
    Bytes bytes{};
    PutTextField(bytes, SavedByAt, savedBy);
    PutDate(bytes, SavedAt, saved);
    PutInt32(bytes, OriginAt, origin);
    PutTextField(bytes, CreatedByAt, createdBy);
    PutDate(bytes, CreatedAt, created);
    PutInt32(bytes, ReservedAt, reserved);
    return bytes;
}

std::u16string FileInfoBlock::GetText(const Text& field)
{
    // Without a terminator the search ends at field.end(), so a full field gives all 48 units.
    const auto end = std::find(field.begin(), field.end(), u'\0');
    return std::u16string(field.begin(), end);
}

void FileInfoBlock::SetText(Text& field, std::u16string_view text)
{
    // Clears first, so that nothing of a longer earlier text stays behind the new one.
    field.fill(u'\0');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

void FileInfoBlock::Release(PocketFileHeader& header)
{
    // An older major passes but the minor must be equal: 1/256 and 0/256 free the block, 2/256 and
    // 1/255 keep it.
    if (header.major <= PocketMajorVersion && header.minor == PocketMinorVersion)
        header.block.reset();
}
