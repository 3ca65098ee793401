// Directory searches: FindFirstFileW, FindNextFileW, FindClose.
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/src/files/DevicePaths.h"
#include "platform/src/files/HostFiles.h"
#include "platform/src/files/Wildcard.h"
#include "platform/src/kernel/Handles.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

// A search is a snapshot: FindFirstFileW collects and sorts the matches at once, and FindNextFileW
// only walks the list. Files created or deleted later do not change it.
class Search final : public platform::KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;
    // Index of the entry the next FindNextFileW returns; equal to the size once the list is used
    // up.
    std::size_t next = 0;
};

// The entry's find data; false for a name the device cannot hold or show.
bool MakeEntry(const fs::path& host, WIN32_FIND_DATAW& data)
{
    // The name is converted to the device's form and back. If that does not give the host name
    // again, a caller could not open the file by the name shown, so the entry is left out.
    std::u16string name = platform::DeviceName(host.filename());
    struct stat info {};
    if (name.size() >= MAX_PATH || platform::HostName(name) != host.filename() || !platform::StatPath(host, info)) {
        return false;
    }
    // Zeroing the whole structure also ends cFileName: the name is shorter than MAX_PATH, so at
    // least one zero unit follows it.
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = platform::AttributesOf(host, info);
    data.ftCreationTime = platform::FileTimeOf(info.st_mtim);
    data.ftLastAccessTime = platform::FileTimeOf(info.st_atim);
    data.ftLastWriteTime = platform::FileTimeOf(info.st_mtim);
    // Folders report size 0, as the host's figure for them is not a length of contents.
    auto size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::copy(name.begin(), name.end(), data.cFileName);
    return true;
}

std::vector<WIN32_FIND_DATAW> MatchingEntries(const fs::path& folder, std::u16string_view pattern)
{
    std::vector<WIN32_FIND_DATAW> entries;
    std::error_code error;
    // The iterator skips "." and "..", so a search does not list them. An error while opening or
    // advancing ends the loop, leaving what was collected until then.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        WIN32_FIND_DATAW data;
        // data is filled only when MakeEntry succeeds, so the pattern has to be tested second.
        if (MakeEntry(it->path(), data) && platform::MatchesWildcard(pattern, data.cFileName)) {
            entries.push_back(data);
        }
    }
    // The host lists a folder in no set order; sorting without regard to case makes the result
    // repeatable.
    std::sort(entries.begin(), entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        return CompareNoCase(a.cFileName, b.cFileName) < 0;
    });
    return entries;
}

// The entries a pattern names, or nullopt with the last error set when its folder is missing.
std::optional<std::vector<WIN32_FIND_DATAW>> FindEntries(std::u16string_view pattern)
{
    // Only the last component is treated as a pattern; what precedes it is resolved as a plain
    // path.
    std::size_t split = pattern.find_last_of(u"\\/");
    std::u16string_view name = split == std::u16string_view::npos ? pattern : pattern.substr(split + 1);
    // Without wildcards the pattern names one entry, which is resolved directly instead of listing
    // its folder.
    if (!platform::HasWildcards(name)) {
        std::u16string path(pattern);
        auto target = platform::ResolveCallPath(path.c_str());
        WIN32_FIND_DATAW data;
        if (!target) {
            return std::nullopt;
        }
        // The root has no entry of its own, and a pattern ending in a separator, such as \folder\,
        // names nothing to find.
        if (target->IsRoot() || name.empty() || !MakeEntry(target->host, data)) {
            SetLastError(platform::MissingError(target->host));
            return std::nullopt;
        }
        return std::vector<WIN32_FIND_DATAW>{data};
    }
    std::u16string folderPath(split == std::u16string_view::npos ? u"\\" : pattern.substr(0, split + 1));
    auto folder = platform::ResolveCallPath(folderPath.c_str());
    if (!folder) {
        return std::nullopt;
    }
    // The wildcards are not valid in names, so a letter stands in for them while the rest is
    // checked: a*.t?t is tested as ax.txt.
    std::u16string check(name);
    std::replace(check.begin(), check.end(), u'*', u'x');
    std::replace(check.begin(), check.end(), u'?', u'x');
    if (!platform::IsValidDeviceName(check)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    if (struct stat info {}; !platform::StatPath(folder->host, info) || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    return MatchingEntries(folder->host, name);
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto entries = FindEntries(pattern);
    if (!entries) {
        return INVALID_HANDLE_VALUE;
    }
    // Answered here so that an open search holds at least one entry, which the copy of entries[0]
    // below relies on.
    if (entries->empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<Search>();
    search->entries = std::move(*entries);
    *data = search->entries[0];
    // The first entry has just been handed out.
    search->next = 1;
    return platform::InsertHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data)
{
    auto search = platform::HandleObject<Search>(find);
    if (!search) {
        return FALSE;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    // Checks the type first, so that a handle of another kind is not closed through this call.
    if (!platform::HandleObject<Search>(find)) {
        return FALSE;
    }
    return CloseHandle(find);
}
