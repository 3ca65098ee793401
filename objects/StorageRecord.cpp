/*
 * Allocates, frees and accesses typed records whose payload is a separate heap array. Reads are
 * limited by the record's size, while writes leave the range to the caller. The number accessors
 * copy bytes, so a field may start at an unaligned offset.
 */
#include "objects/StorageRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Payload fields are stored little-endian and doubles in IEEE 754 form; the
// copies below rely on the host sharing that layout.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(double) == 8);

StorageRecord* NewRecord(std::int32_t type, std::int32_t size)
{
    auto* record = new StorageRecord;
    record->type = type;
    // A size of zero or less leaves size 0 and a null payload. The trailing parentheses zero the
    // array, so fields never written are stored as 0.
    if (size > 0) {
        record->payload = new std::uint8_t[static_cast<std::size_t>(size)]();
        record->size = size;
    }
    return record;
}

void DeleteRecord(StorageRecord* record)
{
    if (!record)
        return;
    delete[] record->payload;
    delete record;
}

std::uint32_t FreeRecordList(LLIST& records)
{
    std::uint32_t freed = 0;
    for (void* item = records.Last(); item; item = records.Prev()) {
        DeleteRecord(static_cast<StorageRecord*>(item));
        ++freed;
    }
    records.Clear();
    return freed;
}

void ReadRecordBytes(const StorageRecord& record, std::size_t offset, void* out, std::size_t width)
{
    // An int32 read at offset 4 of a 6-byte payload copies two bytes and leaves the upper two
    // zero. The offset test comes before the subtraction, which would otherwise wrap around.
    std::memset(out, 0, width);
    const std::size_t size = record.payload && record.size > 0 ? static_cast<std::size_t>(record.size) : 0;
    if (offset >= size)
        return;
    std::memcpy(out, record.payload + offset, std::min(width, size - offset));
}

std::int32_t ReadRecordInt32(const StorageRecord& record, std::size_t offset)
{
    std::int32_t value;
    ReadRecordBytes(record, offset, &value, sizeof value);
    return value;
}

double ReadRecordDouble(const StorageRecord& record, std::size_t offset)
{
    double value;
    ReadRecordBytes(record, offset, &value, sizeof value);
    return value;
}

void WriteRecordBytes(StorageRecord& record, std::size_t offset, const void* data, std::size_t width)
{
    // Offset plus width must lie within the allocated payload.
    std::memcpy(record.payload + offset, data, width);
}

void WriteRecordInt32(StorageRecord& record, std::size_t offset, std::int32_t value)
{
    WriteRecordBytes(record, offset, &value, sizeof value);
}

void WriteRecordDouble(StorageRecord& record, std::size_t offset, double value)
{
    WriteRecordBytes(record, offset, &value, sizeof value);
}
