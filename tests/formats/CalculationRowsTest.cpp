// The calculation sheet's compass bearings and unit texts.
#include <gtest/gtest.h>

#include <utility>

#include "formats/CalculationRows.h"
#include "geometry/Angles.h"

namespace {

TEST(CalculationRows, BearingsRunClockwiseFromNorth)
{
    struct Case {
        Point2D to;
        double bearing;
    };
    const Case cases[] = {
        {{0, 5}, 0.0},   {{5, 5}, 45.0},    {{5, 0}, 90.0},   {{3, -3}, 135.0},
        {{0, -5}, 180.0}, {{-5, 0}, 270.0}, {{-2, 2}, 315.0},
        {{1e-10, 1}, 0.0}, {{-1e-10, 1}, 0.0}, // a hair off north is north, never 360
    };
    for (const Case& c : cases) {
        const double bearing = CompassBearing({0, 0}, c.to);
        EXPECT_NEAR(bearing, c.bearing, 1e-6) << c.to.x << "," << c.to.y;
        EXPECT_LT(bearing, 360.0);
    }
    EXPECT_EQ(CompassBearing({4, 1}, {4, 9}), 0.0);
    EXPECT_EQ(CompassBearing({4, 1}, {9, 1}), 90.0);
}

TEST(CalculationRows, AngleToBearingLeavesNorthAt360)
{
    // Without the roundings of the sheet's bearing.
    const std::pair<double, double> cases[] = {
        {0.0, 90.0}, {ANGLE_90, 360.0}, {ANGLE_180, 270.0}, {ANGLE_270, 180.0}, {ANGLE_45, 45.0}, {ANGLE_315, 135.0}};
    for (const auto& [radians, bearing] : cases)
        EXPECT_NEAR(AngleToBearing(radians), bearing, 1e-9) << radians;
}

TEST(CalculationRows, UnitTextsAreFeetOrNothing)
{
    EXPECT_EQ(AreaUnitSuffix(0), u"ft");
    EXPECT_EQ(AreaSizeUnit(0), u"ft\u00B2");
    EXPECT_EQ(AreaUnitSuffix(2), u"ft");
    for (std::int32_t metric : {1, 3}) {
        EXPECT_EQ(AreaUnitSuffix(metric), u"");
        EXPECT_EQ(AreaSizeUnit(metric), u"");
    }
}

} // namespace
