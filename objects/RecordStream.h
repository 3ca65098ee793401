// Writing the document's records to a file body and reading them back: a
// run of {int32 type, int32 size, payload} with nothing between them.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"

class ObjectStoreServices;

// The raw transfer of the pocket file: one read or write on the open file,
// answering the number of bytes moved (0 at the end or on failure).
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual std::uint32_t RawWrite(const void* buffer, std::uint32_t length) = 0;
};

class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual std::uint32_t RawRead(void* buffer, std::uint32_t length) = 0;
    // Bytes left between the read position and the end of the stream.
    virtual std::uint64_t RawRemaining() = 0;
};

class FileWrite {
public:
    FileWrite() = default;
    FileWrite(const FileWrite&) = delete;
    FileWrite& operator=(const FileWrite&) = delete;
    virtual ~FileWrite() = default;

    FileWrite* Bind(RecordSink* stream, ObjectStoreServices* holder);
    // Writes the holder's records: 1 when every byte was written, 0 when
    // the holder or the stream is missing or a write fell short.
    std::int32_t Write();

private:
    ObjectStoreServices* holder_ = nullptr;
    RecordSink* stream_ = nullptr;
};

class FileRead {
public:
    FileRead() = default;
    FileRead(const FileRead&) = delete;
    FileRead& operator=(const FileRead&) = delete;
    virtual ~FileRead() = default;

    FileRead* Bind(RecordSource* stream, ObjectStoreServices* holder);
    // Reads records to the end of the stream and hands them to the holder:
    // 1 on success. A stream that ends inside a record, that names a
    // negative size or more bytes than it holds, or more labels for one
    // object than MaxLabelsPerObject, is damaged: nothing is handed over and
    // the result is 0. Unknown types are skipped.
    std::int32_t Read();

private:
    ObjectStoreServices* holder_ = nullptr;
    RecordSource* stream_ = nullptr;
};

// The reading half on its own: appends the stream's records of known types
// to out; false (out freed and emptied) when the stream is damaged.
bool ReadRecords(RecordSource& stream, LLIST& out);
// Writes every record of the list; false at the first short write.
bool WriteRecords(RecordSink& stream, LLIST records);
