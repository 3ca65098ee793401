// The side rows of the calculation sheet: compass bearings, arc angles and
// turns, and the unit texts.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/CalculationRows.h"
#include "geometry/Angles.h"
#include "tests/formats/PxlCells.h"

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

TEST(CalculationRows, SideRowsGiveLengthBearingAngleAndTurn)
{
    SpreadsheetWorkbook workbook;
    SpreadsheetWorkbook::Sheet& sheet = *workbook.AddSheet(u"Sheet 1");
    // A quarter circle about (0, 0) from (10, 0) to (0, 10), turning
    // clockwise, and the same arc the other way round.
    const ArcRecord clockwise{{0, 10}, {10, 0}, ANGLE_90, -1};
    const ArcRecord counterClockwise{{10, 0}, {0, 10}, ANGLE_90, 1};
    WriteArcSideRow(clockwise, u"ft", 0, sheet);
    WriteArcSideRow(counterClockwise, u"", 1, sheet);
    WriteLineSideRow({{0, 0}, {3, 4}}, u"ft", 2, sheet);
    const ArcRecord half{{0, 0}, {10, 0}, PI, 1};
    WriteArcSideRow(half, u"ft", 3, sheet);
    const ArcRecord noTurn{{0, 0}, {10, 0}, PI, 0};
    WriteArcSideRow(noTurn, u"ft", 4, sheet);

    const PxlSheet cells = PxlReader(workbook).sheets.at(0);
    EXPECT_DOUBLE_EQ(cells.Number(0, 0), std::sqrt(200.0)) << "the chord";
    EXPECT_EQ(cells.Label(0, 1), u"ft");
    EXPECT_NEAR(cells.Number(0, 2), 135.0, 1e-6);
    EXPECT_EQ(cells.Number(0, 3), 90.0);
    EXPECT_EQ(cells.Label(0, 4), u"Right");

    EXPECT_EQ(cells.Label(1, 1), u"");
    EXPECT_NEAR(cells.Number(1, 2), 315.0, 1e-6);
    EXPECT_EQ(cells.Number(1, 3), 90.0) << "the same angle walked the other way";
    EXPECT_EQ(cells.Label(1, 4), u"Left");

    EXPECT_DOUBLE_EQ(cells.Number(2, 0), 5.0);
    EXPECT_NEAR(cells.Number(2, 2), 36.869897646, 1e-6);
    EXPECT_EQ(cells.Number(2, 3), 0.0);
    EXPECT_FALSE(cells.HasCell(2, 4)) << "a straight side has no turn";

    EXPECT_EQ(cells.Number(3, 3), 180.0);
    EXPECT_EQ(cells.Number(4, 3), 0.0) << "no direction, no angle";
    EXPECT_EQ(cells.Label(4, 4), u"Left");
}

} // namespace
