// Whole reads and writes on host file descriptors, and the small owners of
// descriptors and file locks that the platform's host code shares.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Reads until size bytes are read or the end is reached; done tells how many
// were read. False (errno set) on a failure.
bool ReadFully(int fd, void* buffer, std::size_t size, std::size_t& done);
// Appends everything up to the end of the file.
bool ReadToEnd(int fd, std::string& text);
// Writes all size bytes; done tells how many were written. False (errno set,
// ENOSPC when the device took nothing more) on a failure.
bool WriteFully(int fd, const void* buffer, std::size_t size, std::size_t& done);
bool WriteFully(int fd, const std::string& text);
// Puts the folder's entries on the disk (a rename into it); false (errno
// set) when that failed.
bool SyncFolder(const std::filesystem::path& folder);

// Closes a descriptor when it goes.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Holds an exclusive lock on a file (created when missing) while it lives;
// the processes of the device serialise through such files.
class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(const std::filesystem::path& path);
    bool Held() const { return file_.Get() >= 0; }

private:
    UniqueFd file_;
};

} // namespace platform
