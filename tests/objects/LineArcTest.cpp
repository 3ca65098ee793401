/*
 * Exercises straight lines and arcs as drawing objects: hit testing, handles, length labels,
 * bounds, saving and loading as records, desktop import and export, and drawing. The tests set up
 * a ShapeWorld, let it make an object, give that object its geometry directly or by an import, and
 * read the outcome back. An arc is held as start, end, sweep in radians and direction, with 1 for
 * counter-clockwise and -1 for clockwise. A label does not follow its object by itself:
 * UpdateLabel has to run after a change of geometry before the new length can be read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/AreaCodeTables.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"
#include "objects/ArcContainer.h"
#include "objects/LineContainer.h"
#include "tests/objects/ShapeFixture.h"

namespace {

// Takes degrees counter-clockwise from the positive x axis, around the origin: radius 10 at 90
// gives (0, 10) up to rounding, which is why results are compared with EXPECT_NEAR.
Point2D OnCircle(double radius, double degrees)
{
    return {radius * std::cos(degrees * PI / 180.0), radius * std::sin(degrees * PI / 180.0)};
}

// The tolerance goes into HitTest through a pointer and comes back as the distance found, so a row
// needs both values. On a miss it must come back unchanged, and distanceAfter is ignored.
struct HitCase {
    const char* what;
    Point2D p;
    double tolerance;
    bool hit;
    double distanceAfter; // checked on a hit
};

TEST(LineContainer, HitTestTable)
{
    ShapeWorld world;
    auto& line = world.Make<LINE_CONTAINER>();
    line.SetPoints({0, 0}, {10, 0});
    // The limit itself counts as a hit: 1 away with tolerance 1 is found, 1.5 is not. Past an end
    // the distance is taken to the end point, so (10.5, 0) is 0.5 away and (12, 0) is 2 away.
    const HitCase cases[] = {
        {"near, inside the tolerance", {5, 0.5}, 1, true, 0.5},
        {"on the line", {5, 0}, 1, true, 0},
        {"exactly at the tolerance", {5, 1}, 1, true, 1},
        {"off, beyond the tolerance", {5, 1.5}, 1, false, 0},
        {"beyond the end, within the tolerance", {10.5, 0}, 1, true, 0.5},
        {"beyond the end", {12, 0}, 1, false, 0},
    };
    for (const HitCase& c : cases) {
        // HitTest writes into d, so each row works on its own copy and the table keeps the
        // tolerance for the comparison on a miss.
        double d = c.tolerance;
        SELECTION_POINT* handle = line.HitTest(&c.p, &d);
        EXPECT_EQ(handle != nullptr, c.hit) << c.what;
        if (c.hit) {
            // A hit on the line gives its first handle wherever the point lies, even at (10.5, 0),
            // which is next to the second end.
            EXPECT_EQ(handle->Index(), 1) << c.what;
            EXPECT_DOUBLE_EQ(d, c.distanceAfter) << c.what;
        } else {
            EXPECT_EQ(d, c.tolerance) << c.what;
        }
    }
}

struct ArcHitCase {
    const char* what;
    Point2D start, end;
    std::int32_t direction;
    double sweep;
    Point2D p;
    bool hit;
};

// An arc is hit near its curve within its angular range, or near one of its ends. The arcs across
// 0 degrees matter because their range is not a plain start-to-end interval: from 270 up to 90 the
// angles 300, 0 and 30 are inside and 180 is outside.
TEST(ArcContainer, HitTestTableIncludingArcsAcrossZeroDegrees)
{
    const Point2D east{10, 0}, north{0, 10}, south{0, -10};
    // All arcs lie on the circle of radius 10 around the origin. The point (10.3, -0.5) is at
    // about -3 degrees, outside the quarter arc, but only about 0.58 from its start, so it is a
    // hit. With direction 0 the curve is not tested, and the point at 45 degrees is about 7.65
    // from both ends, so it is a miss.
    const ArcHitCase cases[] = {
        {"quarter arc, on the curve at 45", east, north, 1, ANGLE_90, OnCircle(10, 45), true},
        {"quarter arc, near the curve at 45", east, north, 1, ANGLE_90, OnCircle(10.5, 45), true},
        {"quarter arc, off the range at 135", east, north, 1, ANGLE_90, OnCircle(10, 135), false},
        {"quarter arc, off the curve at 45", east, north, 1, ANGLE_90, OnCircle(12, 45), false},
        {"quarter arc, near its start outside the range", east, north, 1, ANGLE_90, {10.3, -0.5}, true},
        {"half arc across 0, counter-clockwise, at 0", south, north, 1, ANGLE_180, OnCircle(10, 0), true},
        {"half arc across 0, counter-clockwise, at 30", south, north, 1, ANGLE_180, OnCircle(10, 30), true},
        {"half arc across 0, counter-clockwise, at 300", south, north, 1, ANGLE_180, OnCircle(10, 300), true},
        {"half arc across 0, counter-clockwise, at 180", south, north, 1, ANGLE_180, OnCircle(10, 180), false},
        {"half arc across 0, clockwise, at 0", north, south, -1, ANGLE_180, OnCircle(10, 0), true},
        {"half arc across 0, clockwise, at 30", north, south, -1, ANGLE_180, OnCircle(10, 30), true},
        {"half arc across 0, clockwise, at 330", north, south, -1, ANGLE_180, OnCircle(10, 330), true},
        {"half arc across 0, clockwise, at 180", north, south, -1, ANGLE_180, OnCircle(10, 180), false},
        {"no direction: only the ends", east, north, 0, ANGLE_90, OnCircle(10, 45), false},
    };
    for (const ArcHitCase& c : cases) {
        ShapeWorld world;
        auto& arc = world.Make<ARC_CONTAINER>();
        arc.SetArcData({c.start, c.end, c.sweep, c.direction, 0});
        double d = 1;
        SELECTION_POINT* handle = arc.HitTest(&c.p, &d);
        EXPECT_EQ(handle != nullptr, c.hit) << c.what;
        if (handle) {
            // An arc numbers its handles 3 and 4, so a hit gives 3, its first, as a line gives 1.
            EXPECT_EQ(handle->Index(), 3) << c.what;
        }
        // No hit in the table lies exactly at the tolerance, so a distance below 1 means that
        // HitTest wrote one, and an unchanged 1 means a miss.
        EXPECT_EQ(d < 1, c.hit) << c.what;
    }
}

// HitTestHandles adds both ends of the line to the list when the line is hit, not just the nearer
// one. On a miss it returns false and leaves the list empty.
TEST(LineAndArc, HitTestHandlesGivesEveryHandleOnAHit)
{
    ShapeWorld world;
    auto& line = world.Make<LINE_CONTAINER>();
    line.SetPoints({0, 0}, {10, 0});
    LLIST out;
    // Both calls share d, so the second one relies on the miss leaving a tolerance that still
    // admits the distance of 0.2.
    double d = 1;
    const Point2D far{50, 50};
    EXPECT_FALSE(line.HitTestHandles(&far, out, &d));
    EXPECT_EQ(out.Count(), 0u);
    const Point2D near{3, 0.2};
    EXPECT_TRUE(line.HitTestHandles(&near, out, &d));
    EXPECT_EQ(out.Count(), 2u);
}

TEST(LineAndArc, AttachGivesDefaultPenHiddenLabelAndHandles)
{
    ShapeWorld world;
    // The pen has to be in the settings before Make, because the objects are expected to carry it
    // as soon as they are made. The values used here are blue 255, width 3 and style 1.
    world.settings.freeFormPen = {0, 0, 255, 0, 3, 1};
    auto& line = world.Make<LINE_CONTAINER>();
    auto& arc = world.Make<ARC_CONTAINER>();
    EXPECT_EQ(line.GetPen()->blue, 255);
    EXPECT_EQ(line.GetPen()->width, 3);
    EXPECT_EQ(arc.GetPen()->style, 1);
    // The casts to the common base give both pointers one type, which the braced list needs.
    for (OBJ_TEXTINFO* o : {static_cast<OBJ_TEXTINFO*>(&line), static_cast<OBJ_TEXTINFO*>(&arc)}) {
        // Stops the test when the label is absent, since the next line dereferences what FindLabel
        // gives.
        ASSERT_EQ(o->LabelCount(), 1u);
        EXPECT_EQ(o->FindLabel(0)->GetPage(), HiddenPage);
    }
    std::vector<std::int32_t> indexes;
    for (auto* o : {static_cast<SELECTABLE_OBJECT*>(&line), static_cast<SELECTABLE_OBJECT*>(&arc)}) {
        LLIST handles = o->GetHandles();
        for (void* h = handles.First(); h; h = handles.Next())
            indexes.push_back(static_cast<SELECTION_POINT*>(h)->Index());
    }
    // The line's handles carry 1 and 2 and the arc's 3 and 4, so an index also tells which kind of
    // object a handle belongs to.
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{1, 2, 3, 4}));

    // Handles share the geometry.
    LLIST handles = line.GetHandles();
    // First places the list's cursor, and the Next that follows then gives the second handle, the
    // one on the line's end point. Moving it must show in the line's own points without any
    // further call.
    handles.First();
    static_cast<SELECTION_POINT*>(handles.Next())->SetPoint({7, 8});
    EXPECT_EQ(line.PointsRef()[1].x, 7);
}

struct LabelCase {
    const char* what;
    std::int32_t unit;
    std::u16string text;
};

// The line from (0, 0) to (3, 4) is 5 long. Unit 0 shows feet with a tick, unit 1 converts feet to
// metres, 5 * 0.3048 = 1.524 and so 1.52, and unit 3 shows the plain number unconverted.
TEST(LineContainer, LengthLabelInFeetAndMetric)
{
    const LabelCase cases[] = {
        {"feet", 0, u"5'"},
        {"feet shown as metres", 1, u"1.52"},
        {"metres", 3, u"5"},
    };
    for (const LabelCase& c : cases) {
        ShapeWorld world;
        world.settings.currentUnit = c.unit;
        auto& line = world.Make<LINE_CONTAINER>();
        line.SetPoints({0, 0}, {3, 4});
        line.UpdateLabel(1, 0);
        EXPECT_EQ(LabelText(line, 0), c.text) << c.what;
    }
}

// A quarter of a circle of radius 10 is 10 * PI / 2 = 15.708 long, shown as 15.71. Converted from
// feet it is 4.788 metres, shown as 4.79. The label gives the length along the curve, not the
// chord, which would be 14.14.
TEST(ArcContainer, LengthLabelInFeetAndMetric)
{
    const LabelCase cases[] = {
        {"feet", 0, u"15.71'"},
        {"feet shown as metres", 1, u"4.79"},
        {"metres", 3, u"15.71"},
    };
    for (const LabelCase& c : cases) {
        ShapeWorld world;
        world.settings.currentUnit = c.unit;
        auto& arc = world.Make<ARC_CONTAINER>();
        arc.SetArcData({{10, 0}, {0, 10}, ANGLE_90, 1, 0});
        arc.UpdateLabel(1, 0);
        EXPECT_EQ(LabelText(arc, 0), c.text) << c.what;
    }
}

TEST(LineContainer, LabelRefreshesOnlyAfterAChange)
{
    ShapeWorld world;
    auto& line = world.Make<LINE_CONTAINER>();
    line.SetPoints({0, 0}, {3, 4});
    line.UpdateLabel(1, 0);
    auto* label = dynamic_cast<TEXT_INFO*>(line.FindLabel(0));
    // A marker that no length could produce: if the next UpdateLabel recomputed the text although
    // nothing moved, "5'" would replace it.
    label->SetLabelText(u"kept");
    line.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(line, 0), u"kept");

    LLIST handles = line.GetHandles();
    handles.First();
    // Moves the end through its handle rather than by SetPoints, so the change has to be noticed
    // from the geometry itself at the next UpdateLabel. The new length is that of (6, 8), which is
    // 10.
    static_cast<SELECTION_POINT*>(handles.Next())->SetPoint({6, 8});
    EXPECT_EQ(LabelText(line, 0), u"kept") << "nothing changes before the next paint";
    line.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(line, 0), u"10'");
}

TEST(LineContainer, RecordRoundTripKeepsTheStoredLabelText)
{
    ShapeWorld world;
    auto& line = world.Make<LINE_CONTAINER>();
    line.SetPoints({1, 2}, {4, 6});
    line.SetPen({255, 0, 0, 0, 2, 1});
    line.UpdateLabel(1, 0);
    dynamic_cast<TEXT_INFO*>(line.FindLabel(0))->SetLabelText(u"stored");

    LLIST records = line.Save();
    EXPECT_EQ(RecordTypes(records), (std::vector<std::int32_t>{21, 20, 21, 4, 5, 3, 105, 6, 7}));

    auto& loaded = world.Make<LINE_CONTAINER>();
    loaded.Load(records);
    // The records stay with the caller after Load. Freeing them before the checks shows that the
    // loaded line keeps its own copy of the values.
    FreeRecordList(records);
    EXPECT_EQ(loaded.PointsRef()[0].x, 1);
    EXPECT_EQ(loaded.PointsRef()[1].y, 6);
    EXPECT_EQ(loaded.GetPen()->red, 255);
    EXPECT_EQ(loaded.GetPen()->style, 1);
    // Loading must count as no change of geometry, or this call would replace the stored text with
    // the computed length of 5.
    loaded.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(loaded, 0), u"stored");
    // Now the end really moves: from (1, 2) to (7, 6) is the root of 36 + 16, about 7.21, and the
    // stored text gives way to it.
    loaded.PointsRef()[1] = {7, 6};
    loaded.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(loaded, 0), u"7.21'");
}

TEST(ArcContainer, RecordRoundTrip)
{
    ShapeWorld world;
    auto& arc = world.Make<ARC_CONTAINER>();
    // A clockwise half arc, so that the negative direction and the sweep have to survive as well
    // as the points. For a half circle the two ends alone would not tell which side the curve is
    // on.
    const ArcRecord data{{0, 10}, {0, -10}, ANGLE_180, -1, 0};
    arc.SetArcData(data);
    LLIST records = arc.Save();
    EXPECT_EQ(RecordTypes(records).back(), 8);
    auto& loaded = world.Make<ARC_CONTAINER>();
    loaded.Load(records);
    FreeRecordList(records);
    EXPECT_EQ(loaded.ArcDataRef()->end.y, -10);
    EXPECT_EQ(loaded.ArcDataRef()->sweep, ANGLE_180);
    EXPECT_EQ(loaded.ArcDataRef()->direction, -1);
}

// The arc runs from (0, -10) counter-clockwise through (10, 0) to (0, 10). Both ends have x = 0,
// so the right edge of 10 can come only from the extreme at 0 degrees. World y grows upwards, so
// top is the larger value.
TEST(ArcContainer, BoundsHoldTheAxisExtremes)
{
    ShapeWorld world;
    auto& arc = world.Make<ARC_CONTAINER>();
    arc.SetArcData({{0, -10}, {0, 10}, ANGLE_180, 1, 0});
    WorldRect r;
    arc.GetBounds(r);
    EXPECT_NEAR(r.right, 10, 1e-9);
    EXPECT_NEAR(r.left, 0, 1e-9);
    EXPECT_NEAR(r.top, 10, 1e-9);
    EXPECT_NEAR(r.bottom, -10, 1e-9);
}

// Makes an arc entity of radius 10 with its angles in degrees. The centre is not set, and the
// tests expect it at the origin. The payload has to be created before its fields can be filled.
VNF_OBJECT_TG_ENTITY_OBJECT ArcEntity(double a1, double a2)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(DesktopEntityType::kArc);
    entity.payload = entity.CreateEntity(DesktopEntityType::kArc);
    auto* arc = entity.PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>();
    arc->radius = 10;
    arc->startAngle = a1;
    arc->endAngle = a2;
    return entity;
}

// The sweep is end minus start, with a full turn added when that is negative: 350 to 10 gives -340
// + 360 = 20. The imported direction is 1 in every row, so 270 to 90 and 90 to 270 are the two
// different halves of one circle.
TEST(ArcContainer, DesktopArcImportTable)
{
    struct Case {
        double a1, a2;
        double sweepDegrees;
    } const cases[] = {{0, 90, 90}, {350, 10, 20}, {270, 90, 180}, {90, 270, 180}};
    for (const Case& c : cases) {
        ShapeWorld world;
        auto& arc = world.Make<ARC_CONTAINER>();
        arc.ImportDesktop(ArcEntity(c.a1, c.a2), {});
        const ArcRecord& a = *arc.ArcDataRef();
        EXPECT_NEAR(a.sweep, c.sweepDegrees * PI / 180, 1e-12) << c.a1 << " to " << c.a2;
        EXPECT_EQ(a.direction, 1);
        EXPECT_NEAR(a.start.x, OnCircle(10, c.a1).x, 1e-9);
        EXPECT_NEAR(a.end.y, OnCircle(10, c.a2).y, 1e-9);
        // Rebuilds the centre from the stored values. If the arc of 350 to 10 curved to the wrong
        // side of its chord, the centre would come out near x = 19.7. For the half arcs it is the
        // chord's midpoint either way, so there the start, end and direction checks tell the
        // halves apart.
        const Point2D centre = ArcCentre(a);
        EXPECT_NEAR(centre.x, 0, 1e-9) << "the same arc, not its complement: " << c.a1 << " to " << c.a2;
        EXPECT_NEAR(centre.y, 0, 1e-9) << c.a1 << " to " << c.a2;
    }
    ShapeWorld world;
    auto& arc = world.Make<ARC_CONTAINER>();
    arc.ImportDesktop(ArcEntity(0, 90), {});
    EXPECT_EQ(arc.ArcDataRef()->sweep, PI / 2);
    EXPECT_NEAR(arc.ArcDataRef()->start.x, 10, 1e-12);
    EXPECT_NEAR(arc.ArcDataRef()->end.y, 10, 1e-12);
}

// The reference points into the polyline, which must outlive it. The checked at() throws on a
// missing vertex instead of reading past the list.
const VNF_OBJECT_TG_VERTEX_OBJECT& Vertex(const VNF_OBJECT_TG_ENTITY_OBJECT& polyline, std::size_t i)
{
    return *polyline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.at(i)
                .PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
}

// The bulge is the tangent of a quarter of the sweep, signed by the direction: 180 / 4 = 45
// degrees gives 1, and clockwise makes it -1. It stands on the vertex where the segment begins, so
// the last vertex has 0.
TEST(ArcContainer, ExportsAPolylineWithBulge)
{
    ShapeWorld world;
    auto& arc = world.Make<ARC_CONTAINER>();
    arc.SetArcData({{0, 10}, {0, -10}, ANGLE_180, -1, 0});
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    DesktopLabelMap labels;
    arc.ExportDesktop(entity, labels);
    EXPECT_EQ(entity.EntityType(), DesktopEntityType::kPolyline);
    ASSERT_EQ(entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.size(), 2u);
    EXPECT_NEAR(Vertex(entity, 0).bulge, -1, 1e-12);
    EXPECT_EQ(Vertex(entity, 0).y, 10);
    EXPECT_EQ(Vertex(entity, 1).bulge, 0);
    EXPECT_EQ(Vertex(entity, 1).y, -10);
    EXPECT_TRUE(labels.empty()) << "a hidden label is not exported";
}

// Styles 0 and 1000 export a sixth of the pen width, 12 giving 2 and 6 giving 1, while styles 1
// and 2 export width 0 whatever the pen has. Both ends of both vertices carry the same width.
TEST(LineContainer, ExportWidthsFollowThePenStyle)
{
    struct Case {
        std::int32_t style, width;
        double expected;
    } const cases[] = {{1, 12, 0}, {0, 12, 2}, {1000, 6, 1}, {2, 12, 0}};
    for (const Case& c : cases) {
        ShapeWorld world;
        auto& line = world.Make<LINE_CONTAINER>();
        line.SetPoints({0, 0}, {10, 0});
        line.SetPen({0, 0, 0, 0, c.width, c.style});
        VNF_OBJECT_TG_ENTITY_OBJECT entity;
        DesktopLabelMap labels;
        line.ExportDesktop(entity, labels);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(Vertex(entity, i).startWidth, c.expected) << "style " << c.style;
            EXPECT_DOUBLE_EQ(Vertex(entity, i).endWidth, c.expected) << "style " << c.style;
        }
        EXPECT_EQ(entity.common.lineTypeName.Text(), LineTypeName(c.style));
    }
}

// The line comes in as a line entity and goes out as a polyline of two vertices, so the comparison
// is by value and not by entity type.
TEST(LineContainer, DesktopRoundTripKeepsLayerOneColourAndShownLabel)
{
    ShapeWorld world;
    VNF_OBJECT_TG_ENTITY_OBJECT source;
    source.SetEntityType(DesktopEntityType::kLine);
    source.payload = source.CreateEntity(DesktopEntityType::kLine);
    auto* record = source.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>();
    record->startX = 1;
    record->startY = 2;
    record->endX = 5;
    record->endY = 2;
    source.common.layerName.Set("1");
    source.common.colourCode = 1;
    source.common.lineTypeName.Set("DASHED");

    auto& line = world.Make<LINE_CONTAINER>();
    DesktopLabelMap in;
    // The map is keyed by the label's ordinal, and 0 is the line's only label. The text agrees
    // with the length from (1, 2) to (5, 2).
    in[0].text.text = "4'";
    line.ImportDesktop(source, in);
    EXPECT_TRUE(line.IsOnLayerOne());
    EXPECT_EQ(line.PointsRef()[1].x, 5);
    EXPECT_EQ(line.GetPen()->Colour(), ColorFromIndex(1));
    EXPECT_EQ(line.GetPen()->style, 1);
    EXPECT_EQ(line.FindLabel(0)->GetPage(), line.GetPage()) << "a label found in the map is shown";
    EXPECT_EQ(LabelText(line, 0), u"4'");

    VNF_OBJECT_TG_ENTITY_OBJECT out;
    DesktopLabelMap labels;
    line.ExportDesktop(out, labels);
    EXPECT_EQ(out.common.layerName.Text(), "1");
    EXPECT_EQ(out.common.colourCode, 1);
    EXPECT_EQ(Vertex(out, 0).x, 1);
    EXPECT_EQ(Vertex(out, 1).x, 5);
    // Has to come before labels[0], which would insert an empty entry if the export had left none.
    ASSERT_EQ(labels.count(0), 1u);
    EXPECT_EQ(labels[0].text.text, "4'");
    const auto& vertices = out.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items;
    EXPECT_EQ(vertices[0].oldWord, 0);
    EXPECT_EQ(vertices[1].oldWord, 1);
    EXPECT_EQ(vertices[0].common.colourCode, 1) << "the vertices carry the pen too";

    auto& plain = world.Make<LINE_CONTAINER>();
    VNF_OBJECT_TG_ENTITY_OBJECT other;
    // The same line is imported again without labels. Its label was shown until now, so the import
    // must hide it actively and not just leave it as it was.
    line.ImportDesktop(source, {});
    plain.ExportDesktop(other, labels);
    EXPECT_NE(other.common.layerName.Text(), "1");
    EXPECT_EQ(line.FindLabel(0)->GetPage(), HiddenPage) << "a label missing from the map is hidden";
}

} // namespace

namespace {

TEST(LineAndArc, DrawThroughTheRenderer)
{
    ShapeWorld world;
    auto& line = world.Make<LINE_CONTAINER>();
    line.SetPoints({10, 10}, {50, 10});
    auto& arc = world.Make<ARC_CONTAINER>();
    // A quarter arc of radius 10 around (100, 100). It is drawn as a chain of 32 points, while the
    // straight line needs just its two ends.
    arc.SetArcData({{110, 100}, {100, 110}, ANGLE_90, 1, 0});
    line.Draw();
    arc.Draw();
    ASSERT_EQ(world.screen.polylines.size(), 2u);
    EXPECT_EQ(world.screen.polylines[0].size(), 2u);
    EXPECT_EQ(world.screen.polylines[1].size(), 32u);
}

} // namespace
