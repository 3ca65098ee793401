// The calculation sheets of the pages: for every closed area a block of
// rows with its measures, the areas counted inside it, and its sides listed
// clockwise from the leftmost vertex.
#include "document/ObjectHolder.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "formats/CalculationRows.h"
#include "formats/SpreadsheetWorkbook.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "platform/strings.h"

namespace {

using Sheet = PXLFormatter::PXLFormatterSheet;
using AreaList = std::vector<AREA_SHAPE_OBJECT*>;

constexpr std::int32_t SizeDecimals = 8;
constexpr std::int32_t VertexDecimals = 6;

// The areas of every page that the sheets list, in drawing order: closed
// outlines that are not poly-lines.
std::map<std::int32_t, AreaList> ListedAreasByPage(OBJECT_HOLDER& store)
{
    LLIST areas;
    store.ListAreas(areas);
    std::map<std::int32_t, AreaList> byPage;
    for (void* item = areas.First(); item; item = areas.Next()) {
        auto* area = static_cast<AREA_CONTAINER*>(item);
        if (area->Member().IsClosed())
            byPage[area->GetPage()].push_back(&area->Member());
    }
    return byPage;
}

SideGeometry Reversed(SideGeometry side)
{
    std::swap(side.arc.start, side.arc.end);
    side.arc.direction = -side.arc.direction;
    return side;
}

// The columns both kinds of side row share.
void WriteChord(Point2D start, Point2D end, const std::u16string& unit, std::int32_t row, Sheet& sheet)
{
    using namespace calculation;
    sheet.SetNumber(Distance(start, end), row, LengthColumn);
    sheet.SetLabel(unit, row, UnitColumn);
    sheet.SetNumber(CompassBearing(start, end), row, BearingColumn);
}

// The side that starts at the leftmost vertex, the highest of equally left
// ones.
std::size_t StartSide(const std::vector<SideGeometry>& sides)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < sides.size(); ++i) {
        const Point2D p = sides[i].arc.start;
        const Point2D b = sides[best].arc.start;
        if (RoundToDecimals(p.x, VertexDecimals) < RoundToDecimals(b.x, VertexDecimals) ||
            (IsZeroAtDecimals(p.x - b.x, VertexDecimals) &&
             RoundToDecimals(p.y, VertexDecimals) > RoundToDecimals(b.y, VertexDecimals)))
            best = i;
    }
    return best;
}

// One row per side from the start vertex on, clockwise: a clockwise outline
// in its own order, a counter-clockwise one walked backwards with every side
// reversed. The number of rows written.
std::int32_t WriteSideRows(const AREA_SHAPE_OBJECT& shape, const std::u16string& unit, std::int32_t firstRow,
                           Sheet& sheet)
{
    const std::int32_t orientation = shape.GetOrientation();
    const std::size_t count = static_cast<std::size_t>(shape.SegmentCount());
    if (count == 0 || orientation == 0)
        return 0;
    std::vector<SideGeometry> sides;
    sides.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        sides.push_back(shape.GetSegmentAt(static_cast<std::int32_t>(i))->GetSegmentData());
    const std::size_t start = StartSide(sides);
    for (std::size_t j = 0; j < count; ++j) {
        // Backwards, the side from vertex k to vertex k-1 is side k-1 reversed.
        const SideGeometry side = orientation == -1 ? sides[(start + j) % count]
                                                    : Reversed(sides[(start + 2 * count - j - 1) % count]);
        OBJECT_HOLDER::WriteSideRow(side, unit, firstRow + static_cast<std::int32_t>(j), sheet);
    }
    return static_cast<std::int32_t>(count);
}

void WriteDataRow(AREA_SHAPE_OBJECT& shape, std::int32_t row, Sheet& sheet)
{
    using namespace calculation;
    const AreaDefinition& definition = *shape.GetDefinition();
    const std::int32_t unit = shape.GetUnit();
    sheet.SetNumber(shape.AreaIdRef(), row, IdColumn);
    sheet.SetLabel(DefinitionText(definition.code), row, CodeColumn);
    sheet.SetLabel(DefinitionText(definition.name), row, NameColumn);
    sheet.SetNumber(RoundToDecimals(shape.GetNetAreaSize(), SizeDecimals), row, SizeColumn);
    sheet.SetLabel(AreaSizeUnit(unit), row, SizeUnitColumn);
    sheet.SetNumber(shape.GetPerimeter(), row, PerimeterColumn);
    sheet.SetLabel(AreaUnitSuffix(unit), row, PerimeterUnitColumn);
    sheet.SetNumber(shape.SegmentCount(), row, SegmentCountColumn);
    sheet.SetNumber(definition.factor, row, FactorColumn);
    sheet.SetNumber(shape.GetMeasuredArea(), row, MeasuredSizeColumn);
}

// From the data row down, one row per area counted inside; an id that names
// no area any more leaves its row empty. The number of rows.
std::int32_t WriteInsideRows(OBJECT_HOLDER& store, AREA_SHAPE_OBJECT& shape, std::int32_t firstRow, Sheet& sheet)
{
    using namespace calculation;
    std::int32_t row = firstRow;
    for (std::int32_t id : shape.SubAreaIdsRef()) {
        if (AREA_SHAPE_OBJECT* inside = store.FindAreaById(id)) {
            sheet.SetNumber(-inside->GetAreaSize(), row, AdjustmentColumn);
            sheet.SetNumber(id, row, InsideIdColumn);
            sheet.SetLabel(DefinitionText(inside->GetDefinition()->name), row, InsideNameColumn);
        }
        ++row;
    }
    return row - firstRow;
}

// The block of one area from its heading row. Returns the row below the
// block, which stays empty: the next block's heading comes after it.
std::int32_t WriteAreaBlock(OBJECT_HOLDER& store, AREA_SHAPE_OBJECT& shape, std::int32_t heading, Sheet& sheet)
{
    using namespace calculation;
    WriteAreaHeading(heading, sheet);
    const std::int32_t data = heading + DataRowOffset;
    WriteDataRow(shape, data, sheet);
    const std::int32_t inside = WriteInsideRows(store, shape, data, sheet);
    WriteSideHeading(heading + SideHeadingOffset, sheet);
    const std::int32_t firstSide = heading + FirstSideOffset;
    const std::int32_t sides = WriteSideRows(shape, AreaUnitSuffix(shape.GetUnit()), firstSide, sheet);
    return std::max(firstSide + sides, data + inside);
}

void WriteAreaBlocks(OBJECT_HOLDER& store, const AreaList& areas, Sheet& sheet)
{
    std::int32_t lastRow = -1;
    for (AREA_SHAPE_OBJECT* shape : areas)
        lastRow = WriteAreaBlock(store, *shape, lastRow + 1, sheet);
}

} // namespace

void OBJECT_HOLDER::WriteSideRow(const SideGeometry& side, const std::u16string& unit, std::int32_t row, Sheet& sheet)
{
    if (side.kind == dAREA2D_OBJECT::KIND_ARC)
        WriteArcSideRow(side.arc, unit, row, sheet);
    else
        WriteLineSideRow(side.Segment(), unit, row, sheet);
}

void OBJECT_HOLDER::WriteLineSideRow(const SegmentRecord& side, const std::u16string& unit, std::int32_t row,
                                     Sheet& sheet)
{
    WriteChord(side.start, side.end, unit, row, sheet);
    sheet.SetNumber(0.0, row, calculation::ArcColumn);
}

void OBJECT_HOLDER::WriteArcSideRow(const ArcRecord& side, const std::u16string& unit, std::int32_t row, Sheet& sheet)
{
    WriteChord(side.start, side.end, unit, row, sheet);
    sheet.SetNumber(ArcAngleDegrees(side), row, calculation::ArcColumn);
    sheet.SetLabel(side.direction == -1 ? u"Right" : u"Left", row, calculation::TurnColumn);
}

void OBJECT_HOLDER::ExportCalculations(SpreadsheetWorkbook& workbook)
{
    const auto byPage = ListedAreasByPage(*this);
    for (std::int32_t page = 1; page <= pageCount_; ++page) {
        Sheet* sheet = workbook.AddSheet(FormatText(u"Sheet %d", page));
        if (!sheet)
            continue;
        const auto areas = byPage.find(page);
        if (areas != byPage.end())
            WriteAreaBlocks(*this, areas->second, *sheet);
    }
}

void OBJECT_HOLDER::FillCalculationSheet(std::int32_t page, PXLFormatter::PXLFormatterSheet& sheet)
{
    const auto byPage = ListedAreasByPage(*this);
    const auto areas = byPage.find(page);
    if (areas != byPage.end())
        WriteAreaBlocks(*this, areas->second, sheet);
}
