/*
 * Tests the symbol object, which shows a small marker at its position and wraps a desktop
 * insertion holding the name, place, scale and rotation. Its block lives in the store and is found
 * by name, so a test that needs the block's base point or box adds it before naming or importing
 * the symbol. The same data is then followed through pocket records, through desktop import and
 * export, and through damaged or foreign input, which must leave a usable symbol behind.
 */
#include <gtest/gtest.h>

#include "formats/DesktopPayloads.h"
#include "objects/IconContainer.h"
#include "objects/RecordStream.h"
#include "objects/SymbolRecords.h"
#include "tests/objects/MemoryStream.h"
#include "tests/objects/ShapeFixture.h"

namespace {

// Builds a block with a single line in it. The entity's type is set and the matching payload
// created before its coordinates are written, because PayloadAs gives access to a payload that
// must already exist.
VNF_OBJECT_TG_BLOCK_OBJECT Block(const char* name, double baseX, double baseY)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set(name);
    block.header.baseX = baseX;
    block.header.baseY = baseY;
    VNF_OBJECT_TG_ENTITY_OBJECT line;
    line.SetEntityType(DesktopEntityType::kLine);
    line.payload = line.CreateEntity(DesktopEntityType::kLine);
    // From (0, 0) to (3, 3): the block's box is {3, 0, 0, 3}.
    line.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endX = 3;
    line.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()->endY = 3;
    block.entities.items.push_back(line);
    return block;
}

ICON_CONTAINER& PlacedIcon(ShapeWorld& world, Point2D at)
{
    auto& icon = world.Make<ICON_CONTAINER>();
    icon.SetPosition(&at);
    return icon;
}

WorldRect Bounds(DRAWABLE_OBJECT& object)
{
    WorldRect r;
    object.GetBounds(r);
    return r;
}

// Reads the wrapped insertion without a null check, so it relies on the symbol always holding a
// payload of that type, as a new one does.
const VNF_OBJECT_TG_INSERT_OBJECT& Insertion(const ICON_CONTAINER& icon)
{
    return *icon.InsertEntity().PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
}

TEST(IconContainer, NewSymbolHasAnInsertionAtScaleOne)
{
    ShapeWorld world;
    auto& icon = world.Make<ICON_CONTAINER>();
    EXPECT_EQ(icon.GetTypeCode(), ObjectType::Symbol);
    EXPECT_EQ(icon.InsertEntity().EntityType(), DesktopEntityType::kInsert);
    EXPECT_EQ(Insertion(icon).value1, 1.0);
    EXPECT_EQ(Insertion(icon).value2, 1.0);
    EXPECT_EQ(icon.LabelCount(), 0u);
    PenStyle pen;
    // A symbol has no pen or brush of its own and answers -1 for them, just as a shape does for a
    // missing font.
    EXPECT_EQ(icon.QueryPen(&pen), -1);
    EXPECT_EQ(icon.ApplyBrush(nullptr), -1);
    LLIST handles = icon.GetHandles();
    ASSERT_EQ(handles.Count(), 1u);
    EXPECT_EQ(static_cast<SELECTION_POINT*>(handles.First())->Index(), 0);
    EXPECT_EQ(icon.HandleBrush().green, 255);
    EXPECT_EQ(icon.HandleBrush().blue, 127);
}

TEST(IconContainer, NameIsCutTo31CharactersAndFindsItsBlock)
{
    ShapeWorld world;
    world.store.AddBlock(Block("DOOR", 1.5, 2.5));
    auto& icon = world.Make<ICON_CONTAINER>();
    // Setting the name is what triggers the lookup. The base point and box are taken from the
    // block at this moment.
    icon.SetSymbolName(u"DOOR");
    EXPECT_EQ(icon.GetSymbolName(), u"DOOR");
    EXPECT_EQ(icon.BlockBasePoint().x, 1.5);
    EXPECT_EQ(icon.BlockBasePoint().y, 2.5);
    EXPECT_EQ(icon.SymbolBounds().top, 3);

    const std::u16string forty(40, u'W');
    // Forty characters are cut to the first 31. No block has that name, so the base point 1.5 from
    // DOOR stays.
    icon.SetSymbolName(forty);
    EXPECT_EQ(icon.GetSymbolName(), forty.substr(0, 31));
    EXPECT_EQ(icon.BlockBasePoint().x, 1.5) << "an unknown name keeps what was found before";
}

TEST(IconContainer, MarkerHiddenBySettingHandlesStillShown)
{
    ShapeWorld world;
    auto& icon = PlacedIcon(world, {100, 100});
    icon.Draw();
    ASSERT_EQ(world.screen.rectangles.size(), 1u);
    const ScreenRect marker = world.screen.rectangles[0];
    EXPECT_EQ(marker.right - marker.left, 5);
    EXPECT_EQ(marker.bottom - marker.top, 5);

    // The setting stops the marker in Draw but not in DrawHandles. Otherwise a selected symbol
    // could not be seen at all.
    world.settings.hideSymbolMarkers = 1;
    // The screen collects rectangles from one drawing to the next, so the old one has to go before
    // the count means anything.
    world.screen.rectangles.clear();
    icon.Draw();
    EXPECT_TRUE(world.screen.rectangles.empty());
    icon.SelectAllHandles();
    icon.DrawHandles();
    EXPECT_EQ(world.screen.rectangles.size(), 1u);
}

TEST(IconContainer, HitOnlyInsideTheMarkerWhateverTheTolerance)
{
    ShapeWorld world;
    const Point2D at{100, 100};
    auto& icon = PlacedIcon(world, at);
    const WorldRect r = Bounds(icon);
    const double pixel = r.right - r.left;
    EXPECT_NEAR(pixel, 5, 1e-9) << "one world unit per pixel in this view";

    struct Case {
        const char* what;
        Point2D p;
        bool hit;
    } const cases[] = {
        {"at the position", at, true},
        {"on the border", {r.right, r.top}, true},
        {"a pixel right of it", {r.right + 1, at.y}, false},
        {"a pixel below it", {at.x, r.bottom - 1}, false},
    };
    for (const Case& c : cases) {
        // Starts as a wide tolerance of 50. A hit sets it to 0 and a miss leaves it alone, and a
        // point one unit outside the box misses although 50 would allow it. The border itself
        // counts as a hit.
        double d = 50;
        SELECTION_POINT* handle = icon.HitTest(&c.p, &d);
        EXPECT_EQ(handle != nullptr, c.hit) << c.what;
        EXPECT_EQ(d, c.hit ? 0 : 50) << c.what;
    }
}

TEST(IconContainer, ZoomingInShrinksTheBounds)
{
    ShapeWorld world;
    auto& icon = PlacedIcon(world, {100, 100});
    const WorldRect before = Bounds(icon);
    // The marker has a fixed size in pixels. Fewer world units per pixel therefore make its box
    // smaller in world units.
    world.screen.ZoomBy(0.5);
    const WorldRect after = Bounds(icon);
    EXPECT_LT(after.right - after.left, before.right - before.left);

    WorldRect grown{100, 100, 100, 100};
    const Point2D away{50, 50};
    icon.SetPosition(&away);
    // The box starts as the single point (100, 100). The symbol at (50, 50) pulls the left side
    // down to 50 or less, while the top stays at 100 because the marker does not reach that high.
    icon.ExtendBounds(grown);
    EXPECT_EQ(grown.top, 100);
    EXPECT_LE(grown.left, 50);
}

TEST(IconContainer, PocketRoundTripKeepsNamePlaceScaleAndBlock)
{
    LLIST records;
    {
        ShapeWorld world;
        world.store.AddBlock(Block("STAIR", 4, 5));
        world.store.AppendPage();
        world.store.SetCurrentPage(2);
        auto& icon = world.Make<ICON_CONTAINER>();
        icon.SetSymbolName(u"STAIR");
        const Point2D at{12.5, -3};
        icon.SetPosition(&at);
        LLIST saved = icon.Save();
        // Through the pocket file's record stream, as a save and reopen would.
        MemoryStream stream;
        EXPECT_TRUE(WriteRecords(stream, saved));
        FreeRecordList(saved);
        EXPECT_TRUE(ReadRecords(stream, records));
    }
    for (std::int32_t type : RecordTypes(records))
        EXPECT_TRUE((type >= 0 && type <= 24) || type >= 100) << "only record types every reader knows: " << type;

    ShapeWorld world;
    auto& loaded = world.Make<ICON_CONTAINER>();
    loaded.Load(records);
    FreeRecordList(records);
    EXPECT_EQ(loaded.GetSymbolName(), u"STAIR");
    EXPECT_EQ(loaded.GetPosition()->x, 12.5);
    EXPECT_EQ(loaded.GetPosition()->y, -3);
    EXPECT_EQ(loaded.GetPage(), 2);
    EXPECT_EQ(Insertion(loaded).value1, 1.0);
    const auto& blocks = world.store.PageBlocks()[1];
    ASSERT_EQ(blocks.size(), 1u) << "the block comes back into the store";
    EXPECT_EQ(blocks[0].header.blockName.Text(), "STAIR");
    EXPECT_EQ(blocks[0].entities.items.size(), 1u);
    // This store was never given the block by the test. The base point and box can be right only
    // if loading put the block back and then looked it up.
    EXPECT_EQ(loaded.BlockBasePoint().x, 4);
    EXPECT_EQ(loaded.SymbolBounds().right, 3);
}

TEST(IconContainer, RecordsWithoutASymbolLoadAsAnUnnamedSymbol)
{
    ShapeWorld world;
    LLIST records = PackPageUnit(0, 0);
    // Four bytes that do not make up a symbol. The load must pass over them and keep the insertion
    // the symbol already has.
    std::uint8_t damaged[] = {23, 0, 1, 2};
    records.Concat(PackBlob(damaged, sizeof damaged, SymbolBlobValue));
    auto& icon = world.Make<ICON_CONTAINER>();
    icon.Load(records);
    FreeRecordList(records);
    EXPECT_EQ(icon.GetSymbolName(), u"");
    EXPECT_EQ(icon.GetPosition()->x, 0);
    EXPECT_EQ(icon.InsertEntity().EntityType(), DesktopEntityType::kInsert);
    // Page 0 in the records does not replace page 1, and neither does an empty list. A TestShape
    // differs here: an empty load sends it to page 0.
    EXPECT_EQ(icon.GetPage(), 1) << "stays on the page the store gave it";
    LLIST none;
    icon.Load(none);
    EXPECT_EQ(icon.GetPage(), 1);
}

TEST(IconContainer, DesktopImportExportKeepsNameScaleAndRotation)
{
    ShapeWorld world;
    world.store.AddBlock(Block("SINK", 0.5, 0.25));
    VNF_OBJECT_TG_ENTITY_OBJECT source;
    source.SetEntityType(DesktopEntityType::kInsert);
    source.payload = source.CreateEntity(DesktopEntityType::kInsert);
    auto* record = source.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
    record->blockName.Set("SINK");
    record->x = 20;
    record->y = 30;
    record->value1 = 2;
    record->value2 = 3;
    record->value3 = 45;
    source.common.colourCode = 1;

    auto& icon = world.Make<ICON_CONTAINER>();
    icon.ImportDesktop(source, {});
    EXPECT_EQ(icon.GetPosition()->x, 20);
    EXPECT_EQ(icon.GetSymbolName(), u"SINK");
    EXPECT_EQ(icon.BlockBasePoint().x, 0.5);

    // Moved between import and export, so that the position has to come from the symbol's present
    // state while name, scales, rotation and colour come through from the source.
    const Point2D moved{25, 35};
    icon.SetPosition(&moved);
    VNF_OBJECT_TG_ENTITY_OBJECT out;
    DesktopLabelMap labels;
    icon.ExportDesktop(out, labels);
    const auto* exported = out.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->blockName.Text(), "SINK");
    EXPECT_EQ(exported->x, 25);
    EXPECT_EQ(exported->y, 35);
    EXPECT_EQ(exported->value1, 2);
    EXPECT_EQ(exported->value2, 3);
    EXPECT_EQ(exported->value3, 45);
    EXPECT_EQ(out.common.colourCode, 1);
    EXPECT_TRUE(labels.empty());

    VNF_OBJECT_TG_ENTITY_OBJECT notAnInsertion;
    notAnInsertion.SetEntityType(DesktopEntityType::kLine);
    notAnInsertion.payload = notAnInsertion.CreateEntity(DesktopEntityType::kLine);
    // A line entity is ignored. Taking over its payload would leave the symbol without an
    // insertion to read its name from.
    icon.ImportDesktop(notAnInsertion, {});
    EXPECT_EQ(icon.GetSymbolName(), u"SINK") << "only an insertion replaces the symbol's own";
}

} // namespace
