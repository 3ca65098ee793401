/*
 * Checks angles, distances, rotation, point tests and intersections in a plane whose y axis points
 * up. Angles grow counterclockwise from the positive x axis. Point tests on segments and arcs
 * allow a tolerance of two decimals near the ends or the circle, while rectangle tests are exact.
 * The intersection tests use the return value for whether the shapes meet, and for lines and
 * segments also a status that tells why they do not.
 */
#include "geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Angles.h"

namespace {

// The small tolerance absorbs the error of sine and cosine: the cosine of the double nearest a
// right angle is about 6e-17, not 0.
void ExpectPoint(Point2D actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

TEST(PlaneGeometry, AngleConstants)
{
    EXPECT_EQ(ANGLE_180, 3.141592653589793);
    EXPECT_EQ(ANGLE_360, 2 * 3.141592653589793);
    // Exact equality fixes the order of the multiplications, since another grouping could change
    // the last bit.
    EXPECT_EQ(ANGLE_90, (3.141592653589793 * 0.005555555555555556) * 90);
    EXPECT_DOUBLE_EQ(ANGLE_45 * 7, ANGLE_315);
}

TEST(PlaneGeometry, QuadrantCodeAndDirectionAngle)
{
    // Codes 1 to 4 are the open quadrants, clockwise from the upper right. Codes 5 to 8 are the
    // axis directions up, down, right and left, and 0 means that the points coincide, for which
    // the angle is 0 too.
    const struct {
        Point2D to;
        std::int32_t code;
        double angle;
    } cases[] = {
        {{1, 1}, 1, ANGLE_45},    {{1, -1}, 2, ANGLE_315}, {{-1, -1}, 3, ANGLE_225},
        {{-1, 1}, 4, ANGLE_135},  {{0, 2}, 5, ANGLE_90},   {{0, -2}, 6, ANGLE_270},
        {{3, 0}, 7, 0},           {{-1, 0}, 8, ANGLE_180}, {{0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuadrantCode({0, 0}, c.to), c.code) << c.to.x << "," << c.to.y;
        const double angle = DirectionAngle({0, 0}, c.to);
        EXPECT_DOUBLE_EQ(angle, c.angle) << c.to.x << "," << c.to.y;
        // The angle lies in the half-open range from 0 up to a full turn, so a direction has one
        // value: (1, -1) gives 315 degrees, not -45.
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, ANGLE_360);
    }
    EXPECT_EQ(DirectionAngle({0, 0}, {-1, 0}), PI); // exactly
}

TEST(PlaneGeometry, DistancesAndEquality)
{
    EXPECT_EQ(Distance({1, 1}, {4, 5}), 5);
    // Each coordinate difference must round to zero at the given decimals: 0.004 does at two,
    // 0.005 does not, and 0.004 no longer does at three.
    EXPECT_TRUE(PointsEqual({1, 1}, {1.004, 0.996}, 2));
    EXPECT_FALSE(PointsEqual({1, 1}, {1.005, 1}, 2));
    EXPECT_FALSE(PointsEqual({1, 1}, {1, 1.004}, 3));
    EXPECT_TRUE(PointInRect({2, 1}, {1, 0, -1, 2}));  // on the edge
    EXPECT_TRUE(PointInRect({0, -1}, {1, 0, -1, 2})); // on a corner
    // There is no tolerance here: 0.001 past the right side is already outside.
    EXPECT_FALSE(PointInRect({2.001, 0}, {1, 0, -1, 2}));
    // The same on integers: top, left, bottom, right with y up.
    EXPECT_TRUE(IntPointInRect({2, 1}, {1, 0, -1, 2}));
    EXPECT_TRUE(IntPointInRect({0, -1}, {1, 0, -1, 2}));
    EXPECT_FALSE(IntPointInRect({3, 0}, {1, 0, -1, 2}));
    EXPECT_FALSE(IntPointInRect({0, 2}, {1, 0, -1, 2}));

    EXPECT_EQ(PointSegmentDistance({0, 0}, {4, 0}, {2, 3}), 3);
    // The foot of the perpendicular would be at x = 7, past the end, so the distance is taken to
    // (4, 0): legs 3 and 4 give 5.
    EXPECT_EQ(PointSegmentDistance({0, 0}, {4, 0}, {7, 4}), 5);  // nearest is the end
    EXPECT_EQ(PointSegmentDistance({0, 0}, {4, 0}, {-3, 4}), 5); // nearest is the start
}

TEST(PlaneGeometry, PolarPointAndRotation)
{
    ExpectPoint(PolarPoint({1, 1}, ANGLE_90, 2), 1, 3);
    SegmentRecord s{{1, 1}, {3, 1}};
    // The segment turns about its own start: the end lies 2 to the right of (1, 1) and moves to 2
    // above it.
    RotateAbout(s, ANGLE_90);
    ExpectPoint(s.start, 1, 1);
    ExpectPoint(s.end, 1, 3);
    SegmentRecord t{{1, 0}, {2, 0}};
    // With a centre given, both ends move, here to the opposite side of the origin.
    RotateSegmentAbout(t, ANGLE_180, {0, 0});
    ExpectPoint(t.start, -1, 0);
    ExpectPoint(t.end, -2, 0);
}

TEST(PlaneGeometry, IsPointOnSegment)
{
    // Two rules apply. A point within two decimals of an end is accepted even off the line or past
    // the extent; elsewhere it must lie exactly on the line and inside the extent. At x = 1.5 this
    // segment has y = 0.5, so an offset of 1e-9 is refused.
    const SegmentRecord slanted{{0, 0}, {3, 1}};
    const struct {
        SegmentRecord s;
        Point2D p;
        bool on;
    } cases[] = {
        {slanted, {3.004, 1.004}, true},      // within 2 decimals of an end
        {slanted, {1.5, 0.5}, true},
        {slanted, {1.5, 0.5 + 1e-9}, false},  // off the line: exact inside
        {slanted, {3.006, 1.002}, false},     // beyond the end
        {{{1, 0}, {1, 5}}, {1, 2}, true},     // vertical
        {{{1, 0}, {1, 5}}, {1.001, 2}, false},
        {{{0, 2}, {5, 2}}, {4, 2}, true},     // horizontal
        {{{0, 2}, {5, 2}}, {6, 2}, false},
        // Just outside the extent on every side, either way round: still
        // an end within the tolerance; a little further, clear of it.
        {{{0, 2}, {5, 2}}, {-0.0049, 2}, true},
        {{{5, 2}, {0, 2}}, {-0.0049, 1.9951}, true},
        {{{0, 2}, {5, 2}}, {5.0049, 2.0049}, true},
        {{{1, 0}, {1, 5}}, {1, -0.0049}, true},
        {{{1, 5}, {1, 0}}, {0.9951, 5.0049}, true},
        {{{0, 2}, {5, 2}}, {-0.03, 2}, false},
        {{{0, 2}, {5, 2}}, {5.03, 2}, false},
        {{{1, 0}, {1, 5}}, {1, -0.03}, false},
        {{{1, 5}, {1, 0}}, {1, 5.03}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointOnSegment(c.s, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(PlaneGeometry, IsPointOnArc)
{
    // The half circle about (1, 0) bulging below the chord (direction +1) or above it.
    const ArcRecord below{{0, 0}, {2, 0}, PI, 1};
    const ArcRecord above{{0, 0}, {2, 0}, PI, -1};
    // Sine and cosine of 45 degrees at radius 1, so (1 + r, -r) lies halfway between the lowest
    // point of the arc and its end.
    const double r = std::sqrt(0.5);
    EXPECT_TRUE(IsPointOnArc(below, {1, -1}));
    EXPECT_TRUE(IsPointOnArc(below, {1 + r, -r}));
    EXPECT_TRUE(IsPointOnArc(below, {1.003, -1.003}));  // within 2 decimals of the circle
    EXPECT_FALSE(IsPointOnArc(below, {1, 1}));          // the other half
    EXPECT_FALSE(IsPointOnArc(below, {1, -1.1}));       // off the circle
    EXPECT_TRUE(IsPointOnArc(below, {2.004, 0}));       // an end point
    EXPECT_TRUE(IsPointOnArc(above, {1, 1}));
    EXPECT_FALSE(IsPointOnArc(above, {1, -1}));
    // Direction 0 describes no arc: the point accepted for direction +1 is refused.
    EXPECT_FALSE(IsPointOnArc({{0, 0}, {2, 0}, PI, 0}, {1, -1}));
}

TEST(PlaneGeometry, IntersectSegmentsAndLines)
{
    const struct {
        const char* name;
        bool lines; // IntersectLines, else IntersectSegments
        // p1 and p2 give the first line or segment, p3 and p4 the second. Two points that agree to
        // two decimals give no direction, as (3, 3) and (3.004, 3) do. Collinear input is reported
        // as parallel even where the segments overlap.
        Point2D p1, p2, p3, p4;
        bool met;
        std::int32_t status;
        Point2D point;
    } cases[] = {
        {"segments cross", false, {0, -1}, {2, 1}, {0, 1}, {2, -1}, true, INTERSECT_FOUND, {1, 0}},
        {"segments touch at an end", false, {0, 0}, {2, 0}, {2, 0}, {2, 3}, true, INTERSECT_FOUND, {2, 0}},
        {"collinear segments", false, {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, INTERSECT_PARALLEL, {}},
        {"parallel segments", false, {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, INTERSECT_PARALLEL, {}},
        {"lines meet beyond a segment", false, {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, INTERSECT_OUTSIDE, {}},
        {"lines cross", true, {0, 0}, {1, 0}, {2, -1}, {2, 1}, true, INTERSECT_FOUND, {2, 0}},
        {"no first line", true, {1, 1}, {1, 1}, {0, 0}, {0, 1}, false, INTERSECT_NO_DIRECTION, {}},
        {"no second line", true, {0, 0}, {0, 1}, {3, 3}, {3.004, 3}, false, INTERSECT_NO_DIRECTION, {}},
        {"parallel 0.001 apart", true, {0, 0}, {1, 0}, {0, 0.001}, {1, 0.001}, false, INTERSECT_PARALLEL, {}},
        {"one line twice", true, {0, 0}, {1, 1}, {0, 0}, {1, 1}, false, INTERSECT_PARALLEL, {}},
    };
    for (const auto& c : cases) {
        // Fresh values for each case keep a result left over from the case before from passing for
        // this one. The point is compared only when the lines meet.
        Point2D point{-7, -7};
        std::int32_t status = -1;
        const bool met = c.lines ? IntersectLines(c.p1, c.p2, c.p3, c.p4, point, status)
                                 : IntersectSegments(c.p1, c.p2, c.p3, c.p4, point, status);
        EXPECT_EQ(met, c.met) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        if (c.met)
            ExpectPoint(point, c.point.x, c.point.y);
    }
}

TEST(PlaneGeometry, IntersectSegmentArcAndArcs)
{
    const ArcRecord below{{0, 0}, {2, 0}, PI, 1};
    const ArcRecord above{{0, 0}, {2, 0}, PI, -1};
    EXPECT_TRUE(IntersectSegmentArc({1, -2}, {1, 0}, below));
    // The arc's lowest point is (1, -1), and this segment stops at y = -1.5, before reaching it.
    EXPECT_FALSE(IntersectSegmentArc({1, -2}, {1, -1.5}, below));
    // The segment meets the full circle at (1, 1), which belongs to the upper half only, so the
    // arc's extent counts and not just its circle.
    EXPECT_FALSE(IntersectSegmentArc({1, 0.5}, {1, 2}, below));
    EXPECT_TRUE(IntersectSegmentArc({1, 0.5}, {1, 2}, above));

    // The arc about (2, 0) through (1, 0) crosses the lower half about (1, 0).
    const ArcRecord other{{2, -1}, {2, 1}, PI, -1};
    // The circles cross at x = 1.5, y = ±0.866; the lower crossing lies on both arcs.
    EXPECT_TRUE(IntersectArcs(below, other));
    // Centre (6, 0) and radius 1: the centres are 5 apart, more than the two radii together.
    const ArcRecord far{{5, 0}, {7, 0}, PI, 1};
    EXPECT_FALSE(IntersectArcs(below, far));
    // Two halves of one circle share their end points.
    EXPECT_TRUE(IntersectArcs(below, above));
}

} // namespace
