/*
 * Keeps a list of favourite symbols in memory and moves it to and from one binary file. Load reads
 * the bytes, lets ReadFrom parse them, and falls back to the built-in list when that gives nothing
 * usable; Save serialises the list with WriteTo and leaves the decision to write to m_file. Load
 * therefore has to run before Save, since it tells m_file in what state the file was found.
 */
#include "data/IconFavorites.h"

#include <algorithm>
#include <sstream>

#include "geometry/StringConversions.h"
#include "platform/files.h"

namespace {

struct DefaultFavorite {
    const char16_t* name;
    // Below the "Icons" folder.
    const char16_t* path;
};

constexpr DefaultFavorite DefaultFavorites[] = {
    {u"Range", u"Appliances\\Range.VNP"},
    {u"Washer Dryer", u"Appliances\\Washer Dryer.VNP"},
    {u"Water Heater", u"Appliances\\Water Heater.VNP"},
    {u"Arrow - North1", u"Arrows\\Arrow - North1.VNP"},
    {u"Sedan", u"Automobiles\\Sedan.VNP"},
    {u"Fan - 55 Inch", u"Ceiling fans\\Fan - 55 Inch.VNP"},
    {u"Door - Gar Dbl", u"Doors\\Door - Gar Dbl.VNP"},
    {u"Door - L45", u"Doors\\Door - L45.VNP"},
    {u"Door - R45", u"Doors\\Door - R45.VNP"},
    {u"Door - Sldng72", u"Doors\\Door - Sldng72.VNP"},
    {u"FP - Corner", u"Fireplaces\\FP - Corner.VNP"},
    {u"ERASER", u"Misc shapes\\ERASER.VNP"},
    {u"Rect", u"Misc shapes\\Rect.VNP"},
    {u"Bathtub", u"Plumbing\\Bathtub.VNP"},
    {u"Sink - Kitch1", u"Plumbing\\Sink - Kitch1.VNP"},
    {u"Sink - Kitch2", u"Plumbing\\Sink - Kitch2.VNP"},
    {u"Toilet - Res", u"Plumbing\\Toilet - Res.VNP"},
    {u"Pool - Rect", u"Pools\\Pool - Rect.VNP"},
    {u"Stairs - Sngl1", u"Stairs\\Stairs - Sngl1.VNP"},
    {u"Window36", u"Windows\\Window36.VNP"},
};

constexpr std::u16string_view IncompatibleMessage = u"Incompatible symbol favourites file version.";
constexpr DataFileTexts Texts{u"The symbol favourites file", u"The built-in favourites are used."};

// A favourite is at least its two terminators.
constexpr std::uint64_t SmallestFavoriteBytes = 4;

} // namespace

// Only the path is fixed here; the list stays empty until Load or BuildDefaults fills it.
IconFavorites::IconFavorites() : m_path(DataFilePath(u"Icons\\IconFavorites.dat")) {}

void IconFavorites::Load(bool showMessages)
{
    std::string bytes;
    DataFileStatus status = ReadDataFile(m_path, bytes);
    if (status == DataFileStatus::Read)
        status = ReadFrom(bytes);
    if (status == DataFileStatus::Damaged)
        status = SetDamagedFileAside(m_path, Texts, showMessages);
    else if (status == DataFileStatus::Incompatible && showMessages)
        ShowDataFileError(IncompatibleMessage);
    // Missing, SetAside and a damaged file that could not be moved all end here. The list is
    // cleared first because BuildDefaults appends, so a second Load would otherwise double the
    // entries.
    if (status != DataFileStatus::Read && status != DataFileStatus::Incompatible) {
        m_favorites.clear();
        BuildDefaults();
    }
    // WriteTo has to run after the list is settled, so that m_file gets the bytes of the content
    // really in use. The last argument is true only when the damaged file stayed in place and its
    // message, which already says that changes cannot be saved, was shown.
    m_file.Loaded(status, WriteTo(), showMessages && status == DataFileStatus::Damaged);
}

bool IconFavorites::Save()
{
    // Without the symbols' folder there is nothing to keep favourites of.
    const DWORD folder = GetFileAttributesW(DataFilePath(u"Icons").c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test alone would accept a folder
    // that does not exist.
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return m_file.Save(m_path, WriteTo(), Texts);
}

void IconFavorites::BuildDefaults()
{
    const std::u16string folder = DataFilePath(u"Icons\\");
    for (const DefaultFavorite& favorite : DefaultFavorites)
        m_favorites.emplace_back(favorite.name, folder + favorite.path);
}

void IconFavorites::Add(const IconLibraryEntry& entry)
{
    // Name and path must both match to count as a duplicate, so symbols of the same name from two
    // files can both be favourites.
    if (!Contains(entry))
        m_favorites.emplace_back(entry.Name(), entry.path);
}

void IconFavorites::Remove(const IconLibraryEntry& entry)
{
    const std::u16string name = entry.Name();
    const auto found = std::find_if(m_favorites.begin(), m_favorites.end(),
                                    [&](const IconFavorite& favorite) { return favorite.name == name; });
    if (found != m_favorites.end())
        m_favorites.erase(found);
}

bool IconFavorites::Contains(const IconLibraryEntry& entry) const
{
    const std::u16string name = entry.Name();
    return std::any_of(m_favorites.begin(), m_favorites.end(), [&](const IconFavorite& favorite) {
        return favorite.name == name && favorite.path == entry.path;
    });
}

DataFileStatus IconFavorites::ReadFrom(std::string_view bytes)
{
    std::istringstream in(std::string(bytes), std::ios::binary);
    std::int32_t version = 0;
    if (!ReadLittleEndian(in, version))
        return DataFileStatus::Damaged;
    // Only higher versions are refused; any lower number is read with the same layout.
    if (version > FileVersion)
        return DataFileStatus::Incompatible;
    std::int32_t count = 0;
    // The sign is tested before the cast, which would turn -1 into a huge number. Bounding the
    // count by the bytes left keeps a corrupt value from reserving vast memory: with 100 bytes
    // left, 25 passes, while 26 needs 104 and is Damaged.
    if (!ReadLittleEndian(in, count) || count < 0 ||
        static_cast<std::uint64_t>(count) * SmallestFavoriteBytes > BytesLeft(in))
        return DataFileStatus::Damaged;

    // Filled apart from m_favorites, so a string cut short halfway through leaves the current list
    // whole. Bytes after the last favourite are not examined.
    std::vector<IconFavorite> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        IconFavorite favorite;
        if (!ReadWideStringZ(favorite.name, in) || !ReadWideStringZ(favorite.path, in))
            return DataFileStatus::Damaged;
        read.push_back(std::move(favorite));
    }
    m_favorites = std::move(read);
    return DataFileStatus::Read;
}

// The layout must stay in step with ReadFrom: version, count, then name and path of each
// favourite. An empty list gives 8 bytes, the version and a count of 0.
std::string IconFavorites::WriteTo() const
{
    std::ostringstream out(std::ios::binary);
    WriteLittleEndian<std::int32_t>(out, FileVersion);
    WriteLittleEndian<std::int32_t>(out, static_cast<std::int32_t>(m_favorites.size()));
    for (const IconFavorite& favorite : m_favorites) {
        WriteWideStringZ(favorite.name, out);
        WriteWideStringZ(favorite.path, out);
    }
    return std::move(out).str();
}
