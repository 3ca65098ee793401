/*
 * Builds desktop file trees in memory, imports them into an object store, and checks the objects,
 * ids, units, page frames and labels that result. Exports go the other way: the store fills a
 * tree, the tree is written to bytes, and the bytes are read back, either to inspect the records
 * or to import them into a fresh world. The small builders make entities, texts and area records,
 * and GoldenSketch combines them into the sketch that several tests share. Positions inside a tree
 * depend on the order of its lists, so the index arguments and the push order must be changed
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "formats/DesktopPayloads.h"
#include "formats/DesktopSketch.h"
#include "formats/MemoryStream.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/CircleContainer.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "objects/RectangleContainer.h"
#include "objects/TextContainer.h"
#include "tests/document/StoreFixture.h"
#include "tests/formats/DesktopBytes.h"

namespace {

using DesktopWorld = BasicStoreWorld<OBJECT_HOLDER>;
using Entity = VNF_OBJECT_TG_ENTITY_OBJECT;

// Sets the type on the entity and then creates the payload for the same type, so that the builders
// below can fetch it with PayloadAs and fill it in. Tests that need an entity without a payload
// set the type by hand instead.
Entity MakeEntity(std::int16_t type)
{
    Entity entity;
    entity.SetEntityType(type);
    entity.payload = entity.CreateEntity(type);
    return entity;
}

// oldWord names the text that labels the side ending at this vertex. It is the text's position
// plus one, so 2 means texts.items[1] and 0 means no label.
Entity Vertex(double x, double y, double bulge = 0.0, std::int16_t oldWord = 0)
{
    Entity entity = MakeEntity(DesktopEntityType::kVertex);
    auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    vertex->x = x;
    vertex->y = y;
    vertex->bulge = bulge;
    entity.oldWord = oldWord;
    return entity;
}

// Takes the vertices by value and moves them into the payload. The closed flag decides whether a
// last side runs from the final vertex back to the first, and the label of that side then sits on
// vertex 0.
Entity Polyline(std::vector<Entity> vertices, bool closed)
{
    Entity entity = MakeEntity(DesktopEntityType::kPolyline);
    auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    polyline->flags = closed ? VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed : 0;
    polyline->vertices.items = std::move(vertices);
    return entity;
}

// The block name is what ties an insert to its drawing: it has to match a block in the page's
// symbolBlocks, as "Tree" matches TreeBlock().
Entity Insert(const char* block, double x, double y)
{
    Entity entity = MakeEntity(DesktopEntityType::kInsert);
    auto* insert = entity.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>();
    insert->blockName.Set(block);
    insert->x = x;
    insert->y = y;
    insert->value1 = insert->value2 = 1.0;
    return entity;
}

Entity Line(double x1, double y1, double x2, double y2)
{
    Entity entity = MakeEntity(DesktopEntityType::kLine);
    auto* line = entity.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>();
    line->startX = x1;
    line->startY = y1;
    line->endX = x2;
    line->endY = y2;
    return entity;
}

// The angles are in degrees and run from start to end across 0 where needed, so 350 to 10 is an
// arc of 20 degrees and not of 340.
Entity Arc(double cx, double cy, double r, double start, double end)
{
    Entity entity = MakeEntity(DesktopEntityType::kArc);
    auto* arc = entity.PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>();
    arc->centreX = cx;
    arc->centreY = cy;
    arc->radius = r;
    arc->startAngle = start;
    arc->endAngle = end;
    return entity;
}

// The kind decides what the import makes of the record: a kFreeText becomes a text object of its
// own, while a kLabel is reached through the vertex or area record that names its position. Height
// and font are fixed, since ExpectSameSketch compares both exactly.
VNF_TEXT_OBJECT Text(std::uint8_t kind, const char* text, double x = 0.0, double y = 0.0)
{
    VNF_TEXT_OBJECT record;
    record.kind = kind;
    record.text.text = text;
    record.x = x;
    record.y = y;
    record.height = 1.0;
    record.font.height = -12;
    record.font.weight = 400;
    record.font.faceName.Set("Tahoma");
    return record;
}

// The positions do not count alike. The outline is a 0-based entity position and the symbol a
// 1-based one with 0 for none, while the two labels are 0-based text positions where 0 still means
// none. label3 becomes the area's name label and label2 its size label.
VNF_AREA_OBJECT AreaRecord(std::int32_t id, std::int16_t outline, std::uint16_t symbol = 0, std::int32_t label3 = 0,
    std::int32_t label2 = 0)
{
    VNF_AREA_OBJECT area;
    area.code.text = "GLA1";
    area.description.text = "Living";
    area.factor = 1.0;
    area.colourCode = -1;
    area.areaId = id;
    area.outlineIndex = outline;
    area.symbolIndex = symbol;
    area.label3Index = label3;
    area.label2Index = label2;
    return area;
}

// The corners run from (x, y) along x first, so side 0 is the one from (x, y) to (x + side, y).
// Its label goes on the second vertex, because a side's label is kept on the vertex that ends it.
Entity Square(double x, double y, double side, std::int16_t firstSideLabel = 0)
{
    return Polyline({Vertex(x, y), Vertex(x + side, y, 0.0, firstSideLabel), Vertex(x + side, y + side),
                        Vertex(x, y + side)},
        true);
}

// The name has to stay the same as the one the inserts of the golden sketch use.
VNF_OBJECT_TG_BLOCK_OBJECT TreeBlock()
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set("Tree");
    block.entities.items.push_back(Line(-1, -1, 1, 1));
    return block;
}

// Page 1: an area with its symbol, side label and both area labels, every
// entity kind and a free text; page 2: a page of the oldest form (no scale
// or size) with two areas without ids.
VNFile_VN2File GoldenSketch(std::uint8_t unitCode)
{
    VNFile_VN2File root;
    root.subject.subject[0].text = "12 Main Street";
    root.comments1.lines = {"Measured on site"};
    // No paper form has this number, which makes the import fall back to the form in the settings.
    root.paperFormId = 9999;
    root.unitCode = unitCode;
    root.keptByte = 7;
    // This word holds the next area id. With 0 the file gives none, and the import numbers on from
    // the largest area id it finds: 7 here, so the first new id is 8.
    root.keptWord = 0;
    root.keptBlock[3] = 0x33;

    VNF_PAGE_OBJECT& one = root.pages.items.emplace_back();
    one.scale = 240.0;
    one.width = 7.0;
    one.height = 9.0;
    auto& entities = one.entities.items;
    // The numbers at the line ends are the 0-based entity positions that the area record below
    // relies on. Inserting or moving an entity here means changing the outline and symbol
    // positions too.
    entities.push_back(Insert("Tree", 5, 5));                                             // 0
    entities.push_back(Square(0, 0, 10, 2));                                              // 1
    entities.push_back(Line(0, 0, 20, 0));                                                // 2
    entities.push_back(Arc(0, 0, 5, 350, 10));                                            // 3
    // Two vertices 10 apart with bulge 1 on both sides are two half circles, which together make a
    // full circle around (35, 0) with radius 5. The next entity has bulges of opposite sign and is
    // open, so it stays a poly-line.
    entities.push_back(Polyline({Vertex(30, 0, 1.0), Vertex(40, 0, 1.0)}, true));        // 4
    entities.push_back(Polyline({Vertex(30, 10, 1.0), Vertex(40, 10, -1.0)}, false));    // 5
    entities.push_back(MakeEntity(DesktopEntityType::kPoint));                            // 6
    entities.push_back(MakeEntity(DesktopEntityType::kAttribute));                        // 7
    Entity text = MakeEntity(DesktopEntityType::kText);
    text.PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>()->text = "Entity text";
    entities.push_back(std::move(text));                                                  // 8
    entities.push_back(Insert("Tree", 50, 50));                                           // 9
    // The order matters here as well. Side is at position 1 and is named by the square's vertex
    // word 2, while Living at 2 and "100 sq ft" at 3 are named directly by the area record.
    one.texts.items = {Text(VNF_TEXT_OBJECT::kFreeText, "Free", 1, 2), Text(VNF_TEXT_OBJECT::kLabel, "Side", 5, -1),
        Text(VNF_TEXT_OBJECT::kLabel, "Living", 5, 6), Text(VNF_TEXT_OBJECT::kLabel, "100 sq ft", 5, 4)};
    // Area 7 has its outline at entity 1, the square. Symbol 1 is 1-based and so means entity 0,
    // the first insert; the name label is text 2 and the size label text 3.
    one.areas.items.push_back(AreaRecord(7, 1, 1, 2, 3));
    one.symbolBlocks.items.push_back(TreeBlock());

    VNF_PAGE_OBJECT& two = root.pages.items.emplace_back();
    two.entities.items = {Square(0, 0, 4), Square(10, 0, 4)};
    two.areas.items = {AreaRecord(0, 0), AreaRecord(0, 1)};
    root.SetVersion(VNFile_VN2File::kNewestVersion, VNFile_VN2File::kNewFlags);
    return root;
}

// The store's drawing objects (labels travel with their owners) by page.
std::vector<SELECTABLE_OBJECT*> ObjectsOnPage(const OBJECT_HOLDER& store, std::int32_t page)
{
    // Walks the store's list and keeps the order it gives, which the tests rely on when they pick
    // objects by index. The pointers refer to the store's own objects, so the world has to outlive
    // the result.
    LLIST list;
    store.ListObjects(list);
    std::vector<SELECTABLE_OBJECT*> out;
    for (void* item = list.First(); item; item = list.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (object->GetTypeCode() != ObjectType::Label && object->GetPage() == page)
            out.push_back(object);
    }
    return out;
}

// In the expected lists 3 is a line, 4 an arc, 6 a circle, 7 an area or poly-line, 9 a text and 16
// a symbol.
std::vector<std::int32_t> Types(const std::vector<SELECTABLE_OBJECT*>& objects)
{
    std::vector<std::int32_t> out;
    for (const SELECTABLE_OBJECT* object : objects)
        out.push_back(object->GetTypeCode());
    return out;
}

std::u16string TextOf(const SELECTABLE_OBJECT* object)
{
    const auto* text = dynamic_cast<const TEXT_CONTAINER*>(object);
    return text ? text->GetTextObject()->GetText() : u"<none>";
}

// A label shown on the object's page.
std::u16string ShownLabel(const OBJ_TEXTINFO& owner, std::int32_t kind)
{
    // A label that is missing and one that lies on another page than its owner both read as
    // <hidden>.
    const SELECTABLE_OBJECT* label = owner.FindLabel(kind);
    return label && label->GetPage() == owner.GetPage() ? TextOf(label) : u"<hidden>";
}

void ExpectNear(Point2D actual, Point2D expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

void ExpectVertices(const AREA_SHAPE_OBJECT& shape, const std::vector<Point2D>& expected)
{
    // The count is asserted first so that the loop cannot index past the expected points. An
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(shape.SegmentCount(), static_cast<std::int32_t>(expected.size()));
    for (std::int32_t i = 0; i < shape.SegmentCount(); ++i)
        ExpectNear(*shape.GetSegmentAt(i)->Vertex(), expected[static_cast<std::size_t>(i)]);
}

// Positions are compared to within rounding: a text's centre and a
// circle's vertices are recomputed by their objects on every trip.
void ExpectSameEntity(const Entity& a, const Entity& b)
{
    ASSERT_EQ(a.EntityType(), b.EntityType());
    // PayloadAs gives null when the payload is of another kind. Entities that are not poly-lines
    // are therefore compared byte for byte, and only poly-lines take the vertex by vertex path
    // with its tolerance.
    const auto* pa = a.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    const auto* pb = b.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    if (!pa || !pb) {
        EXPECT_EQ(WriteBytes(a), WriteBytes(b));
        return;
    }
    EXPECT_EQ(pa->flags, pb->flags);
    ASSERT_EQ(pa->vertices.items.size(), pb->vertices.items.size());
    for (std::size_t k = 0; k < pa->vertices.items.size(); ++k) {
        const Entity& va = pa->vertices.items[k];
        const Entity& vb = pb->vertices.items[k];
        // The words must match exactly, as they are text positions: a difference would attach a
        // label to another side or lose it.
        EXPECT_EQ(va.oldWord, vb.oldWord);
        EXPECT_EQ(va.common.colourCode, vb.common.colourCode);
        const auto* xa = va.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
        const auto* xb = vb.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
        ASSERT_TRUE(xa && xb);
        EXPECT_NEAR(xa->x, xb->x, 1e-9);
        EXPECT_NEAR(xa->y, xb->y, 1e-9);
        EXPECT_EQ(xa->bulge, xb->bulge);
        EXPECT_EQ(xa->startWidth, xb->startWidth);
    }
}

// Compares what has to survive a trip. The next area id in keptWord is left to the caller, because
// importing a file with poly-lines raises it.
void ExpectSameSketch(const VNFile_VN2File& a, const VNFile_VN2File& b)
{
    EXPECT_EQ(a.unitCode, b.unitCode);
    EXPECT_EQ(a.paperFormId, b.paperFormId);
    EXPECT_EQ(WriteBytes(a.subject), WriteBytes(b.subject));
    ASSERT_EQ(a.pages.items.size(), b.pages.items.size());
    for (std::size_t p = 0; p < a.pages.items.size(); ++p) {
        const VNF_PAGE_OBJECT& pa = a.pages.items[p];
        const VNF_PAGE_OBJECT& pb = b.pages.items[p];
        EXPECT_EQ(pa.scale, pb.scale);
        ASSERT_EQ(pa.areas.items.size(), pb.areas.items.size());
        for (std::size_t i = 0; i < pa.areas.items.size(); ++i)
            EXPECT_EQ(WriteBytes(pa.areas.items[i]), WriteBytes(pb.areas.items[i]));
        ASSERT_EQ(pa.entities.items.size(), pb.entities.items.size());
        for (std::size_t i = 0; i < pa.entities.items.size(); ++i)
            ExpectSameEntity(pa.entities.items[i], pb.entities.items[i]);
        ASSERT_EQ(pa.texts.items.size(), pb.texts.items.size());
        for (std::size_t i = 0; i < pa.texts.items.size(); ++i) {
            const VNF_TEXT_OBJECT& ta = pa.texts.items[i];
            const VNF_TEXT_OBJECT& tb = pb.texts.items[i];
            EXPECT_EQ(ta.text.text, tb.text.text);
            EXPECT_EQ(ta.kind, tb.kind);
            EXPECT_NEAR(ta.x, tb.x, 1e-9);
            EXPECT_NEAR(ta.y, tb.y, 1e-9);
            EXPECT_EQ(ta.font, tb.font);
            EXPECT_EQ(ta.height, tb.height);
        }
        EXPECT_EQ(WriteBytes(pa.symbolBlocks), WriteBytes(pb.symbolBlocks));
    }
}

// Expects the reader to stop exactly at the end of the bytes, so every call also checks that the
// written sizes and the read sizes agree. A record read out of step would leave bytes over or run
// short.
VNFile_VN2File Read(const Bytes& bytes)
{
    VNFile_VN2File root;
    MemoryInStream in(bytes);
    root.Read(in);
    EXPECT_TRUE(in.AtEnd() && !in.Truncated());
    return root;
}

// The version is set before the export because it affects the layout as well as the bytes: the
// entity order around an attached symbol differs between versions.
Bytes Export(OBJECT_HOLDER& store, std::uint8_t version = VNFile_VN2File::kNewestVersion)
{
    VNFile_VN2File root;
    root.SetVersion(version, VNFile_VN2File::kNewFlags);
    store.ExportDesktopFile(root);
    return WriteBytes(root);
}

TEST(DesktopImport, GoldenSketchBecomesTheseObjects)
{
    DesktopWorld world;
    // Starts from a unit other than the expected one, so that the 3 checked below can only come
    // from the import.
    world.settings.currentUnit = 0;
    world.store.ImportDesktopFile(GoldenSketch(VNFile_VN2File::kMetricUnit));
    OBJECT_HOLDER& store = world.store;

    EXPECT_EQ(store.GetPageCount(), 2);
    EXPECT_EQ(store.GetCurrentPage(), 1);
    EXPECT_EQ(world.settings.currentUnit, 3);
    EXPECT_EQ(store.GetPaperForm(), 256) << "an unknown form falls back to the settings' form";
    EXPECT_EQ(store.Subject().subject[0].text, "12 Main Street");
    EXPECT_EQ(store.Comments().lines.size(), 1u);
    EXPECT_EQ(store.DesktopUnitCode(), 2);
    EXPECT_EQ(store.DesktopOptionByte(), 7);
    EXPECT_EQ(store.DesktopSettingBytes()[3], 0x33);
    const PageFrame one = world.screen.pages.at(1);
    // The file's scale of 240 is divided by 12 to give 20. The page size is multiplied by that:
    // the height 9 gives a top of 180 and the width 7 a right edge of 140.
    EXPECT_EQ(one.scale, 20.0);
    EXPECT_EQ(one.top, 180.0);
    EXPECT_EQ(one.right, 140.0);
    // A page without scale or size keeps the default scale and the form.
    const PageFrame two = world.screen.pages.at(2);
    const PageFrame expected = MakePageFrame(256, 12.0);
    EXPECT_EQ(two.scale, expected.scale);
    EXPECT_EQ(two.top, expected.top);
    EXPECT_EQ(two.right, expected.right);

    const auto page1 = ObjectsOnPage(store, 1);
    // Objects follow the entity order, with the free text last. The point and the attribute make
    // no object, and the three label texts are left out by ObjectsOnPage.
    ASSERT_EQ(Types(page1), (std::vector<std::int32_t>{16, 7, 3, 4, 6, 7, 9, 16, 9}));
    for (const SELECTABLE_OBJECT* object : page1)
        EXPECT_EQ(object->GetUnit(), 3);

    auto* attached = static_cast<ICON_CONTAINER*>(page1[0]);
    EXPECT_TRUE(attached->IsAttachedToArea());
    ExpectNear(*attached->GetPosition(), {5, 5});
    EXPECT_EQ(attached->GetSymbolName(), u"Tree");

    auto& area = static_cast<AREA_CONTAINER*>(page1[1])->Member();
    EXPECT_EQ(area.AreaIdRef(), 7);
    EXPECT_EQ(area.GetKind(), AREA_SHAPE_OBJECT::KindArea);
    ExpectVertices(area, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(ShownLabel(area, AREA_SHAPE_OBJECT::NameLabel), u"Living");
    EXPECT_EQ(ShownLabel(area, AREA_SHAPE_OBJECT::SizeLabel), u"100 sq ft");
    // Vertex 1 ends side 0.
    EXPECT_EQ(TextOf(area.GetSegmentAt(0)->FindLabel(AREA_SEGMENT::DimensionLabel)), u"Side");

    auto* line = static_cast<LINE_CONTAINER*>(page1[2]);
    ExpectNear(line->PointsRef()[0], {0, 0});
    ExpectNear(line->PointsRef()[1], {20, 0});
    // 350 to 10 degrees runs across 0: a sweep of 20 degrees.
    const ArcRecord& arc = *static_cast<ARC_CONTAINER*>(page1[3])->ArcDataRef();
    EXPECT_NEAR(arc.sweep, 20.0 * std::numbers::pi / 180.0, 1e-12);
    // The start at 350 degrees is the same as -10, so with radius 5 the arc begins near (4.924,
    // -0.868).
    ExpectNear(arc.start, {5 * std::cos(-10 * std::numbers::pi / 180), 5 * std::sin(-10 * std::numbers::pi / 180)});
    // The chord from (30, 0) to (40, 0) is the diameter, hence the centre (35, 0) and the radius
    // 5.
    const CircleGeometry& circle = *static_cast<CIRCLE_CONTAINER*>(page1[4])->GeometryRef();
    ExpectNear(circle.centre, {35, 0});
    EXPECT_NEAR(circle.radius, 5.0, 1e-12);
    auto& open = static_cast<AREA_CONTAINER*>(page1[5])->Member();
    EXPECT_EQ(open.GetKind(), AREA_SHAPE_OBJECT::KindPolyline);
    EXPECT_EQ(open.AreaIdRef(), 8) << "numbered after the file's largest area id";
    EXPECT_EQ(TextOf(page1[6]), u"Entity text");
    auto* free = static_cast<ICON_CONTAINER*>(page1[7]);
    EXPECT_FALSE(free->IsAttachedToArea());
    ExpectNear(*free->GetPosition(), {50, 50});
    EXPECT_EQ(TextOf(page1[8]), u"Free");

    ASSERT_EQ(store.PageEntities()[1].size(), 1u) << "the point is kept; the attribute is dropped";
    EXPECT_EQ(store.PageEntities()[1][0].EntityType(), DesktopEntityType::kPoint);
    ASSERT_EQ(store.PageBlocks()[1].size(), 1u);

    // The first area without an id keeps 0; the next takes the next id.
    const auto page2 = ObjectsOnPage(store, 2);
    ASSERT_EQ(Types(page2), (std::vector<std::int32_t>{7, 7}));
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(page2[0])->Member().AreaIdRef(), 0);
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(page2[1])->Member().AreaIdRef(), 9);
    // Id 8 went to the open poly-line on page 1 and 9 to the second square on page 2, which leaves
    // 10.
    EXPECT_EQ(store.GetNextAreaId(), 10);
}

// The file's form 9999 is unknown in each case, so the form comes from the settings, or is the
// lowest known one if the settings' form is unknown too. Codes 2 and 5 give the units 3 and 0; the
// codes 0 and 3 name no unit and take the default, 3.
TEST(DesktopImport, UnitCodesAndPaperForms)
{
    struct Case {
        std::uint8_t unitCode;
        std::int32_t defaultForm;
        std::int32_t expectedUnit;
        std::int32_t expectedForm;
    };
    GetFormStore().GetForm(-5); // an empty entry, as a careless look-up leaves
    // Forms() is ordered by number, so the empty entry at -5 comes first. std::next steps over it
    // to the lowest real form, the one the fallback has to choose.
    const std::int32_t lowest = std::next(GetFormStore().Forms().begin())->first;
    for (const Case c : {Case{2, 256, 3, 256}, Case{5, 256, 0, 256}, Case{0, 9998, 3, lowest}, Case{3, 257, 3, 257}}) {
        DesktopWorld world;
        world.settings.defaultUnit = 3;
        world.settings.currentUnit = 0;
        world.settings.defaultPageForm = c.defaultForm;
        VNFile_VN2File root = GoldenSketch(c.unitCode);
        world.store.ImportDesktopFile(root);
        EXPECT_EQ(world.settings.currentUnit, c.expectedUnit) << int(c.unitCode);
        EXPECT_EQ(ObjectsOnPage(world.store, 1).front()->GetUnit(), c.expectedUnit);
        EXPECT_EQ(world.store.GetPaperForm(), c.expectedForm);
        EXPECT_EQ(GetFormStore().Forms().count(9999), 0u) << "looking a form up adds none";

        // The code written follows the current unit and not the code that was read: the files with
        // codes 0 and 3 are written with 2, as their unit is 3.
        world.settings.currentUnit = c.expectedUnit;
        VNFile_VN2File out;
        world.store.ExportDesktopFile(out);
        EXPECT_EQ(out.unitCode, c.expectedUnit == 3 ? 2 : 5);
    }
}

TEST(DesktopImport, TwoAreasWithoutIdsInAFileWithoutNextId)
{
    DesktopWorld world;
    VNFile_VN2File root = GoldenSketch(5);
    // Without page 1 the file holds no id above 0 and no next id. The first square keeps 0, the
    // second is numbered 1, and the next free id is 2.
    root.pages.items.erase(root.pages.items.begin());
    world.store.ImportDesktopFile(root);
    const auto areas = ObjectsOnPage(world.store, 1);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(areas[0])->Member().AreaIdRef(), 0);
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(areas[1])->Member().AreaIdRef(), 1);
    EXPECT_EQ(world.store.GetNextAreaId(), 2);
}

// A 20 x 20 area with a 4 x 4 one subtracted and three sub-area ids that
// name no area of the file: the poly-line read after them takes the first,
// an area drawn after the opening the second, the third is beyond any id.
// Only the area of the file is subtracted, and it is linked to its area, so
// that its changes reach that area's labels.
TEST(DesktopImport, SubAreaIdsNamingNoAreaOfTheFileAreDropped)
{
    VNFile_VN2File root;
    VNF_PAGE_OBJECT& page = root.pages.items.emplace_back();
    // Only the first two squares have area records. The third becomes a poly-line and takes id 3,
    // the next after the file's largest.
    page.entities.items = {Square(0, 0, 20), Square(2, 2, 4), Square(10, 10, 4)};
    page.areas.items = {AreaRecord(1, 0), AreaRecord(2, 1)};
    page.areas.items[0].subAreaIds.items = {3, 2, 4, 0x7FFFFFFE};
    for (VNF_AREA_OBJECT& area : page.areas.items)
        area.shading = 1; // positive
    root.SetVersion(32, VNFile_VN2File::kNewFlags);
    DesktopWorld world;
    world.store.ImportDesktopFile(root);

    const auto objects = ObjectsOnPage(world.store, 1);
    ASSERT_EQ(Types(objects), (std::vector<std::int32_t>{7, 7, 7}));
    AREA_SHAPE_OBJECT& outer = static_cast<AREA_CONTAINER*>(objects[0])->Member();
    AREA_SHAPE_OBJECT& inner = static_cast<AREA_CONTAINER*>(objects[1])->Member();
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(objects[2])->Member().AreaIdRef(), 3) << "the poly-line";
    EXPECT_EQ(outer.SubAreaIdsRef(), std::vector<std::int32_t>{2});
    EXPECT_EQ(world.store.GetParentArea(&inner), &outer);
    // 20 x 20 less 4 x 4 is 400 - 16 = 384. Were the poly-line with id 3 subtracted as well, it
    // would be 368.
    EXPECT_DOUBLE_EQ(outer.GetNetAreaSize(), 384.0);

    // The new area gets id 4, one of the ids the outer area's record had listed. An id kept from
    // the file would start to match here and change the net size.
    AREA_CONTAINER* drawn = AddRectangleArea(world.store, 1, 5, 5, u"GBA1");
    EXPECT_EQ(drawn->Member().AreaIdRef(), 4);
    EXPECT_DOUBLE_EQ(outer.GetNetAreaSize(), 384.0) << "the area drawn later is not subtracted";
}

// Damaged trees the reader accepts: positions past their lists or naming
// entities of another kind, and entity kinds without a mapping.
TEST(DesktopImport, DamagedTreesImportWhatTheyCan)
{
    // A file without pages still has to leave a usable document, with one empty page that is
    // current.
    DesktopWorld empty;
    VNFile_VN2File none;
    empty.store.ImportDesktopFile(none);
    EXPECT_EQ(empty.store.GetPageCount(), 1);
    EXPECT_EQ(empty.store.GetCurrentPage(), 1);
    EXPECT_TRUE(ObjectsOnPage(empty.store, 1).empty());

    VNFile_VN2File root;
    VNF_PAGE_OBJECT& page = root.pages.items.emplace_back();
    // Neither a NaN scale nor a negative width may reach the page frame: the scale falls back to
    // 12 and the right edge must come out positive.
    page.scale = std::nan("");
    page.width = -3;
    auto& entities = page.entities.items;
    entities.push_back(Line(0, 0, 1, 1));
    entities.push_back(MakeEntity(DesktopEntityType::kText));
    // The vertex words -1 and 99 name no text, so these sides get no label, and the poly-line
    // itself is still imported.
    entities.push_back(Polyline({Vertex(0, 0, 0, -1), Vertex(1, 0, 0, 99), Vertex(1, 1)}, true));
    entities.push_back(MakeEntity(DesktopEntityType::kBlock));
    entities.push_back(MakeEntity(99));
    // An insert without a payload still becomes a symbol object, whereas the poly-line without one
    // below makes no object.
    Entity bare;
    bare.SetEntityType(DesktopEntityType::kInsert);
    entities.push_back(std::move(bare));
    Entity barePolyline;
    barePolyline.SetEntityType(DesktopEntityType::kPolyline);
    entities.push_back(std::move(barePolyline));
    page.texts.items = {Text(VNF_TEXT_OBJECT::kFreeText, "Only")};
    // Record 1 points past the lists or below 0 with each position. Record 2 names the line as its
    // outline and, with the 1-based symbol position 2, the text entity as its symbol; its labels
    // lie past the single text. Record 3 has a negative outline.
    page.areas.items = {AreaRecord(1, 99, 99, -5, 99), AreaRecord(2, 0, 2, 0x7FFFFFFF, 1), AreaRecord(3, -1)};
    root.SetVersion(32, VNFile_VN2File::kNewFlags);

    DesktopWorld world;
    world.store.ImportDesktopFile(root);
    const PageFrame frame = world.screen.pages.at(1);
    EXPECT_EQ(frame.scale, 12.0);
    EXPECT_GT(frame.right, 0.0);
    // The areas without outlines are dropped as empty; the line and text
    // the second area's positions named stay objects of their own, then
    // the poly-line and the bare insert; text 0 is never an area label.
    EXPECT_EQ(Types(ObjectsOnPage(world.store, 1)), (std::vector<std::int32_t>{3, 9, 7, 16, 9}));
    EXPECT_TRUE(world.store.PageEntities()[1].empty());

    VNFile_VN2File out;
    // What was imported from the damaged tree must export to a well-formed file. Read() makes the
    // check itself, so its result is not used.
    world.store.ExportDesktopFile(out);
    Read(WriteBytes(out));
}

struct RoundTrip {
    // Imports the golden sketch, adds a rectangle and a third page, and
    // leaves page 3 current at its own zoom.
    explicit RoundTrip(std::uint8_t unitCode)
    {
        // The unit that belongs to the file's code: 3 for code 2, and 0 for the other code the
        // cases use.
        first.settings.currentUnit = unitCode == 2 ? 3 : 0;
        first.store.ImportDesktopFile(GoldenSketch(unitCode));
        OBJECTSTUB* stub = first.store.CreateObject(ObjectType::Rectangle, 2, nullptr);
        static_cast<RECTANGLE_CONTAINER*>(stub->GetObject())->SetCorners({20, 0}, {30, 0}, {30, 5}, {20, 5});
        first.store.AppendPage();
        first.store.CreateObject(ObjectType::Text, 3, nullptr);
        // The page is chosen before zooming and panning, so that the changed view belongs to page
        // 3. The round trip test then checks that an export leaves both the page and the view as
        // they were.
        first.store.SetCurrentPage(3);
        EXPECT_TRUE(first.screen.ZoomBy(2.0));
        first.screen.PanBy({3, 4});
    }
    DesktopWorld first;
    DesktopWorld second;
};

// The version selects the file layout. The tests expect a difference at 28, from where the setting
// bytes are stored, and at 31, from where the symbol is written before its outline.
struct TripCase {
    std::uint8_t unitCode;
    std::uint8_t version;
};

class DesktopRoundTrip : public ::testing::TestWithParam<TripCase> {};

TEST_P(DesktopRoundTrip, TheDocumentComesBackAsWritten)
{
    const std::uint8_t unitCode = GetParam().unitCode;
    const std::uint8_t version = GetParam().version;
    RoundTrip trip(unitCode);
    // The view and the next area id are taken before the export, to be compared with the state
    // after it and with the document read back.
    double zoom = 0;
    trip.first.screen.GetZoom(zoom);
    Point2D centre;
    trip.first.screen.GetViewCenter(centre);
    const std::int32_t nextAreaId = trip.first.store.GetNextAreaId();
    const Bytes written = Export(trip.first.store, version);
    EXPECT_EQ(trip.first.store.GetCurrentPage(), 3);
    double zoomAfter = 0;
    trip.first.screen.GetZoom(zoomAfter);
    EXPECT_EQ(zoomAfter, zoom);
    Point2D centreAfter;
    trip.first.screen.GetViewCenter(centreAfter);
    ExpectNear(centreAfter, centre);

    trip.second.store.ImportDesktopFile(Read(written));
    OBJECT_HOLDER& back = trip.second.store;
    const std::int32_t unit = unitCode == 2 ? 3 : 0;
    EXPECT_EQ(back.GetPageCount(), 3);
    EXPECT_EQ(back.DesktopUnitCode(), unitCode);
    EXPECT_EQ(back.Subject().subject[0].text, "12 Main Street");
    EXPECT_EQ(back.DesktopSettingBytes()[3], version >= 28 ? 0x33 : 0) << "the older format has no room for it";

    // The attached symbol is written once, directly before its outline
    // (after it where the older format could not tell position 0 from
    // none); the kept point follows the page's other entities.
    const VNFile_VN2File sentRoot = Read(written);
    // The file's page list counts from 0, while the store's pages count from 1, so items.at(0) is
    // page 1.
    const VNF_PAGE_OBJECT& sent = sentRoot.pages.items.at(0);
    const VNF_AREA_OBJECT& record = sent.areas.items.at(0);
    // In the newer layout the insert is entity 0 and the outline entity 1, giving symbol 1 and
    // outline 1. In the older one the outline is entity 0 and the insert entity 1, giving symbol 2
    // and outline 0.
    EXPECT_EQ(record.symbolIndex, version >= 31 ? 1 : 2) << "1-based";
    EXPECT_EQ(record.outlineIndex, version >= 31 ? 1 : 0);
    EXPECT_EQ(sent.entities.items.at(record.symbolIndex - 1u).EntityType(), DesktopEntityType::kInsert);
    // One insert is the attached symbol and the other the free one. A third would mean that the
    // attached symbol had been written again as an object of its own.
    EXPECT_EQ(std::count_if(sent.entities.items.begin(), sent.entities.items.end(),
                  [](const Entity& e) { return e.EntityType() == DesktopEntityType::kInsert; }),
        2);
    EXPECT_EQ(sent.entities.items.back().EntityType(), DesktopEntityType::kPoint);
    // The four poly-lines (line, arc, poly-line, rectangle) take new ids.
    EXPECT_EQ(back.GetNextAreaId(), nextAreaId + 4);
    EXPECT_EQ(trip.second.screen.pages.at(1).scale, 20.0);

    // Lines and arcs come back as poly-lines; the circle stays a circle;
    // the attached symbol is written just before its area's outline; texts
    // are written as text records, which come after the entities.
    const auto page1 = ObjectsOnPage(back, 1);
    // In order: the attached symbol, its area, the line, the arc, the circle, the open poly-line,
    // the free symbol, and the two texts, of which "Entity text" comes first.
    ASSERT_EQ(Types(page1), (std::vector<std::int32_t>{16, 7, 7, 7, 6, 7, 16, 9, 9}));
    for (const SELECTABLE_OBJECT* object : page1)
        EXPECT_EQ(object->GetUnit(), unit);
    EXPECT_TRUE(static_cast<ICON_CONTAINER*>(page1[0])->IsAttachedToArea());
    auto& area = static_cast<AREA_CONTAINER*>(page1[1])->Member();
    EXPECT_EQ(area.AreaIdRef(), 7);
    ExpectVertices(area, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(ShownLabel(area, AREA_SHAPE_OBJECT::NameLabel), u"Living");
    EXPECT_EQ(ShownLabel(area, AREA_SHAPE_OBJECT::SizeLabel), u"100 sq ft");
    EXPECT_EQ(TextOf(area.GetSegmentAt(0)->FindLabel(AREA_SEGMENT::DimensionLabel)), u"Side");
    auto& line = static_cast<AREA_CONTAINER*>(page1[2])->Member();
    EXPECT_EQ(line.GetKind(), AREA_SHAPE_OBJECT::KindPolyline);
    // An open poly-line counts one segment for each vertex, so a line with two ends has two
    // segments although it has one side.
    ExpectVertices(line, {{0, 0}, {20, 0}});
    auto& arc = static_cast<AREA_CONTAINER*>(page1[3])->Member();
    ASSERT_EQ(arc.SegmentCount(), 2);
    // The second vertex is the arc's end at 10 degrees, near (4.924, 0.868).
    ExpectNear(*arc.GetSegmentAt(1)->Vertex(),
        {5 * std::cos(10 * std::numbers::pi / 180), 5 * std::sin(10 * std::numbers::pi / 180)});
    const CircleGeometry& circle = *static_cast<CIRCLE_CONTAINER*>(page1[4])->GeometryRef();
    ExpectNear(circle.centre, {35, 0});
    EXPECT_NEAR(circle.radius, 5.0, 1e-12);
    ExpectNear(*static_cast<ICON_CONTAINER*>(page1[6])->GetPosition(), {50, 50});
    EXPECT_EQ(TextOf(page1[7]), u"Entity text");
    EXPECT_EQ(TextOf(page1[8]), u"Free");
    EXPECT_EQ(back.PageEntities()[1].size(), 1u);
    EXPECT_EQ(back.PageBlocks()[1].size(), 1u);

    const auto page2 = ObjectsOnPage(back, 2);
    // The two squares come first, then the rectangle, which has come back as a poly-line with its
    // four corners in the same order.
    ASSERT_EQ(Types(page2), (std::vector<std::int32_t>{7, 7, 7}));
    ExpectVertices(static_cast<AREA_CONTAINER*>(page2[2])->Member(), {{20, 0}, {30, 0}, {30, 5}, {20, 5}});
    EXPECT_EQ(Types(ObjectsOnPage(back, 3)), (std::vector<std::int32_t>{9}));

    // Once the kinds have settled, a file comes back as it was written, but
    // for the next area id, which each poly-line read takes one of.
    const Bytes again = Export(back, version);
    DesktopWorld third;
    third.settings.currentUnit = unit;
    third.store.ImportDesktopFile(Read(again));
    VNFile_VN2File resaved = Read(Export(third.store, version));
    // The same four poly-lines have no area record, so each import numbers them anew: a file with
    // next id n comes back with n + 4.
    EXPECT_EQ(resaved.keptWord, Read(again).keptWord + 4);
    ExpectSameSketch(resaved, Read(again));
}

// Version 24 lies below both layout differences, so that one case covers the older form of each.
INSTANTIATE_TEST_SUITE_P(FeetAndMetric, DesktopRoundTrip,
    ::testing::Values(TripCase{VNFile_VN2File::kImperialUnit, 32}, TripCase{VNFile_VN2File::kMetricUnit, 32},
        TripCase{VNFile_VN2File::kImperialUnit, 24}));

// Text position 0 means "no area label": an area label that would come
// first on its page is kept off that position.
TEST(DesktopExport, AnAreaLabelNeverTakesTextPositionZero)
{
    VNFile_VN2File root;
    VNF_PAGE_OBJECT& page = root.pages.items.emplace_back();
    page.entities.items = {Square(0, 0, 8)};
    page.texts.items = {Text(VNF_TEXT_OBJECT::kFreeText, "Note"), Text(VNF_TEXT_OBJECT::kLabel, "Porch")};
    page.areas.items = {AreaRecord(4, 0, 0, 1)};
    root.SetVersion(32, VNFile_VN2File::kNewFlags);
    DesktopWorld world;
    world.store.ImportDesktopFile(root);
    const auto* area = static_cast<AREA_CONTAINER*>(ObjectsOnPage(world.store, 1).at(0));
    EXPECT_EQ(ShownLabel(area->Member(), AREA_SHAPE_OBJECT::NameLabel), u"Porch");

    VNFile_VN2File out;
    world.store.ExportDesktopFile(out);
    const VNF_PAGE_OBJECT& written = out.pages.items.at(0);
    ASSERT_EQ(written.areas.items.size(), 1u);
    // The position must be above 0 and name the right text; a label written at 0 would be read as
    // no label and lost on the next import.
    const std::int32_t at = written.areas.items[0].label3Index;
    ASSERT_GT(at, 0);
    EXPECT_EQ(written.texts.items.at(static_cast<std::size_t>(at)).text.text, "Porch");
    // Whatever stands at position 0 must have a kind the reader knows, since a kind of 0 would end
    // the text list there.
    for (const VNF_TEXT_OBJECT& text : written.texts.items)
        EXPECT_TRUE(text.kind == VNF_TEXT_OBJECT::kFreeText || text.kind == VNF_TEXT_OBJECT::kLabel);

    DesktopWorld back;
    back.store.ImportDesktopFile(Read(WriteBytes(out)));
    const auto objects = ObjectsOnPage(back.store, 1);
    // Just the area and the note come back, so keeping position 0 free of the label has added no
    // object to the document.
    ASSERT_EQ(Types(objects), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(ShownLabel(static_cast<AREA_CONTAINER*>(objects[0])->Member(), AREA_SHAPE_OBJECT::NameLabel), u"Porch");
    EXPECT_EQ(TextOf(objects[1]), u"Note");
}

// Sub-area ids are stored one higher in a list a zero low byte ends: an
// area numbered 255 is written under another id, its references with it.
TEST(DesktopExport, SubAreaIdsThatCannotBeStoredAreRenumbered)
{
    VNFile_VN2File root;
    root.keptWord = 256;
    VNF_PAGE_OBJECT& page = root.pages.items.emplace_back();
    page.entities.items = {Square(0, 0, 20), Square(2, 2, 4), Square(10, 10, 4)};
    // 255 is stored as 256 and 511 as 512, and both have a zero low byte, which would end the list
    // early. The id 3 is stored as 4 and causes no trouble.
    page.areas.items = {AreaRecord(3, 0), AreaRecord(255, 1), AreaRecord(511, 2)};
    page.areas.items[0].subAreaIds.items = {255, 511};
    root.SetVersion(32, VNFile_VN2File::kNewFlags);
    DesktopWorld world;
    world.store.ImportDesktopFile(root);

    VNFile_VN2File out;
    world.store.ExportDesktopFile(out);
    const VNFile_VN2File back = Read(WriteBytes(out));
    const auto& areas = back.pages.items.at(0).areas.items;
    ASSERT_EQ(areas.size(), 3u);
    const std::vector<std::uint32_t> expected = {static_cast<std::uint32_t>(areas[1].areaId),
        static_cast<std::uint32_t>(areas[2].areaId)};
    // The references must follow their areas to the new ids, in the same order, or the outer area
    // would subtract the wrong areas.
    EXPECT_EQ(areas[0].subAreaIds.items, expected);
    for (std::uint32_t id : expected) {
        EXPECT_NE(id & 0xFF, 0xFFu);
        // The next id has to lie above the renumbered ones too, so that an area added later does
        // not get an id already in use.
        EXPECT_LT(static_cast<std::int32_t>(id), back.keptWord);
    }
    EXPECT_EQ(areas[2].outlineIndex, 2) << "the rest of the record is read in step";
    EXPECT_EQ(static_cast<AREA_CONTAINER*>(ObjectsOnPage(world.store, 1)[1])->Member().AreaIdRef(), 255)
        << "the document keeps its ids";
}

TEST(DesktopExport, AppendPolylineEntityWritesSideLabelsInSideOrder)
{
    VNF_PAGE_OBJECT page;
    page.texts.items = {Text(VNF_TEXT_OBJECT::kFreeText, "Before")};
    // The map is keyed by side. Side 1 is left out on purpose to show what happens to a side
    // without a label.
    DesktopLabelMap labels;
    labels[0] = Text(0, "side 0");
    labels[2] = Text(VNF_TEXT_OBJECT::kLabel, "closing");
    // The vertices start with the word 9, which names no text here, so the expected values show
    // that each word is overwritten.
    OBJECT_HOLDER::AppendPolylineEntity(page, Polyline({Vertex(0, 0, 0, 9), Vertex(1, 0, 0, 9), Vertex(1, 1, 0, 9)},
                                                  true),
        labels);
    ASSERT_EQ(page.texts.items.size(), 3u);
    EXPECT_EQ(page.texts.items[1].text.text, "side 0");
    EXPECT_EQ(page.texts.items[1].kind, VNF_TEXT_OBJECT::kLabel) << "kind 0 would end the list";
    EXPECT_EQ(page.texts.items[2].text.text, "closing");
    const auto& vertices = page.entities.items.at(0).PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items;
    // Side 2 closes the outline and ends at vertex 0, so its text at position 2 gives the word 3
    // there. Side 0 ends at vertex 1, whose word 2 means position 1, after "Before". Side 1 has no
    // label, so vertex 2 is reset to 0.
    EXPECT_EQ(vertices[0].oldWord, 3);
    EXPECT_EQ(vertices[1].oldWord, 2);
    EXPECT_EQ(vertices[2].oldWord, 0);
}

} // namespace
