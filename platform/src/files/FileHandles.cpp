// Open files: CreateFileW and the calls on its handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/src/files/HostFiles.h"
#include "platform/src/kernel/FileFaults.h"
#include "platform/src/kernel/Handles.h"
#include "platform/src/kernel/HostIo.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/serial/SerialPorts.h"

namespace {

using platform::Fail;
using platform::FailFromErrno;

// The kernel object behind a file handle. It owns the host descriptor from CreateFileW until
// Close, or the destructor if Close did not run, gives it back. The file position lives in the
// descriptor, so reads, writes, SetFilePointer and SetEndOfFile on one handle all move or use the
// same position.
class OpenFile final : public platform::KernelObject {
public:
    OpenFile(int fd, bool canRead, bool canWrite) : fd(fd), canRead(canRead), canWrite(canWrite) {}
    ~OpenFile() override
    {
        // Close leaves -1 here. Closing the old number again could hit a descriptor the host has
        // since given to another file.
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Gives up the descriptor even when the close fails, so the destructor does not try again; the
    // failure is reported through the last error.
    bool Close() override
    {
        // A close can be the first to tell that written bytes did not reach the device.
        const bool closed = canWrite ? platform::CloseWrittenFile(fd) : ::close(fd) == 0;
        fd = -1;
        return closed || FailFromErrno();
    }
    int fd;
    // Kept apart from the descriptor's own mode: a handle opened with neither GENERIC_READ nor
    // GENERIC_WRITE is O_RDONLY on the host, yet ReadFile has to refuse it.
    const bool canRead;
    const bool canWrite;
};

std::shared_ptr<OpenFile> FileOf(HANDLE handle) { return platform::HandleObject<OpenFile>(handle); }

// Host open flags for a creation disposition; -1 for an unknown one.
int CreationFlags(DWORD creation)
{
    switch (creation) {
    // O_EXCL makes the host refuse a file that appeared between the StatPath in CreateFileW and
    // the open.
    case CREATE_NEW: return O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return 0;
    case OPEN_ALWAYS: return O_CREAT;
    case TRUNCATE_EXISTING: return O_TRUNC;
    default: return -1;
    }
}

// Checks the disposition against what exists; false with the last error set.
bool CreationAllowed(DWORD creation, bool exists, bool readOnly, bool writing)
{
    // CREATE_ALWAYS and TRUNCATE_EXISTING empty the file, so a read-only one is refused even when
    // the caller did not ask to write. The test is made here because the host lets a privileged
    // process open such a file for writing.
    if (exists && (writing || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING) && readOnly) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (exists && creation == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    // Emptying a file counts as writing, so this disposition needs GENERIC_WRITE.
    if (creation == TRUNCATE_EXISTING && !writing) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD creation, DWORD flags, HANDLE)
{
    // Port names are taken out first; they must not be resolved as paths below the device folder.
    if (platform::IsSerialPortName(path)) {
        return platform::OpenSerialPort(path, access, creation);
    }
    auto target = platform::ResolveCallPath(path);
    if (!target) {
        return INVALID_HANDLE_VALUE;
    }
    int creationFlags = CreationFlags(creation);
    if (creationFlags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Looked up before the open, which does not tell whether it created the file. The answer
    // decides the checks below, the read-only attribute and the last error at the end.
    struct stat info {};
    bool exists = platform::StatPath(target->host, info);
    if (exists && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Neither disposition carries O_CREAT. Testing here lets MissingError tell a missing file from
    // a missing folder.
    if (!exists && (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING)) {
        SetLastError(platform::MissingError(target->host));
        return INVALID_HANDLE_VALUE;
    }
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    if (!CreationAllowed(creation, exists, exists && platform::IsReadOnly(info), writing)) {
        return INVALID_HANDLE_VALUE;
    }
    // The host has no mode without access, so a request for neither reading nor writing opens as
    // O_RDONLY; canRead and canWrite then hold the calls back.
    int mode = writing ? (reading ? O_RDWR : O_WRONLY) : O_RDONLY;
    // The umask narrows 0666 for a new file, and O_CLOEXEC keeps the descriptor out of programs
    // the process starts.
    int fd = ::open(target->host.c_str(), mode | creationFlags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // With O_CREAT, ENOENT points to a missing folder on the way; MissingError looks at the
        // parent again to choose the error.
        SetLastError(errno == ENOENT ? platform::MissingError(target->host) : platform::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // The attribute counts only for a file made by this call. The host checks permissions at the
    // open, so this handle can still write to the file it has just made read-only.
    if (!exists && (flags & FILE_ATTRIBUTE_READONLY)) {
        ::fchmod(fd, 0444);
    }
    HANDLE handle = platform::InsertHandle(std::make_shared<OpenFile>(fd, reading, writing));
    // Set on success too, and last: callers tell an opened file from a created one by
    // ERROR_ALREADY_EXISTS, for example after OPEN_ALWAYS on an existing file.
    SetLastError(exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                  : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read, void*)
{
    // Cleared first, so that the early returns below leave a count of 0.
    if (read) {
        *read = 0;
    }
    // Streams share this call with files and are tried first, since FileOf accepts an OpenFile
    // only.
    if (auto stream = std::dynamic_pointer_cast<platform::DeviceStream>(platform::LookupHandle(handle))) {
        DWORD done = 0;
        BOOL ok = stream->Read(buffer, toRead, done);
        if (read) {
            *read = done;
        }
        return ok;
    }
    auto file = FileOf(handle);
    if (!file) {
        return FALSE;
    }
    if (!file->canRead) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    std::size_t done = 0;
    // At the end of the file this succeeds with a smaller count, 0 when nothing is left. The count
    // is passed on after a failure too, as part of the data may have arrived.
    bool ok = platform::ReadFully(file->fd, buffer, toRead, done);
    if (read) {
        *read = static_cast<DWORD>(done);
    }
    return ok ? TRUE : FailFromErrno();
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written, void*)
{
    if (written) {
        *written = 0;
    }
    if (auto stream = std::dynamic_pointer_cast<platform::DeviceStream>(platform::LookupHandle(handle))) {
        DWORD done = 0;
        BOOL ok = stream->Write(buffer, toWrite, done);
        if (written) {
            *written = done;
        }
        return ok;
    }
    auto file = FileOf(handle);
    if (!file) {
        return FALSE;
    }
    if (!file->canWrite) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    std::size_t done = 0;
    // On failure, as when the disk fills up, the caller still learns how many bytes were written
    // before it.
    bool ok = platform::WriteFileFully(file->fd, buffer, toWrite, done);
    if (written) {
        *written = static_cast<DWORD>(done);
    }
    return ok ? TRUE : FailFromErrno();
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method)
{
    auto file = FileOf(handle);
    if (!file) {
        return INVALID_SET_FILE_POINTER;
    }
    // With a high part the two halves form one signed 64-bit distance, so the low half must not be
    // sign-extended: high 0 and low -1 give 4294967295, high -1 and low -1 give -1. Without it,
    // distance alone carries the sign.
    std::int64_t offset = distanceHigh
                              ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                          static_cast<DWORD>(distance))
                              : distance;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Remembered for the refusal below, which can only be decided after the seek has moved the
    // position.
    off_t previous = ::lseek(file->fd, 0, SEEK_CUR);
    off_t position = ::lseek(file->fd, offset, whence);
    if (position < 0) {
        // The host answers EINVAL when the position would fall before the start of the file.
        Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : platform::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) {
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    } else if (position > 0xFFFFFFFE) {
        // The position cannot be told in 32 bits: stay where it was and refuse.
        ::lseek(file->fd, previous, SEEK_SET);
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so a caller who passed
    // distanceHigh needs the cleared last error to tell success from failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE handle, DWORD* high)
{
    auto file = FileOf(handle);
    struct stat info {};
    if (!file || ::fstat(file->fd, &info) != 0) {
        // errno means something only if fstat was reached, so it is not translated for a bad
        // handle.
        if (file) {
            FailFromErrno();
        }
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (high) {
        *high = static_cast<DWORD>(size >> 32);
    }
    // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE; the cleared last error
    // marks it as real.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE handle)
{
    auto file = FileOf(handle);
    if (!file) {
        return FALSE;
    }
    if (!file->canWrite) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    // The current position becomes the size: seeking to 100 first cuts a longer file to 100 bytes
    // and extends a shorter one with zeros.
    off_t position = ::lseek(file->fd, 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(file->fd, position) == 0 ? TRUE : FailFromErrno();
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto file = FileOf(handle);
    if (!file) {
        return FALSE;
    }
    return platform::SyncFile(file->fd) ? TRUE : FailFromErrno();
}

BOOL GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    auto file = FileOf(handle);
    struct stat info {};
    if (!file) {
        return FALSE;
    }
    if (::fstat(file->fd, &info) != 0) {
        return FailFromErrno();
    }
    // The host keeps no creation time: the last change stands in for it.
    if (creation) {
        *creation = platform::FileTimeOf(info.st_mtim);
    }
    if (lastAccess) {
        *lastAccess = platform::FileTimeOf(info.st_atim);
    }
    if (lastWrite) {
        *lastWrite = platform::FileTimeOf(info.st_mtim);
    }
    return TRUE;
}
