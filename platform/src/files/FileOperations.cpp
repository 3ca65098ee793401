// Deleting, moving and copying files; folders; attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/src/files/DevicePaths.h"
#include "platform/src/files/HostFiles.h"
#include "platform/src/kernel/FileFaults.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/kernel/HostIo.h"

namespace fs = std::filesystem;
using platform::CallPath;
using platform::Fail;
using platform::FailFromErrno;

namespace {

// Where a new entry named by the call path goes: its resolved folder and the
// last name as the caller wrote it (so a rename can change the case only).
fs::path NewEntryPath(const CallPath& path)
{
    // The path must not be the root, which has no last component; the callers refuse it first.
    return path.host.parent_path() / platform::HostName(path.components.back());
}

// Copies from the current position of one descriptor to that of the other until the end of the
// source. On failure errno is left for the caller to translate.
bool CopyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        std::size_t read = 0;
        std::size_t written = 0;
        if (!platform::ReadFully(from, buffer, sizeof buffer, read) || !platform::WriteFileFully(to, buffer, read, written)) {
            return false;
        }
        // ReadFully comes back short only at the end of the file. A source of exactly 65536 bytes
        // takes a second round that reads and writes 0 bytes.
        if (read < sizeof buffer) {
            return true;
        }
    }
}

// Copies a host file onto target through a temporary file beside it, so that
// the target is replaced whole or not at all; keeps mode and last-write time.
BOOL ReplaceWithCopy(const fs::path& source, const struct stat& sourceInfo, const fs::path& target)
{
    platform::UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) {
        return FailFromErrno();
    }
    std::string name = ".";
    name += target.filename().string();
    // mkostemp needs the six X at the very end and replaces them in place, so temporary afterwards
    // holds the real name. Being in the target's folder keeps the rename within one file system.
    name += ".copy-XXXXXX";
    std::string temporary = (target.parent_path() / name).string();
    platform::UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.Get() < 0) {
        return FailFromErrno();
    }
    // Taken from the caller's stat, made before the copying here could touch the source's access
    // time.
    timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    // The order matters. Times are set after the bytes, since writing changes them; the sync comes
    // before the rename, so that the target's name does not come to stand for data still
    // unwritten. mkostemp creates the file for its owner only, hence the fchmod. The first step
    // that fails stops the rest.
    bool copied = CopyBytes(in.Get(), out.Get()) && ::fchmod(out.Get(), sourceInfo.st_mode & 07777) == 0 &&
                  ::futimens(out.Get(), times) == 0 && platform::SyncFile(out.Get()) &&
                  platform::RenameFile(temporary, target);
    if (!copied) {
        // unlink may overwrite errno, so the cause of the failure is kept across it.
        int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return FailFromErrno();
    }
    return TRUE;
}

// An inode number is unique only within its device, so both are compared. Two spellings of one
// name or two hard links count as the same file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// stat of an existing path; false with the last error set when it is missing.
bool StatExisting(const CallPath& path, struct stat& info)
{
    if (!platform::StatPath(path.host, info)) {
        SetLastError(platform::MissingError(path.host));
        return false;
    }
    return true;
}

} // namespace

BOOL DeleteFileW(LPCWSTR path)
{
    auto target = platform::ResolveCallPath(path);
    struct stat info {};
    if (!target || !StatExisting(*target, info)) {
        return FALSE;
    }
    // The host would allow this unlink, as it checks the permissions of the folder and not of the
    // file; the read-only rule has to be kept here.
    if (S_ISDIR(info.st_mode) || platform::IsReadOnly(info)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    return ::unlink(target->host.c_str()) == 0 ? TRUE : FailFromErrno();
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, 0); }

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    auto source = platform::ResolveCallPath(from);
    auto target = platform::ResolveCallPath(to);
    struct stat sourceInfo {};
    if (!source || !target || !StatExisting(*source, sourceInfo)) {
        return FALSE;
    }
    // Also keeps NewEntryPath from being called for a path without components.
    if (source->IsRoot() || target->IsRoot()) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat targetInfo {};
    // A target that is the source itself is not a replacement. Renaming \a.txt to \A.TXT may
    // resolve to the same file; it then needs no MOVEFILE_REPLACE_EXISTING and takes the new
    // spelling.
    const bool replacing = platform::StatPath(target->host, targetInfo) && !SameFile(sourceInfo, targetInfo);
    if (replacing) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
            return Fail(ERROR_ALREADY_EXISTS);
        }
        // Only a file may replace a file. The host's rename would also put a folder over an empty
        // one, and would not mind a read-only target.
        if (!S_ISREG(sourceInfo.st_mode) || !S_ISREG(targetInfo.st_mode) || platform::IsReadOnly(targetInfo)) {
            return Fail(ERROR_ACCESS_DENIED);
        }
    }
    // A file replaced keeps its name; a new one takes the name as written.
    fs::path destination = replacing ? target->host : NewEntryPath(*target);
    if (platform::RenameFile(source->host, destination)) {
        // Syncing the folder makes the new name itself durable, not just the file's data.
        return !(flags & MOVEFILE_WRITE_THROUGH) || platform::SyncFolder(destination.parent_path()) ? TRUE
                                                                                                 : FailFromErrno();
    }
    // The source was found above, so what is missing is normally the target's folder.
    if (errno == ENOENT) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    // Across file systems (a card mounted elsewhere) a file is copied, then removed.
    if (errno == EXDEV && S_ISREG(sourceInfo.st_mode)) {
        // The source is removed only after the copy is complete and in place, so a failed copy
        // leaves it where it was.
        return ReplaceWithCopy(source->host, sourceInfo, destination) && ::unlink(source->host.c_str()) == 0
                   ? TRUE
                   : FailFromErrno();
    }
    return FailFromErrno();
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    auto source = platform::ResolveCallPath(from);
    auto target = platform::ResolveCallPath(to);
    struct stat sourceInfo {};
    if (!source || !target || !StatExisting(*source, sourceInfo)) {
        return FALSE;
    }
    if (!S_ISREG(sourceInfo.st_mode) || target->IsRoot()) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    struct stat targetInfo {};
    bool targetExists = platform::StatPath(target->host, targetInfo);
    if (targetExists) {
        // Tested before failIfExists, so copying a file onto itself gives the sharing error
        // whatever the flag.
        if (SameFile(sourceInfo, targetInfo)) {
            return Fail(ERROR_SHARING_VIOLATION);
        }
        if (failIfExists) {
            return Fail(ERROR_FILE_EXISTS);
        }
        if (!S_ISREG(targetInfo.st_mode) || platform::IsReadOnly(targetInfo)) {
            return Fail(ERROR_ACCESS_DENIED);
        }
    } else if (struct stat folder {}; !platform::StatPath(target->host.parent_path(), folder) || !S_ISDIR(folder.st_mode)) {
        // Checked ahead so that a missing folder is reported as such and not as a failure to
        // create the temporary file.
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    // An existing target keeps its spelling on the host; a new one gets the caller's.
    return ReplaceWithCopy(source->host, sourceInfo, targetExists ? target->host : NewEntryPath(*target));
}

BOOL CreateDirectoryW(LPCWSTR path, void*)
{
    auto target = platform::ResolveCallPath(path);
    if (!target) {
        return FALSE;
    }
    if (target->IsRoot()) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (::mkdir(target->host.c_str(), 0777) == 0) {
        return TRUE;
    }
    // mkdir makes one level only, so ENOENT means that a parent folder is missing. An existing
    // entry goes through the errno translation.
    return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailFromErrno();
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    auto target = platform::ResolveCallPath(path);
    struct stat info {};
    if (!target || !StatExisting(*target, info)) {
        return FALSE;
    }
    if (target->IsRoot()) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (!S_ISDIR(info.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (::rmdir(target->host.c_str()) == 0) {
        return TRUE;
    }
    return errno == EEXIST ? Fail(ERROR_DIR_NOT_EMPTY) : FailFromErrno();
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    auto target = platform::ResolveCallPath(path);
    struct stat info {};
    if (!target || !StatExisting(*target, info)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return platform::AttributesOf(target->host, info);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    auto target = platform::ResolveCallPath(path);
    struct stat info {};
    if (!target || !StatExisting(*target, info)) {
        return FALSE;
    }
    // Attributes of folders are accepted and ignored, so the call still succeeds for them.
    if (!S_ISREG(info.st_mode)) {
        return TRUE;
    }
    mode_t mode = info.st_mode & 07777;
    // FILE_ATTRIBUTE_READONLY is the one attribute acted on. Setting it takes write permission
    // from everyone, clearing it gives it back to the owner only: 0666 becomes 0444 and then 0644.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? mode & ~mode_t(0222) : mode | S_IWUSR;
    return ::chmod(target->host.c_str(), mode) == 0 ? TRUE : FailFromErrno();
}
