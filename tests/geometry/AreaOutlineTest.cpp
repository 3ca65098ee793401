/*
 * Builds outlines from short vertex tables and checks their measures, then edits the chain of
 * sides and checks how the ends move. A side stores its start and takes its end from the start of
 * the next side. The last side ends at the first side's start when the outline is closed, and at
 * the pen position set by MoveTo while it is open. Removing, reordering or moving a side therefore
 * changes its neighbour too, which the tests observe through end points, perimeter and area.
 */
#include "geometry/AreaOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"

namespace {

// A vertex of an outline and the kind of the side that starts there.
struct Vertex {
    double x;
    double y;
    double sweep = 0;          // 0: a straight side
    // This field, not sweep, selects LineTo or ArcTo in Build; direction 1 with sweep 0 makes an
    // arc side that happens to be straight.
    std::int32_t direction = 0;
};

// Needs at least one vertex, because front() is read first. A failed ASSERT in here returns from
// Build alone, so the calling test carries on with a partly built outline.
void Build(dAREA2D& outline, const std::vector<Vertex>& vertices, bool close = true)
{
    outline.MoveTo(vertices.front().x, vertices.front().y);
    // The first vertex is used again after MoveTo, since LineTo and ArcTo take the start of the
    // new side, not its end. Four vertices thus give four sides, the last one running back to the
    // first vertex.
    for (const Vertex& v : vertices) {
        if (v.direction == 0)
            ASSERT_NE(outline.LineTo(v.x, v.y), nullptr);
        else
            ASSERT_NE(outline.ArcTo(v.x, v.y, v.sweep, v.direction), nullptr);
    }
    if (close)
        outline.Close();
}

const std::vector<Vertex> kSquare{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
const std::vector<Vertex> kSquareClockwise{{0, 0}, {0, 2}, {2, 2}, {2, 0}};

TEST(AreaOutline, AreaOrientationPerimeterAndPolyline)
{
    const struct {
        const char* name;
        std::vector<Vertex> vertices;
        bool close;
        // Expected as a positive number for both directions of travel; the direction is reported
        // separately in orientation. Each half circle of radius 1 adds or takes PI / 2, so two
        // inward ones leave 4 - PI of the square.
        double area;
        // 1 for counter-clockwise, -1 for clockwise and 0 when there is no area, as for collinear
        // points or an open outline.
        std::int32_t orientation;
        // An open outline still counts the side back to the pen, so the open square has 8 like the
        // closed one.
        double perimeter;
        // A straight side gives one point and an arc 32, so one arc and three lines make 35, and
        // two of each make 66. An arc with sweep 0 gives its two ends, hence 2 + 3 = 5.
        std::int32_t points;
    } cases[] = {
        {"square", kSquare, true, 4, 1, 8, 4},
        {"square clockwise", kSquareClockwise, true, 4, -1, 8, 4},
        {"outward arc", {{0, 0}, {2, 0, PI, 1}, {2, 2}, {0, 2}}, true, 4 + PI / 2, 1, 6 + PI, 35},
        {"inward arc", {{0, 0}, {2, 0, PI, -1}, {2, 2}, {0, 2}}, true, 4 - PI / 2, 1, 6 + PI, 35},
        {"outward arc clockwise", {{0, 0}, {0, 2}, {2, 2, PI, -1}, {2, 0}}, true, 4 + PI / 2, -1, 6 + PI, 35},
        {"outward and inward arcs", {{0, 0}, {2, 0, PI, 1}, {2, 2}, {0, 2, PI, -1}}, true, 4, 1, 4 + 2 * PI, 66},
        {"two outward arcs", {{0, 0}, {2, 0, PI, 1}, {2, 2}, {0, 2, PI, 1}}, true, 4 + PI, 1, 4 + 2 * PI, 66},
        {"straight arc side", {{0, 0}, {2, 0, 0, 1}, {2, 2}, {0, 2}}, true, 4, 1, 8, 5},
        {"L-shape", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, true, 12, 1, 16, 6},
        {"L-shape clockwise", {{0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}}, true, 12, -1, 16, 6},
        {"arcs eat the polygon", {{0, 0}, {2, 0, PI, -1}, {2, 2}, {0, 2, PI, -1}}, true, 4 - PI, 1, 4 + 2 * PI, 66},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, true, 0, 0, 4, 3},
        {"open square", kSquare, false, 0, 0, 8, 4},
        {"one side", {{1, 1}}, true, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        dAREA2D outline;
        Build(outline, c.vertices, c.close);
        // A value that is no valid orientation, to prove that SignedArea writes 0 as well.
        std::int32_t orientation = 7;
        EXPECT_NEAR(outline.SignedArea(orientation), c.area, 1e-12) << c.name;
        EXPECT_EQ(orientation, c.orientation) << c.name;
        EXPECT_NEAR(outline.Area(), c.area, 1e-12) << c.name;
        EXPECT_NEAR(outline.Perimeter(), c.perimeter, 1e-12) << c.name;
        // One point is already present: ToPolyline appends, so the size is one more than
        // PolylinePointCount.
        std::vector<Point2D> points{{9, 9}};
        outline.ToPolyline(points);
        EXPECT_EQ(outline.PolylinePointCount(), c.points) << c.name;
        EXPECT_EQ(points.size(), static_cast<std::size_t>(c.points) + 1) << c.name;
    }
}

TEST(AreaOutline, EmptyOutline)
{
    dAREA2D outline;
    // With no sides, the first and last points both fall back to the pen position.
    outline.MoveTo(3, 4);
    EXPECT_EQ(outline.Area(), 0);
    EXPECT_EQ(outline.Perimeter(), 0);
    EXPECT_EQ(outline.FirstPoint().x, 3);
    EXPECT_EQ(outline.LastPoint().y, 4);
    WorldRect r{1, 2, 3, 4};
    // A result of 0 means there are no bounds, and the caller's rectangle keeps its old values.
    EXPECT_EQ(outline.Bounds(r), 0);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(outline.RemoveLast(), nullptr);
    dAREA2D_LINE stranger;
    EXPECT_EQ(outline.Remove(&stranger), nullptr);
    EXPECT_FALSE(outline.MakeFirst(&stranger));
    // Closing needs a side whose start can serve as the end, so on an empty outline it has no
    // effect.
    outline.Close();
    EXPECT_FALSE(outline.IsClosed());
}

TEST(AreaOutline, SidesShareTheirPoints)
{
    dAREA2D outline;
    Build(outline, kSquare);
    dAREA2D_OBJECT* second = nullptr;
    int i = 0;
    outline.ForEachSide([&](dAREA2D_OBJECT& side) {
        if (i++ == 1)
            second = &side;
    });
    ASSERT_NE(second, nullptr);
    // Only one point is set, yet two sides change: the first now runs from (0, 0) to (3, 0), the
    // second from (3, 0) to (2, 2). The area becomes a trapezoid, (3 + 2) / 2 * 2 = 5.
    second->SetStartPoint(3, 0); // the first side grows by 1, the second leans
    EXPECT_NEAR(outline.Perimeter(), 3 + std::sqrt(5.0) + 2 + 2, 1e-12);
    EXPECT_EQ(outline.Area(), 5);
}

TEST(AreaOutline, OpenOutlineRunsBackToTheStartPoint)
{
    dAREA2D outline;
    Build(outline, kSquare, false);
    EXPECT_NEAR(outline.Perimeter(), 8, 1e-12);
    // The last side starts at (0, 2) and now ends at (0, 5), a length of 3 instead of 2.
    // FirstPoint and LastPoint are the starts of the first and last sides, so neither moves.
    outline.MoveTo(0, 5); // the pen moves; the last side follows it
    EXPECT_NEAR(outline.Perimeter(), 2 + 2 + 2 + 3, 1e-12);
    EXPECT_EQ(outline.FirstPoint().y, 0);
    EXPECT_EQ(outline.LastPoint().y, 2);
    // The new side starts at (5, 5) and ends at the pen, which LineTo leaves at (0, 5).
    dAREA2D_LINE* added = outline.LineTo(5, 5);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetEndPoint()->y, 5);
    EXPECT_EQ(added->ToSegment().start.x, 5);
}

TEST(AreaOutline, AppendIsRefusedWhileClosed)
{
    dAREA2D outline;
    Build(outline, kSquare);
    auto side = std::make_unique<dAREA2D_LINE>();
    // A refused side remains the caller's and stays detached, without an end point; that is why
    // the same object can be appended to another outline below.
    EXPECT_EQ(outline.Append(side.get()), 0);
    EXPECT_EQ(outline.Append(nullptr), 0);
    EXPECT_EQ(outline.SideCount(), 4u);
    EXPECT_EQ(side->GetEndPoint(), nullptr);

    dAREA2D open;
    Build(open, {{0, 0}, {2, 0}}, false);
    side->SetStartPoint(2, 2);
    // On success the outline takes the side over, so the unique_ptr must let go of it. The three
    // starts (0, 0), (2, 0) and (2, 2) then enclose an area of 2.
    ASSERT_EQ(open.Append(side.release()), 1);
    open.Close();
    EXPECT_EQ(open.Area(), 2);
}

TEST(AreaOutline, RemoveKeepsTheChain)
{
    dAREA2D outline;
    Build(outline, kSquare);
    // Raw pointers in the original order. They stay valid after a removal because each removed
    // side is held by a unique_ptr until the test ends.
    std::vector<dAREA2D_OBJECT*> sides;
    outline.ForEachSide([&](dAREA2D_OBJECT& side) { sides.push_back(&side); });

    // The first side of a closed outline: still closed, the last side now
    // ends at the new first side's start.
    std::unique_ptr<dAREA2D_OBJECT> first(outline.Remove(sides[0]));
    ASSERT_EQ(first.get(), sides[0]);
    EXPECT_EQ(first->GetEndPoint(), nullptr);
    EXPECT_TRUE(outline.IsClosed());
    // The pointers are compared, not the coordinates: both sides refer to one and the same point.
    // What remains is the triangle (2, 0), (2, 2), (0, 2) with area 2.
    EXPECT_EQ(sides[3]->GetEndPoint(), sides[1]->GetStartPoint());
    EXPECT_EQ(outline.Area(), 2);

    // A middle side: the side before it takes its end.
    std::unique_ptr<dAREA2D_OBJECT> middle(outline.Remove(sides[2]));
    EXPECT_EQ(sides[1]->GetEndPoint(), sides[3]->GetStartPoint());
    // The side still exists but no longer belongs to the outline, so a second removal finds
    // nothing.
    EXPECT_EQ(outline.Remove(sides[2]), nullptr);

    std::unique_ptr<dAREA2D_OBJECT> last(outline.RemoveLast());
    EXPECT_EQ(last.get(), sides[3]);
    // A closed outline with a single side loops onto itself, with its end at its own start.
    EXPECT_EQ(sides[1]->GetEndPoint(), sides[1]->GetStartPoint());

    // The only side of a closed outline has no side before it or after it.
    std::unique_ptr<dAREA2D_OBJECT> only(outline.Remove(sides[1]));
    EXPECT_EQ(only.get(), sides[1]);
    EXPECT_EQ(outline.SideCount(), 0u);
    EXPECT_EQ(outline.Perimeter(), 0);
}

TEST(AreaOutline, RemoveFirstOfAnOpenOutline)
{
    dAREA2D outline;
    Build(outline, kSquare, false);
    std::vector<dAREA2D_OBJECT*> sides;
    outline.ForEachSide([&](dAREA2D_OBJECT& side) { sides.push_back(&side); });
    std::unique_ptr<dAREA2D_OBJECT> first(outline.Remove(sides[0]));
    EXPECT_EQ(outline.FirstPoint().x, 2);
    // While the outline is open, the last side does not follow the new first side; it keeps ending
    // at the pen, still at (0, 0).
    EXPECT_EQ(sides[3]->GetEndPoint()->x, outline.StartPoint().x);
    std::unique_ptr<dAREA2D_OBJECT> last(outline.RemoveLast());
    // The side that becomes last inherits that same end.
    EXPECT_EQ(sides[2]->GetEndPoint()->y, outline.StartPoint().y);
}

TEST(AreaOutline, MakeFirstReopens)
{
    dAREA2D outline;
    Build(outline, kSquare);
    std::vector<dAREA2D_OBJECT*> sides;
    outline.ForEachSide([&](dAREA2D_OBJECT& side) { sides.push_back(&side); });
    // Has no effect on the closed square, but gives the last side a recognisable end once the
    // outline is open again.
    outline.MoveTo(-1, -1);
    // The order turns from 0, 1, 2, 3 to 2, 3, 0, 1, so side 1 is now last and ends at the pen.
    // Closing again joins it to side 2, and the area is back to 4.
    ASSERT_TRUE(outline.MakeFirst(sides[2]));
    EXPECT_FALSE(outline.IsClosed());
    EXPECT_EQ(outline.FirstPoint().x, 2);
    EXPECT_EQ(outline.FirstPoint().y, 2);
    EXPECT_EQ(sides[1]->GetEndPoint()->x, -1);
    outline.Close();
    EXPECT_EQ(outline.Area(), 4);
    dAREA2D_LINE stranger;
    EXPECT_FALSE(outline.MakeFirst(&stranger));
}

TEST(AreaOutline, BoundsHoldEveryArcBulge)
{
    const struct {
        const char* name;
        std::vector<Vertex> vertices;
        // In the order top, left, bottom, right. The arc from (2, 0) to (2, 2) has its centre at
        // (2, 1) and reaches x = 3, beyond both of its ends; bounds taken from the vertices alone
        // would miss that.
        WorldRect expected;
    } cases[] = {
        {"square", kSquare, {2, 0, 0, 2}},
        {"arc inside", {{0, 0}, {2, 0, PI, 1}, {2, 2}, {0, 2}}, {2, 0, 0, 3}},
        // The last side bulges out to the left of the other points.
        {"last side an arc", {{0, 0}, {2, 0}, {2, 2}, {0, 2, PI, 1}}, {2, -1, 0, 2}},
    };
    for (const auto& c : cases) {
        dAREA2D outline;
        Build(outline, c.vertices);
        WorldRect r{};
        ASSERT_NE(outline.Bounds(r), 0) << c.name;
        EXPECT_NEAR(r.top, c.expected.top, 1e-12) << c.name;
        EXPECT_NEAR(r.left, c.expected.left, 1e-12) << c.name;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-12) << c.name;
        EXPECT_NEAR(r.right, c.expected.right, 1e-12) << c.name;
    }
}

TEST(AreaOutline, PolylineRepeatsThePointAfterAnArc)
{
    dAREA2D outline;
    Build(outline, {{0, 0}, {2, 0, PI, 1}, {2, 2}, {0, 2}});
    std::vector<Point2D> points;
    outline.ToPolyline(points);
    ASSERT_EQ(points.size(), 35u);
    // Index 0 is the first line's start and 1 to 32 are the arc. The arc's end at 32 comes again
    // at 33 as the start of the next side.
    EXPECT_NEAR(points[1].x, 2, 1e-12);
    EXPECT_NEAR(points[32].y, 2, 1e-12);
    EXPECT_EQ(points[33].y, 2);
    // With 31 steps no point falls exactly on the bulge; this one is about 3 degrees short of it,
    // at x = 2.9987, hence the wide tolerance.
    EXPECT_NEAR(points[16].x, 3, 0.01); // the bulge
}

TEST(AreaOutline, SideRecords)
{
    dAREA2D outline;
    Build(outline, {{0, 0}, {2, 0, PI, -1}}, false);
    dAREA2D_ARC* arc = nullptr;
    outline.ForEachSide([&](dAREA2D_OBJECT& side) {
        // The kind must be tested before the static_cast, which makes no check of its own.
        if (side.GetKind() == dAREA2D_OBJECT::KIND_ARC)
            arc = static_cast<dAREA2D_ARC*>(&side);
    });
    ASSERT_NE(arc, nullptr);
    const ArcRecord record = arc->ToArcRecord();
    EXPECT_EQ(record.start.x, 2);
    EXPECT_EQ(record.end.x, 0);
    EXPECT_EQ(record.sweep, PI);
    EXPECT_EQ(record.direction, -1);

    dAREA2D_ARC copy;
    // Assign copies the start, sweep and direction but not the place in the chain. Without a next
    // side the record's end falls back to its start, x = 2 instead of 0.
    copy.Assign(*arc);
    EXPECT_EQ(copy.ToArcRecord().direction, -1);
    EXPECT_EQ(copy.ToArcRecord().end.x, 2); // detached: ends where it starts
}

} // namespace
