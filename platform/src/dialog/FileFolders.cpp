// Walking the device's document folders and listing a folder's files.
#include "FileFolders.h"

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/strings.h"

namespace dialog {

namespace {

// Lists the folders and files that the dialogs show, and turns a typed folder name into an
// existing path. DocumentFolders walks depth first from the documents folder and then, if its
// attributes qualify, from the storage card; FilesIn reads one folder and does not descend. Both
// enumerate through ForEachEntry, which opens and closes one find handle per folder. Nothing is
// cached between calls, so a result reflects the file system as it was during the call.
constexpr DWORD CardAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

DWORD AttributesOf(std::u16string_view path) { return GetFileAttributesW(std::u16string(path).c_str()); }

// Calls take(entry) for each entry of the folder, in name order.
template <typename Take>
void ForEachEntry(std::u16string_view folder, Take take)
{
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(JoinPath(folder, u"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
        take(entry);
    while (FindNextFileW(find, &entry));
    FindClose(find);
}

// The folder's subfolders and theirs, each after its parent. A path the
// device cannot name (a link round to a folder above, say) ends the walk.
void AddSubfolders(const std::u16string& folder, int depth, std::vector<FolderChoice>& folders)
{
    // The names are gathered first so that this folder's find handle is closed before the
    // recursion; recursing from the callback would hold one open per level.
    std::vector<std::u16string> names;
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            names.emplace_back(entry.cFileName);
    });
    for (const std::u16string& name : names) {
        std::u16string path = JoinPath(folder, name);
        // size() leaves out the terminator, so with MAX_PATH at 260 a path of 259 characters is
        // kept, and one of 260 is skipped with everything below it.
        if (path.size() >= static_cast<std::size_t>(MAX_PATH))
            continue;
        // Two blanks per level: a folder directly under the root has depth 1 and gets two, its own
        // subfolders four.
        folders.push_back(FolderChoice{path, std::u16string(static_cast<std::size_t>(2 * depth), u' ') + name});
        AddSubfolders(path, depth + 1, folders);
    }
}

void AddTree(const std::u16string& root, std::u16string_view label, std::vector<FolderChoice>& folders)
{
    folders.push_back(FolderChoice{root, std::u16string(label)});
    AddSubfolders(root, 1, folders);
}

std::u16string SizeText(const WIN32_FIND_DATAW& entry)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const std::uint64_t bytes = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    if (bytes < 1024)
        return FormatText(u"%uB", static_cast<unsigned>(bytes));
    // 1023 bytes give "1023B" and 1536 give "1.5K". M is the largest unit, so 2 GB reads
    // "2048.0M".
    if (bytes < 1024 * 1024)
        return FormatText(u"%.1fK", static_cast<double>(bytes) / 1024.0);
    return FormatText(u"%.1fM", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::u16string DateText(const WIN32_FIND_DATAW& entry)
{
    FILETIME local{};
    SYSTEMTIME date{};
    // If either conversion fails the date stays blank, but the file keeps its row.
    if (!FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &date))
        return {};
    return FormatText(u"%u/%u/%02u", unsigned{date.wMonth}, unsigned{date.wDay}, unsigned{date.wYear} % 100U);
}

} // namespace

std::u16string DocumentsFolder()
{
    WCHAR path[MAX_PATH] = u"\\My Documents";
    SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, TRUE);
    return path;
}

std::vector<FolderChoice> DocumentFolders()
{
    std::vector<FolderChoice> folders;
    AddTree(DocumentsFolder(), u"My Documents", folders);
    const std::u16string card = JoinPath(u"\\", STORAGE_CARD_NAME);
    const DWORD attributes = AttributesOf(card);
    // Both bits are required, so an ordinary folder with the card's name is not taken for a card.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & CardAttributes) == CardAttributes)
        AddTree(card, STORAGE_CARD_NAME, folders);
    return folders;
}

std::u16string ExistingFolder(std::u16string_view path)
{
    if (path.empty())
        return {};
    std::u16string folder = path.front() == u'\\' || path.front() == u'/' ? std::u16string(path)
                                                                             : JoinPath(DocumentsFolder(), path);
    // Stopping at one character keeps the root "\" from being trimmed to nothing.
    while (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    return IsFolder(folder) ? folder : std::u16string();
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    return path += name;
}

bool IsFolder(std::u16string_view path)
{
    const DWORD attributes = AttributesOf(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing path would pass for a folder without
    // the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(std::u16string_view path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<FileRow> FilesIn(std::u16string_view folder, const FileType* type)
{
    std::vector<FileRow> rows;
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        // A null type accepts every file, and the short circuit keeps it from being dereferenced.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (!type || Matches(*type, entry.cFileName)))
            rows.push_back(FileRow{entry.cFileName, DateText(entry), SizeText(entry)});
    });
    return rows;
}

} // namespace dialog
