/*
 * Chooses and creates the host folder that holds the device's files, and translates paths between
 * the two worlds. The folder is settled on first use or by SetDeviceFolder, under one lock, and
 * the other functions ask DeviceFolder for it. Device paths go through SplitDevicePath and
 * ResolveComponents; the way back compares normalised host paths. DeviceRuntimeFolder derives a
 * separate private folder for each device folder.
 */
#include "platform/device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/src/files/DevicePaths.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

std::mutex folderLock;
fs::path deviceFolder; // empty until chosen
fs::path chosenFolder;  // empty unless set
bool folderMade = false;

// Drops a trailing slash: "/a/device/" becomes "/a/device". IsStorageCardFolder compares parent
// paths with this form, and the ".runtime" suffix must extend the last name.
fs::path Tidy(const fs::path& folder)
{
    fs::path tidy = fs::absolute(folder).lexically_normal();
    return tidy.has_filename() ? tidy : tidy.parent_path();
}

fs::path DefaultDeviceFolder()
{
    if (const char* chosen = std::getenv("VELUMAR_DEVICE"); chosen && *chosen) {
        return chosen;
    }
    // A relative XDG_DATA_HOME is ignored, whereas a relative VELUMAR_DEVICE is accepted and made
    // absolute by Tidy.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return fs::path(data) / "velumar" / "device";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "velumar" / "device";
}

// FNV-1a: a stable short tag for a folder path.
std::uint64_t PathTag(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned, so that bytes above 0x7F aren't sign-extended into the hash.
    for (unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

// Resolves symbolic links in the part of the path that exists, so that different routes to one
// folder compare equal; on an error only the text is normalised.
fs::path Normal(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
    return error ? fs::absolute(path).lexically_normal() : canonical;
}

} // namespace

fs::path DeviceFolder()
{
    std::lock_guard guard(folderLock);
    if (deviceFolder.empty()) {
        deviceFolder = Tidy(DefaultDeviceFolder());
    }
    if (!folderMade) {
        std::error_code error;
        fs::create_directories(deviceFolder, error);
        // Set only on success, so a failed creation is tried again at the next call.
        folderMade = !error;
    }
    return deviceFolder;
}

void SetDeviceFolder(const fs::path& hostFolder)
{
    std::lock_guard guard(folderLock);
    deviceFolder = hostFolder.empty() ? fs::path() : Tidy(hostFolder);
    chosenFolder = deviceFolder;
    // The next DeviceFolder call must create the new folder.
    folderMade = false;
}

fs::path ChosenDeviceFolder()
{
    std::lock_guard guard(folderLock);
    return chosenFolder;
}

fs::path DeviceRuntimeFolder()
{
    fs::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/' && fs::is_directory(runtime)) {
        base = fs::path(runtime) / "velumar";
    } else {
        base = fs::temp_directory_path() / ("velumar-" + std::to_string(getuid()));
    }
    ::mkdir(base.c_str(), 0700);
    // A shared temporary folder: use the folder only when it is really ours.
    struct stat info {};
    // lstat doesn't follow links, so a link, a plain file or another user's folder is turned down
    // in favour of a sibling of the device folder.
    if (::lstat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        base = DeviceFolder().string() + ".runtime";
        ::mkdir(base.c_str(), 0700);
    }
    auto tag = static_cast<unsigned long long>(PathTag(Normal(DeviceFolder()).string()));
    fs::path folder = base / FormatNarrow("device-%016llx", tag);
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

fs::path DevicePathToHost(std::u16string_view devicePath)
{
    auto components = platform::SplitDevicePath(devicePath);
    return components ? platform::ResolveComponents(*components) : fs::path();
}

std::u16string HostPathToDevice(const fs::path& hostPath)
{
    if (hostPath.empty()) {
        return {};
    }
    fs::path relative = Normal(hostPath).lexically_relative(Normal(DeviceFolder()));
    // Outside the folder the relative path starts with "..": "/a/device2" seen from "/a/device" is
    // "../device2", though the text shares a prefix.
    if (relative.empty() || *relative.begin() == "..") {
        return {};
    }
    std::u16string device;
    for (const auto& part : relative) {
        // The device folder itself is ".", which leaves the result empty and so gives "\".
        if (part == ".") {
            continue;
        }
        device += u'\\';
        device += platform::DeviceName(part);
    }
    return device.empty() ? std::u16string(u"\\") : device;
}
