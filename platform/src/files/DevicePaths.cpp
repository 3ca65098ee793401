/*
 * Splits device paths into checked names and finds the host entries they mean, ignoring case.
 * SplitDevicePath settles "." and ".." on the text alone, so ResolveComponents only ever descends
 * from the device folder. FindEntryNoCase does the matching for one folder at a time.
 */
#include "platform/src/files/DevicePaths.h"

#include "platform/device.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace platform {

bool IsValidDeviceName(std::u16string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (char16_t c : name) {
        if (c < 0x20 || std::u16string_view(u":*?\"<>|\\/").find(c) != std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

// "\Windows\..\Temp/a.txt" gives Temp and a.txt. The root "\" gives an empty list, which differs
// from nullopt, the answer for an empty path, a bad name or a climb above the root.
std::optional<std::vector<std::u16string>> SplitDevicePath(std::u16string_view path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    std::vector<std::u16string> components;
    std::size_t start = 0;
    // Equality is let in for a path ending in a separator; its last part is empty and is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        std::u16string_view part = path.substr(start, end - start);
        if (part == u"..") {
            if (components.empty()) {
                return std::nullopt; // above the root
            }
            components.pop_back();
        } else if (!part.empty() && part != u".") {
            if (!IsValidDeviceName(part)) {
                return std::nullopt;
            }
            components.emplace_back(part);
        }
        start = end + 1;
    }
    return components;
}

fs::path HostName(std::u16string_view name) { return fs::path(Utf16ToUtf8(name)); }

std::u16string DeviceName(const fs::path& hostName) { return Utf8ToUtf16(hostName.string()); }

std::optional<fs::path> FindEntryNoCase(const fs::path& folder, std::u16string_view name)
{
    std::error_code error;
    fs::path exact = folder / HostName(name);
    // The exact spelling wins without a scan. symlink_status doesn't follow links, so a dangling
    // link still counts as an entry.
    if (fs::symlink_status(exact, error).type() != fs::file_type::not_found && !error) {
        return exact;
    }
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        fs::path entry = it->path().filename();
        // Of several spellings of one name, the smallest is taken, so that the choice is stable.
        if (CompareNoCase(DeviceName(entry), name) == 0 && (!found || entry < found->filename())) {
            found = folder / entry;
        }
    }
    return found;
}

fs::path ResolveComponents(const std::vector<std::u16string>& components)
{
    fs::path root = DeviceFolder();
    fs::path host = root;
    bool existing = true;
    for (const auto& component : components) {
        if (existing) {
            if (auto entry = FindEntryNoCase(host, component)) {
                host = *entry;
                continue;
            }
            // Below a missing entry nothing can exist, so the remaining names are appended as
            // spelled. With only Windows present, \windows\New\a.wav resolves to
            // Windows/New/a.wav, ready to be created.
            existing = false;
        }
        host /= HostName(component);
    }
    return host;
}

// The parent is compared as a path, without resolving links, so hostPath must be spelled from
// DeviceFolder's own result.
bool IsStorageCardFolder(const fs::path& hostPath)
{
    std::error_code error;
    return hostPath.parent_path() == DeviceFolder() &&
           CompareNoCase(DeviceName(hostPath.filename()), STORAGE_CARD_NAME) == 0 &&
           fs::is_directory(hostPath, error);
}

} // namespace platform
