/*
 * Reads and replaces whole data files addressed by device paths, which are converted to host paths
 * before use. Reading sorts the outcome into Read, Missing or Damaged, and MayOverwrite turns that
 * into permission to save. Writing fills a temporary file beside the target, syncs it and renames
 * it over the target, so a failed write leaves the old file in place. Error texts go through one
 * replaceable process-wide sink.
 */
#include "document/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "document/ProgramLocation.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

DataFileErrorSink& Sink()
{
    static DataFileErrorSink sink;
    return sink;
}

// Until the window layer shows it, the message goes to the standard error.
void PrintMessage(std::u16string_view text, std::u16string_view caption)
{
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
}

// A write may take only part of the bytes, so the view is shortened by what was accepted until
// nothing is left.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before it wrote anything; the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Waits until the file's bytes are on the disk.
bool ReachesDisk(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The result is kept so that the descriptor is closed even when the sync fails.
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

} // namespace

// A Damaged file is kept from being overwritten, as its contents could not be taken over; a
// Missing one has nothing to lose.
bool MayOverwrite(DataFileStatus loaded)
{
    return loaded == DataFileStatus::Read || loaded == DataFileStatus::Missing;
}

std::u16string DataFilePath(std::u16string_view fileName)
{
    std::u16string path = ProgramDirectory();
    path += u'\\';
    path += fileName;
    return path;
}

DataFileStatus ReadDataFile(std::u16string_view path, std::string& bytes)
{
    bytes.clear();
    const std::filesystem::path host = DevicePathToHost(path);
    std::error_code error;
    if (host.empty() || !std::filesystem::is_regular_file(host, error))
        return DataFileStatus::Missing;
    std::ifstream in(host, std::ios::binary);
    if (!in)
        return DataFileStatus::Missing;
    const std::uint64_t size = std::filesystem::file_size(host, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > MaxDataFileBytes)
        return DataFileStatus::Damaged;
    bytes.resize(static_cast<std::size_t>(size));
    // The file must hold exactly the size asked for: a short read means it shrank meanwhile, and a
    // byte left after it means it grew. An empty file passes as Read with no bytes.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != std::ifstream::traits_type::eof()) {
        bytes.clear();
        return DataFileStatus::Damaged;
    }
    return DataFileStatus::Read;
}

bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const std::filesystem::path&)>& write)
{
    const std::filesystem::path target = DevicePathToHost(path);
    if (target.empty())
        return false;
    // A renamed file would replace even a read-only one.
    const std::u16string devicePath(path);
    const DWORD attributes = GetFileAttributesW(devicePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    // The temporary file lies in the target's directory because a rename works only within one
    // file system.
    std::filesystem::path temporary = target;
    temporary += ".new";
    std::error_code error;
    // The sync must come before the rename; otherwise a power loss could leave the new name on
    // incomplete contents.
    if (write(temporary) && ReachesDisk(temporary)) {
        std::filesystem::rename(temporary, target, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool WriteDataFile(std::u16string_view path, std::string_view bytes)
{
    return WriteFileReplacing(path, [bytes](const std::filesystem::path& temporary) {
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return false;
        const bool written = WriteAll(descriptor, bytes);
        // The close stands first so that it runs after a failed write too; its own failure counts
        // as a failed write.
        return ::close(descriptor) == 0 && written;
    });
}

void ShowDataFileError(std::u16string_view text)
{
    const DataFileErrorSink& sink = Sink();
    if (sink)
        sink(text, u"Error");
    else
        PrintMessage(text, u"Error");
}

DataFileErrorSink SetDataFileErrorSink(DataFileErrorSink sink)
{
    // A moved-from function has an unspecified state, so the new sink is assigned at once. An
    // empty sink brings back printing to the standard error.
    DataFileErrorSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

std::uint64_t BytesLeft(std::istream& in)
{
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1))
        return 0;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    // The read position is put back, so the caller can go on reading. At position 100 of a
    // 160-byte stream the result is 60.
    in.seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}
