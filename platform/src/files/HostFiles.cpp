/*
 * Turns a caller's device path into a host path and host stat data into the attributes, times and
 * errors callers expect. A path goes through ResolveCallPath first; its host part is then given to
 * StatPath, whose result feeds the attribute and time helpers, or on failure MissingError picks
 * the error.
 */
#include "platform/src/files/HostFiles.h"

#include "platform/device.h"
#include "platform/errors.h"
#include "platform/src/files/DevicePaths.h"
#include "platform/time.h"

namespace fs = std::filesystem;

namespace platform {

std::optional<CallPath> ResolveCallPath(LPCWSTR path)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto components = SplitDevicePath(path);
    if (!components) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    // Built before the components are moved into the result.
    fs::path host = ResolveComponents(*components);
    return CallPath{std::move(host), std::move(*components)};
}

bool StatPath(const fs::path& host, struct stat& info) { return ::stat(host.c_str(), &info) == 0; }

DWORD MissingError(const fs::path& host)
{
    struct stat info {};
    return StatPath(host.parent_path(), info) && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                      : ERROR_PATH_NOT_FOUND;
}

// The owner's write bit alone decides, and folders do not count as read-only.
bool IsReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0; }

DWORD AttributesOf(const fs::path& host, const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY | (IsStorageCardFolder(host) ? FILE_ATTRIBUTE_TEMPORARY : 0);
    }
    return IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

FILETIME FileTimeOf(const timespec& time)
{
    // Counts in units of 100 ns from 1601: one second and 250 ns after the Unix epoch add
    // 10000002. Earlier times are clamped to 0.
    std::int64_t units = static_cast<std::int64_t>(time.tv_sec) * 10000000 + time.tv_nsec / 100 +
                         static_cast<std::int64_t>(FILETIME_UNIX_EPOCH);
    return MakeFileTime(units < 0 ? 0 : static_cast<std::uint64_t>(units));
}

} // namespace platform
