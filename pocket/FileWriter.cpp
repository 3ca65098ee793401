/*
 * Saves a document by writing a complete temporary file and letting WriteFileReplacing put it at
 * the target path. Write settles the version and information block first, then WriteTemporary
 * sends version, block and records through RawWrite, which gathers small pieces in pending_. The
 * header is updated only after the replacement succeeded, so a failed save leaves it alone.
 */
#include "pocket/PocketFile.h"

#include <filesystem>
#include <system_error>

#include "data/ProgramLocation.h"
#include "document/ObjectHolder.h"
#include "formats/WholeFileWriter.h"
#include "objects/HandleStream.h"
#include "platform/device.h"
#include "platform/files.h"

namespace {

constexpr std::u16string_view SavedByPrefix = u"Pocket Vorn - ";
// Bytes gathered before one write on the file.
constexpr std::size_t WriteChunk = 64 * 1024;
// The version pair a save writes for the header of the open file.
void PocketVersionForSave(const PocketFileHeader* header, std::int32_t& major, std::int32_t& minor)
{
    // Numbers this program could not read back are never written.
    if (header && header->major != 0 && IsReadablePocketVersion(header->major, header->minor)) {
        major = header->major;
        minor = header->minor;
        return;
    }
    // Reached with no header, a major of 0 or an unreadable pair; both numbers are then replaced
    // together.
    major = PocketMajorVersion;
    minor = PocketMinorVersion;
}

} // namespace

FileInfoBlock FILEWRITER::MakeBlock(const FileInfoBlock* previous, std::int32_t major)
{
    FileInfoBlock block;
    std::u16string savedBy(SavedByPrefix);
    savedBy += ProgramFileVersion();
    FileInfoBlock::SetText(block.savedBy, savedBy);
    block.saved = CurrentDateFields();
    // An origin of 0 counts as no creation data, so this save then becomes the creation too.
    if (previous && previous->origin != 0) {
        block.origin = previous->origin;
        FileInfoBlock::SetText(block.createdBy, FileInfoBlock::GetText(previous->createdBy));
        block.created = previous->created;
    } else {
        block.origin = major;
        block.createdBy = block.savedBy;
        block.created = block.saved;
    }
    return block;
}

std::uint32_t FILEWRITER::RawWrite(const void* buffer, std::uint32_t length)
{
    if (!file_ || file_ == INVALID_HANDLE_VALUE)
        return 0;
    // Gathered bytes go out first when the new ones would overflow the chunk, which also keeps the
    // file in order. With 60000 bytes pending, 10000 more would make 70000, over 65536, so the
    // 60000 are written and the 10000 start the next chunk.
    if (pending_.size() + length > WriteChunk && !WritePending())
        return 0;
    // Nothing is pending here: any gathered byte plus a length this large exceeds the chunk and
    // was flushed above.
    if (length >= WriteChunk)
        return HandleStream(file_).RawWrite(buffer, length);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    pending_.insert(pending_.end(), bytes, bytes + length);
    return length;
}

bool FILEWRITER::WritePending()
{
    if (pending_.empty())
        return true;
    const auto size = static_cast<std::uint32_t>(pending_.size());
    const bool written = HandleStream(file_).RawWrite(pending_.data(), size) == size;
    // Cleared even after a failed write, so the same bytes are not sent twice.
    pending_.clear();
    return written;
}

bool FILEWRITER::Write(PocketFileHeader* header)
{
    if (!HasTarget())
        return false;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    PocketVersionForSave(header, major, minor);
    const FileInfoBlock block = MakeBlock(header ? header->block.get() : nullptr, major);

    const bool written = WriteFileReplacing(path_, [&](const std::u16string& temporary) {
        return WriteTemporary(temporary, major, minor, block);
    });
    if (!written)
        return false;
    if (header) {
        header->major = major;
        header->minor = minor;
        header->block = std::make_unique<FileInfoBlock>(block);
    }
    return true;
}

bool FILEWRITER::WriteTemporary(const std::u16string& temporary, std::int32_t major, std::int32_t minor,
    const FileInfoBlock& block)
{
    file_ = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return false;
    const PocketVersionBytes version = EncodePocketVersion(major, minor);
    const FileInfoBlock::Bytes blockBytes = block.ToBytes();
    FileWrite body;
    pending_.clear();
    pending_.reserve(WriteChunk);
    // The order is the file's layout, and the first failure stops the rest. WritePending must come
    // before the flush, because the last partial chunk is still in memory until then.
    const bool written = WriteAll(version.data(), version.size()) && WriteAll(blockBytes.data(), FileInfoBlock::Size) &&
                         body.Bind(this, document_)->Write() == 1 && WritePending() && FlushFileBuffers(file_);
    pending_.clear();
    // A failed close also fails the save. The handle is reset afterwards so that the destructor
    // does not close it again.
    const bool closed = CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return written && closed;
}

bool FILEWRITER::WriteAll(const void* buffer, std::uint32_t length)
{
    return RawWrite(buffer, length) == length;
}
