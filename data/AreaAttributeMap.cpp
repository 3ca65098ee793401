/*
 * Keeps the pens of the area codes in a map and moves them to and from a small binary file. Load
 * fetches the bytes, parses them into a separate map and merges that into the entries only if the
 * parse was complete; otherwise the built-in table fills in what is absent. The file holds a
 * count, then for each entry the code with its zero byte, the enabled flag, four colour bytes, the
 * width and the style, all little-endian. Reader and writer must keep to the same order.
 */
#include "data/AreaAttributeMap.h"

#include <sstream>

#include "geometry/StringConversions.h"

namespace {

constexpr const char16_t* FileName = u"PNWDDA1.DAT";
constexpr DataFileTexts Texts{u"The area display attributes file", u"The built-in display attributes are used."};
// A code with its zero byte, enabled and the pen.
constexpr std::uint64_t SmallestEntryBytes = 1 + 4 + 12;

struct DefaultAttribute {
    const char* code;
    COLORREF colour;
    std::int32_t width;
};

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Grey = RGB(128, 128, 128);

// The rows give no enabled flag or pen style; those keep the values of a fresh DifferenceStore, so
// default entries are in force.
constexpr DefaultAttribute DefaultAttributes[] = {
    {"GLA", Black, 2},  {"GLA1", Black, 2}, {"GLA2", Blue, 2},  {"GLA3", Grey, 2}, {"GLA4", Grey, 2},
    {"GLA5", Grey, 2},  {"GLA6", Grey, 2},  {"GLA7", Grey, 2},  {"GLA8", Grey, 2}, {"GLA9", Grey, 2},
    {"GLA0", Grey, 2},  {"GBA", Black, 2},  {"GBA1", Black, 2}, {"GBA2", Blue, 2}, {"GBA3", Grey, 2},
    {"GBA4", Grey, 2},  {"GBA5", Grey, 2},  {"GBA6", Grey, 2},  {"GBA7", Grey, 2}, {"GBA8", Grey, 2},
    {"GBA9", Grey, 2},  {"GBA0", Grey, 2},  {"BSMT", RGB(128, 0, 0), 1}, {"P/P", RGB(255, 0, 255), 1},
    {"GAR", Grey, 2},   {"LAND", RGB(0, 128, 0), 1}, {"OTH", Black, 1}, {"NCA", RGB(0, 128, 128), 1},
};

// Fills the store as it goes, so after a false return it may be half set; the caller then drops
// it.
bool ReadAttribute(std::istream& in, DifferenceStore& store)
{
    // Red, green, blue and a fourth byte that is read past but not used.
    std::uint8_t colour[4] = {};
    if (!ReadLittleEndian(in, store.enabled))
        return false;
    for (std::uint8_t& byte : colour)
        if (!ReadLittleEndian(in, byte))
            return false;
    store.pen.red = colour[0];
    store.pen.green = colour[1];
    store.pen.blue = colour[2];
    return ReadLittleEndian(in, store.pen.width) && ReadLittleEndian(in, store.pen.style);
}

void WriteAttribute(std::ostream& out, const DifferenceStore& store)
{
    WriteLittleEndian(out, store.enabled);
    WriteLittleEndian(out, store.pen.red);
    WriteLittleEndian(out, store.pen.green);
    WriteLittleEndian(out, store.pen.blue);
    // Holds the place of the fourth colour byte; without it the reader would take the width and
    // style from one byte too far on.
    WriteLittleEndian(out, std::uint8_t{0});
    WriteLittleEndian(out, store.pen.width);
    WriteLittleEndian(out, store.pen.style);
}

} // namespace

AreaAttributeMap::AreaAttributeMap() : m_path(DataFilePath(FileName)) {}

AreaAttributeMap::AreaAttributeMap(const AreaAttributeMap& other)
    : m_path(DataFilePath(FileName)), m_entries(other.m_entries), m_file(other.m_file)
{
}

AreaAttributeMap& AreaAttributeMap::operator=(const AreaAttributeMap& other)
{
    // The load status in m_file is not copied either, so what Save may do still depends on this
    // map's own Load.
    if (this != &other)
        m_entries = other.m_entries;
    return *this;
}

void AreaAttributeMap::SetAllEnabled()
{
    for (auto& [code, store] : m_entries)
        store.enabled = 1;
}

void AreaAttributeMap::SetAllDisabled()
{
    // Reaches only the entries present now; one added later through operator[] starts enabled.
    for (auto& [code, store] : m_entries)
        store.enabled = 0;
}

void AreaAttributeMap::BuildDefaults()
{
    for (const DefaultAttribute& attribute : DefaultAttributes) {
        DifferenceStore store;
        store.pen.SetColour(attribute.colour);
        store.pen.width = attribute.width;
        // Unlike an assignment by index, emplace does not overwrite, so pens already set survive.
        m_entries.emplace(attribute.code, store);
    }
}

DataFileStatus AreaAttributeMap::Load(bool showMessages)
{
    std::string bytes;
    DataFileStatus status = ReadDataFile(m_path, bytes);
    Entries entries;
    if (status == DataFileStatus::Read)
        status = ReadAreaAttributes(bytes, entries);
    // Tested after the parse, which can itself report damage. The status that comes back from
    // setting the file aside replaces the old one and decides the steps below.
    if (status == DataFileStatus::Damaged)
        status = SetDamagedFileAside(m_path, Texts, showMessages);
    if (status == DataFileStatus::Read) {
        // Codes the file does not list keep the entries they had, and no defaults are added: a
        // file of three codes read into a new map gives three entries.
        for (auto& [code, store] : entries)
            m_entries[code] = store;
    } else {
        BuildDefaults();
    }
    // The bytes are written out after the merge or the defaults, so they describe the map as Load
    // leaves it.
    m_file.Loaded(status, WriteAreaAttributes(m_entries), showMessages && status == DataFileStatus::Damaged);
    return status;
}

void AreaAttributeMap::Save()
{
    m_file.Save(m_path, WriteAreaAttributes(m_entries), Texts);
}

// The pointer leads into the map itself: adding other codes does not move the entry, but the
// pointer should not be kept across an assignment to the map.
DifferenceStore* AreaAttributeMap::Find(const std::string& code)
{
    const auto found = m_entries.find(code);
    return found == m_entries.end() ? nullptr : &found->second;
}

const DifferenceStore* AreaAttributeMap::Find(const std::string& code) const
{
    const auto found = m_entries.find(code);
    return found == m_entries.end() ? nullptr : &found->second;
}

DataFileStatus ReadAreaAttributes(std::string_view bytes, AreaAttributeMap::Entries& entries)
{
    entries.clear();
    std::istringstream in(std::string(bytes), std::ios::binary);
    std::uint32_t count = 0;
    // An entry takes at least 17 bytes, the case of an empty code, so 100 bytes left allow a count
    // of 5 at most. A wild count is refused before the loop starts.
    if (!ReadLittleEndian(in, count) || count > BytesLeft(in) / SmallestEntryBytes)
        return DataFileStatus::Damaged;
    // Collected apart, so that damage in a late entry does not hand the caller the earlier ones.
    AreaAttributeMap::Entries read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string code;
        DifferenceStore store;
        if (!ReadNarrowStringZ(code, in) || !ReadAttribute(in, store))
            return DataFileStatus::Damaged;
        read[code] = store;
    }
    entries = std::move(read);
    return DataFileStatus::Read;
}

std::string WriteAreaAttributes(const AreaAttributeMap::Entries& entries)
{
    std::ostringstream out(std::ios::binary);
    // An empty map writes four zero bytes, which read back as a valid file with no entries. An
    // entry for "GLA" adds 4 + 4 + 12 = 20 bytes.
    WriteLittleEndian(out, static_cast<std::int32_t>(entries.size()));
    for (const auto& [code, store] : entries) {
        WriteNarrowStringZ(code, out);
        WriteAttribute(out, store);
    }
    return std::move(out).str();
}
