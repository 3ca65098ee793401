/*
 * Keeps a list of short texts in memory and converts it to and from a binary file with a version,
 * a count and a header plus text per entry. Loading parses into a separate list, and the built-in
 * entries take over unless parsing succeeded. The file object is told the outcome and the
 * resulting bytes, and saving hands it the bytes of the current list. The last two functions store
 * plain sequences of strings in a stream and do not touch the library.
 */
#include "data/TextLib.h"

#include <sstream>

#include "geometry/StringConversions.h"

namespace {

constexpr std::u16string_view IncompatibleMessage = u"Incompatible text library file version.";
constexpr DataFileTexts Texts{u"The text library file", u"The built-in entries are used."};

struct BuiltInEntry {
    const char16_t* text;
    std::int16_t kind;
};

constexpr BuiltInEntry BuiltInEntries[] = {
    {u"Atrium", 0},  {u"Bath", 1},        {u"Bedroom", 1},     {u"Breakfast", 1}, {u"Carport", 0},
    {u"Den", 0},     {u"Dining", 0},      {u"Dining Room", 1}, {u"Entrance", 0},  {u"Family", 0},
    {u"Foyer", 0},   {u"Garage", 1},      {u"Kitchen", 1},     {u"Laundry", 0},   {u"Living Room", 1},
    {u"Master", 1},  {u"Patio", 1},       {u"Porch", 1},       {u"Suite", 0},     {u"Utility", 1},
    {u"Wood Deck", 1},
};

// The text ends at its first zero unit, if any.
std::u16string WideText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Stops before an odd last byte. The casts to unsigned char keep a byte such as 0xE9 from
    // turning negative and filling the high bits.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

std::u16string NarrowText(std::string_view bytes)
{
    std::u16string text;
    NarrowToWide(text, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return text;
}

} // namespace

TEXTLIB::TEXTLIB() : m_path(DataFilePath(u"TextLib.dat")) {}

std::int32_t TEXTLIB::Load(bool showMessages)
{
    std::string bytes;
    DataFileStatus status = ReadDataFile(m_path, bytes);
    std::list<TextEntry> entries;
    if (status == DataFileStatus::Read)
        status = ReadTextLibrary(bytes, entries);
    // Setting the file aside gives a new status, and the steps below go by that one.
    if (status == DataFileStatus::Damaged)
        status = SetDamagedFileAside(m_path, Texts, showMessages);
    else if (status == DataFileStatus::Incompatible && showMessages)
        ShowDataFileError(IncompatibleMessage);

    if (status == DataFileStatus::Read)
        m_entries = std::move(entries);
    else
        AddBuiltInEntries();
    // Comes after the list is settled, since the bytes passed are those of the entries now in
    // memory, built-in ones included.
    m_file.Loaded(status, WriteTextLibrary(m_entries), showMessages && status == DataFileStatus::Damaged);
    return 0;
}

std::int32_t TEXTLIB::Save()
{
    m_file.Save(m_path, WriteTextLibrary(m_entries), Texts);
    return 0;
}

void TEXTLIB::Sort()
{
    m_entries.sort();
}

void TEXTLIB::Add(const std::u16string& text, std::int16_t kind)
{
    m_entries.push_back(TextEntry{kind, text});
}

std::vector<std::u16string> TEXTLIB::Favourites() const
{
    std::vector<std::u16string> favourites;
    for (const TextEntry& entry : m_entries)
        if (entry.kind == TextEntry::Favourite)
            favourites.push_back(entry.text);
    return favourites;
}

std::int32_t TEXTLIB::Clear()
{
    m_entries.clear();
    return 0;
}

void TEXTLIB::AddBuiltInEntries()
{
    // Drops whatever an earlier Load or Add left, so the built-in entries stand alone.
    m_entries.clear();
    for (const BuiltInEntry& entry : BuiltInEntries)
        Add(entry.text, entry.kind);
}

DataFileStatus ReadTextLibrary(std::string_view bytes, std::list<TextEntry>& entries)
{
    entries.clear();
    std::istringstream in(std::string(bytes), std::ios::binary);
    std::int32_t version = 0;
    std::int32_t count = 0;
    if (!ReadLittleEndian(in, version) || !ReadLittleEndian(in, count))
        return DataFileStatus::Damaged;
    // Tested before the count, because the rest of a newer file may be laid out differently.
    if (version > TEXTLIB::FileVersion)
        return DataFileStatus::Incompatible;
    if (version < 0)
        return DataFileStatus::Damaged;
    // An empty list is valid in version 2, where a negative count is damage. In versions 0 and 1 a
    // count of zero or less is refused as incompatible.
    if (count == 0 && version == TEXTLIB::FileVersion)
        return DataFileStatus::Read;
    if (count <= 0)
        return version == TEXTLIB::FileVersion ? DataFileStatus::Damaged : DataFileStatus::Incompatible;

    // Version 1 headers are 8 bytes without a kind, and their entries become plain; headers of
    // versions 0 and 2 have 12 bytes.
    const bool hasKind = version != 1;
    std::list<TextEntry> read;
    std::int32_t taken = 0;
    std::int64_t headers = 0;
    // Entries without text do not count towards count, yet the writer counts
    // them: a file may therefore end cleanly before count entries were taken.
    while (taken < count) {
        // Three entries saved, one of them with empty text, give a count of 3 but two taken. After
        // the third header and its text the file is used up and the loop ends here; otherwise the
        // next header read would fail and the file would count as damaged.
        if (BytesLeft(in) == 0 && headers >= count)
            break;
        std::int16_t kind = 0;
        std::int16_t padding = 0;
        std::int32_t charSize = 0;
        std::int32_t length = 0;
        if (hasKind && (!ReadLittleEndian(in, kind) || !ReadLittleEndian(in, padding)))
            return DataFileStatus::Damaged;
        if (!ReadLittleEndian(in, charSize) || !ReadLittleEndian(in, length))
            return DataFileStatus::Damaged;
        ++headers;
        // No text is read for such a header; the next header is expected right behind it.
        if (length <= 0 || charSize == 0)
            continue;
        if (charSize != 1 && charSize != 2)
            return DataFileStatus::Damaged;
        // The product needs 64 bits: a length of 2147483647 with 2 bytes each does not fit a
        // signed 32-bit number. It is compared with what the stream still holds before memory is
        // taken for it.
        const auto textBytes = static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(charSize);
        if (textBytes > BytesLeft(in))
            return DataFileStatus::Damaged;
        std::string text(static_cast<std::size_t>(textBytes), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        read.push_back(TextEntry{kind, charSize == 1 ? NarrowText(text) : WideText(text)});
        ++taken;
    }
    // Filled at the very end, so a failure halfway hands no partial list to the caller.
    entries = std::move(read);
    return DataFileStatus::Read;
}

std::string WriteTextLibrary(const std::list<TextEntry>& entries)
{
    std::ostringstream out(std::ios::binary);
    WriteLittleEndian<std::int32_t>(out, TEXTLIB::FileVersion);
    WriteLittleEndian<std::int32_t>(out, static_cast<std::int32_t>(entries.size()));
    for (const TextEntry& entry : entries) {
        WriteLittleEndian<std::int16_t>(out, entry.kind);
        WriteLittleEndian<std::int16_t>(out, 0);
        // Bytes per character, followed by the length in UTF-16 units: "Atrium" takes a 12-byte
        // header and 12 bytes of text.
        WriteLittleEndian<std::int32_t>(out, 2);
        WriteLittleEndian<std::int32_t>(out, static_cast<std::int32_t>(entry.text.size()));
        for (char16_t unit : entry.text)
            WriteLittleEndian<std::uint16_t>(out, unit);
    }
    return std::move(out).str();
}

void ReadTextSequence(std::vector<std::u16string>& sequence, std::istream& in)
{
    sequence.clear();
    std::int32_t count = 0;
    if (!ReadLittleEndian(in, count))
        return;
    // A negative count reads nothing; strings read before an early end are kept.
    for (std::int32_t i = 0; i < count; ++i) {
        std::u16string text;
        if (!ReadWideStringZ(text, in))
            return;
        sequence.push_back(std::move(text));
    }
}

void WriteTextSequence(const std::vector<std::u16string>& sequence, std::ostream& out)
{
    WriteLittleEndian<std::int32_t>(out, static_cast<std::int32_t>(sequence.size()));
    for (const std::u16string& text : sequence)
        WriteWideStringZ(text, out);
}
