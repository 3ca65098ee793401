// The symbol catalogue: every block of the symbol files (".vnp") in the
// program's "Icons" folder tree, each with the path of its file. It only
// grows: whole folder once, or the files of the favourites on demand.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/IconFavorites.h"
#include "data/IconLibraryEntry.h"

struct WorldMembers;

class IconFolder {
public:
    // Folders nested deeper than this below "Icons" are not searched, so
    // that a folder linked into itself cannot recurse for ever.
    static constexpr int MaxFolderDepth = 32;

    IconFolder();
    IconFolder(const IconFolder&) = delete;
    IconFolder& operator=(const IconFolder&) = delete;
    ~IconFolder() = default;

    // Reads every "*.vnp" file of the folder tree, then sets loaded. A file
    // that cannot be opened, is damaged or cut short adds nothing; the other
    // files are read as usual.
    void LoadAllSymbols();
    // Reads only the files the favourites name; loaded stays as it is.
    void LoadSymbolsOf(const std::vector<IconFavorite>& favorites);
    // True when every favourite's block is listed from the favourite's file.
    bool HasAll(const std::vector<IconFavorite>& favorites) const;
    bool ContainsFavorite(const IconFavorite& favorite) const;
    // An entry of the same block name and path; both compared exactly.
    bool Contains(const IconLibraryEntry& entry) const;
    // A copy of the first entry of that name (letter case counts), converted
    // to metres for a metric sketch; null when there is none.
    std::unique_ptr<IconLibraryEntry> CreateSymbol(const std::u16string& name, const WorldMembers* members) const;

    bool IsLoaded() const { return m_loaded; }
    const std::u16string& Folder() const { return m_folder; }
    const std::vector<IconLibraryEntry>& Entries() const { return m_entries; }

private:
    void AddSymbolsOf(const std::u16string& path);
    bool Contains(const std::u16string& name, const std::u16string& path) const;

    std::u16string m_folder;
    bool m_loaded = false;
    std::vector<IconLibraryEntry> m_entries;
    // Name and path of every entry, and the first entry of each name.
    std::set<std::pair<std::u16string, std::u16string>> m_listed;
    std::unordered_map<std::u16string, std::size_t> m_firstOfName;
};

// The files matching the pattern in the folder, then those of each
// subfolder, depth first; within a folder in the order the platform gives.
std::vector<std::u16string> FindFilesRecursive(const std::u16string& pattern, const std::u16string& folder);
