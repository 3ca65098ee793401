// The symbol library: the catalogue of the "Icons" folder tree, copies of
// symbols for imperial and metric sketches, and the favourites with their
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/ComponentBlock.h"
#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/ProgramLocation.h"
#include "data/SketchSettings.h"
#include "data/SymbolScaling.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopSymbolFile.h"
#include "formats/MemoryStream.h"
#include "tests/data/DataFileTest.h"
#include "tests/data/SymbolFiles.h"

namespace {

// Builds a device path with backslashes, as the catalogue reports it. WriteIcon takes the same
// place with forward slashes, because it works on the host's file system.
std::u16string IconPath(std::u16string_view relative)
{
    return DataFilePath(u"Icons\\") + std::u16string(relative);
}

// Makes an entry in memory with a path and a named block. No file has to exist, which is enough
// for favourites and for Contains.
IconLibraryEntry Entry(const char* name, std::u16string_view relativePath)
{
    return IconLibraryEntry{IconPath(relativePath), Block(name)};
}

// Keeps the catalogue's order and its repeated names, so the tests can compare both.
std::vector<std::u16string> Names(const IconFolder& folder)
{
    std::vector<std::u16string> names;
    for (const IconLibraryEntry& entry : folder.Entries())
        names.push_back(entry.Name());
    return names;
}

class IconLibraryTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // Saving favourites does not create this folder, so it is made here; tests of a missing
        // folder remove it again.
        std::filesystem::create_directories(HostPath(u"Icons"));
    }

    // Writes a file below "Icons" (relative path with "/"), its folders made as needed.
    void WriteIcon(std::string_view relative, std::string_view bytes) const
    {
        WriteFileBelow(HostPath(u"Icons"), relative, bytes);
    }

    // A tree with a symbol name in two files, a sub-subfolder, a newer file,
    // a damaged file, a folder named like a symbol file and a stray file.
    void WriteTree() const
    {
        WriteIcon("Top.vnp", SymbolFile({"Top"}));
        WriteIcon("Arrows/a.vnp", SymbolFile({"Arrow", "Door - L45"}));
        // The content is a valid symbol file, so only the extension can keep it out of the
        // catalogue.
        WriteIcon("Arrows/readme.txt", SymbolFile({"Stray"}));
        // Cut to its first 130 bytes, the file cannot be read as a whole and its symbol must not
        // be listed.
        WriteIcon("Doors/Bad.vnp", SymbolFile({"Bad"}).substr(0, 130));
        // The extension is in capitals and must still count. Its first symbol has the same name as
        // one in Arrows/a.vnp, and the file holds a second symbol.
        WriteIcon("Doors/Door - L45.VNP", SymbolFile({"Door - L45", "Door - R45"}));
        // The second argument makes the file newer than the reader accepts.
        WriteIcon("Doors/Newer.vnp", SymbolFile({"Newer"}, 2));
        WriteIcon("Doors/Old/Deep.vnp", SymbolFile({"Deep"}));
        std::filesystem::create_directories(HostPath(u"Icons") / "Folder.vnp");
    }
};

} // namespace

TEST_F(IconLibraryTest, CatalogueReadsTheTreeDepthFirstAndSkipsWhatItCannotRead)
{
    WriteTree();
    IconFolder folder;
    EXPECT_EQ(folder.Folder(), ProgramDirectory() + u"\\Icons");
    EXPECT_FALSE(folder.IsLoaded());
    folder.LoadAllSymbols();
    EXPECT_TRUE(folder.IsLoaded());
    // The files of a folder come before its subfolders: Top precedes Arrows, and the two door
    // symbols precede Deep. Stray, Bad and Newer are absent, and neither they nor the folder named
    // like a symbol file stop the reading.
    EXPECT_EQ(Names(folder), (std::vector<std::u16string>{u"Top", u"Arrow", u"Door - L45", u"Door - L45", u"Door - R45",
                                                          u"Deep"}));
    const std::vector<IconLibraryEntry>& entries = folder.Entries();
    EXPECT_EQ(entries[0].path, IconPath(u"Top.vnp"));
    EXPECT_EQ(entries[2].path, IconPath(u"Arrows\\a.vnp"));
    EXPECT_EQ(entries[3].path, IconPath(u"Doors\\Door - L45.VNP"));
    EXPECT_EQ(entries[5].path, IconPath(u"Doors\\Old\\Deep.vnp"));
    EXPECT_TRUE(folder.Contains(entries[3]));
    // Contains compares paths with their case, although the device would open the same file under
    // either spelling.
    EXPECT_FALSE(folder.Contains(Entry("Door - L45", u"doors\\door - l45.vnp")));

    // A second reading lists nothing twice; the first of two names is taken.
    folder.LoadAllSymbols();
    EXPECT_EQ(folder.Entries().size(), 6u);
    const auto copy = folder.CreateSymbol(u"Door - L45", nullptr);
    ASSERT_NE(copy, nullptr);
    // Two files have this name. The one under Arrows stands earlier in the catalogue, so its
    // symbol is copied.
    EXPECT_EQ(copy->path, IconPath(u"Arrows\\a.vnp"));
    EXPECT_EQ(folder.CreateSymbol(u"door - l45", nullptr), nullptr);
    EXPECT_EQ(folder.CreateSymbol(u"Newer", nullptr), nullptr);
}

TEST_F(IconLibraryTest, MissingFolderGivesAnEmptyCatalogue)
{
    std::filesystem::remove_all(HostPath(u"Icons"));
    IconFolder folder;
    folder.LoadAllSymbols();
    // Loaded means that the whole tree was read once, even if nothing was found; it does not
    // promise any entries.
    EXPECT_TRUE(folder.IsLoaded());
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_EQ(folder.CreateSymbol(u"Range", nullptr), nullptr);
}

TEST_F(IconLibraryTest, FavouritesFilesAreReadOnDemand)
{
    WriteTree();
    IconFolder folder;
    const std::vector<IconFavorite> favourites = {{u"Door - R45", IconPath(u"Doors\\Door - L45.VNP")},
                                                  {u"Deep", IconPath(u"Doors\\Old\\Deep.vnp")}};
    // An empty list of favourites is satisfied before any file has been read.
    EXPECT_TRUE(folder.HasAll({}));
    EXPECT_FALSE(folder.HasAll(favourites));
    folder.LoadSymbolsOf(favourites);
    EXPECT_TRUE(folder.HasAll(favourites));
    // Reading single files does not count as loading the catalogue, so a later full reading is
    // still due.
    EXPECT_FALSE(folder.IsLoaded());
    // A file is read as a whole, so "Door - L45" arrives together with the favourite "Door - R45"
    // from the same file.
    EXPECT_EQ(Names(folder), (std::vector<std::u16string>{u"Door - L45", u"Door - R45", u"Deep"}));

    // The first file does not exist and the second is of a newer version. Both are passed over,
    // and the three entries read before stay.
    const std::vector<IconFavorite> absent = {{u"Range", IconPath(u"Appliances\\Range.VNP")},
                                              {u"Newer", IconPath(u"Doors\\Newer.vnp")}};
    folder.LoadSymbolsOf(absent);
    EXPECT_FALSE(folder.HasAll({absent[0]}));
    EXPECT_FALSE(folder.HasAll({absent[1]}));
    EXPECT_EQ(folder.Entries().size(), 3u);
}

TEST_F(IconLibraryTest, MetricSketchesGetSymbolsInMetres)
{
    WriteIcon("Door.vnp", SymbolFile({"Door"}));
    IconFolder folder;
    folder.LoadAllSymbols();
    SKETCH_SETTINGS settings;
    WorldMembers members;
    // The members hold a pointer to the settings, so changing the unit below takes effect without
    // setting it again.
    members.settings = &settings;

    // Units 1 and 3 are metric and give the same result: the line's end at 10 becomes 10 * 0.3048
    // = 3.048.
    for (std::int32_t unit : {1, 3}) {
        settings.currentUnit = unit;
        const auto symbol = folder.CreateSymbol(u"Door", &members);
        ASSERT_NE(symbol, nullptr);
        const auto* line = symbol->block.entities.items.at(0).PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>();
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->endX, 3.048) << unit;
        EXPECT_EQ(line->startX, 0.0) << unit;
        EXPECT_DOUBLE_EQ(symbol->block.header.baseX, 3.048) << "the base point moves with the drawing";
    }
    settings.currentUnit = 0;
    // Unit 0 and a missing WorldMembers both leave the symbol in its own size. The casts give both
    // elements of the list one type, which the loop needs.
    for (const WorldMembers* imperial : {static_cast<const WorldMembers*>(&members), static_cast<const WorldMembers*>(nullptr)}) {
        const auto symbol = folder.CreateSymbol(u"Door", imperial);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->block.entities.items.at(0).PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endX, 10.0);
        EXPECT_EQ(symbol->block.header.baseX, 10.0);
    }
    // CreateSymbol scales a copy. If it scaled the catalogue's entry, the second metric turn above
    // would already have given 3.048 * 0.3048, about 0.929.
    EXPECT_EQ(folder.Entries().at(0).block.entities.items.at(0).PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endX, 10.0);
    EXPECT_EQ(folder.Entries().at(0).block.header.baseX, 10.0);
}

// One block gets an entity of each kind to be checked, is scaled in place once and is then
// compared field by field. Lengths that must change start at 10 and end at 3.048, so a field
// scaled twice or not at all stands out. The comparisons find the entities by index, so they
// depend on the order in which they are added.
TEST(SymbolScaling, ScalesCoordinatesAndSizesButNotAnglesDepthsOrAxes)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.baseY = 10.0;
    // Takes ownership of the payload. The entity's type is set separately, so each call must pass
    // the type that belongs to its payload.
    auto add = [&](std::int16_t type, std::unique_ptr<VNF_OBJECT_TG_OBJECT> payload) {
        VNF_OBJECT_TG_ENTITY_OBJECT& entity = block.entities.items.emplace_back();
        entity.SetEntityType(type);
        entity.payload = std::move(payload);
    };
    auto point = std::make_unique<VNF_OBJECT_TG_POINT_OBJECT>();
    // The depth gets a value of its own, 5, which must come through unchanged while x and y are
    // scaled.
    point->x = 10.0, point->y = 20.0, point->z = 5.0;
    add(DesktopEntityType::kPoint, std::move(point));
    auto arc = std::make_unique<VNF_OBJECT_TG_ARC_OBJECT>();
    // The radius is a length and shrinks with the centre; the angles describe a shape that keeps
    // its proportions.
    arc->centreX = 10.0, arc->centreY = 10.0, arc->radius = 10.0, arc->startAngle = 30.0, arc->endAngle = 60.0;
    add(DesktopEntityType::kArc, std::move(arc));
    auto polyline = std::make_unique<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    // The polyline's width is expected to stay 1, although its vertices move.
    polyline->startWidth = 1.0;
    // The list gets a vertex and, after it, a point that does not belong there. Scaling must
    // change the vertex and pass over the point, whose x stays 10.
    for (std::int16_t type : {DesktopEntityType::kVertex, DesktopEntityType::kPoint}) {
        VNF_OBJECT_TG_ENTITY_OBJECT& member = polyline->vertices.items.emplace_back();
        member.SetEntityType(type);
        if (type == DesktopEntityType::kVertex) {
            auto vertex = std::make_unique<VNF_OBJECT_TG_VERTEX_OBJECT>();
            // The bulge is a ratio and not a length, so it stays 0.5; the vertex's z stays as
            // well.
            vertex->x = 10.0, vertex->y = 10.0, vertex->z = 10.0, vertex->bulge = 0.5;
            member.payload = std::move(vertex);
        } else {
            auto stray = std::make_unique<VNF_OBJECT_TG_POINT_OBJECT>();
            stray->x = 10.0;
            member.payload = std::move(stray);
        }
    }
    add(DesktopEntityType::kPolyline, std::move(polyline));
    auto ellipse = std::make_unique<VNF_OBJECT_TG_ELLIPSE_OBJECT>();
    // Only the centre is expected to move. The axis keeps its 10, unlike the radius of the arc.
    ellipse->centreX = 10.0, ellipse->axisX = 10.0;
    add(DesktopEntityType::kEllipse, std::move(ellipse));
    auto text = std::make_unique<VNF_OBJECT_TG_TEXT_OBJECT>();
    // The text's position is scaled, while value1 and the rotation are kept.
    text->x = 10.0, text->value1 = 10.0, text->rotation = 90.0;
    add(DesktopEntityType::kText, std::move(text));
    auto insert = std::make_unique<VNF_OBJECT_TG_INSERT_OBJECT>();
    insert->x = 10.0, insert->z = 10.0;
    add(DesktopEntityType::kInsert, std::move(insert));

    ScaleSymbolToMetres(block);

    const auto& items = block.entities.items;
    EXPECT_DOUBLE_EQ(block.header.baseY, 3.048);
    const auto* p = items[0].PayloadAs<VNF_OBJECT_TG_POINT_OBJECT>();
    EXPECT_DOUBLE_EQ(p->x, 3.048);
    EXPECT_DOUBLE_EQ(p->y, 6.096);
    EXPECT_EQ(p->z, 5.0);
    const auto* a = items[1].PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>();
    EXPECT_DOUBLE_EQ(a->radius, 3.048);
    EXPECT_EQ(a->startAngle, 30.0);
    EXPECT_EQ(a->endAngle, 60.0);
    const auto* pl = items[2].PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    EXPECT_EQ(pl->startWidth, 1.0);
    const auto* v = pl->vertices.items[0].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    EXPECT_DOUBLE_EQ(v->x, 3.048);
    EXPECT_EQ(v->z, 10.0);
    EXPECT_EQ(v->bulge, 0.5);
    EXPECT_EQ(pl->vertices.items[1].PayloadAs<VNF_OBJECT_TG_POINT_OBJECT>()->x, 10.0) << "not a vertex";
    const auto* e = items[3].PayloadAs<VNF_OBJECT_TG_ELLIPSE_OBJECT>();
    EXPECT_DOUBLE_EQ(e->centreX, 3.048);
    EXPECT_EQ(e->axisX, 10.0);
    const auto* t = items[4].PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>();
    EXPECT_DOUBLE_EQ(t->x, 3.048);
    EXPECT_EQ(t->value1, 10.0);
    EXPECT_EQ(t->rotation, 90.0);
    const auto* i = items[5].PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
    EXPECT_DOUBLE_EQ(i->x, 3.048);
    EXPECT_EQ(i->z, 10.0);
}

TEST_F(IconLibraryTest, WithoutAFileTheDefaultsAreUsedAndSaved)
{
    IconFavorites favourites;
    EXPECT_EQ(favourites.Path(), ProgramDirectory() + u"\\Icons\\IconFavorites.dat");
    favourites.Load();
    // The status tells how the file was found and not what is in use: it says Missing although the
    // built-in favourites are in the list.
    EXPECT_EQ(favourites.LoadStatus(), DataFileStatus::Missing);
    const std::vector<IconFavorite>& list = favourites.Favorites();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().name, u"Range");
    EXPECT_EQ(list.front().path, IconPath(u"Appliances\\Range.VNP"));
    EXPECT_EQ(list[5].name, u"Fan - 55 Inch");
    EXPECT_EQ(list[5].path, IconPath(u"Ceiling fans\\Fan - 55 Inch.VNP"));
    EXPECT_EQ(list.back().name, u"Window36");
    EXPECT_EQ(list.back().path, IconPath(u"Windows\\Window36.VNP"));

    // Defaults that nobody changed are written too, so the file exists after the first save.
    ASSERT_TRUE(favourites.Save());
    FileImage expected;
    // The file begins with the version 1 and the number of favourites, each in four bytes. Then
    // each favourite follows as its name and its path, in 16-bit units with a zero unit after
    // each.
    expected.i32(1).i32(20);
    for (const IconFavorite& favourite : list)
        expected.units(favourite.name).i16(0).units(favourite.path).i16(0);
    EXPECT_EQ(ReadFile(u"Icons\\IconFavorites.dat"), expected.bytes);
}

TEST_F(IconLibraryTest, FavouritesFileRoundTrips)
{
    FileImage image;
    image.i32(1).i32(2).units(u"Door").i16(0).units(u"\\Icons\\Door.vnp").i16(0);
    // The second favourite covers a letter outside ASCII, which takes one unit, and a path without
    // characters, which is stored as its zero unit alone.
    image.units(u"Bath\u00e9").i16(0).units(u"").i16(0);
    WriteFile(u"Icons\\IconFavorites.dat", image.bytes);

    IconFavorites favourites;
    favourites.Load();
    EXPECT_EQ(favourites.LoadStatus(), DataFileStatus::Read);
    ASSERT_EQ(favourites.Favorites().size(), 2u);
    EXPECT_EQ(favourites.Favorites()[0].path, u"\\Icons\\Door.vnp");
    EXPECT_EQ(favourites.Favorites()[1].name, u"Bath\u00e9");
    EXPECT_TRUE(favourites.Favorites()[1].path.empty());
    ASSERT_TRUE(favourites.Save());
    EXPECT_EQ(ReadFile(u"Icons\\IconFavorites.dat"), image.bytes);
}

TEST_F(IconLibraryTest, ANewerFavouritesFileIsKeptAndADamagedOneSetAside)
{
    // Appends to the image it is given and returns the same one. The i32 calls return the image
    // too, so each line below fills the named variable in place.
    const auto favourite = [](FileImage& image) -> FileImage& {
        return image.units(u"Door").i16(0).units(u"\\Door.vnp").i16(0);
    };
    FileImage newer, cutInName, fewer, negative, versionOnly;
    favourite(newer.i32(2).i32(1));
    favourite(cutInName.i32(1).i32(1));
    // The last 5 bytes are the closing zero unit and one and a half units of text, so the final
    // string stops in the middle of a unit.
    cutInName.bytes.resize(cutInName.bytes.size() - 5);
    // The header counts three favourites and the file holds one, so reading runs out of data in
    // the second.
    favourite(fewer.i32(1).i32(3));
    favourite(negative.i32(1).i32(-1));
    versionOnly.i32(1);
    const struct {
        const char* what;
        std::string bytes;
        DataFileStatus status;
        // A newer file leaves the list empty, while a damaged one is replaced by the 20 built-in
        // favourites.
        std::size_t favourites; // in use after loading
    } cases[] = {
        {"a newer version", newer.bytes, DataFileStatus::Incompatible, 0},
        {"cut inside a name", cutInName.bytes, DataFileStatus::SetAside, 20},
        {"fewer favourites than counted", fewer.bytes, DataFileStatus::SetAside, 20},
        {"a negative count", negative.bytes, DataFileStatus::SetAside, 20},
        {"a version and no count", versionOnly.bytes, DataFileStatus::SetAside, 20},
        {"an empty file", "", DataFileStatus::SetAside, 20},
    };
    const std::u16string renamed = u"The symbol favourites file \"" + DataFilePath(u"Icons\\IconFavorites.dat") +
                                   u"\" is damaged and was renamed \"IconFavorites.dat.damaged\". The built-in "
                                   u"favourites are used.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        WriteFile(u"Icons\\IconFavorites.dat", c.bytes);
        IconFavorites favourites;
        favourites.Load();
        EXPECT_EQ(favourites.LoadStatus(), c.status);
        EXPECT_EQ(favourites.Favorites().size(), c.favourites);
        if (c.status == DataFileStatus::Incompatible) {
            EXPECT_EQ(messages, std::vector<std::u16string>{u"Incompatible symbol favourites file version."});
            // A save without changes fails silently. The first save after an added favourite tells
            // the user that changes cannot be kept, and the next one stays silent again, which
            // makes two messages with the one from loading.
            EXPECT_FALSE(favourites.Save()) << "nothing changed: nothing to say";
            favourites.Add(Entry("Added", u"Added.vnp"));
            EXPECT_FALSE(favourites.Save());
            favourites.Add(Entry("Again", u"Again.vnp"));
            EXPECT_FALSE(favourites.Save());
            EXPECT_EQ(messages, (std::vector<std::u16string>{
                                    u"Incompatible symbol favourites file version.",
                                    u"The symbol favourites file \"" + DataFilePath(u"Icons\\IconFavorites.dat") +
                                        u"\" is of a newer version and is left as it is. Your changes cannot be kept."}))
                << "said once";
            // The refused saves must not have touched the newer file, which still has the user's
            // favourites for the newer program.
            EXPECT_EQ(ReadFile(u"Icons\\IconFavorites.dat"), c.bytes);
            continue;
        }
        favourites.Add(Entry("Added", u"Added.vnp"));
        EXPECT_EQ(messages, std::vector<std::u16string>{renamed});
        // The damaged bytes are kept under the new name, so nothing of the user's file is lost.
        EXPECT_EQ(ReadFile(u"Icons\\IconFavorites.dat.damaged"), c.bytes);
        EXPECT_TRUE(favourites.Save());
        IconFavorites again;
        again.Load();
        // The 20 built-in favourites and the added one make 21, read back from a file that is
        // valid again.
        EXPECT_EQ(again.Favorites().size(), 21u) << "the added favourite was kept";
        // The name must be free for the next row, since the expected message and the comparison of
        // bytes both use exactly this name.
        std::filesystem::remove(HostPath(u"Icons\\IconFavorites.dat.damaged"));
    }
}

TEST_F(IconLibraryTest, FavouritesAreAddedOncePerFileAndRemovedByName)
{
    // Without Load the list starts empty and not with the built-in favourites, so the sizes below
    // count just what is added here.
    IconFavorites favourites;
    const IconLibraryEntry door = Entry("Door", u"Doors\\Door.vnp");
    // The same name in another file is a different favourite when adding and in Contains, which
    // compare the path as well.
    const IconLibraryEntry otherDoor = Entry("Door", u"Old\\Door.vnp");
    favourites.Add(door);
    favourites.Add(door);
    EXPECT_EQ(favourites.Favorites().size(), 1u);
    EXPECT_TRUE(favourites.Contains(door));
    EXPECT_FALSE(favourites.Contains(otherDoor));
    favourites.Add(otherDoor);
    ASSERT_EQ(favourites.Favorites().size(), 2u);

    // Removing looks at the name alone. The entry passed is the second one, yet the first "Door"
    // goes and the second remains.
    favourites.Remove(otherDoor);
    ASSERT_EQ(favourites.Favorites().size(), 1u);
    EXPECT_EQ(favourites.Favorites()[0].path, otherDoor.path) << "the first of that name goes";
    // Removing a name that is not in the list changes nothing.
    favourites.Remove(Entry("Window", u"Window.vnp"));
    EXPECT_EQ(favourites.Favorites().size(), 1u);

    // The paths are ordered against the names, so IsLess can give this result only by comparing
    // names. Equals ignores the path too: "A" with path 2 equals "A" with path 3.
    const IconFavorite a(u"A", u"2"), b(u"B", u"1"), a2(u"A", u"3");
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    EXPECT_TRUE(a.Equals(a2));
}

TEST_F(IconLibraryTest, SavingWithoutTheIconsFolderWritesNothing)
{
    std::filesystem::remove_all(HostPath(u"Icons"));
    IconFavorites favourites;
    favourites.Load();
    // Loading works without the folder and gives the built-in favourites.
    EXPECT_EQ(favourites.Favorites().size(), 20u);
    // Here the failed save is silent and does not create the folder, whereas a failed write into
    // an existing folder is reported to the user.
    EXPECT_FALSE(favourites.Save());
    EXPECT_FALSE(std::filesystem::exists(HostPath(u"Icons")));
    EXPECT_TRUE(messages.empty());
}
