// The user's favourite symbols (name and symbol file), kept in
// "IconFavorites.dat" in the "Icons" folder, with built-in defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DataFiles.h"
#include "data/IconLibraryEntry.h"

class IconFavorite {
public:
    IconFavorite() = default;
    IconFavorite(std::u16string name, std::u16string path) : name(std::move(name)), path(std::move(path)) {}
    IconFavorite(const IconFavorite&) = default;
    IconFavorite& operator=(const IconFavorite&) = default;
    IconFavorite(IconFavorite&&) noexcept = default;
    IconFavorite& operator=(IconFavorite&&) noexcept = default;
    virtual ~IconFavorite() = default;

    // Both look at the names only; IsLess compares them unit by unit.
    virtual bool Equals(const IconFavorite& other) const { return name == other.name; }
    virtual bool IsLess(const IconFavorite& other) const { return name < other.name; }

    // The block name.
    std::u16string name;
    // Full device path of the symbol file.
    std::u16string path;
};

class IconFavorites {
public:
    static constexpr std::int32_t FileVersion = 1;

    IconFavorites();
    IconFavorites(const IconFavorites&) = delete;
    IconFavorites& operator=(const IconFavorites&) = delete;
    ~IconFavorites() = default;

    // Reads the file. A missing or damaged file gives the defaults, a
    // damaged one set aside (SetDamagedFileAside) with its message when
    // messages are shown; a file of a newer version leaves the list as it
    // was, with its message when messages are shown.
    void Load(bool showMessages = true);
    // Writes the whole list as version 1; false when nothing was written. A
    // file that Load refused is left as it is (LibraryFile).
    bool Save();
    // Appends the built-in favourites.
    void BuildDefaults();
    // Appends the entry unless a favourite of its name and file exists.
    void Add(const IconLibraryEntry& entry);
    // Removes the first favourite of the entry's name, whatever its file.
    void Remove(const IconLibraryEntry& entry);
    bool Contains(const IconLibraryEntry& entry) const;

    // Replaces the list with the file's favourites: Read; otherwise the list
    // is left as it was and the status says why (Damaged: cut short, or a
    // count the data cannot hold; Incompatible: version 2 or above).
    DataFileStatus ReadFrom(std::string_view bytes);
    std::string WriteTo() const;

    // Open to the symbol menu, which sorts the list in place.
    std::vector<IconFavorite>& Favorites() { return m_favorites; }
    const std::vector<IconFavorite>& Favorites() const { return m_favorites; }
    const std::u16string& Path() const { return m_path; }
    DataFileStatus LoadStatus() const { return m_file.Status(); }

private:
    std::u16string m_path;
    std::vector<IconFavorite> m_favorites;
    LibraryFile m_file;
};
