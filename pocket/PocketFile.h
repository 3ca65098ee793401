// Reading and writing pocket sketch files: the version pair, the information
// block, then the document's record stream to the end of the file. A reader
// or writer lives for one operation: set the target, then Read or Write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/PocketFileHeader.h"
#include "objects/RecordStream.h"
#include "platform/types.h"

class OBJECT_HOLDER;

class FILEOPERATION {
public:
    FILEOPERATION() = default;
    FILEOPERATION(const FILEOPERATION&) = delete;
    FILEOPERATION& operator=(const FILEOPERATION&) = delete;
    virtual ~FILEOPERATION();

    // False, and nothing changed, when either is missing.
    virtual bool SetTarget(LPCWSTR path, OBJECT_HOLDER* document);

protected:
    bool HasTarget() const { return document_ && !path_.empty(); }
    void CloseFile();

    std::u16string path_;
    OBJECT_HOLDER* document_ = nullptr;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// A pocket sketch read whole and found sound, before any document holds it.
struct PocketSketch {
    PocketSketch() = default;
    PocketSketch(const PocketSketch&) = delete;
    PocketSketch& operator=(const PocketSketch&) = delete;
    ~PocketSketch();

    // Hands the records to the store, and the version and block to the
    // header when there is one.
    void LoadInto(OBJECT_HOLDER& store, PocketFileHeader* header);

    std::int32_t major = 0;
    std::int32_t minor = 0;
    FileInfoBlock::Bytes block{};
    LLIST records;
};

class FILEREADER : public FILEOPERATION, public RecordSource {
public:
    // One read on the open file; 0 when none is open.
    std::uint32_t RawRead(void* buffer, std::uint32_t length) override;
    std::uint64_t RawRemaining() override;
    // True when the file was read whole into the document. A file that
    // cannot be opened fails quietly; a version this program cannot read, or
    // a file that ends early or is damaged, is refused with a message. A
    // refused file leaves the document and the header as they were; an
    // accepted one leaves its version and block in the header.
    virtual bool Read(PocketFileHeader* header);
    // The same reading and refusals, into out only: the target's document is
    // not touched.
    bool Parse(PocketSketch& out);

private:
    bool ParseOpened(PocketSketch& out);
};

class FILEWRITER : public FILEOPERATION, public RecordSink {
public:
    // Takes the bytes for the open file, which gets them a chunk at a time
    // (a call per record would cost more than the bytes); 0 when none is
    // open or the write of a chunk failed.
    std::uint32_t RawWrite(const void* buffer, std::uint32_t length) override;
    // Writes the whole file beside the target and puts it in the target's
    // place only when every byte reached storage: true then, and the header
    // holds the version and block written. On false the old file, the
    // header and the document are as they were.
    virtual bool Write(PocketFileHeader* header);

private:
    // The block of a save now: saved-by text and time afresh, the creation
    // fields from the previous block when it has them, else from this save.
    static FileInfoBlock MakeBlock(const FileInfoBlock* previous, std::int32_t major);
    bool WriteTemporary(const std::u16string& temporary, std::int32_t major, std::int32_t minor,
        const FileInfoBlock& block);
    bool WriteAll(const void* buffer, std::uint32_t length);
    // Writes the gathered bytes; false when they did not all reach the file.
    bool WritePending();

    std::vector<std::uint8_t> pending_;
};
