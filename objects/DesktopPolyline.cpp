#include "objects/DesktopPolyline.h"

#include "formats/DesktopPayloads.h"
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

VNF_OBJECT_TG_ENTITY_OBJECT MakeDesktopVertex(PEN_OBJECT& owner)
{
    VNF_OBJECT_TG_ENTITY_OBJECT vertex;
    vertex.SetEntityType(DesktopEntityType::kVertex);
    vertex.payload = vertex.CreateEntity(DesktopEntityType::kVertex);
    owner.ExportDesktopPen(vertex);
    const PenStyle& pen = *owner.GetPen();
    const double width = pen.style == PenStyle::Solid || pen.style == SolidLineType
                             ? static_cast<double>(pen.width) * (1.0 / 6.0)
                             : 0.0;
    if (auto* record = vertex.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()) {
        record->startWidth = width;
        record->endWidth = width;
    }
    return vertex;
}

void AppendDesktopVertex(VNF_OBJECT_TG_POLYLINE_OBJECT& polyline, VNF_OBJECT_TG_ENTITY_OBJECT& vertex, Point2D at,
                         double bulge, std::int16_t oldWord)
{
    if (auto* record = vertex.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()) {
        record->x = at.x;
        record->y = at.y;
        record->bulge = bulge;
    }
    vertex.oldWord = oldWord;
    polyline.vertices.items.push_back(vertex);
}
