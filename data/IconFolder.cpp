/*
 * Searches a folder tree for symbol files and collects their blocks into a catalogue that can be
 * queried by name and path. LoadAllSymbols and LoadSymbolsOf both feed AddSymbolsOf, which alone
 * adds to m_entries, m_listed and m_firstOfName and keeps the three in step. Lookups use the two
 * indexes, and CreateSymbol hands out copies, so callers cannot alter the catalogue through them.
 */
#include "data/IconFolder.h"

#include <algorithm>

#include "data/DataFiles.h"
#include "data/SymbolScaling.h"
#include "formats/DesktopSymbolFile.h"
#include "formats/FileStream.h"
#include "platform/files.h"

namespace {

// Every entry matching the pattern, by name; stops at the platform's end.
template <class Take>
void ForEachFound(const std::u16string& pattern, Take take)
{
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already filled in the first match, so it is taken before asking for the
    // next.
    do {
        take(found);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

bool IsFolder(const WIN32_FIND_DATAW& found)
{
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Each result is the pattern's folder part, up to and including its last
// "\", followed by the name. A folder named like a file is no file.
std::vector<std::u16string> FindFiles(const std::u16string& pattern)
{
    // For "C:\Icons\*.vnp" the folder part is "C:\Icons\"; a pattern without a backslash gets "\"
    // alone.
    const std::size_t slash = pattern.rfind(u'\\');
    const std::u16string folder = slash == std::u16string::npos ? u"\\" : pattern.substr(0, slash + 1);
    std::vector<std::u16string> files;
    ForEachFound(pattern, [&](const WIN32_FIND_DATAW& found) {
        if (!IsFolder(found))
            files.push_back(folder + found.cFileName);
    });
    return files;
}

std::vector<std::u16string> FindSubfolders(const std::u16string& folder)
{
    std::vector<std::u16string> folders;
    ForEachFound(folder + u"\\*.*", [&](const WIN32_FIND_DATAW& found) {
        const std::u16string name = found.cFileName;
        // Following "." or ".." would search the same folder again or climb out of the tree.
        if (IsFolder(found) && name != u"." && name != u"..")
            folders.push_back(folder + u"\\" + name);
    });
    return folders;
}

void FindFilesBelow(const std::u16string& pattern, const std::u16string& folder, int depth,
                    std::vector<std::u16string>& files)
{
    const std::vector<std::u16string> own = FindFiles(folder + u"\\" + pattern);
    files.insert(files.end(), own.begin(), own.end());
    // The starting folder is depth 0, so files at depth 32 are still listed but their subfolders
    // are not entered.
    if (depth >= IconFolder::MaxFolderDepth)
        return;
    // The subfolder list is complete and its search handle closed before the descent, so nested
    // levels hold no handles open.
    for (const std::u16string& subfolder : FindSubfolders(folder))
        FindFilesBelow(pattern, subfolder, depth + 1, files);
}

} // namespace

std::vector<std::u16string> FindFilesRecursive(const std::u16string& pattern, const std::u16string& folder)
{
    std::vector<std::u16string> files;
    FindFilesBelow(pattern, folder, 0, files);
    return files;
}

IconFolder::IconFolder() : m_folder(DataFilePath(u"Icons")) {}

void IconFolder::LoadAllSymbols()
{
    for (const std::u16string& path : FindFilesRecursive(u"*.vnp", m_folder))
        AddSymbolsOf(path);
    m_loaded = true;
}

// Two favourites from one file make it be read twice; the second pass adds nothing, as its blocks
// are already listed.
void IconFolder::LoadSymbolsOf(const std::vector<IconFavorite>& favorites)
{
    for (const IconFavorite& favorite : favorites)
        AddSymbolsOf(favorite.path);
}

bool IconFolder::HasAll(const std::vector<IconFavorite>& favorites) const
{
    // An empty list of favourites gives true.
    return std::all_of(favorites.begin(), favorites.end(),
                       [&](const IconFavorite& favorite) { return ContainsFavorite(favorite); });
}

bool IconFolder::ContainsFavorite(const IconFavorite& favorite) const
{
    return Contains(favorite.name, favorite.path);
}

bool IconFolder::Contains(const IconLibraryEntry& entry) const
{
    return Contains(entry.Name(), entry.path);
}

bool IconFolder::Contains(const std::u16string& name, const std::u16string& path) const
{
    return m_listed.count({name, path}) != 0;
}

std::unique_ptr<IconLibraryEntry> IconFolder::CreateSymbol(const std::u16string& name,
                                                           const WorldMembers* members) const
{
    const auto found = m_firstOfName.find(name);
    if (found == m_firstOfName.end())
        return nullptr;
    // Scaling works on this copy; the entry in the catalogue keeps its own units.
    auto symbol = std::make_unique<IconLibraryEntry>(m_entries[found->second]);
    if (IsMetricSketch(members))
        ScaleSymbolToMetres(symbol->block);
    return symbol;
}

void IconFolder::AddSymbolsOf(const std::u16string& path)
{
    VNFile_VNIcon file;
    {
        FileInStream in(path);
        // A file that fails partway is dropped whole, including blocks read before the failure.
        if (!in.IsOpen() || !ReadSymbolFile(in, file))
            return;
    }
    for (const VNF_OBJECT_TG_BLOCK_OBJECT& block : file.Blocks()) {
        IconLibraryEntry entry{path, block};
        std::u16string name = entry.Name();
        // The set refuses a name and path pair it already holds, which makes loading the same file
        // again harmless.
        if (!m_listed.emplace(name, path).second)
            continue;
        // The size before push_back is the index the entry is about to get; an index stays valid
        // when the vector reallocates, a pointer would not. emplace keeps an existing key: with
        // "Rect" at 0 and again at 3 from another file, the name still leads to 0.
        m_firstOfName.emplace(std::move(name), m_entries.size());
        m_entries.push_back(std::move(entry));
    }
}
