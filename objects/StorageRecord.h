// One record of the typed record stream: a 32-bit type, a 32-bit size and
// the payload. Records travel in an LLIST whose node key is the type; a list
// built for writing is freed with FreeRecordList.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/LinkedList.h"

struct StorageRecord {
    std::int32_t type = 0;
    std::int32_t size = 0;
    std::uint8_t* payload = nullptr; // owned; null when size is 0
};

namespace RecordType {
constexpr std::int32_t Segment = 0;
constexpr std::int32_t Text = 3;
constexpr std::int32_t Font = 4;
constexpr std::int32_t TextGeometry = 5;
constexpr std::int32_t Pen = 6;
constexpr std::int32_t Line = 7;
constexpr std::int32_t Arc = 8;
constexpr std::int32_t Brush = 9;
constexpr std::int32_t Reserved = 10;
constexpr std::int32_t Rectangle = 11;
constexpr std::int32_t Circle = 12;
constexpr std::int32_t PointListHead = 13;
constexpr std::int32_t PointList = 15;
constexpr std::int32_t AreaBlock = 16;
constexpr std::int32_t StraightSide = 17;
constexpr std::int32_t ArcSide = 18;
constexpr std::int32_t Mark = 19;
constexpr std::int32_t LabelHead = 20;
constexpr std::int32_t PageUnit = 21;
constexpr std::int32_t HolderHeader = 22;
constexpr std::int32_t BlobHead = 23;
constexpr std::int32_t BlobBytes = 24;
// Which areas are subtracted from an area, right after its record 16:
// int32 the area's id, int32 count n, then n int32 ids of its sub-areas
// (8 + 4n bytes). Readers that know the types up to 24 skip it whole and
// read the file as before, without the subtraction.
constexpr std::int32_t SubAreas = 25;

constexpr std::int32_t Last = 25;
constexpr bool IsKnown(std::int32_t type) { return type >= 0 && type <= Last; }
} // namespace RecordType

// A new record with a zeroed payload of the given size (none for 0).
StorageRecord* NewRecord(std::int32_t type, std::int32_t size);
void DeleteRecord(StorageRecord* record);

// Frees every record of the list and its payload, from the last to the
// first, and empties the list; returns the number of records freed.
std::uint32_t FreeRecordList(LLIST& records);

// Reads width bytes at offset; bytes beyond the record's size read as zero,
// so a short record gives zero for what it lacks.
void ReadRecordBytes(const StorageRecord& record, std::size_t offset, void* out, std::size_t width);
std::int32_t ReadRecordInt32(const StorageRecord& record, std::size_t offset);
double ReadRecordDouble(const StorageRecord& record, std::size_t offset);

// Writers into a payload that the caller allocated large enough.
void WriteRecordBytes(StorageRecord& record, std::size_t offset, const void* data, std::size_t width);
void WriteRecordInt32(StorageRecord& record, std::size_t offset, std::int32_t value);
void WriteRecordDouble(StorageRecord& record, std::size_t offset, double value);
