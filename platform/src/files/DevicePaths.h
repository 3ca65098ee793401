// Splitting and resolving device paths (see device.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The components of a device path after "." and ".." are applied; nullopt
// when the path is empty, climbs above the root or holds a name the device
// cannot hold. An empty vector is the root.
std::optional<std::vector<std::u16string>> SplitDevicePath(std::u16string_view path);

// Whether a name may be a file or folder name on the device.
bool IsValidDeviceName(std::u16string_view name);

// The entry of folder whose name equals name whatever the case (the exact
// spelling first); nullopt when there is none.
std::optional<std::filesystem::path> FindEntryNoCase(const std::filesystem::path& folder, std::u16string_view name);

// Host path of the components below the device folder (see DevicePathToHost).
std::filesystem::path ResolveComponents(const std::vector<std::u16string>& components);

// Whether a host path is the root folder of the storage card.
bool IsStorageCardFolder(const std::filesystem::path& hostPath);

std::filesystem::path HostName(std::u16string_view name);
std::u16string DeviceName(const std::filesystem::path& hostName);

} // namespace platform
