/*
 * Checks the arithmetic behind the arc dialog without opening a window: height from chord and
 * sweep, the reverse solution, and the choice of angle button for a sweep. The last two depend on
 * each other, since a solved sweep selects a fixed button only if it equals that button's constant
 * exactly.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dialogs/ArcSolving.h"
#include "geometry/Angles.h"

namespace {

TEST(ArcSolving, HeightFollowsChordAndSweep)
{
    struct Case {
        double length;
        double sweep;
        double height;
    };
    // The height is length / 2 * tan(sweep / 4); for 270 degrees that is 5 * tan(67.5) = 12.07,
    // more than the chord itself.
    const Case cases[] = {
        {10, ANGLE_180, 5.0},
        {10, ANGLE_90, 2.0710678118654755},
        {10, ANGLE_270, 12.071067811865476},
        {10, 0, 0},
        {0, ANGLE_90, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArcHeight(c.length, c.sweep), c.height, 1e-12) << c.length << " " << c.sweep;
}

TEST(ArcSolving, SolvedSweepsChooseTheirButton)
{
    struct Case {
        double length;
        double height;
        int button;
        double degrees;
    };
    // The last row shows the upper limit: 4 * atan(2 * 100 / 4) is about 355.42 degrees, and
    // greater heights approach 360 without reaching it.
    const Case cases[] = {
        {10, 5, IDC_ARC_ANGLE_180, 180},
        {10, 0, IDC_ARC_ANGLE_0, 0},
        {10, 2, IDC_ARC_ANGLE_TYPED, 87.2},
        {10, 12.071067811865476, IDC_ARC_ANGLE_270, 270},
        {4, 100, IDC_ARC_ANGLE_TYPED, 355.42},
    };
    for (const Case& c : cases) {
        // An impossible start value, so a solve that returns true without storing a sweep fails
        // the range check below.
        double sweep = -1;
        ASSERT_TRUE(SolveArcSweep(c.length, c.height, sweep)) << c.length << " " << c.height;
        EXPECT_EQ(ArcAngleButton(sweep), c.button) << c.length << " " << c.height;
        EXPECT_NEAR(sweep * 180 / PI, c.degrees, 0.01) << c.length << " " << c.height;
        EXPECT_GE(sweep, 0);
        EXPECT_LT(sweep, ANGLE_360);
    }
    double sweep = 0;
    ASSERT_TRUE(SolveArcSweep(10, 5, sweep));
    EXPECT_EQ(sweep, ANGLE_180);
}

TEST(ArcSolving, DegenerateChordsAndRisesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN makes ordinary comparisons false, so it can slip past a simple range test. An infinite
    // height would give a full 360 degrees, outside the permitted range.
    const double cases[][2] = {{0, 5}, {0, 0}, {-10, 5}, {10, -1}, {nan, 1}, {10, inf}};
    for (const auto& c : cases) {
        // A refusal must leave the caller's sweep as it was.
        double sweep = 1.25;
        EXPECT_FALSE(SolveArcSweep(c[0], c[1], sweep)) << c[0] << " " << c[1];
        EXPECT_EQ(sweep, 1.25);
    }
}

TEST(ArcSolving, OnlyTheExactConstantsChooseFixedButtons)
{
    EXPECT_EQ(ArcAngleButton(0), IDC_ARC_ANGLE_0);
    EXPECT_EQ(ArcAngleButton(ANGLE_45), IDC_ARC_ANGLE_45);
    EXPECT_EQ(ArcAngleButton(ANGLE_90), IDC_ARC_ANGLE_90);
    EXPECT_EQ(ArcAngleButton(ANGLE_180), IDC_ARC_ANGLE_180);
    EXPECT_EQ(ArcAngleButton(ANGLE_270), IDC_ARC_ANGLE_270);
    // The nearest double below 90 degrees already counts as a typed angle, so there is no
    // tolerance. A full circle has no button of its own.
    EXPECT_EQ(ArcAngleButton(std::nextafter(ANGLE_90, 0.0)), IDC_ARC_ANGLE_TYPED);
    EXPECT_EQ(ArcAngleButton(ANGLE_360), IDC_ARC_ANGLE_TYPED);
}

} // namespace
