/*
 * Builds desktop poly-lines and converts between arc sweeps and vertex bulges. An exporter first
 * turns its entity into a poly-line, then makes one vertex entity carrying the pen, and passes
 * that vertex to the append step for each point. HalfCirclesDiameter reads such a poly-line back
 * when it describes a full circle.
 */
#include "objects/DesktopPolyline.h"

#include <cmath>

#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "objects/PenObjects.h"

namespace {

// Desktop line type drawn solid like style 0.
constexpr std::int32_t SolidLineType = 1000;

} // namespace

VNF_OBJECT_TG_POLYLINE_OBJECT* BeginDesktopPolyline(VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    entity.SetEntityType(DesktopEntityType::kPolyline);
    entity.payload = entity.CreateEntity(DesktopEntityType::kPolyline);
    return entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
}

bool CarriesDesktopWidth(const PenStyle& pen)
{
    return pen.style == PenStyle::Solid || pen.style == SolidLineType;
}

VNF_OBJECT_TG_VERTEX_OBJECT* BeginDesktopVertex(VNF_OBJECT_TG_ENTITY_OBJECT& entity, double width)
{
    entity.SetEntityType(DesktopEntityType::kVertex);
    entity.payload = entity.CreateEntity(DesktopEntityType::kVertex);
    auto* record = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    if (!record)
        return nullptr;
    record->startWidth = width;
    record->endWidth = width;
    return record;
}

VNF_OBJECT_TG_ENTITY_OBJECT MakeDesktopVertex(PEN_OBJECT& owner)
{
    VNF_OBJECT_TG_ENTITY_OBJECT vertex;
    // A solid pen of width 12 gives a vertex width of about 2; a pen of another style gets 0.
    const PenStyle& pen = *owner.GetPen();
    // Lines, arcs and shapes scale by the double nearest to a sixth.
    BeginDesktopVertex(vertex, CarriesDesktopWidth(pen) ? static_cast<double>(pen.width) * (1.0 / 6.0) : 0.0);
    owner.ExportDesktopPen(vertex);
    return vertex;
}

void AppendDesktopVertex(VNF_OBJECT_TG_POLYLINE_OBJECT& polyline, VNF_OBJECT_TG_ENTITY_OBJECT& vertex, Point2D at,
                         double bulge, std::int16_t oldWord)
{
    // Position and bulge are overwritten on every call while width and pen stay, so one vertex
    // entity serves a whole outline.
    if (auto* record = vertex.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()) {
        record->x = at.x;
        record->y = at.y;
        record->bulge = bulge;
    }
    vertex.oldWord = oldWord;
    polyline.vertices.items.push_back(vertex);
}

double DesktopBulge(double sweep, std::int32_t direction)
{
    // A quarter circle, sweep PI / 2, gives tan(PI / 8), about 0.414, or -0.414 for direction -1.
    const double bulge = std::tan(sweep / 4.0);
    return direction == -1 ? -bulge : bulge;
}

double SweepOfDesktopBulge(double bulge)
{
    // The sign is dropped, so callers needing the turn must look at the bulge itself. A bulge of 0
    // gives sweep 0.
    return 4.0 * std::atan(std::fabs(bulge));
}

std::optional<SegmentRecord> HalfCirclesDiameter(const VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    const auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    if (!polyline || polyline->vertices.items.size() != 2)
        return std::nullopt;
    const auto* first = polyline->vertices.items[0].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    const auto* second = polyline->vertices.items[1].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    // Equal bulges include equal signs: with opposite signs the two halves would lie on the same
    // side of the diameter and form no circle.
    if (!first || !second || SweepOfDesktopBulge(first->bulge) != PI || second->bulge != first->bulge)
        return std::nullopt;
    return SegmentRecord{{first->x, first->y}, {second->x, second->y}};
}
