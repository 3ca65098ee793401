/*
 * Checks what areas compute from their outlines and how they react to editing: size, perimeter and
 * orientation, refusal of crossing sides, sub-areas, reversal, corner handles, hit tests and
 * highlighting. Most outlines are lists of corners that Draw turns into sides one at a time and
 * FinishOutline then closes; Closed does both and sets unit and definition first. The shapes live
 * in an AreaWorld, whose store links parents with sub-areas and whose screen records the pens
 * used. Handles share their points with the vertices, so a drag changes the outline directly,
 * while the size follows with RecomputeArea.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "tests/objects/AreaFakes.h"

namespace {

// Two values make a straight side and four an arc: {10, 0} against {10, 0, PI, 1}. The side
// belongs to the corner it starts from, and that of the last corner runs back to the first once
// the outline is finished.
struct Corner {
    double x;
    double y;
    double sweep = 0.0; // an arc side from this corner to the next
    // 1 runs counter-clockwise and -1 clockwise, so on a counter-clockwise outline 1 bulges
    // outwards and -1 inwards.
    std::int32_t direction = 0;
};

AreaDefinition Definition(double factor, bool positive)
{
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GLA1");
    SetDefinitionText(definition.name, u"Living");
    definition.factor = factor;
    definition.positive = positive ? 1 : 0;
    return definition;
}

// Draws the corners side by side, the pen following, and closes.
void Draw(AREA_SHAPE_OBJECT& shape, const std::vector<Corner>& corners, bool rejectCrossing = true)
{
    // A refused side ends Draw but not the test that called it. Draw adds sides and nothing more:
    // callers run FinishOutline themselves when they want the outline closed.
    for (const Corner& c : corners) {
        shape.SetStartPoint(c.x, c.y); // the pen is where the corner is placed
        // A sweep of exactly 0 is the mark of a straight side; it is Corner's default value and
        // not a computed one.
        if (c.sweep != 0.0)
            ASSERT_TRUE(shape.AddArc(c.x, c.y, c.sweep, c.direction, rejectCrossing));
        else
            ASSERT_TRUE(shape.AddLine(c.x, c.y, rejectCrossing));
    }
}

// Unit and definition are set before the outline is finished, so the size read right afterwards is
// already in that unit and carries the definition's sign and factor. The reference is for use
// while the world exists.
AREA_SHAPE_OBJECT& Closed(AreaWorld& world, const std::vector<Corner>& corners, std::int32_t unit = 0,
                          const AreaDefinition& definition = Definition(1.0, true))
{
    AREA_SHAPE_OBJECT& shape = world.NewArea().Member();
    shape.SetUnit(unit);
    shape.SetDefinition(definition);
    Draw(shape, corners);
    shape.FinishOutline(false);
    return shape;
}

struct OutlineCase {
    const char* name;
    std::vector<Corner> corners;
    std::int32_t unit;
    double size;
    double perimeter;
    std::int32_t orientation;
};

} // namespace

TEST(AreaShapeTest, SizeAndPerimeterOfOutlines)
{
    // The half circle stands on a side of length 10, so its radius is 5 and its area 39.27.
    // Bulging outwards it makes the square 139.27, inwards 60.73; either way its length 5 * PI
    // replaces one side of 10 in the perimeter.
    const double half = 0.5 * PI * 25.0;
    const std::vector<OutlineCase> cases = {
        {"rectangle counter-clockwise", {{0, 0}, {10, 0}, {10, 20}, {0, 20}}, 0, 200.0, 60.0, 1},
        {"rectangle clockwise", {{0, 0}, {0, 20}, {10, 20}, {10, 0}}, 0, 200.0, 60.0, -1},
        {"L-shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 0, 300.0, 80.0, 1},
        {"square with an outward half circle", {{0, 0}, {10, 0, PI, 1}, {10, 10}, {0, 10}}, 0, 100.0 + half,
         30.0 + 5.0 * PI, 1},
        {"square with an inward half circle", {{0, 0}, {10, 0, PI, -1}, {10, 10}, {0, 10}}, 0, 100.0 - half,
         30.0 + 5.0 * PI, 1},
        {"metric rectangle", {{0, 0}, {10, 0}, {10, 20}, {0, 20}}, 1, 18.580608, 18.288, 1},
        {"3-4-5 triangle", {{0, 0}, {4, 0}, {4, 3}}, 0, 6.0, 12.0, 1},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        AreaWorld world;
        AREA_SHAPE_OBJECT& shape = Closed(world, c.corners, c.unit);
        EXPECT_TRUE(shape.HasSize());
        EXPECT_NEAR(shape.GetAreaSize(), c.size, 1e-9);
        EXPECT_NEAR(shape.GetPerimeter(), c.perimeter, 1e-9);
        // The two rectangles have the same positive size whichever way they were drawn;
        // orientation is where the drawing direction shows.
        EXPECT_EQ(shape.GetOrientation(), c.orientation);
    }
}

TEST(AreaShapeTest, SignFactorAndUndefinedAreas)
{
    AreaWorld world;
    const std::vector<Corner> rectangle = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    AREA_SHAPE_OBJECT& negative = Closed(world, rectangle, 1, Definition(1.0, false));
    // The measured area stays in square feet whatever the unit is, but does take the sign of the
    // definition. The size is also converted: 200 * 0.09290304 = 18.580608.
    EXPECT_DOUBLE_EQ(negative.GetMeasuredArea(), -200.0);
    EXPECT_NEAR(negative.GetAreaSize(), -18.580608, 1e-12);

    // A new unit converts the size that is kept.
    AREA_SHAPE_OBJECT& feet = Closed(world, rectangle, 0);
    // No recompute is called here, so changing the unit has to convert the kept size and perimeter
    // by itself: 60 feet become 18.288 metres.
    feet.GetContainer()->SetUnit(UNIT_FEET_SHOWN_AS_METRES);
    EXPECT_NEAR(feet.GetAreaSize(), 18.580608, 1e-12);
    EXPECT_NEAR(feet.GetPerimeter(), 18.288, 1e-12);

    AREA_SHAPE_OBJECT& half = Closed(world, rectangle, 0, Definition(0.5, true));
    // The factor goes into the size and leaves the measured area alone.
    EXPECT_DOUBLE_EQ(half.GetAreaSize(), 100.0);
    EXPECT_DOUBLE_EQ(half.GetMeasuredArea(), 200.0);

    // Without a definition the size is 0 and the measured area negative. That differs from a
    // self-crossing outline, whose measured area is 0.
    AREA_SHAPE_OBJECT& undefined = world.NewArea().Member();
    Draw(undefined, rectangle);
    undefined.FinishOutline(false);
    EXPECT_EQ(undefined.GetAreaSize(), 0.0);
    EXPECT_LT(undefined.GetMeasuredArea(), 0.0);
}

TEST(AreaShapeTest, CrossingRefusalAndSelfCrossingOutlines)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = world.NewArea().Member();
    shape.SetDefinition(Definition(1.0, true));
    shape.SetStartPoint(0, 0);
    ASSERT_TRUE(shape.AddLine(0, 0, true));
    EXPECT_FALSE(shape.AddLine(0, 0, true)) << "the same point twice in a row";
    shape.SetStartPoint(10, 0);
    ASSERT_TRUE(shape.AddLine(10, 0, true));
    shape.SetStartPoint(10, 10);
    ASSERT_TRUE(shape.AddLine(10, 10, true));
    shape.SetStartPoint(10, 5);
    // The side that starts at (10, 10) would run back over the side from (10, 0) to (10, 10).
    EXPECT_FALSE(shape.AddLine(10, 5, true)) << "a point on the side before the last one";
    // Back across the first side: the pen side would cut it.
    shape.SetStartPoint(5, -5);
    // The side from (10, 10) to (5, -5) meets y = 0 at x = 6.67, which is on the first side.
    EXPECT_FALSE(shape.AddLine(5, -5, true));
    // A refused corner leaves nothing behind: the three accepted ones are still the whole outline.
    EXPECT_EQ(shape.SegmentCount(), 3);
    // The pen still stands where the last corner was refused. It is moved to a free place before
    // the outline as a whole is asked about crossings.
    shape.SetStartPoint(0, 10);
    EXPECT_TRUE(shape.HasNoCrossings());

    // A figure-eight drawn without refusal keeps its sides but has no size.
    AREA_SHAPE_OBJECT& eight = world.NewArea().Member();
    // With a definition set, the size of 0 below comes from the crossing at (5, 5) and not from a
    // missing definition.
    eight.SetDefinition(Definition(1.0, true));
    Draw(eight, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false);
    eight.FinishOutline(false);
    EXPECT_EQ(eight.SegmentCount(), 4);
    EXPECT_FALSE(eight.HasNoCrossings());
    EXPECT_EQ(eight.GetMeasuredArea(), 0.0);
    EXPECT_EQ(eight.GetAreaSize(), 0.0);
    EXPECT_FALSE(eight.HasSize());
    eight.RefreshAreaLabels();
    EXPECT_EQ(AreaWorld::LabelText(eight, AREA_SHAPE_OBJECT::SizeLabel), u"");

    // An arc and its chord make a valid two-sided area; two straight sides do not.
    AREA_SHAPE_OBJECT& lens = Closed(world, {{0, 0, PI, 1}, {10, 0}});
    EXPECT_TRUE(lens.HasSize());
    // Both straight sides lie on the same line between (0, 0) and (10, 0). Refusal is switched off
    // so that the outline can be built at all.
    AREA_SHAPE_OBJECT& flat = world.NewArea().Member();
    Draw(flat, {{0, 0}, {10, 0}}, false);
    flat.FinishOutline(false);
    EXPECT_FALSE(flat.HasNoCrossings());
}

TEST(AreaShapeTest, CrossingsAreFoundWithAPointFarAway)
{
    AreaWorld world;
    for (const Point2D far : {Point2D{1e300, 10}, Point2D{1e17, 10}, Point2D{10, -1e30}}) {
        // A staircase of short sides indexes in small cells; then a side
        // out to the far point joins the index, and the way back is tried
        // against every side.
        AREA_SHAPE_OBJECT& shape = world.NewArea().Member();
        // The corners zigzag between y = 0 and y = 1 for x from 0 to 5, which gives five sides of
        // length 1.41 before the far point is added.
        std::vector<Corner> corners;
        for (int k = 0; k < 6; ++k)
            corners.push_back({double(k), double(k % 2 == 0 ? 0 : 1)});
        Draw(shape, corners);
        shape.SetStartPoint(far.x, far.y);
        ASSERT_TRUE(shape.AddLine(far.x, far.y, true)) << far.x;
        shape.SetStartPoint(-5, 20);
        ASSERT_TRUE(shape.AddLine(-5, 20, true)) << far.x;
        shape.SetStartPoint(3, -5);
        // From (-5, 20) to (3, -5) the side passes (1.12, 0.88), a point of the second stair. That
        // crossing must be found although the index now reaches out to the far point.
        EXPECT_FALSE(shape.AddLine(3, -5, true)) << "across the staircase, " << far.x;
        shape.SetStartPoint(-8, 5);
        // From (-5, 20) to (-8, 5) the side stays left of the staircase, so it must be accepted:
        // far coordinates may not lead to false refusals either.
        EXPECT_TRUE(shape.AddLine(-8, 5, true)) << far.x;
    }

    // An outline loaded far from the origin keeps its crossings.
    AREA_SHAPE_OBJECT& eight = world.NewArea().Member();
    // Neighbouring doubles near 1e17 are 16 apart, so steps of 1024 survive exactly where a step
    // of 1 would vanish.
    const double x = 1e17;
    Draw(eight, {{x, 0}, {x + 1024, 1024}, {x + 1024, 0}, {x, 1024}}, false);
    eight.FinishOutline(false);
    EXPECT_FALSE(eight.HasNoCrossings());
}

TEST(AreaShapeTest, AVertexDraggedByItsHandleIsSeenByTheNextCrossingTest)
{
    AreaWorld world;
    AREA_CONTAINER& area = world.NewArea();
    AREA_SHAPE_OBJECT& shape = area.Member();
    Draw(shape, {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 10}});
    shape.FinishOutline(false);
    // Side 7 runs from (0, 10) to (0, 0). Asking once before the drag means the second answer
    // cannot rest on positions remembered from this call.
    ASSERT_FALSE(shape.SegmentCrossesOutline(shape.GetSegmentAt(7)));

    // The corner (20, 10) dragged to the far left: its two sides now cut
    // the left side, without a paint in between.
    area.FindHandleForSide(3)->SetPoint({-5, 10});
    // The side from (20, 0) to (-5, 10) now meets x = 0 at y = 8, which lies on side 7.
    EXPECT_TRUE(shape.SegmentCrossesOutline(shape.GetSegmentAt(7)));
}

TEST(AreaShapeTest, NetSizeCountsSubAreas)
{
    AreaWorld world;
    AreaDefinition outer = Definition(1.0, true);
    AREA_CONTAINER& parent = world.NewArea();
    parent.SetDefinition(outer);
    Draw(parent.Member(), {{0, 0}, {30, 0}, {30, 10}, {0, 10}});
    parent.Member().FinishOutline(false);

    AreaDefinition inner = Definition(1.0, true);
    // This flag decides whether SetParentArea enters the area in the parent's list of sub-areas;
    // the plain area further down lacks it and is left out.
    inner.autoSubtract = 1;
    AREA_CONTAINER& porch = world.NewArea();
    porch.SetDefinition(inner);
    Draw(porch.Member(), {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    porch.Member().FinishOutline(false);
    porch.SetParentArea(&parent);

    AreaDefinition negative = Definition(1.0, false);
    negative.autoSubtract = 1;
    AREA_CONTAINER& hole = world.NewArea();
    hole.SetDefinition(negative);
    Draw(hole.Member(), {{10, 0}, {12, 0}, {12, 10}, {10, 10}});
    hole.Member().FinishOutline(false);
    hole.SetParentArea(&parent);

    // The hole's size is -20, so subtracting it adds 20: 300 - 50 + 20 = 270.
    EXPECT_DOUBLE_EQ(parent.Member().GetNetAreaSize(), 300.0 - 50.0 - (-20.0));
    EXPECT_EQ(world.store.GetParentArea(&porch.Member()), &parent.Member());

    // Taken out again; without autoSubtract nothing is entered.
    porch.SetParentArea(nullptr);
    EXPECT_DOUBLE_EQ(parent.Member().GetNetAreaSize(), 320.0);
    AREA_CONTAINER& plain = world.NewArea();
    plain.SetDefinition(outer);
    Draw(plain.Member(), {{0, 0}, {1, 0}, {1, 1}});
    plain.Member().FinishOutline(false);
    plain.SetParentArea(&parent);
    // The one id left is that of the hole.
    EXPECT_EQ(parent.Member().SubAreaIdsRef().size(), 1u);

    // A negative area subtracts by adding.
    hole.Member().SubAreaIdsRef().push_back(porch.Member().AreaIdRef());
    // For a negative area the sub-area's size is added instead, which brings it towards zero and
    // here beyond: -20 + 50 = 30.
    EXPECT_DOUBLE_EQ(hole.Member().GetNetAreaSize(), -20.0 + 50.0);
}

TEST(AreaShapeTest, RemoveSegmentLeavesSidesOfOtherShapesAlone)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& one = Closed(world, {{0, 0}, {10, 0}, {10, 10}});
    AREA_SHAPE_OBJECT& two = Closed(world, {{20, 0}, {30, 0}, {30, 10}});
    AREA_SEGMENT* theirs = two.GetSegmentAt(1);
    // The side belongs to the other shape, so the call must neither take it out of there nor drop
    // a side of this one.
    one.RemoveSegment(theirs);
    EXPECT_EQ(two.GetSegmentAt(1), theirs);
    EXPECT_EQ(two.SegmentCount(), 3);
    EXPECT_NEAR(two.GetPerimeter(), 20.0 + std::sqrt(200.0), 1e-9);
    EXPECT_EQ(one.SegmentCount(), 3);
}

TEST(AreaShapeTest, ReopenAndReverse)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = Closed(world, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    AREA_SEGMENT* third = shape.GetSegmentAt(2);
    // The sides are rotated, not reordered: old sides 2, 3, 0, 1 become 0, 1, 2, 3. The side that
    // now comes last is unfinished again and the shape returns to drawing.
    ASSERT_TRUE(shape.StartAtSegment(third));
    EXPECT_FALSE(shape.IsClosed());
    EXPECT_EQ(shape.GetSegmentAt(0), third);
    EXPECT_EQ(shape.GetState(), AREA_SHAPE_OBJECT::StateDrawing);
    EXPECT_FALSE(shape.GetSegmentAt(3)->IsFinished());

    AREA_SHAPE_OBJECT& line = world.NewArea().Member();
    line.SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    Draw(line, {{0, 0}, {10, 0, ANGLE_90, 1}, {10, 10}});
    line.SetStartPoint(20, 10);
    line.ReverseSegments();
    ASSERT_EQ(line.SegmentCount(), 3);
    // The three placed corners turn round; the pen point (20, 10) is not one of them. The arc
    // between (10, 0) and (10, 10) moves from side 1 to side 0, as it now starts at (10, 10).
    const std::vector<Point2D> expected = {{10, 10}, {10, 0}, {0, 0}};
    for (std::int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(line.GetSegmentAt(k)->Vertex()->x, expected[static_cast<std::size_t>(k)].x);
        EXPECT_EQ(line.GetSegmentAt(k)->Vertex()->y, expected[static_cast<std::size_t>(k)].y);
    }
    // The arc runs the other way; the others stay straight.
    EXPECT_EQ(line.GetSegmentAt(0)->GetSegmentData().arc.direction, -1);
    EXPECT_EQ(line.GetSegmentAt(1)->GetGeometryKind(), dAREA2D_OBJECT::KIND_LINE);
}

// A closed outline reversed stays closed and measures what it did: its
// sides run the other way round, the last from the first corner back to
// where the first side starts, an arc bulging to the same side.
TEST(AreaShapeTest, AClosedOutlineReversedKeepsItsSize)
{
    struct Case {
        const char* name;
        std::vector<Corner> corners;
    };
    const Case cases[] = {
        {"a rectangle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"an arc closing it", {{0, 0}, {10, 0}, {10, 10}, {0, 10, ANGLE_90, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaWorld world;
        AREA_SHAPE_OBJECT& shape = Closed(world, c.corners);
        // Taken before the reversal, since size, perimeter and orientation are compared with these
        // values afterwards.
        const double size = shape.GetAreaSize();
        const double perimeter = shape.GetPerimeter();
        const std::int32_t orientation = shape.GetOrientation();
        shape.ReverseSegments();
        EXPECT_TRUE(shape.IsClosed());
        EXPECT_EQ(shape.GetState(), AREA_SHAPE_OBJECT::StateFinished);
        const std::int32_t n = shape.SegmentCount();
        ASSERT_EQ(n, 4);
        for (std::int32_t k = 0; k < n; ++k) {
            // Corner k of the reversed outline is corner n - 1 - k of the old one: the rectangle
            // now reads (0, 10), (10, 10), (10, 0), (0, 0).
            const Corner& corner = c.corners[static_cast<std::size_t>(n - 1 - k)];
            EXPECT_EQ(shape.GetSegmentAt(k)->Vertex()->x, corner.x) << k;
            EXPECT_EQ(shape.GetSegmentAt(k)->Vertex()->y, corner.y) << k;
        }
        const SideGeometry last = shape.GetSegmentAt(n - 1)->GetSegmentData();
        EXPECT_EQ(last.arc.end.x, shape.GetSegmentAt(0)->Vertex()->x) << "the last side ends on the first corner";
        EXPECT_EQ(last.arc.end.y, shape.GetSegmentAt(0)->Vertex()->y);
        EXPECT_DOUBLE_EQ(shape.GetAreaSize(), size);
        EXPECT_NEAR(shape.GetPerimeter(), perimeter, 1e-9);
        // Orientation is the one measure that has to change sign.
        EXPECT_EQ(shape.GetOrientation(), -orientation);
        // The size checked above may be the one kept from before; recomputing shows that the
        // reversed sides themselves still give it.
        shape.RecomputeArea(true);
        EXPECT_DOUBLE_EQ(shape.GetAreaSize(), size) << "after a recompute";
    }
}

TEST(AreaContainerTest, CornerHandlesMoveTheSharedPoints)
{
    AreaWorld world;
    AREA_CONTAINER& area = world.NewArea();
    area.SetDefinition(Definition(1.0, true));
    Draw(area.Member(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    area.Member().FinishOutline(false);
    ASSERT_EQ(area.GetHandles().Count(), 4u);

    SELECTION_POINT* corner = area.FindHandleForSide(2);
    ASSERT_NE(corner, nullptr);
    // The handle points at the vertex itself and holds no copy, so setting the handle's point
    // moves the corner.
    EXPECT_EQ(corner->GetStorage(), area.Member().GetSegmentAt(2)->Vertex());
    LLIST out;
    EXPECT_EQ(area.SelectByHandle(corner, out), 1);
    EXPECT_TRUE(corner->IsSelected());
    EXPECT_FALSE(area.FindHandleForSide(0)->IsSelected());

    // Dragging the corner moves the end of one side and the start of the next.
    corner->SetPoint({20, 10});
    area.Member().RecomputeArea(true);
    // The corner (10, 10) moved to (20, 10) makes a trapezoid: (10 + 20) / 2 * 10 = 150.
    EXPECT_DOUBLE_EQ(area.Member().GetAreaSize(), 150.0);
    EXPECT_EQ(area.Member().GetSegmentAt(1)->GetSegmentData().arc.end.x, 20.0);

    // Moving the whole area moves every vertex once.
    area.MoveBy(1.0, 2.0);
    // Handles and vertices share their storage, so a move applied to both would end at 2 instead
    // of 1.
    EXPECT_EQ(area.Member().GetSegmentAt(0)->Vertex()->x, 1.0);
    EXPECT_EQ(area.Member().GetSegmentAt(0)->Vertex()->y, 2.0);
    area.Member().RecomputeArea(true);
    EXPECT_DOUBLE_EQ(area.Member().GetAreaSize(), 150.0);

    // A tap inside selects the area at distance 0 with the first side's handle.
    double best = 1.0;
    // The nearest side is 4 away, well beyond the limit of 1. The hit can come from nothing but
    // the test for lying inside.
    const Point2D inside{5, 7};
    EXPECT_EQ(area.HitTest(&inside, &best), area.FindHandleForSide(0));
    EXPECT_EQ(best, 0.0);
}

TEST(AreaContainerTest, HitTests)
{
    AreaWorld world;
    // A half disc: an arc from (0, -5) through (5, 0) to (0, 5), and its chord.
    AREA_CONTAINER& lens = world.NewArea();
    Draw(lens.Member(), {{0, -5, PI, 1}, {0, 5}});
    lens.Member().FinishOutline(false);
    // Just past the direction 0 seen from the centre, on the curve.
    double best = 1.0;
    // The arc runs from -90 to 90 degrees, so its range passes through 0. This point lies at about
    // 5.7 degrees and 5.045 from the centre, which leaves a distance of 0.045 to the curve.
    const Point2D onCurve{5.02, 0.5};
    EXPECT_EQ(lens.HitTestSegment(onCurve, &best), lens.FindHandleForSide(0));
    EXPECT_NEAR(best, std::hypot(5.02, 0.5) - 5.0, 1e-12);
    // Two sides are never "inside".
    best = 0.5;
    // The chord is 2 away and the arc 3, both beyond the limit of 0.5, so an inside hit would be
    // the sole way to get a handle here.
    const Point2D middle{2, 0};
    EXPECT_EQ(lens.HitTest(&middle, &best), nullptr);

    // Exactly on a side the search stops at distance 0.
    AREA_CONTAINER& square = world.NewArea();
    Draw(square.Member(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square.Member().FinishOutline(false);
    best = 1.0;
    const Point2D onSide{10, 5};
    // A hit inside would return the handle of side 0. Getting that of side 1 shows that the side
    // itself was found.
    EXPECT_EQ(square.HitTest(&onSide, &best), square.FindHandleForSide(1));
    EXPECT_EQ(best, 0.0);
    // A side drawn with an invisible pen is never hit.
    square.Member().GetSegmentAt(1)->SetPen({0, 0, 0, 0, 1, PenStyle::Invisible});
    best = 0.5;
    // The point is 0.2 from the invisible side and would hit it with any visible pen; the other
    // sides are more than 0.5 away.
    const Point2D nearSide{10.2, 5};
    EXPECT_EQ(square.HitTestSegment(nearSide, &best), nullptr);
}

TEST(AreaContainerTest, HighlightAndNearestVertex)
{
    AreaWorld world;
    AREA_CONTAINER& area = world.NewArea();
    area.SetDefinition(Definition(1.0, true));
    Draw(area.Member(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    area.Member().FinishOutline(false);
    LLIST out;
    // The second selection adds to the first, so sides 0 and 1 are both highlighted below.
    area.SelectByHandle(area.FindHandleForSide(0), out);
    area.SelectByHandle(area.FindHandleForSide(1), out);
    area.Member().GetSegmentAt(0)->SetPen({0, 0, 0, 0, 1, PenStyle::Solid});
    area.Member().GetSegmentAt(1)->SetPen({0, 0, 0, 0, 4, PenStyle::Solid});
    // Clears the pens recorded so far, so that the two counted below come from DrawHandles.
    world.screen.pens.clear();
    area.DrawHandles();
    ASSERT_EQ(world.screen.pens.size(), 2u);
    // The highlight widens a pen of width 1 to 2 but does not thin one of width 4.
    EXPECT_EQ(world.screen.pens[0].width, 2);
    EXPECT_EQ(world.screen.pens[0].red, 255);
    EXPECT_EQ(world.screen.pens[1].width, 4);
    // The sides take their own pens back.
    EXPECT_EQ(area.Member().GetSegmentAt(0)->GetPen()->width, 1);

    // At a vertex, the nearest other vertex; the selected ones left out on request.
    const Point2D nearest = area.Member().ClosestOutlinePoint({10, 0}, true);
    EXPECT_EQ(nearest.x, 0.0);
    EXPECT_EQ(nearest.y, 0.0);
    // (0, 0) and (10, 0) belong to the selected handles and are left out. Of the other two, (0,
    // 10) is 9.06 away and (10, 10) is 12.73.
    const Point2D unselected = area.Member().ClosestOutlinePoint({1, 1}, false);
    EXPECT_EQ(unselected.x, 0.0);
    EXPECT_EQ(unselected.y, 10.0);
}
