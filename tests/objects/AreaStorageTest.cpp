/*
 * Takes areas out of one object and into another by two routes and checks that nothing is lost.
 * Save and Load pass a list of typed records, in one test also through a byte stream;
 * ExportDesktopArea and ImportDesktopArea pass a polyline, an optional area record and two label
 * maps. The tests build their areas in an AreaWorld, load the result into a second area of the
 * same world and mostly leave the geometry to ExpectSameOutline. Record lists are freed by the
 * test that holds them, after Load has read them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formats/DesktopArea.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "objects/RecordStream.h"
#include "platform/strings.h"
#include "tests/objects/AreaFakes.h"
#include "tests/objects/MemoryStream.h"

namespace {

// The braces zero the whole definition, so the fields compared after a round trip are given values
// other than 0. A flag that got lost on the way then cannot pass for one that was saved.
AreaDefinition Definition()
{
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GBA1");
    SetDefinitionText(definition.name, u"Garage");
    definition.factor = 1.0;
    definition.positive = 1;
    definition.postAreaCalc = 1;
    definition.linePen.blue = 255;
    definition.linePen.width = 2;
    definition.postCode = 1;
    definition.dimensionsLineColour = 1;
    definition.labelsLineColour = 1;
    return definition;
}

// A closed area of one arc side and three straight sides.
AREA_CONTAINER& SampleArea(AreaWorld& world)
{
    AREA_CONTAINER& area = world.NewArea();
    area.SetDefinition(Definition());
    AREA_SHAPE_OBJECT& shape = area.Member();
    // The pen is put on a corner before the corner is added. The side begun there follows the pen
    // to the next corner, so side k starts at corner k.
    shape.SetStartPoint(0, 0);
    shape.AddLine(0, 0, true);
    shape.SetStartPoint(10, 0);
    // With corners (10, 0) and (10, 10) and a sweep of PI, this is a half circle of radius 5 about
    // (10, 5), bulging outwards to x = 15.
    shape.AddArc(10, 0, PI, 1, true);
    shape.SetStartPoint(10, 10);
    shape.AddLine(10, 10, true);
    shape.SetStartPoint(0, 10);
    shape.AddLine(0, 10, true);
    // Closes the side begun at (0, 10) back to (0, 0), which is why four added corners give four
    // sides.
    shape.FinishOutline(false);
    return area;
}

// Compares side by side and then the totals. Kind, start and direction must match exactly; sweep,
// size and perimeter may differ by rounding. The ASSERT on the count keeps the loop from indexing
// past the shorter outline, but it leaves this helper only: the calling test runs on.
void ExpectSameOutline(AREA_SHAPE_OBJECT& a, AREA_SHAPE_OBJECT& b)
{
    ASSERT_EQ(a.SegmentCount(), b.SegmentCount());
    for (std::int32_t k = 0; k < a.SegmentCount(); ++k) {
        const SideGeometry x = a.GetSegmentAt(k)->GetSegmentData();
        const SideGeometry y = b.GetSegmentAt(k)->GetSegmentData();
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.arc.start.x, y.arc.start.x);
        EXPECT_EQ(x.arc.start.y, y.arc.start.y);
        EXPECT_EQ(x.arc.direction, y.arc.direction);
        EXPECT_NEAR(x.arc.sweep, y.arc.sweep, 1e-12);
    }
    EXPECT_EQ(a.IsClosed(), b.IsClosed());
    EXPECT_NEAR(a.GetAreaSize(), b.GetAreaSize(), 1e-9);
    EXPECT_NEAR(a.GetPerimeter(), b.GetPerimeter(), 1e-9);
}

} // namespace

TEST(AreaStorageTest, RecordStreamRoundTrip)
{
    AreaWorld world;
    AREA_CONTAINER& area = SampleArea(world);
    // Red is the first value and width the fifth. Giving this pen to side 2 alone lets the checks
    // below see that it returns to the same side.
    area.Member().GetSegmentAt(2)->SetPen({1, 2, 3, 0, 4, 1});
    // The dimension labels are brought up to date before saving, so their texts are there to be
    // written and compared with the copy.
    for (std::int32_t k = 0; k < area.Member().SegmentCount(); ++k)
        area.Member().GetSegmentAt(k)->UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    area.Member().RefreshAreaLabels();
    LLIST records = area.Save();

    // Own records, then mark 0, then the shape: 21, labels, 19(5), 6, 9, 16, 19(1), ...
    std::vector<std::int32_t> types;
    for (void* item = records.First(); item; item = records.Next())
        types.push_back(static_cast<StorageRecord*>(item)->type);
    ASSERT_GE(types.size(), 10u);
    EXPECT_EQ(types.front(), RecordType::PageUnit);
    const StorageRecord* block = FindRecord(records, RecordType::AreaBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ReadRecordInt32(*block, 24), 4);

    // Through the file body and back.
    MemoryStream stream;
    ASSERT_TRUE(WriteRecords(stream, records));
    // The first list is freed before the same variable is filled from the bytes, so whatever Load
    // finds below has come through the stream.
    FreeRecordList(records);
    MemoryStream body(stream.Bytes());
    ASSERT_TRUE(ReadRecords(body, records));

    AREA_CONTAINER& copy = world.NewArea();
    copy.Load(records);
    ExpectSameOutline(area.Member(), copy.Member());
    EXPECT_EQ(copy.Member().GetSegmentAt(2)->GetPen()->red, 1);
    EXPECT_EQ(copy.Member().GetSegmentAt(2)->GetPen()->width, 4);
    const AreaDefinition& loaded = *copy.Member().GetDefinition();
    EXPECT_EQ(DefinitionText(loaded.code), u"GBA1");
    EXPECT_EQ(loaded.linePen.blue, 255);
    // Show code and the two line-colour flags come back too.
    EXPECT_EQ(loaded.postCode, 1);
    EXPECT_EQ(loaded.dimensionsLineColour, 1);
    EXPECT_EQ(loaded.labelsLineColour, 1);
    // One handle per corner: Load has to bring back the handles as well as the four sides.
    EXPECT_EQ(copy.GetHandles().Count(), 4u);
    // The labels come back with their texts.
    EXPECT_EQ(AreaWorld::LabelText(*copy.Member().GetSegmentAt(0), AREA_SEGMENT::DimensionLabel), u"10'");
    EXPECT_EQ(AreaWorld::LabelText(copy.Member(), AREA_SHAPE_OBJECT::SizeLabel),
              AreaWorld::LabelText(area.Member(), AREA_SHAPE_OBJECT::SizeLabel));
    // Without this check the comparison above would also pass if both labels were empty.
    EXPECT_NE(AreaWorld::LabelText(copy.Member(), AREA_SHAPE_OBJECT::SizeLabel), u"");
    FreeRecordList(records);
}

// A side is given its own records only: one that lacks its pen record gets
// no pen, not the pen of the side behind it.
TEST(AreaStorageTest, EachSideReadsOnlyItsOwnRecords)
{
    AreaWorld world;
    AREA_CONTAINER& area = SampleArea(world);
    area.Member().GetSegmentAt(2)->SetPen({1, 2, 3, 0, 4, 1});
    LLIST saved = area.Save();
    LLIST records;
    int sides = 0;
    bool dropped = false;
    for (void* item = saved.First(); item; item = saved.Next()) {
        auto* record = static_cast<StorageRecord*>(item);
        // A record marked 4 opens the next side, so the counter is 1 within side 0 and 2 within
        // side 1. The pen record dropped below is therefore that of side 1.
        if (IsMarkOf(*record, 4))
            ++sides;
        if (!dropped && sides == 2 && record->type == RecordType::Pen) {
            DeleteRecord(record);
            dropped = true;
            continue;
        }
        // The kept records move on to the new list in their old order. From here on that list
        // alone is freed, since freeing both would delete the same records twice.
        records.AddTail(record, record->type);
    }
    ASSERT_TRUE(dropped);
    AREA_CONTAINER& copy = world.NewArea();
    copy.Load(records);
    ASSERT_EQ(copy.Member().SegmentCount(), 4);
    // If the reader ran on past the end of side 1, it would pick up the next pen record, that of
    // side 2, and show width 4 and red 1 here.
    EXPECT_EQ(copy.Member().GetSegmentAt(1)->GetPen()->width, 0);
    EXPECT_EQ(copy.Member().GetSegmentAt(1)->GetPen()->red, 0);
    EXPECT_EQ(copy.Member().GetSegmentAt(2)->GetPen()->width, 4);
    FreeRecordList(records);
}

TEST(AreaStorageTest, OlderAreaBlocksAndMissingSides)
{
    AreaWorld world;
    AREA_CONTAINER& area = SampleArea(world);
    LLIST records = area.Save();
    // A block of 480 bytes, as files of other writers hold it.
    auto* block = FindRecord(records, RecordType::AreaBlock);
    // Just the stated size shrinks; the bytes behind it stay in memory with their flags set to 1.
    // The zeros expected below show that Load goes by the size and does not read whatever lies
    // beyond it.
    block->size = 480;
    AREA_CONTAINER& copy = world.NewArea();
    copy.Load(records);
    ExpectSameOutline(area.Member(), copy.Member());
    EXPECT_EQ(copy.Member().GetDefinition()->postCode, 0);
    EXPECT_EQ(copy.Member().GetDefinition()->labelsLineColour, 0);
    block->size = 488;
    FreeRecordList(records);

    // An area without sides is discarded from the store.
    AREA_CONTAINER& empty = world.NewArea();
    LLIST none = empty.Save();
    AREA_CONTAINER& reloaded = world.NewArea();
    // Loading a list without sides marks the area's wrapper as deleted in the store. The wrapper
    // can still be found and the area still be asked for its side count.
    reloaded.Load(none);
    EXPECT_EQ(reloaded.Member().SegmentCount(), 0);
    EXPECT_TRUE(world.store.FindWrapper(&reloaded)->IsDeleted());
    FreeRecordList(none);
}

// Record 25 gives the area its saved id and its sub-areas; an id no file
// may hold is passed over.
TEST(AreaStorageTest, SavedIdAndSubAreasComeBack)
{
    // The upper bound itself is a valid id: the first case keeps it among the sub-areas, while one
    // more is refused.
    constexpr std::int32_t Largest = VNF_AREA_OBJECT::kMaxAreaId;
    struct Case {
        const char* name;
        std::int32_t id;
        std::vector<std::int32_t> subAreas;
        std::int32_t expectedId; // -1: the id the store gave
        std::vector<std::int32_t> expectedSubAreas;
    };
    // Each bad id is dropped by itself. From {-1, 3, Largest + 1} the 3 survives, and an area
    // whose own id is refused still gets its sub-areas.
    const Case cases[] = {
        {"kept", 7, {3, Largest}, 7, {3, Largest}},
        {"ids out of range", 7, {-1, 3, Largest + 1}, 7, {3}},
        {"its own id negative", -2, {3}, -1, {3}},
        {"its own id too large", Largest + 1, {3}, -1, {3}},
    };
    for (const Case& c : cases) {
        AreaWorld world;
        AREA_CONTAINER& area = SampleArea(world);
        // The ids are written straight through the references, so an invalid one reaches the saved
        // records and it falls to Load to refuse it.
        area.Member().AreaIdRef() = c.id;
        area.Member().SubAreaIdsRef() = c.subAreas;
        LLIST records = area.Save();
        AREA_CONTAINER& copy = world.NewArea();
        // Read before Load, because a valid saved id replaces the one the copy got when it was
        // made. When the saved id is refused, this is the value that must still be there.
        const std::int32_t given = copy.Member().AreaIdRef();
        copy.Load(records);
        EXPECT_EQ(copy.Member().AreaIdRef(), c.expectedId == -1 ? given : c.expectedId) << c.name;
        EXPECT_EQ(copy.Member().SubAreaIdsRef(), c.expectedSubAreas) << c.name;
        // A refused id must not cost the area its geometry.
        ExpectSameOutline(area.Member(), copy.Member());
        FreeRecordList(records);
    }
}

TEST(AreaStorageTest, DesktopRoundTrip)
{
    AreaWorld world;
    AREA_CONTAINER& area = SampleArea(world);
    area.Member().SubAreaIdsRef() = {7, 9};
    std::unique_ptr<VNF_AREA_OBJECT> record;
    VNF_OBJECT_TG_ENTITY_OBJECT polyline;
    OBJECTSTUB* symbol = nullptr;
    DesktopLabelMap areaLabels;
    DesktopLabelMap sideLabels;
    VNF_OBJECT_TG_POLYLINE_OBJECT* outline = area.ExportDesktopArea(record, areaLabels, polyline, sideLabels, &symbol);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(outline->flags, VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed);
    ASSERT_EQ(outline->vertices.items.size(), 4u);
    const auto* arcVertex = outline->vertices.items[1].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    ASSERT_NE(arcVertex, nullptr);
    // Bulge is the tangent of a quarter of the sweep, positive for direction 1. The half circle
    // that starts at vertex 1 thus gives tan(PI / 4) = 1.
    EXPECT_NEAR(arcVertex->bulge, std::tan(PI / 4.0), 1e-12);
    EXPECT_EQ(record->areaId, area.Member().AreaIdRef());
    EXPECT_EQ(record->label2Index, 1);
    EXPECT_EQ(record->label3Index, 1);

    AREA_CONTAINER& copy = world.NewArea();
    copy.ImportDesktopArea(record.get(), areaLabels, polyline, sideLabels, nullptr);
    ExpectSameOutline(area.Member(), copy.Member());
    EXPECT_EQ(copy.Member().AreaIdRef(), area.Member().AreaIdRef());
    EXPECT_EQ(copy.Member().SubAreaIdsRef(), (std::vector<std::int32_t>{7, 9}));
    // The area record makes the import an area; the same call with a null record yields a
    // polyline, as the vertex pen test below checks.
    EXPECT_EQ(copy.Member().GetKind(), AREA_SHAPE_OBJECT::KindArea);
    EXPECT_EQ(DefinitionText(copy.Member().GetDefinition()->code), u"GBA1");
}

TEST(AreaStorageTest, DesktopRoundTripKeepsLabels)
{
    AreaWorld world;
    AREA_CONTAINER& area = SampleArea(world);
    AREA_SHAPE_OBJECT& shape = area.Member();
    for (std::int32_t k = 0; k < shape.SegmentCount(); ++k)
        shape.GetSegmentAt(k)->UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    shape.RefreshAreaLabels();
    // Two different weights, 700 on the size label and 600 on the dimension label of side 3, so
    // that the two definition fonts checked after the import cannot be mixed up unnoticed.
    static_cast<TEXT_INFO*>(shape.FindLabel(AREA_SHAPE_OBJECT::SizeLabel))->GetFont()->weight = 700;
    static_cast<TEXT_INFO*>(shape.GetSegmentAt(3)->FindLabel(AREA_SEGMENT::DimensionLabel))->GetFont()->weight = 600;
    // Hiding moves the label to another page but does not remove it. The export has to skip this
    // text, and the import has to restore the label as hidden.
    shape.GetSegmentAt(2)->SetLabelPage(AREA_SEGMENT::DimensionLabel, HiddenPage);

    std::unique_ptr<VNF_AREA_OBJECT> record;
    DesktopLabelMap areaLabels;
    VNF_OBJECT_TG_ENTITY_OBJECT polyline;
    DesktopLabelMap sideLabels;
    ASSERT_NE(area.ExportDesktopArea(record, areaLabels, polyline, sideLabels, nullptr), nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->label2Index, 1);
    EXPECT_EQ(record->label3Index, 1);
    // The size and name labels by kind; the sides' shown labels by vertex.
    ASSERT_EQ(areaLabels.size(), 2u);
    for (const std::int32_t kind : {AREA_SHAPE_OBJECT::SizeLabel, AREA_SHAPE_OBJECT::NameLabel})
        EXPECT_EQ(areaLabels.at(kind).text.text, WideToAnsi(AreaWorld::LabelText(shape, kind)));
    // The name label shows the definition's code, not its name, which is Garage.
    EXPECT_EQ(areaLabels.at(AREA_SHAPE_OBJECT::NameLabel).text.text, "GBA1");
    // Sides 0, 1 and 3 are written, keyed by the index of the vertex they start at. The hidden
    // label leaves a gap at 2 and does not shift the later keys.
    ASSERT_EQ(sideLabels.size(), 3u);
    EXPECT_EQ(sideLabels.at(0).text.text, "10'");
    EXPECT_EQ(sideLabels.count(2), 0u);
    // The file's texts are what the labels show, not lengths measured again.
    sideLabels.at(3).text.text = "9'11\"";

    AREA_CONTAINER& copy = world.NewArea();
    // The map now says 9'11" for a side that measures 10 feet, so a measured text would show up in
    // the checks below.
    copy.ImportDesktopArea(record.get(), areaLabels, polyline, sideLabels, nullptr);
    AREA_SHAPE_OBJECT& imported = copy.Member();
    ASSERT_EQ(imported.SegmentCount(), 4);
    for (const std::int32_t kind : {AREA_SHAPE_OBJECT::SizeLabel, AREA_SHAPE_OBJECT::NameLabel}) {
        EXPECT_EQ(AreaWorld::LabelText(imported, kind), AreaWorld::LabelText(shape, kind));
        EXPECT_EQ(imported.FindLabel(kind)->GetPage(), 1);
    }
    const auto dimension = [&](std::int32_t side) {
        return imported.GetSegmentAt(side)->FindLabel(AREA_SEGMENT::DimensionLabel);
    };
    EXPECT_EQ(AreaWorld::LabelText(*imported.GetSegmentAt(0), AREA_SEGMENT::DimensionLabel), u"10'");
    EXPECT_EQ(dimension(0)->GetPage(), 1);
    // Side 2 had no text in the map, yet it has a label here: a missing entry comes back as a
    // label on the hidden page.
    EXPECT_EQ(dimension(2)->GetPage(), HiddenPage);
    // Refreshing must not put the measured 10' in place of the imported text. The second export
    // below has to write 9'11" once more.
    imported.GetSegmentAt(3)->UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(AreaWorld::LabelText(*imported.GetSegmentAt(3), AREA_SEGMENT::DimensionLabel), u"9'11\"");
    // The definition's fonts are those the labels brought.
    EXPECT_EQ(imported.GetDefinition()->labelFont.weight, 700);
    EXPECT_EQ(imported.GetDefinition()->dimensionFont.weight, 600);

    // A hidden name label is not written, and comes back hidden.
    imported.SetLabelPage(AREA_SHAPE_OBJECT::NameLabel, HiddenPage);
    std::unique_ptr<VNF_AREA_OBJECT> again;
    DesktopLabelMap againLabels;
    VNF_OBJECT_TG_ENTITY_OBJECT againPolyline;
    DesktopLabelMap againSides;
    ASSERT_NE(copy.ExportDesktopArea(again, againLabels, againPolyline, againSides, nullptr), nullptr);
    // Index 0 tells the next import that there is no name label to show, whereas the size label
    // keeps its index 1.
    EXPECT_EQ(again->label3Index, 0);
    EXPECT_EQ(again->label2Index, 1);
    EXPECT_EQ(againSides.at(3).text.text, "9'11\"");
    AREA_CONTAINER& third = world.NewArea();
    third.ImportDesktopArea(again.get(), againLabels, againPolyline, againSides, nullptr);
    EXPECT_EQ(third.Member().FindLabel(AREA_SHAPE_OBJECT::NameLabel)->GetPage(), HiddenPage);
    EXPECT_EQ(third.Member().FindLabel(AREA_SHAPE_OBJECT::SizeLabel)->GetPage(), 1);
}

TEST(AreaStorageTest, DesktopVertexPensMoveByOneSide)
{
    AreaWorld world;
    VNF_OBJECT_TG_ENTITY_OBJECT polyline;
    polyline.SetEntityType(VNF_OBJECT_TG_POLYLINE_OBJECT::kType);
    polyline.payload = polyline.CreateEntity(VNF_OBJECT_TG_POLYLINE_OBJECT::kType);
    auto* record = polyline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    record->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) {
        // The reference is good for this turn of the loop; the next emplace_back may move the
        // items.
        VNF_OBJECT_TG_ENTITY_OBJECT& entity = record->vertices.items.emplace_back();
        entity.SetEntityType(VNF_OBJECT_TG_VERTEX_OBJECT::kType);
        entity.payload = entity.CreateEntity(VNF_OBJECT_TG_VERTEX_OBJECT::kType);
        auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
        vertex->x = corners[k][0];
        vertex->y = corners[k][1];
        // Start widths are sixths of a pen width: pen 3 on vertex 2 is stored as 0.5.
        vertex->startWidth = (k + 1) / 6.0; // pen Pk+1 has width k+1
        // A quarter circle has the bulge tan(22.5 degrees) = 0.4142. The minus sign turns it the
        // other way, hence direction -1 and a sweep of 90 degrees below.
        vertex->bulge = k == 1 ? -0.41421356237 : 0.0;
    }
    AREA_CONTAINER& area = world.NewArea();
    area.ImportDesktopArea(nullptr, {}, polyline, {}, nullptr);
    AREA_SHAPE_OBJECT& shape = area.Member();
    ASSERT_EQ(shape.SegmentCount(), 4);
    EXPECT_EQ(shape.GetKind(), AREA_SHAPE_OBJECT::KindPolyline);
    const SideGeometry arc = shape.GetSegmentAt(1)->GetSegmentData();
    EXPECT_EQ(arc.kind, dAREA2D_OBJECT::KIND_ARC);
    EXPECT_EQ(arc.arc.direction, -1);
    EXPECT_NEAR(arc.arc.sweep, ANGLE_90, 1e-9);
    // Side k takes its pen from vertex k + 1, and the last side wraps round to vertex 0: pens 1,
    // 2, 3, 4 become 2, 3, 4, 1. The bulge does not shift, so the arc stays on side 1.
    const std::int32_t widths[4] = {2, 3, 4, 1};
    for (std::int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(shape.GetSegmentAt(k)->GetPen()->width, widths[k]);

    std::unique_ptr<VNF_AREA_OBJECT> none;
    VNF_OBJECT_TG_ENTITY_OBJECT back;
    DesktopLabelMap areaLabels;
    DesktopLabelMap sideLabels;
    // A polyline produces no area record, so the pointer passed in stays null.
    auto* written = shape.ExportDesktopArea(none, areaLabels, back, sideLabels, nullptr);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(none, nullptr);
    for (int k = 0; k < 4; ++k) {
        const auto* vertex = written->vertices.items[static_cast<std::size_t>(k)].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
        // The export shifts the pens back: vertex 0 gets the width 1 of side 3 and is written as
        // 1/6 again.
        EXPECT_NEAR(vertex->startWidth, (k + 1) / 6.0, 1e-12);
    }
    EXPECT_NEAR(written->vertices.items[1].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()->bulge, -0.41421356237, 1e-9);
    // Shifting for the file must not change the shape itself, or a second export would move the
    // pens once more.
    for (std::int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(shape.GetSegmentAt(k)->GetPen()->width, widths[k]);
}
