/*
 * Loads a pocket sketch file into the document: version bytes first, then the info block, then the
 * body through a FileRead that is bound to this reader. The raw read functions use the handle that
 * Read opens, so they are of use only until Read closes it.
 */
#include "formats/PocketFile.h"

#include "document/DataFiles.h"
#include "document/ObjectHolder.h"
#include "objects/HandleStream.h"
#include "platform/files.h"

std::uint32_t FILEREADER::RawRead(void* buffer, std::uint32_t length)
{
    return HandleStream(file_).RawRead(buffer, length);
}

std::uint64_t FILEREADER::RawRemaining()
{
    return HandleStream(file_).RawRemaining();
}

bool FILEREADER::Read(PocketFileHeader* header)
{
    if (!HasTarget())
        return false;
    file_ = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return false;
    // The steps that can fail sit in ReadOpened, so its early returns all still reach CloseFile.
    const bool read = ReadOpened(header);
    CloseFile();
    return read;
}

bool FILEREADER::ReadOpened(PocketFileHeader* header)
{
    PocketVersionBytes version{};
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // After a short read both numbers stay 0, and the check below judges them like any other
    // version.
    if (RawRead(version.data(), version.size()) == version.size())
        DecodePocketVersion(version, major, minor);
    if (!IsReadablePocketVersion(major, minor)) {
        ShowSketchFileError(DataFileStatus::Incompatible);
        return false;
    }
    FileInfoBlock::Bytes block{};
    FileRead body;
    // The order matters: reading the block moves the file on to where the body begins.
    if (RawRead(block.data(), FileInfoBlock::Size) != FileInfoBlock::Size || !body.Bind(this, document_)->Read()) {
        ShowSketchFileError(DataFileStatus::Damaged);
        return false;
    }
    // Filled last, so a failed read leaves the caller's header unchanged.
    if (header) {
        header->major = major;
        header->minor = minor;
        header->block = std::make_unique<FileInfoBlock>(FileInfoBlock::FromBytes(block));
    }
    return true;
}
