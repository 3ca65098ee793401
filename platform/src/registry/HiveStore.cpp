/*
 * Keeps a registry tree in memory in step with a text file that several processes may change.
 * Run() is the entry point: it takes the mutex and then the file lock, brings the tree up to date
 * through Refresh() or Load(), calls the work and saves if the work reports a change. A stamp of
 * the file's identity, size and time decides whether the memory copy is still good. Load() and
 * Save() rely on the locks Run() holds. A file that cannot be parsed is renamed aside and the hive
 * starts empty.
 */
#include "platform/src/registry/HiveStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/device.h"
#include "platform/errors.h"
#include "platform/src/kernel/FileFaults.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/kernel/HostIo.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// A hive larger than this is not a registry this system wrote.
constexpr off_t MaximumHiveBytes = 64 * 1024 * 1024;

} // namespace

HiveStore::Stamp HiveStore::StampOf(const struct stat& info)
{
    // The time is folded into nanoseconds: 2 s and 5 ns give 2000000005.
    return Stamp{info.st_dev, info.st_ino, info.st_size,
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

HiveStore::HiveStore(std::u16string hiveName) : name_(std::move(hiveName)) {}

fs::path HiveStore::FilePath() const
{
    return DevicePathToHost(u"\\Windows\\Registry") / (Utf16ToUtf8(name_) + ".reg");
}

LONG HiveStore::Run(const std::function<LONG(RegistryKey& root, bool& changed)>& work)
{
    std::lock_guard guard(lock_);
    fs::path file = FilePath();
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The lock is a separate file because Save() replaces the hive file by renaming; a lock on the
    // old inode would not stop a process that opens the new one.
    ExclusiveFileLock fileLock(fs::path(file).replace_extension(".lock"));
    if (!fileLock.Held()) {
        return static_cast<LONG>(ErrorFromErrno(errno));
    }
    // A different path, after a device change or a failed load or save, forces a full load.
    if (LONG loaded = file == loadedFile_ ? Refresh() : Load(file); loaded != ERROR_SUCCESS) {
        return loaded;
    }
    bool changed = false;
    LONG result = work(root_, changed);
    // Decided by the flag alone: a change is saved even when work returns an error.
    if (changed) {
        if (LONG saved = Save(); saved != ERROR_SUCCESS) {
            loadedFile_.clear(); // memory is ahead of the file: read it afresh next time
            return saved;
        }
    }
    return result;
}

LONG HiveStore::Refresh()
{
    struct stat info {};
    // If stat fails, this keeps its default size of -1, which equals the stamp Load() leaves for a
    // missing file. An absent hive is thus not loaded again on each call.
    Stamp now;
    if (::stat(loadedFile_.c_str(), &info) == 0) {
        now = StampOf(info);
    }
    return now == stamp_ ? ERROR_SUCCESS : Load(loadedFile_);
}

LONG HiveStore::Load(fs::path file)
{
    // Cleared first, so every early return below leaves the store marked as not loaded and the
    // next Run() tries again.
    loadedFile_.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file is a new, empty hive; other failures are reported.
    if (fd < 0 && errno != ENOENT) {
        return static_cast<LONG>(ErrorFromErrno(errno));
    }
    root_ = RegistryKey{};
    stamp_ = Stamp{};
    if (fd >= 0) {
        struct stat info {};
        std::string text;
        bool read = ::fstat(fd, &info) == 0 && info.st_size <= MaximumHiveBytes && ReadToEnd(fd, text);
        // Saved before close(), which may overwrite errno.
        int readError = errno;
        ::close(fd);
        // A failed read says nothing about the contents, so the file stays in place. An oversized
        // file goes on to be treated as damaged.
        if (!read && info.st_size <= MaximumHiveBytes) {
            return static_cast<LONG>(ErrorFromErrno(readError));
        }
        std::string fault = read ? std::string() : "too large";
        auto tree = read ? ReadHiveText(text, fault) : std::nullopt;
        if (tree) {
            root_ = std::move(*tree);
            stamp_ = StampOf(info);
        } else if (!SetAside(file, fault)) {
            return ERROR_BADDB; // kept where it is, and not written over
        }
    }
    loadedFile_ = file;
    return ERROR_SUCCESS;
}

bool HiveStore::SetAside(const fs::path& file, const std::string& fault)
{
    fs::path aside;
    std::error_code error;
    // Picks the first free number, so earlier damaged copies are kept: with ".damaged-1" present
    // the next is ".damaged-2".
    for (int n = 1; aside.empty() || fs::exists(aside, error); ++n) {
        aside = file;
        aside += FormatNarrow(".damaged-%d", n);
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "velumar: the registry file %s is damaged (%s) and cannot be set aside: %s\n",
                     file.c_str(), fault.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(stderr, "velumar: the registry file %s is damaged (%s); it was set aside as %s and the hive starts empty\n",
                 file.c_str(), fault.c_str(), aside.c_str());
    return true;
}

LONG HiveStore::Save()
{
    std::string text = WriteHiveText(root_, name_);
    // Created in the hive's own folder, because a rename is atomic only within one file system.
    std::string temporary = loadedFile_.string() + ".new-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return static_cast<LONG>(ErrorFromErrno(errno));
    }
    struct stat info {};
    std::size_t written = 0;
    // mkostemp creates the file with mode 0600, hence the fchmod. The chain stops at the first
    // failure, leaving its errno for saveError.
    bool saved = ::fchmod(fd, 0644) == 0 && WriteFileFully(fd, text.data(), text.size(), written) && SyncFile(fd) &&
                 ::fstat(fd, &info) == 0;
    int saveError = saved ? 0 : errno;
    if (!CloseWrittenFile(fd) && saved) {
        saved = false;
        saveError = errno;
    }
    if (saved && !RenameFile(temporary, loadedFile_)) {
        saved = false;
        saveError = errno;
    }
    if (!saved) {
        ::unlink(temporary.c_str());
        return static_cast<LONG>(ErrorFromErrno(saveError));
    }
    // Syncs the folder as well, since the new name is recorded there and not in the file.
    SyncFolder(loadedFile_.parent_path());
    // The rename keeps inode, size and modification time, so the stamp taken earlier matches and
    // the next Run() does not reload.
    stamp_ = StampOf(info);
    return ERROR_SUCCESS;
}

} // namespace platform
