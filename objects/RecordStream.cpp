/*
 * Moves record lists to and from a byte stream, each record as an 8-byte header of type and size
 * followed by its payload. FileWrite asks the holder for its records, writes them and frees them;
 * FileRead collects the whole stream into a list and gives it to the holder only when every part
 * of it proved sound. Both need Bind before they do any work. Sizes and label counts from the
 * stream are checked before they are relied on, so damaged input ends in a false result and an
 * emptied list.
 */
#include "objects/RecordStream.h"

#include <array>
#include <cstring>

#include "objects/RecordPack.h"
#include "objects/StorageRecord.h"
#include "shell/ObjectStoreServices.h"

namespace {

constexpr std::uint32_t HeaderSize = 8;

// Reads until length bytes arrived or the stream gives nothing more.
std::uint32_t ReadFully(RecordSource& stream, void* buffer, std::uint32_t length)
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < length) {
        // One read may bring fewer bytes than asked for, so the rest is requested again. An answer
        // larger than the request counts as a failure, since adding it would push done past the
        // buffer.
        const std::uint32_t got = stream.RawRead(bytes + done, length - done);
        if (got == 0 || got > length - done)
            break;
        done += got;
    }
    return done;
}

bool WriteFully(RecordSink& stream, const void* buffer, std::uint32_t length)
{
    // A write is tried once, and a short one is a failure. Length 0 never reaches the stream, so
    // the buffer may be null then.
    return length == 0 || stream.RawWrite(buffer, length) == length;
}

bool Skip(RecordSource& stream, std::uint32_t length)
{
    // The source offers no seek, so unwanted bytes are read and thrown away in pieces: 10000 bytes
    // go as 4096, 4096 and 1808.
    std::array<std::uint8_t, 4096> scratch;
    while (length > 0) {
        const std::uint32_t part = length < scratch.size() ? length : static_cast<std::uint32_t>(scratch.size());
        if (ReadFully(stream, scratch.data(), part) != part)
            return false;
        length -= part;
    }
    return true;
}

// Reads one record into out (null for a skipped type). False when the
// stream is damaged; ended is set at a clean end of the stream.
bool ReadOne(RecordSource& stream, StorageRecord*& out, bool& ended)
{
    out = nullptr;
    std::uint8_t header[HeaderSize];
    const std::uint32_t got = ReadFully(stream, header, HeaderSize);
    // No byte at all means the stream ended between two records; 1 to 7 bytes mean it broke off
    // inside a header.
    ended = got == 0;
    if (got != HeaderSize)
        return ended;
    std::int32_t type;
    std::int32_t size;
    std::memcpy(&type, header, 4);
    std::memcpy(&size, header + 4, 4);
    // Checked before anything is allocated, so a record can never ask for more memory than the
    // stream still has bytes.
    if (size < 0 || static_cast<std::uint64_t>(size) > stream.RawRemaining())
        return false;
    const auto length = static_cast<std::uint32_t>(size);
    // A skipped record returns true with out still null, which the caller must tell apart from the
    // end of the stream.
    if (!RecordType::IsKnown(type))
        return Skip(stream, length);
    StorageRecord* record = NewRecord(type, size);
    if (length > 0 && ReadFully(stream, record->payload, length) != length) {
        DeleteRecord(record);
        return false;
    }
    out = record;
    return true;
}

// The label heads of the object being read, counted up to its end of
// labels (or the next object): each head would be made into a label.
class LabelHeads {
public:
    // False when the record is one head too many.
    bool Take(const StorageRecord& record)
    {
        // With the limit at 32, the 33rd head without a reset in between is refused. Heads of
        // separate objects do not add up.
        if (record.type == RecordType::Segment || IsMarkOf(record, EndOfLabelsMark))
            count_ = 0;
        else if (record.type == RecordType::LabelHead)
            ++count_;
        return count_ <= MaxLabelsPerObject;
    }

private:
    std::uint32_t count_ = 0;
};

} // namespace

bool ReadRecords(RecordSource& stream, LLIST& out)
{
    LabelHeads heads;
    for (;;) {
        StorageRecord* record = nullptr;
        bool ended = false;
        bool sound = ReadOne(stream, record, ended);
        if (sound && record && !heads.Take(*record)) {
            // The refused record is not in the list yet, so freeing the list would miss it.
            DeleteRecord(record);
            sound = false;
        }
        if (!sound) {
            // Frees the whole list, including records the caller had in it before the call.
            FreeRecordList(out);
            return false;
        }
        if (ended)
            return true;
        if (record)
            out.AddTail(record, record->type);
    }
}

bool WriteRecords(RecordSink& stream, LLIST records)
{
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* record = static_cast<const StorageRecord*>(item);
        std::uint8_t header[HeaderSize];
        std::memcpy(header, &record->type, 4);
        std::memcpy(header + 4, &record->size, 4);
        if (!WriteFully(stream, header, HeaderSize))
            return false;
        // A size that the payload cannot back must not reach the stream. The header is already out
        // by then, so a false result can leave part of the run written.
        if (record->size < 0 || (record->size > 0 && !record->payload))
            return false;
        if (!WriteFully(stream, record->payload, static_cast<std::uint32_t>(record->size)))
            return false;
    }
    return true;
}

FileWrite* FileWrite::Bind(RecordSink* stream, ObjectStoreServices* holder)
{
    // Both pointers are only kept, not owned, and must stay valid until Write has run.
    stream_ = stream;
    holder_ = holder;
    return this;
}

std::int32_t FileWrite::Write()
{
    if (!holder_ || !stream_)
        return 0;
    LLIST records = holder_->SaveToRecords();
    const bool written = WriteRecords(*stream_, records);
    // The list is freed whether or not the writing succeeded.
    FreeRecordList(records);
    return written ? 1 : 0;
}

FileRead* FileRead::Bind(RecordSource* stream, ObjectStoreServices* holder)
{
    stream_ = stream;
    holder_ = holder;
    return this;
}

std::int32_t FileRead::Read()
{
    if (!holder_ || !stream_)
        return 0;
    LLIST records;
    if (!ReadRecords(*stream_, records))
        return 0;
    // The records are freed right after this call, so the holder must not keep pointers to them.
    // An empty stream counts as success and hands over an empty list.
    holder_->LoadFromRecords(records);
    FreeRecordList(records);
    return 1;
}
