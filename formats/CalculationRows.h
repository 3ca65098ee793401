// What the calculation sheet's rows need that no document holds: the
// headings, the columns, the unit texts, and a side's compass bearing and
// arc angle.
#pragma once

#include <cstdint>
#include <string>

#include "formats/PXLFormatter.h"
#include "geometry/Point2D.h"

namespace calculation {

// Columns of an area's data row and of the rows of the areas inside it.
enum AreaColumn : std::int32_t {
    IdColumn = 0,
    CodeColumn,
    NameColumn,
    SizeColumn,
    SizeUnitColumn,
    PerimeterColumn,
    PerimeterUnitColumn,
    SegmentCountColumn,
    FactorColumn,
    MeasuredSizeColumn,
    AdjustmentColumn,
    InsideIdColumn,
    InsideNameColumn,
};

// Columns of a side row.
enum SideColumn : std::int32_t { LengthColumn = 0, UnitColumn, BearingColumn, ArcColumn, TurnColumn };

// Offsets from an area's heading row.
inline constexpr std::int32_t DataRowOffset = 1;
inline constexpr std::int32_t SideHeadingOffset = 3;
inline constexpr std::int32_t FirstSideOffset = 4;

void WriteAreaHeading(std::int32_t row, PXLFormatter::PXLFormatterSheet& sheet);
void WriteSideHeading(std::int32_t row, PXLFormatter::PXLFormatterSheet& sheet);

} // namespace calculation

// "ft" unless the unit code is one of the metric codes 1 and 3, which have
// no unit text.
std::u16string AreaUnitSuffix(std::int32_t unitCode);
// The suffix with "²" added when there is one.
std::u16string AreaSizeUnit(std::int32_t unitCode);

// Degrees clockwise from north (+y) of a direction in radians
// counter-clockwise from +x, unrounded: north is 360 here.
double AngleToBearing(double radians);
// Degrees clockwise from north (+y): east 90, south 180, west 270, north 0
// (never 360).
double CompassBearing(Point2D from, Point2D to);
// The angle an arc side turns through about its centre, in degrees from 0
// to 360 at 6 decimals; 0 for a direction other than +1 and -1.
double ArcAngleDegrees(const ArcRecord& arc);

