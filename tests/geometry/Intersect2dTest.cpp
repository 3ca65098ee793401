/*
 * Checks intersections of lines, segments, circles and arcs, mostly on the unit circle, and a
 * point-in-polygon test. The functions return whether anything was found and fill in a count and
 * up to two results. The arc versions keep those points that lie on the arcs as well as on the
 * circles. A negative count marks coinciding shapes, and its meaning differs between whole circles
 * and arcs.
 */
#include "geometry/Intersect2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An arc runs counter-clockwise from end0 to end1. Both ends must lie on the unit circle, which is
// not checked here.
Arc2d UnitArc(Vec2d end0, Vec2d end1)
{
    return {{{0, 0}, 1}, end0, end1};
}

const Arc2d kUpperHalf = UnitArc({1, 0}, {-1, 0});
const Arc2d kLowerHalf = UnitArc({-1, 0}, {1, 0});

void ExpectPoint(Vec2d actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

TEST(Intersect2d, VectorInequalityIsByteWise)
{
    // The two zeros are equal as numbers but differ in their sign bit, so a comparison of bytes
    // tells them apart. The extra parentheses keep the commas in the braces from splitting the
    // macro's argument.
    EXPECT_TRUE((Vec2d{0.0, 1} != Vec2d{-0.0, 1}));
    EXPECT_FALSE((Vec2d{0.5, 1} != Vec2d{0.5, 1}));
    EXPECT_EQ(DotPerp({1, 0}, {0, 1}), 1);
    // Perp turns (x, y) into (y, -x), a quarter turn clockwise.
    EXPECT_FALSE((Perp({1, 2}) != Vec2d{2, -1}));
}

TEST(Intersect2d, FindLineCircle)
{
    const struct {
        Vec2d origin;
        Vec2d direction;
        std::int32_t count;
        // Parameters along the line, origin + t * direction, smaller one first. They are in units
        // of the direction, which need not have length 1: with (2, 0) the circle's edge at x = 1
        // is t = 0.5.
        double t0;
        double t1;
    } cases[] = {
        {{-2, 0}, {1, 0}, 2, 1, 3},    // the small-a2 branch
        {{0, 0}, {2, 0}, 2, -0.5, 0.5}, // |a2| >= |a0|
        {{2, 0}, {1, 0}, 2, -3, -1},    // a1 >= 0: both behind the origin
        {{1, -2}, {0, 1}, 1, 2, 0},     // a tangent
        {{-2, 2}, {1, 0}, 0, 0, 0},     // a miss
    };
    for (const auto& c : cases) {
        // Neither a valid count nor the initial value of any result, so a miss has to write the 0
        // itself.
        std::int32_t count = -9;
        std::array<double, 2> t{};
        EXPECT_EQ(FindLineCircle(c.origin, c.direction, {0, 0}, 1, count, t), c.count != 0);
        EXPECT_EQ(count, c.count);
        // On a tangent the second parameter is not checked, so callers should read just count
        // entries.
        if (count >= 1) {
            EXPECT_DOUBLE_EQ(t[0], c.t0);
        }
        if (count == 2) {
            EXPECT_DOUBLE_EQ(t[1], c.t1);
        }
    }
}

TEST(Intersect2d, IntersectSegmentCircleKeepsPointsOnSegmentAndArc)
{
    std::int32_t count = 0;
    // A segment is given as its origin and its full direction, not as two end points: {-2, 0}, {2,
    // 0} ends at (0, 0). That is why the next check finds (-1, 0) but not (1, 0).
    std::array<Vec2d, 2> points{};
    // (-1, 0) lies on the chord of the upper half, which the arc includes.
    EXPECT_TRUE(IntersectSegmentCircle({{-2, 0}, {2, 0}}, kUpperHalf, count, points));
    EXPECT_EQ(count, 1);
    ExpectPoint(points[0], -1, 0);
    // A vertical segment crosses the circle twice; only the upper point is on the arc.
    EXPECT_TRUE(IntersectSegmentCircle({{0, -2}, {0, 4}}, kUpperHalf, count, points));
    EXPECT_EQ(count, 1);
    ExpectPoint(points[0], 0, 1);
    EXPECT_TRUE(IntersectSegmentCircle({{0, -2}, {0, 4}}, kLowerHalf, count, points));
    ExpectPoint(points[0], 0, -1);
    // Inside the circle, beyond it, and short of it.
    EXPECT_FALSE(IntersectSegmentCircle({{-0.5, 0.5}, {1, 0}}, kUpperHalf, count, points));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(IntersectSegmentCircle({{2, 2}, {1, 1}}, kUpperHalf, count, points));
    EXPECT_FALSE(IntersectSegmentCircle({{0, 3}, {0, 1}}, kUpperHalf, count, points));
    // A zero-length segment finds nothing instead of a NaN point.
    EXPECT_FALSE(IntersectSegmentCircle({{0, 1}, {0, 0}}, kUpperHalf, count, points));
}

TEST(Intersect2d, FindCircleCircle)
{
    std::int32_t count = 0;
    std::array<Vec2d, 2> points{};
    EXPECT_TRUE(FindCircleCircle({0, 0}, 1, {2, 0}, 1, count, points));
    // The distance 2 equals the sum of the radii, so the circles touch in one point.
    EXPECT_EQ(count, 1);
    ExpectPoint(points[0], 1, 0);

    EXPECT_TRUE(FindCircleCircle({0, 0}, 1, {1, 0}, 1, count, points));
    EXPECT_EQ(count, 2);
    // Centres 1 apart with equal radii cross halfway, at x = 0.5, with y * y = 1 - 0.25. The order
    // of the two points is part of the check.
    ExpectPoint(points[0], 0.5, std::sqrt(0.75));
    ExpectPoint(points[1], 0.5, -std::sqrt(0.75));

    // Touching from inside: the point lies beyond c1, away from c0.
    EXPECT_TRUE(FindCircleCircle({0, 0}, 2, {1, 0}, 1, count, points));
    EXPECT_EQ(count, 1);
    ExpectPoint(points[0], 2, 0);

    EXPECT_TRUE(FindCircleCircle({1, 1}, 2, {1, 1}, 2, count, points));
    // The same circle twice has endless common points: the result is true, with -1 and no points
    // to compare.
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(FindCircleCircle({0, 0}, 1, {3, 0}, 1, count, points));
    EXPECT_EQ(count, 0);
    // One circle lies inside the other: the distance 0.5 is less than 3 - 1, the difference of the
    // radii.
    EXPECT_FALSE(FindCircleCircle({0, 0}, 3, {0.5, 0}, 1, count, points));
    EXPECT_EQ(count, 0);
}

TEST(Intersect2d, IntersectCircleCircleOnTwoCircles)
{
    std::int32_t count = 0;
    std::array<Vec2d, 2> points{};
    // The circles cross at x = 0.5 above and below the axis. Both upper halves contain the upper
    // point; the lower half of the second circle contains the other one, which the first arc
    // lacks, so nothing is shared.
    const Arc2d upperOfSecond{{{1, 0}, 1}, {2, 0}, {0, 0}};
    EXPECT_TRUE(IntersectCircleCircle(kUpperHalf, upperOfSecond, count, points));
    EXPECT_EQ(count, 1);
    ExpectPoint(points[0], 0.5, std::sqrt(0.75));
    const Arc2d lowerOfSecond{{{1, 0}, 1}, {0, 0}, {2, 0}};
    EXPECT_FALSE(IntersectCircleCircle(kUpperHalf, lowerOfSecond, count, points));
    EXPECT_EQ(count, 0);
}

TEST(Intersect2d, IntersectCircleCircleOnOneCircle)
{
    const struct {
        const char* name;
        Arc2d a1;
        // For arcs of one circle, -2 means a common stretch that runs counter-clockwise from p0 to
        // p1. For example, the upper half and the right half share the quarter from (1, 0) to (0,
        // 1).
        std::int32_t count;
        Vec2d p0;
        Vec2d p1;
    } cases[] = {
        // Both ends of the upper half lie on the lower half's chord.
        {"halves", kLowerHalf, -2, {1, 0}, {-1, 0}},
        {"holds start", UnitArc({0, -1}, {0, 1}), -2, {1, 0}, {0, 1}},
        {"holds end", UnitArc({0, 1}, {0, -1}), -2, {0, 1}, {-1, 0}},
        {"inside", UnitArc({0.6, 0.8}, {-0.6, 0.8}), -2, {0.6, 0.8}, {-0.6, 0.8}},
    };
    for (const auto& c : cases) {
        std::int32_t count = 0;
        std::array<Vec2d, 2> points{};
        EXPECT_TRUE(IntersectCircleCircle(kUpperHalf, c.a1, count, points)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        ExpectPoint(points[0], c.p0.x, c.p0.y);
        ExpectPoint(points[1], c.p1.x, c.p1.y);
    }

    std::int32_t count = 0;
    std::array<Vec2d, 2> points{};
    const Arc2d firstQuarter = UnitArc({1, 0}, {0, 1});
    EXPECT_TRUE(IntersectCircleCircle(firstQuarter, UnitArc({0, 1}, {-1, 0}), count, points));
    // Here -1 stands for a single shared end point, unlike FindCircleCircle, where it means equal
    // circles.
    EXPECT_EQ(count, -1); // they touch at (0, 1)
    ExpectPoint(points[0], 0, 1);
    EXPECT_FALSE(IntersectCircleCircle(firstQuarter, UnitArc({-1, 0}, {0, -1}), count, points));
    EXPECT_EQ(count, 0);
}

TEST(Intersect2d, PointInPolygonCountsEdgesHalfOpen)
{
    // Points on the left and bottom sides count as inside, those on the right and top as outside.
    // Squares laid side by side therefore do not both claim a point on their common side.
    const Vec2d square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The point (3, 3) lies in the notch, inside the bounding box but outside the shape.
    const Vec2d lShape[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    const struct {
        const Vec2d* polygon;
        std::int32_t n;
        Vec2d p;
        bool inside;
    } cases[] = {
        {square, 4, {0.5, 0.5}, true}, {square, 4, {0, 0.5}, true},  {square, 4, {0.5, 0}, true},
        {square, 4, {1, 0.5}, false},  {square, 4, {0.5, 1}, false}, {square, 4, {2, 2}, false},
        {lShape, 6, {1, 3}, true},     {lShape, 6, {3, 1}, true},    {lShape, 6, {3, 3}, false},
        {square, 0, {0.5, 0.5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInPolygon(c.n, c.polygon, c.p), c.inside) << c.p.x << "," << c.p.y;
}

} // namespace
