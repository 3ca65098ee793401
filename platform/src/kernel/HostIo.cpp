/*
 * Wraps the host's read, write, sync and lock calls so that short transfers and interrupting
 * signals don't reach the callers. The loops carry on from done until the size is met, the end is
 * reached or an error comes up. UniqueFd owns the descriptors that are opened here.
 */
#include "platform/src/kernel/HostIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool ReadFully(int fd, void* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The end of the file counts as success, with done below size.
        if (n <= 0) {
            return n == 0;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadToEnd(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        std::size_t done = 0;
        if (!ReadFully(fd, buffer, sizeof buffer, done)) {
            return false;
        }
        text.append(buffer, done);
        // ReadFully stops short only at the end. A file of exactly 65536 bytes takes a second
        // round that reads nothing.
        if (done < sizeof buffer) {
            return true;
        }
    }
}

bool WriteFully(int fd, const void* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied.
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const std::string& text)
{
    std::size_t done = 0;
    return WriteFully(fd, text.data(), text.size(), done);
}

bool SyncFolder(const std::filesystem::path& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}

UniqueFd::~UniqueFd()
{
    // A failed open leaves a negative value, which must not be closed.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& path)
    : file_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    // Waits for the lock, trying again after a signal. Closing the descriptor releases it.
    while (file_.Get() >= 0 && ::flock(file_.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

} // namespace platform
