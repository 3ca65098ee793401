// Per-device display attributes of the area codes: whether an override is
// in force and the pen that outlines and shades areas of the code. Kept in
// "PNWDDA1.DAT" in the program folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/DataFiles.h"
#include "styles/StyleRecords.h"

struct DifferenceStore {
    // A new entry is in force with an all-zero pen (black, width 0, solid).
    std::int32_t enabled = 1;
    PenStyle pen;

    void Assign(const DifferenceStore& other)
    {
        enabled = other.enabled;
        pen = other.pen;
    }
};

class AreaAttributeMap {
public:
    // Ordered by the bytes of the code, letter case included.
    using Entries = std::map<std::string, DifferenceStore>;

    AreaAttributeMap();
    // The copy takes its own path, and the other map's entries and load
    // status: it writes the file only where the other may.
    AreaAttributeMap(const AreaAttributeMap& other);
    // Copies the entries only; the path stays.
    AreaAttributeMap& operator=(const AreaAttributeMap& other);
    ~AreaAttributeMap() = default;

    void SetAllEnabled();
    void SetAllDisabled();
    // Adds the default entries; an entry already present stays as it is.
    void BuildDefaults();
    // Reads the file; builds the defaults when it is missing or refused. A
    // damaged file is set aside (SetDamagedFileAside) with its message when
    // messages are shown.
    DataFileStatus Load(bool showMessages = true);
    // Writes the file in code order; a file refused by Load and still in its
    // place is left as it is (LibraryFile).
    void Save();

    DifferenceStore* Find(const std::string& code);
    const DifferenceStore* Find(const std::string& code) const;
    // Inserts a new default entry when the code is absent.
    DifferenceStore& operator[](const std::string& code) { return m_entries[code]; }
    Entries::iterator begin() { return m_entries.begin(); }
    Entries::iterator end() { return m_entries.end(); }
    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }
    std::size_t Size() const { return m_entries.size(); }

    const std::u16string& Path() const { return m_path; }
    DataFileStatus LoadStatus() const { return m_file.Status(); }

private:
    std::u16string m_path;
    Entries m_entries;
    LibraryFile m_file;
};

// Parses the bytes of "PNWDDA1.DAT"; on Read, entries holds the file's
// entries (a code listed twice keeps its last values), otherwise it is empty.
DataFileStatus ReadAreaAttributes(std::string_view bytes, AreaAttributeMap::Entries& entries);
std::string WriteAreaAttributes(const AreaAttributeMap::Entries& entries);
