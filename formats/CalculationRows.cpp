/*
 * Writes the heading rows of a calculation sheet and works out values in the form such rows use:
 * unit texts, compass bearings and arc angles. Angles come in as radians counted anticlockwise
 * from east and leave as degrees; bearings run clockwise from north.
 */
#include "formats/CalculationRows.h"

#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"

namespace {

constexpr double DegreesPerRadian = 180.0 / PI;

// Count is deduced from the array, so adding a heading adds its column, starting from column 0.
template <std::size_t Count>
void WriteLabels(const char16_t* const (&texts)[Count], std::int32_t row, PXLFormatter::PXLFormatterSheet& sheet)
{
    for (std::size_t column = 0; column < Count; ++column)
        sheet.SetLabel(texts[column], row, static_cast<std::int32_t>(column));
}

} // namespace

void calculation::WriteAreaHeading(std::int32_t row, PXLFormatter::PXLFormatterSheet& sheet)
{
    static constexpr const char16_t* headings[] = {
        u"Area ID", u"Area code", u"Area name", u"Area size", u"Unit", u"Area perimeter", u"Unit",
        u"Number of segments", u"Factor", u"Actual area size", u"Adjustment amount", u"Area ID", u"Area name"};
    WriteLabels(headings, row, sheet);
}

void calculation::WriteSideHeading(std::int32_t row, PXLFormatter::PXLFormatterSheet& sheet)
{
    static constexpr const char16_t* headings[] = {u"Length", u"Unit", u"Direction", u"Arc", u"Arc Direction"};
    WriteLabels(headings, row, sheet);
}

std::u16string AreaUnitSuffix(std::int32_t unitCode)
{
    return IsMetricUnit(unitCode) ? u"" : u"ft";
}

std::u16string AreaSizeUnit(std::int32_t unitCode)
{
    // A metric unit has an empty suffix and must not get a lone square sign.
    std::u16string unit = AreaUnitSuffix(unitCode);
    if (!unit.empty())
        unit += u"\u00B2";
    return unit;
}

double AngleToBearing(double radians)
{
    // East, 0 radians, gives -90, then 270, and returns 90. North gives 0 and returns 360, which
    // CompassBearing turns into 0.
    double fromNorth = radians * DegreesPerRadian - 90.0;
    if (fromNorth < 0.0)
        fromNorth += 360.0;
    return 360.0 - fromNorth;
}

double CompassBearing(Point2D from, Point2D to)
{
    // The direction is rounded first, so that a side a hair off north
    // reads 0 rather than 359.9999999.
    const double bearing = AngleToBearing(RoundToDecimals(DirectionAngle(from, to), 8));
    return RoundToDecimals(bearing - 360.0, 6) == 0.0 ? 0.0 : bearing;
}

double ArcAngleDegrees(const ArcRecord& arc)
{
    const Point2D centre = ArcCentre(arc);
    double angle = 0.0;
    if (arc.direction == 1)
        angle = DirectionAngle(centre, arc.end) - DirectionAngle(centre, arc.start);
    else if (arc.direction == -1)
        angle = DirectionAngle(centre, arc.start) - DirectionAngle(centre, arc.end);
    // An arc with direction 1 from 350 to 10 degrees gives -340, corrected to 20. A direction
    // other than 1 or -1 gives 0.
    angle *= DegreesPerRadian;
    if (angle > 360.0)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    return RoundToDecimals(angle, 6);
}

