// The text library: the user's ready-made short texts (room names), some of
// them favourites for the quick text menu, kept in "TextLib.dat".
#pragma once

#include <cstdint>
#include <istream>
#include <list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataFiles.h"

struct TextEntry {
    static constexpr std::int16_t Plain = 0;
    static constexpr std::int16_t Favourite = 1;

    // 0 plain, 1 favourite; any other value read from a file is kept and
    // counts as plain.
    std::int16_t kind = Plain;
    std::u16string text;

    bool operator==(const TextEntry& other) const { return kind == other.kind && text == other.text; }
    // By text alone, unit by unit as unsigned numbers, without case folding.
    bool operator<(const TextEntry& other) const { return text < other.text; }
};

class TEXTLIB {
public:
    static constexpr std::int32_t FileVersion = 2;

    TEXTLIB();
    TEXTLIB(const TEXTLIB&) = delete;
    TEXTLIB& operator=(const TEXTLIB&) = delete;
    virtual ~TEXTLIB() = default;

    // Fills the list from the file, or with the built-in entries when the
    // file is missing or refused; a damaged file is set aside
    // (SetDamagedFileAside). Always 0.
    std::int32_t Load(bool showMessages);
    // Writes the whole list as version 2; a file refused by Load and still
    // in its place is left as it is (LibraryFile). Always 0.
    std::int32_t Save();
    // Stable: entries with equal texts keep their order.
    void Sort();
    void Add(const std::u16string& text, std::int16_t kind);
    std::vector<std::u16string> Favourites() const;
    std::int32_t Clear();

    // Open to the text library dialog, which edits entries in place.
    std::list<TextEntry>& Entries() { return m_entries; }
    const std::list<TextEntry>& Entries() const { return m_entries; }
    const std::u16string& Path() const { return m_path; }
    DataFileStatus LoadStatus() const { return m_file.Status(); }

private:
    void AddBuiltInEntries();

    std::u16string m_path;
    std::list<TextEntry> m_entries;
    LibraryFile m_file;
};

// Parses the bytes of "TextLib.dat" (versions 0, 1 and 2). On Read, entries
// holds the file's entries in file order; otherwise it is left empty.
DataFileStatus ReadTextLibrary(std::string_view bytes, std::list<TextEntry>& entries);
// The bytes of "TextLib.dat", version 2.
std::string WriteTextLibrary(const std::list<TextEntry>& entries);

// A count and zero-terminated UTF-16 strings. Reading stops at the end of
// the stream; a string cut off by it is dropped.
void ReadTextSequence(std::vector<std::u16string>& sequence, std::istream& in);
void WriteTextSequence(const std::vector<std::u16string>& sequence, std::ostream& out);
