/*
 * Reads a sketch file in two stages: Parse gathers the version, block and records into a
 * PocketSketch, and only when that succeeds does LoadInto touch the document and the header. The
 * reader passes itself to ReadRecords as the byte source, so the records are read from where the
 * block ended.
 */
#include "pocket/PocketFile.h"

#include "data/DataFiles.h"
#include "document/ObjectHolder.h"
#include "objects/HandleStream.h"
#include "objects/StorageRecord.h"
#include "platform/files.h"

std::uint32_t FILEREADER::RawRead(void* buffer, std::uint32_t length)
{
    return HandleStream(file_).RawRead(buffer, length);
}

std::uint64_t FILEREADER::RawRemaining()
{
    return HandleStream(file_).RawRemaining();
}

PocketSketch::~PocketSketch()
{
    FreeRecordList(records);
}

void PocketSketch::LoadInto(OBJECT_HOLDER& store, PocketFileHeader* header)
{
    store.LoadFromRecords(records);
    if (header) {
        header->major = major;
        header->minor = minor;
        header->block = std::make_unique<FileInfoBlock>(FileInfoBlock::FromBytes(block));
    }
}

bool FILEREADER::Read(PocketFileHeader* header)
{
    PocketSketch file;
    if (!Parse(file))
        return false;
    file.LoadInto(*document_, header);
    return true;
}

bool FILEREADER::Parse(PocketSketch& out)
{
    if (!HasTarget())
        return false;
    file_ = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return false;
    // The result is kept so that the handle is closed on refusal as well as on success.
    const bool read = ParseOpened(out);
    CloseFile();
    return read;
}

bool FILEREADER::ParseOpened(PocketSketch& out)
{
    // A short read skips decoding, so the check below then judges the numbers out already held, 0
    // and 0 in a fresh sketch.
    PocketVersionBytes version{};
    if (RawRead(version.data(), version.size()) == version.size())
        DecodePocketVersion(version, out.major, out.minor);
    if (!IsReadablePocketVersion(out.major, out.minor)) {
        ShowSketchFileError(DataFileStatus::Incompatible);
        return false;
    }
    if (RawRead(out.block.data(), FileInfoBlock::Size) != FileInfoBlock::Size || !ReadRecords(*this, out.records)) {
        ShowSketchFileError(DataFileStatus::Damaged);
        return false;
    }
    return true;
}
