/*
 * Converts a symbol block from feet to metres in place and tells whether a sketch is metric. The
 * block's base point is scaled first, then its entities according to their type; a poly-line
 * passes the work on to its vertices. The two public functions do not call each other: the caller
 * has to ask for the unit and decide whether to convert.
 */
#include "data/SymbolScaling.h"

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "formats/DesktopBlock.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Numeric.h"

namespace {

constexpr double MetresPerFoot = 0.3048;

// Multiplies each argument in place; they are taken by reference, so a 10 becomes 3.048 in the
// payload itself.
template <class... Values>
void Scale(Values&... values)
{
    ((values *= MetresPerFoot), ...);
}

void ScaleVertices(VNF_OBJECT_TG_POLYLINE_OBJECT& polyline)
{
    for (VNF_OBJECT_TG_ENTITY_OBJECT& member : polyline.vertices.items) {
        // Members that are not vertices are left as they are.
        if (member.EntityType() != DesktopEntityType::kVertex)
            continue;
        if (auto* vertex = member.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>())
            Scale(vertex->x, vertex->y);
    }
}

// The type picks the payload class to ask for; an entity for which none comes back is passed over.
void ScaleEntity(VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    switch (entity.EntityType()) {
    case DesktopEntityType::kPoint:
        if (auto* point = entity.PayloadAs<VNF_OBJECT_TG_POINT_OBJECT>())
            Scale(point->x, point->y);
        break;
    case DesktopEntityType::kLine:
        if (auto* line = entity.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>())
            Scale(line->startX, line->startY, line->endX, line->endY);
        break;
    case DesktopEntityType::kCircle:
        if (auto* circle = entity.PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>())
            Scale(circle->centreX, circle->centreY, circle->radius);
        break;
    case DesktopEntityType::kArc:
        if (auto* arc = entity.PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>())
            Scale(arc->centreX, arc->centreY, arc->radius);
        break;
    case DesktopEntityType::kPolyline:
        if (auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>())
            ScaleVertices(*polyline);
        break;
    case DesktopEntityType::kEllipse:
        if (auto* ellipse = entity.PayloadAs<VNF_OBJECT_TG_ELLIPSE_OBJECT>())
            Scale(ellipse->centreX, ellipse->centreY);
        break;
    // Texts and insertions sit in the block's coordinates like the rest.
    case DesktopEntityType::kText:
        if (auto* text = entity.PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>())
            Scale(text->x, text->y);
        break;
    case DesktopEntityType::kInsert:
        if (auto* insert = entity.PayloadAs<VNF_OBJECT_TG_INSERT_OBJECT>())
            Scale(insert->x, insert->y);
        break;
    default:
        break;
    }
}

} // namespace

bool IsMetricSketch(const WorldMembers* members)
{
    // Without members or settings the sketch counts as not metric.
    const SKETCH_SETTINGS* settings = members ? members->settings : nullptr;
    return settings && IsMetricUnit(settings->currentUnit);
}

void ScaleSymbolToMetres(VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    // The entities are drawn relative to the base point, so it scales with them.
    Scale(block.header.baseX, block.header.baseY);
    for (VNF_OBJECT_TG_ENTITY_OBJECT& entity : block.entities.items)
        ScaleEntity(entity);
}
