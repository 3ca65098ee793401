// Helpers shared by the file calls: resolving a caller's path with the
// platform's errors, and attributes and times of host files.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

struct CallPath {
    std::filesystem::path host;
    std::vector<std::u16string> components; // empty for the root
    bool IsRoot() const { return components.empty(); }
};

// The resolved path, or nullopt with the last error set.
std::optional<CallPath> ResolveCallPath(LPCWSTR path);

// stat of the path (following links); false when it does not exist.
bool StatPath(const std::filesystem::path& host, struct stat& info);
// The error for a path that does not exist: a missing file, or a missing folder on the way.
DWORD MissingError(const std::filesystem::path& host);
bool IsReadOnly(const struct stat& info);
DWORD AttributesOf(const std::filesystem::path& host, const struct stat& info);
FILETIME FileTimeOf(const timespec& time);

} // namespace platform
