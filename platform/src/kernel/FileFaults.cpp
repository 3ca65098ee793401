/*
 * Makes one chosen file operation fail, or end the process, so that interrupted saves can be tried
 * out. InjectFileFault arms a single fault under faultLock; the wrappers for write, sync, close
 * and rename ask FaultAt before or instead of the real call. FaultAt turns to Takes, which counts
 * down matching points and disarms the fault when it strikes.
 */
#include "platform/src/kernel/FileFaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/src/kernel/HostIo.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct ArmedFault {
    DWORD points = 0;
    unsigned left = 0; // points still to pass, the fault's own included
    std::string pathPart; // lower case; empty matches every file
};

std::mutex faultLock;
ArmedFault armed; // guarded by faultLock
std::atomic<bool> anyArmed{false};

// Folds ASCII letters only; the other bytes of a UTF-8 name stay as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool Matches(const fs::path& path) { return Lower(path.string()).find(armed.pathPart) != std::string::npos; }

// Counts the point when it matches; true when it is the one armed.
bool Takes(DWORD point, const fs::path& first, const fs::path& second)
{
    std::lock_guard guard(faultLock);
    if (!(armed.points & point) || armed.left == 0 ||
        !(Matches(first) || (!second.empty() && Matches(second))))
        return false;
    // With nth at 3, two matching points pass and the third takes the fault. The count then stays
    // at 0, so it strikes once per arming.
    if (--armed.left != 0)
        return false;
    anyArmed = false;
    // SIGKILL cannot be caught, so no destructor or exit handler tidies up the files.
    if (armed.points & FILE_FAULT_END_PROCESS)
        ::kill(::getpid(), SIGKILL);
    return true;
}

bool Fault(bool taken)
{
    if (taken)
        errno = EIO;
    return taken;
}

} // namespace

bool FaultAt(DWORD point, int fd)
{
    if (!anyArmed.load(std::memory_order_relaxed))
        return false;
    struct stat info {};
    // Pipes, sockets and devices neither fail nor use up the count.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::error_code error;
    // The descriptor's path comes from its link in /proc, since callers pass no name.
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return Fault(!error && Takes(point, path, {}));
}

bool FaultAt(DWORD point, const fs::path& from, const fs::path& to)
{
    return anyArmed.load(std::memory_order_relaxed) && Fault(Takes(point, from, to));
}

bool WriteFileFully(int fd, const void* buffer, std::size_t size, std::size_t& done)
{
    // Of 100 bytes, 50 are written and done says so, yet the call fails.
    if (FaultAt(FILE_FAULT_WRITE, fd)) {
        // The device took part of it, as a full card does.
        WriteFully(fd, buffer, size / 2, done);
        errno = EIO;
        return false;
    }
    return WriteFully(fd, buffer, size, done);
}

bool SyncFile(int fd) { return !FaultAt(FILE_FAULT_FLUSH, fd) && ::fsync(fd) == 0; }

bool CloseWrittenFile(int fd)
{
    const bool failed = FaultAt(FILE_FAULT_FLUSH, fd);
    // The descriptor is closed even when the fault strikes, and close may change errno, so the
    // fault's value is kept and put back.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    errno = failed ? error : errno;
    return closed && !failed;
}

bool RenameFile(const fs::path& from, const fs::path& to)
{
    return !FaultAt(FILE_FAULT_RENAME, from, to) && ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace platform

BOOL InjectFileFault(DWORD points, UINT nth, LPCWSTR pathPart)
{
    std::lock_guard guard(platform::faultLock);
    platform::armed = platform::ArmedFault{points, nth, platform::Lower(pathPart ? Utf16ToUtf8(pathPart) : "")};
    // An nth of 0, or points without a write, flush or rename, disarms.
    platform::anyArmed = nth != 0 && (points & (FILE_FAULT_WRITE | FILE_FAULT_FLUSH | FILE_FAULT_RENAME)) != 0;
    return TRUE;
}
