// One hive kept in its file and shared with the other processes of the
// device: every call takes the hive's file lock, reloads the hive when the
// file changed since it was last read, and a change is written through
// atomically before the lock is released.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/src/registry/RegistryTree.h"
#include "platform/types.h"

namespace platform {

class HiveStore {
public:
    explicit HiveStore(std::u16string hiveName);

    // Runs work on the hive. work returns an error code and sets changed when
    // it changed the hive; a change is then saved, and a failed save is
    // returned as the call's error with the hive reloaded from its file.
    LONG Run(const std::function<LONG(RegistryKey& root, bool& changed)>& work);

    // The host file of the hive in the current device.
    std::filesystem::path FilePath() const;

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };

    static Stamp StampOf(const struct stat& info);
    LONG Refresh();
    LONG Load(std::filesystem::path file); // by value: it may be loadedFile_ itself
    LONG Save();
    // Renames a damaged hive file out of the way; false when it cannot.
    bool SetAside(const std::filesystem::path& file, const std::string& fault);

    std::u16string name_;
    std::mutex lock_;
    std::filesystem::path loadedFile_; // the file the tree was read from; empty when not loaded
    Stamp stamp_;
    RegistryKey root_;
};

} // namespace platform
