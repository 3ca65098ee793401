// The calculation sheets filled from the real object store: one block of
// rows per closed area with its measures, the areas counted inside it and
// its sides clockwise from the upper left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/SpreadsheetWorkbook.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "tests/document/StoreFixture.h"
#include "tests/formats/PxlCells.h"

namespace {

// The sweep is in radians and belongs to the side that leaves this corner. Zero means a straight
// side, in which case the direction is not used.
struct Corner {
    double x;
    double y;
    double sweep = 0.0; // an arc side from this corner to the next
    std::int32_t direction = 0;
};

struct Sheets : StoreWorld {
    // A closed area of the code, name, factor and unit, side by side from
    // the first corner.
    AREA_SHAPE_OBJECT& Area(const std::vector<Corner>& corners, const char16_t* code, const char16_t* name,
                            double factor = 1.0, std::int32_t unit = 0, std::int32_t page = 1)
    {
        // Areas get their ids in the order they are created, starting at 0 and counted across all
        // pages. The tests rely on this when they name areas by number.
        AREA_SHAPE_OBJECT& shape = Open(page);
        shape.SetUnit(unit);
        AreaDefinition definition{};
        SetDefinitionText(definition.code, code);
        SetDefinitionText(definition.name, name);
        definition.factor = factor;
        definition.positive = 1;
        shape.SetDefinition(definition);
        for (const Corner& c : corners) {
            // Each corner sets the start point and opens a side at that same place, and the next
            // corner carries it on. The last side is closed by FinishOutline, so four corners give
            // four segments.
            shape.SetStartPoint(c.x, c.y);
            const bool added = c.sweep != 0.0 ? shape.AddArc(c.x, c.y, c.sweep, c.direction, true)
                                              : shape.AddLine(c.x, c.y, true);
            EXPECT_TRUE(added) << c.x << "," << c.y;
        }
        shape.FinishOutline(false);
        return shape;
    }
    // An area without any outline, for tests that need one left open or turned into a poly-line.
    // The cast relies on the store creating an AREA_CONTAINER for ObjectType::Area.
    AREA_SHAPE_OBJECT& Open(std::int32_t page = 1)
    {
        OBJECTSTUB* stub = store.CreateObject(ObjectType::Area, page, nullptr);
        return static_cast<AREA_CONTAINER*>(stub->GetObject())->Member();
    }

    // Writes one page into a new workbook and reads the cells back, so the checks see what ends up
    // in the file format and not the store's own values.
    PxlSheet Fill(std::int32_t page = 1)
    {
        SpreadsheetWorkbook workbook;
        store.FillCalculationSheet(page, *workbook.AddSheet(u"Sheet"));
        return PxlReader(workbook).sheets.at(0);
    }
};

// Corners run counter-clockwise from the lower left, against the order in which the sheet lists
// the sides. The expected rows therefore start along the top edge, from the last corner given
// here.
std::vector<Corner> Rectangle(double x, double y, double width, double height)
{
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

// A block starts with this heading row, has its data one row below and the headings of its sides
// three rows below. The second "Area ID" and "Area name", in columns 11 and 12, belong to the
// areas counted inside.
void ExpectAreaHeadings(const PxlSheet& sheet, int heading)
{
    const char16_t* const area[] = {u"Area ID", u"Area code", u"Area name", u"Area size", u"Unit",
        u"Area perimeter", u"Unit", u"Number of segments", u"Factor", u"Actual area size", u"Adjustment amount",
        u"Area ID", u"Area name"};
    for (int column = 0; column < 13; ++column)
        EXPECT_EQ(sheet.Label(heading, column), area[column]) << "row " << heading << ", column " << column;
    const char16_t* const sides[] = {u"Length", u"Unit", u"Direction", u"Arc", u"Arc Direction"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(sheet.Label(heading + 3, column), sides[column]) << "row " << heading + 3;
}

// The size is what remains after the factor and the areas inside are applied, in the unit shown.
// The last field is the plain measured area from column 9, before either of them.
struct DataRow {
    double id;
    const char16_t* code;
    const char16_t* name;
    double size;
    const char16_t* sizeUnit;
    double perimeter;
    const char16_t* unit;
    double segments;
    double factor;
    double measured;
};

void ExpectDataRow(const PxlSheet& sheet, int row, const DataRow& expected)
{
    SCOPED_TRACE(testing::Message() << "data row " << row);
    EXPECT_EQ(sheet.Number(row, 0), expected.id);
    EXPECT_EQ(sheet.Label(row, 1), expected.code);
    EXPECT_EQ(sheet.Label(row, 2), expected.name);
    EXPECT_DOUBLE_EQ(sheet.Number(row, 3), expected.size);
    EXPECT_EQ(sheet.Label(row, 4), expected.sizeUnit);
    EXPECT_DOUBLE_EQ(sheet.Number(row, 5), expected.perimeter);
    EXPECT_EQ(sheet.Label(row, 6), expected.unit);
    EXPECT_EQ(sheet.Number(row, 7), expected.segments);
    EXPECT_EQ(sheet.Number(row, 8), expected.factor);
    EXPECT_DOUBLE_EQ(sheet.Number(row, 9), expected.measured);
}

// The bearing is in degrees clockwise from straight up, so 90 points right and 180 down. The arc
// is the angle swept in degrees, 0 for a straight side.
struct SideRow {
    double length;
    double bearing;
    double arc;
    const char16_t* turn; // null for a straight side
};

void ExpectSideRows(const PxlSheet& sheet, int first, const char16_t* unit, const std::vector<SideRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        SCOPED_TRACE(testing::Message() << "side row " << row);
        EXPECT_NEAR(sheet.Number(row, 0), rows[i].length, 1e-9);
        EXPECT_EQ(sheet.Label(row, 1), unit);
        EXPECT_NEAR(sheet.Number(row, 2), rows[i].bearing, 1e-6);
        EXPECT_NEAR(sheet.Number(row, 3), rows[i].arc, 1e-6);
        if (rows[i].turn)
            EXPECT_EQ(sheet.Label(row, 4), rows[i].turn);
        else
            EXPECT_FALSE(sheet.HasCell(row, 4));
    }
    // The cell below the last expected side must be empty, otherwise extra sides would go
    // unnoticed.
    EXPECT_FALSE(sheet.HasCell(first + static_cast<int>(rows.size()), 0)) << "no further side";
}

// Feet, metric and feet shown as metres; factors; areas counted inside,
// one of them gone; what is not a closed area gets no rows.
TEST(CalculationSheet, ATableOfAreasInFeetAndMetric)
{
    Sheets world;
    // Ids on this sheet: living area 0, garage 1, patio 2, deck 3. The area on page 2 is number 4
    // and must not appear on the sheet of page 1.
    AREA_SHAPE_OBJECT& living = world.Area(Rectangle(0, 0, 20, 30), u"GLA1", u"Living");
    world.Area(Rectangle(100, 0, 10, 5), u"GAR", u"Garage", 0.5);
    world.Area(Rectangle(200, 0, 4, 2.5), u"PAT", u"Patio", 1.0, 3);
    world.Area(Rectangle(300, 0, 10, 10), u"DCK", u"Deck", 1.0, UNIT_FEET_SHOWN_AS_METRES);
    world.Area({{0, 0}, {5, 0}, {5, 5}}, u"GLA1", u"Other page", 1.0, 0, 2);
    // This poly-line and the open area after it never become closed areas. They are created last,
    // so a block written for either would show up after row 34.
    AREA_SHAPE_OBJECT& polyline = world.Open();
    polyline.SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    polyline.SetStartPoint(0, 0);
    polyline.AddLine(0, 0, true);
    polyline.SetStartPoint(10, 10);
    polyline.AddLine(10, 10, true);
    polyline.FinishPolyline(false);
    AREA_SHAPE_OBJECT& open = world.Open();
    open.SetStartPoint(0, 0);
    open.AddLine(0, 0, true);
    open.SetStartPoint(50, 50);
    open.AddLine(50, 50, true);
    // 99 names no area. It stands between two real ids to show that its row stays reserved and the
    // patio is not moved up.
    living.SubAreaIdsRef() = {1, 99, 2};

    const PxlSheet sheet = world.Fill();
    // Four sides make a block of eight rows, from the heading to the last side, and one empty row
    // follows, so the blocks start nine rows apart.
    for (int heading : {0, 9, 18, 27})
        ExpectAreaHeadings(sheet, heading);
    // The garage counts half, the patio 10 m², the lost id nothing.
    ExpectDataRow(sheet, 1, {0, u"GLA1", u"Living", 600.0 - 25.0 - 10.0, u"ft\u00B2", 100, u"ft", 4, 1, 600});
    ExpectDataRow(sheet, 10, {1, u"GAR", u"Garage", 25, u"ft\u00B2", 30, u"ft", 4, 0.5, 50});
    ExpectDataRow(sheet, 19, {2, u"PAT", u"Patio", 10, u"", 13, u"", 4, 1, 10});
    // The outline is in feet, 10 by 10. Size and perimeter are converted for display, while the
    // measured area remains 100, as do the side lengths of 10 further down.
    ExpectDataRow(sheet, 28, {3, u"DCK", u"Deck", 100 * SQUARE_METRES_PER_SQUARE_FOOT, u"",
                              40 * METRES_PER_FOOT, u"", 4, 1, 100});

    // The areas inside the living area, beside its data row and below.
    EXPECT_EQ(sheet.Number(1, 10), -25.0);
    EXPECT_EQ(sheet.Number(1, 11), 1.0);
    EXPECT_EQ(sheet.Label(1, 12), u"Garage");
    for (int column : {10, 11, 12})
        EXPECT_FALSE(sheet.HasCell(2, column)) << "the row of an id that names no area stays empty";
    EXPECT_EQ(sheet.Number(3, 10), -10.0);
    EXPECT_EQ(sheet.Number(3, 11), 2.0);
    EXPECT_EQ(sheet.Label(3, 12), u"Patio");

    ExpectSideRows(sheet, 4, u"ft", {{20, 90, 0, nullptr}, {30, 180, 0, nullptr}, {20, 270, 0, nullptr},
                                     {30, 0, 0, nullptr}});
    ExpectSideRows(sheet, 22, u"", {{4, 90, 0, nullptr}, {2.5, 180, 0, nullptr}, {4, 270, 0, nullptr},
                                    {2.5, 0, 0, nullptr}});
    // The side lengths are the outline's own, as the measured size is.
    ExpectSideRows(sheet, 31, u"", {{10, 90, 0, nullptr}, {10, 180, 0, nullptr}, {10, 270, 0, nullptr},
                                    {10, 0, 0, nullptr}});

    const std::vector<int> used = sheet.UsedRows();
    // The last block starts at row 27, and its fourth side is in row 27 + 7 = 34.
    EXPECT_EQ(used.back(), 34) << "nothing after the last area's sides";
    for (int empty : {8, 17, 26})
        EXPECT_FALSE(std::count(used.begin(), used.end(), empty)) << "row " << empty << " separates two areas";
}

// Whichever way and wherever the outline was drawn, its sides are listed
// clockwise from the upper left corner.
TEST(CalculationSheet, SidesRunClockwiseFromTheUpperLeftVertex)
{
    const std::vector<std::vector<Corner>> drawings = {
        {{0, 0}, {20, 0}, {20, 30}, {0, 30}},  // counter-clockwise from the lower left
        {{0, 0}, {0, 30}, {20, 30}, {20, 0}},  // clockwise from the lower left
        {{20, 30}, {0, 30}, {0, 0}, {20, 0}},  // counter-clockwise from the upper right
        {{20, 0}, {0, 0}, {0, 30}, {20, 30}},  // clockwise from the lower right
    };
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "drawing " << i);
        // A new store for each drawing, so that the area is the first on its sheet and its sides
        // start in row 4.
        Sheets world;
        world.Area(drawings[i], u"GLA1", u"Living");
        ExpectSideRows(world.Fill(), 4, u"ft", {{20, 90, 0, nullptr}, {30, 180, 0, nullptr}, {20, 270, 0, nullptr},
                                                 {30, 0, 0, nullptr}});
    }
}

// A square with a half circle bulging out of its right side: drawn either
// way, the arc is listed going down, turning right through 180 degrees.
TEST(CalculationSheet, ArcSidesAreListedClockwiseWhicheverWayTheyWereDrawn)
{
    // Both drawings describe the same bay. The arc belongs to the corner it starts from, so it is
    // given at (10, 0) going up in the first and at (10, 10) going down in the second, with the
    // direction reversed.
    const std::vector<std::vector<Corner>> drawings = {
        {{0, 0}, {10, 0, PI, 1}, {10, 10}, {0, 10}},  // counter-clockwise
        {{0, 0}, {0, 10}, {10, 10, PI, -1}, {10, 0}}, // clockwise
    };
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "drawing " << i);
        Sheets world;
        world.Area(drawings[i], u"GLA1", u"Bay");
        const PxlSheet sheet = world.Fill();
        // The side of 10 is the diameter, so the half circle has radius 5 and adds π · 25 / 2,
        // about 39.27, to the square's 100.
        EXPECT_NEAR(sheet.Number(1, 9), 100 + PI * 25 / 2, 1e-9);
        ExpectSideRows(sheet, 4, u"ft", {{10, 90, 0, nullptr}, {10, 180, 180, u"Right"}, {10, 270, 0, nullptr},
                                         {10, 0, 0, nullptr}});
    }
}

// A half disc (a chord and the arc over it) with five areas counted inside:
// their rows run past the side rows, and the next area starts below them.
TEST(CalculationSheet, AreasInsideTakeRowsBesideTheSides)
{
    Sheets world;
    AREA_SHAPE_OBJECT& disc = world.Area({{0, 0}, {10, 0, PI, 1}}, u"GLA1", u"Bay");
    world.Area(Rectangle(0, -10, 10, 5), u"GAR", u"Garage");
    // The patios lie on page 2 and get the ids 2 to 6, after the disc and the garage. They show
    // that an area may be counted inside one on another page.
    for (int k = 0; k < 5; ++k) {
        world.Area(Rectangle(100 + 10 * k, 0, 2, 2), u"PAT", u"Patio", 1.0, 0, 2);
        disc.SubAreaIdsRef().push_back(2 + k);
    }

    const PxlSheet sheet = world.Fill();
    ExpectAreaHeadings(sheet, 0);
    // Five patios of 2 by 2 take 20 from the half disc of about 39.27. The measured area in column
    // 9 stays as it was.
    EXPECT_NEAR(sheet.Number(1, 3), RoundToDecimals(PI * 25 / 2 - 20, 8), 1e-12) << "rounded to 8 decimals";
    EXPECT_NEAR(sheet.Number(1, 9), PI * 25 / 2, 1e-12);
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(sheet.Number(row, 10), -4.0);
        // Row 1 holds id 2, so the id is one more than the row.
        EXPECT_EQ(sheet.Number(row, 11), row + 1.0);
        EXPECT_EQ(sheet.Label(row, 12), u"Patio");
    }
    // Both corners are equally high, so the left one counts as the upper left. From there the arc
    // runs clockwise over the top to the right, and the chord leads back. The length of the arc's
    // row is its chord, 10.
    ExpectSideRows(sheet, 4, u"ft", {{10, 90, 180, u"Right"}, {10, 270, 0, nullptr}});
    EXPECT_FALSE(sheet.HasCell(6, 10));
    // The rows of both lists end at 5, row 6 stays empty and the next area begins at 7.
    ExpectAreaHeadings(sheet, 7);
    EXPECT_EQ(sheet.Label(8, 2), u"Garage");
}

TEST(CalculationSheet, EveryPageHasItsSheetAndTakenNamesAreSkipped)
{
    Sheets world;
    world.store.AppendPage();
    world.store.AppendPage();
    world.Area(Rectangle(0, 0, 10, 10), u"GLA1", u"First", 1.0, 0, 1);
    world.Area(Rectangle(0, 0, 5, 5), u"GLA1", u"Third", 1.0, 0, 3);

    SpreadsheetWorkbook workbook;
    // Takes the name of page 2 in advance. The single cell shows afterwards that the export
    // neither replaced this sheet nor wrote into it.
    workbook.AddSheet(u"Sheet 2")->SetLabel(u"kept", 0, 0);
    world.store.ExportCalculations(workbook);
    world.store.ExportCalculations(workbook); // every name is taken now

    const std::vector<PxlSheet> sheets = PxlReader(workbook).sheets;
    // Still three sheets after two exports: the second run found every name taken and added
    // nothing. The new sheets follow the existing one, so "Sheet 2" comes first.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, u"Sheet 2");
    EXPECT_EQ(sheets[0].Label(0, 0), u"kept");
    EXPECT_EQ(sheets[0].UsedRows().size(), 1u);
    EXPECT_EQ(sheets[1].name, u"Sheet 1");
    EXPECT_EQ(sheets[1].Label(1, 2), u"First");
    // One area with four sides ends in row 7. A second block from the repeated export would reach
    // further down.
    EXPECT_EQ(sheets[1].UsedRows().back(), 7);
    EXPECT_EQ(sheets[2].name, u"Sheet 3");
    EXPECT_EQ(sheets[2].Label(1, 2), u"Third");
    EXPECT_EQ(sheets[2].UsedRows().back(), 7);
}

TEST(CalculationSheet, SideRowsGiveLengthBearingAngleAndTurn)
{
    SpreadsheetWorkbook workbook;
    SpreadsheetWorkbook::Sheet& sheet = *workbook.AddSheet(u"Sheet 1");
    // A quarter circle about (0, 0) from (10, 0) to (0, 10), turning
    // clockwise, and the same arc the other way round.
    const ArcRecord clockwise{{0, 10}, {10, 0}, ANGLE_90, -1};
    // The bearing runs from a record's first point to its second. The clockwise record goes from
    // (0, 10) to (10, 0), right and down, which is 135 degrees. Exchanging the points turns it by
    // 180 degrees to 315.
    const ArcRecord counterClockwise{{10, 0}, {0, 10}, ANGLE_90, 1};
    OBJECT_HOLDER::WriteArcSideRow(clockwise, u"ft", 0, sheet);
    OBJECT_HOLDER::WriteArcSideRow(counterClockwise, u"", 1, sheet);
    OBJECT_HOLDER::WriteLineSideRow({{0, 0}, {3, 4}}, u"ft", 2, sheet);
    const ArcRecord half{{0, 0}, {10, 0}, PI, 1};
    OBJECT_HOLDER::WriteArcSideRow(half, u"ft", 3, sheet);
    // Same points and angle as the half circle above, but with direction 0, which tells what is
    // written when an arc has no turn.
    const ArcRecord noTurn{{0, 0}, {10, 0}, PI, 0};
    OBJECT_HOLDER::WriteArcSideRow(noTurn, u"ft", 4, sheet);

    const PxlSheet cells = PxlReader(workbook).sheets.at(0);
    // The length is the straight distance of about 14.14 between the end points, not the 15.71
    // along the arc.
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
    // The step of 3 across and 4 up gives atan(3/4), about 36.87 degrees, measured from straight
    // up. Measured from the x axis it would be 53.13.
    EXPECT_NEAR(cells.Number(2, 2), 36.869897646, 1e-6);
    EXPECT_EQ(cells.Number(2, 3), 0.0);
    EXPECT_FALSE(cells.HasCell(2, 4)) << "a straight side has no turn";

    EXPECT_EQ(cells.Number(3, 3), 180.0);
    // The sweep of 180 degrees is dropped without a direction, yet the turn is still labelled. In
    // these rows -1 gives "Right", and both 1 and 0 give "Left".
    EXPECT_EQ(cells.Number(4, 3), 0.0) << "no direction, no angle";
    EXPECT_EQ(cells.Label(4, 4), u"Left");
}

} // namespace
