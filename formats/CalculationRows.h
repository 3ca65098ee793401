// The rows of the calculation sheet that need no document: the headings,
// the unit texts, and one row per side of an area's outline with its
// length, compass bearing and, for arcs, the arc's angle and turn.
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

// Degrees clockwise from north (+y): east 90, south 180, west 270, north 0
// (never 360).
double CompassBearing(Point2D from, Point2D to);
// The angle an arc side turns through about its centre, in degrees from 0
// to 360 at 6 decimals; 0 for a direction other than +1 and -1.
double ArcAngleDegrees(const ArcRecord& arc);

// Length, unit, bearing and arc angle 0.
void WriteLineSideRow(const SegmentRecord& side, const std::u16string& unit, std::int32_t row,
                      PXLFormatter::PXLFormatterSheet& sheet);
// Chord length, unit, chord bearing, arc angle and "Right" (clockwise) or
// "Left".
void WriteArcSideRow(const ArcRecord& side, const std::u16string& unit, std::int32_t row,
                     PXLFormatter::PXLFormatterSheet& sheet);
