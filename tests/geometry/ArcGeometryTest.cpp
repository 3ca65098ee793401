/*
 * Checks the arc functions against values worked out by hand, with the y axis pointing up and
 * direction 1 meaning counter-clockwise. An ArcRecord holds two end points, a sweep angle and a
 * direction, so centre, radius, segment area, length and midpoint are all derived from those four.
 * The later tests cover degenerate records, the angles an arc passes through, and its conversion
 * to points.
 */
#include "geometry/ArcGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"

namespace {

// Radius of a quarter arc over a chord of 2: half the chord over sin(45 degrees), 1 / 0.7071.
const double kRoot2 = std::sqrt(2.0);

TEST(ArcGeometry, CentreRadiusSegmentAreaLengthMidpoint)
{
    const struct {
        const char* name;
        ArcRecord arc;
        Point2D centre;
        double radius;
        // Area between arc and chord, r * r / 2 * (sweep - sin(sweep)). For the quarter that is 2
        // / 2 * (PI / 2 - 1); the major arc has the rest of the circle, 2 * PI minus that.
        double segmentArea;
        double length;
        Point2D midpoint;
    } cases[] = {
        {"quarter, counter-clockwise", {{0, 0}, {2, 0}, ANGLE_90, 1}, {1, 1}, kRoot2, PI / 2 - 1,
         ANGLE_90 * kRoot2, {1, 1 - kRoot2}},
        {"quarter, clockwise", {{0, 0}, {2, 0}, ANGLE_90, -1}, {1, -1}, kRoot2, PI / 2 - 1, ANGLE_90 * kRoot2,
         {1, kRoot2 - 1}},
        {"major, counter-clockwise", {{0, 0}, {2, 0}, ANGLE_270, 1}, {1, -1}, kRoot2, 2 * PI - (PI / 2 - 1),
         ANGLE_270 * kRoot2, {1, -1 - kRoot2}},
        {"half circle", {{0, 0}, {2, 0}, PI, 1}, {1, 0}, 1, PI / 2, PI, {1, -1}},
        {"major of radius 1, clockwise", {{0, 0}, {1, 1}, ANGLE_270, -1}, {0, 1}, 1, PI - (PI / 2 - 1) / 2,
         ANGLE_270, {-std::sqrt(0.5), 1 + std::sqrt(0.5)}},
        {"straight", {{0, 0}, {4, 2}, 0, 1}, {2, 1}, std::sqrt(5.0), 0, std::sqrt(20.0), {2, 1}},
    };
    for (const auto& c : cases) {
        const Point2D centre = ArcCentre(c.arc);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-12) << c.name;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-12) << c.name;
        EXPECT_NEAR(ArcRadius(c.arc), c.radius, 1e-12) << c.name;
        EXPECT_NEAR(ArcSegmentArea(c.arc), c.segmentArea, 1e-12) << c.name;
        EXPECT_NEAR(ArcLength(c.arc), c.length, 1e-12) << c.name;
        const Point2D mid = ArcMidpoint(c.arc);
        EXPECT_NEAR(mid.x, c.midpoint.x, 1e-12) << c.name;
        EXPECT_NEAR(mid.y, c.midpoint.y, 1e-12) << c.name;
        if (c.arc.sweep != 0) {
            EXPECT_TRUE(IsPointOnArc(c.arc, mid)) << c.name;
        }
    }
}

TEST(ArcGeometry, FullTurnAndZeroChordStayFinite)
{
    // Chord / (2 * sin(sweep / 2)) divides by about zero at a full turn, and a zero chord fixes no
    // direction to the centre. No particular value is expected here, just no infinity or NaN.
    for (const ArcRecord& arc : {ArcRecord{{0, 0}, {0, 0}, ANGLE_360, 1}, ArcRecord{{0, 0}, {2, 0}, ANGLE_360, 1},
                                 ArcRecord{{1, 1}, {1, 1}, ANGLE_90, 1}}) {
        EXPECT_TRUE(std::isfinite(ArcRadius(arc)));
        EXPECT_TRUE(std::isfinite(ArcCentre(arc).x) && std::isfinite(ArcCentre(arc).y));
        EXPECT_TRUE(std::isfinite(ArcSegmentArea(arc)));
    }
}

TEST(ArcGeometry, ArcContainsAngle)
{
    // Both run from 180 degrees round the centre (1, 0); direction alone decides whether they pass
    // 270 or 90.
    const ArcRecord below{{0, 0}, {2, 0}, PI, 1};
    const ArcRecord above{{0, 0}, {2, 0}, PI, -1};
    EXPECT_TRUE(ArcContainsAngle(below, ANGLE_270));
    EXPECT_FALSE(ArcContainsAngle(below, ANGLE_90));
    EXPECT_TRUE(ArcContainsAngle(above, ANGLE_90));
    EXPECT_FALSE(ArcContainsAngle(above, ANGLE_270));
    EXPECT_TRUE(ArcContainsAngle(below, ANGLE_180)); // its start
    // A quarter from the top of a circle to its right side, crossing 0 degrees.
    const ArcRecord crossing{{0, 1}, {1, 0}, ANGLE_90, -1};
    EXPECT_TRUE(ArcContainsAngle(crossing, ANGLE_45));
    EXPECT_FALSE(ArcContainsAngle(crossing, ANGLE_180));
}

TEST(ArcGeometry, AppendArcPoints)
{
    std::vector<Point2D> points{{9, 9}};
    const ArcRecord below{{0, 0}, {2, 0}, PI, 1};
    AppendArcPoints(points, below, 32);
    ASSERT_EQ(points.size(), 33u);
    EXPECT_EQ(points[0].x, 9); // appended, not replaced
    for (int k = 0; k < 32; ++k) {
        // The 32 points include both ends, which leaves 31 steps; k = 31 gives 2 * PI, the end
        // point (2, 0).
        const double angle = PI + k * (PI / 31);
        EXPECT_NEAR(points[1 + k].x, 1 + std::cos(angle), 1e-12) << k;
        EXPECT_NEAR(points[1 + k].y, std::sin(angle), 1e-12) << k;
    }
    EXPECT_NEAR(points.back().x, 2, 1e-12);

    points.clear();
    // With sweep 0 the requested 32 is ignored and the two ends suffice.
    AppendArcPoints(points, {{0, 0}, {3, 4}, 0, 1}, 32);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].y, 4);
}

} // namespace
