/*
 * Keeps a circle as centre and radius, and derives its bounds, hit distance, diameter label and
 * stored forms from those two values. A snapshot of the geometry last seen decides whether the
 * label needs refreshing, and loading updates it too. In desktop files the circle is written as a
 * closed poly-line of two half circles, which the import turns back into centre and radius.
 */
#include "objects/CircleContainer.h"

#include <cmath>
#include <limits>

#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/DesktopPolyline.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"

namespace {

WorldRect CircleBounds(const CircleGeometry& circle)
{
    const double r = std::fabs(circle.radius);
    // The order is top, left, bottom, right. Centre (10, 20) with radius -5 gives 25, 5, 15, 15;
    // without fabs a negative radius would swap opposite edges.
    return {circle.centre.y + r, circle.centre.x - r, circle.centre.y - r, circle.centre.x + r};
}

} // namespace

CIRCLE_CONTAINER::CIRCLE_CONTAINER()
{
    // NaN is unequal to everything, so the first TakeGeometryChange reports a change even if the
    // geometry still has its initial values.
    geometrySnapshot_.radius = std::numeric_limits<double>::quiet_NaN();
    SetTypeCode(ObjectType::Circle);
}

void CIRCLE_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    CreateLabel(0);
    CreateHandle(&geometry_.centre, 10);
}

std::int32_t CIRCLE_CONTAINER::Load(LLIST records)
{
    PEN_AND_BRUSH_OBJECT::Load(records);
    UnpackCircle(records, geometry_.centre, geometry_.radius);
    // Called only to move the snapshot on, so that the loaded geometry does not count as a change.
    TakeGeometryChange();
    return 0;
}

LLIST CIRCLE_CONTAINER::Save()
{
    LLIST records = PEN_AND_BRUSH_OBJECT::Save();
    records.Concat(PackCircle(geometry_.centre, geometry_.radius));
    return records;
}

void CIRCLE_CONTAINER::Draw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->DrawWorldCircle(geometry_, *GetPen(), *GetBrush());
}

void CIRCLE_CONTAINER::ExtendBounds(WorldRect& rect)
{
    ExtendRectByRect(rect, CircleBounds(geometry_), 0);
}

void CIRCLE_CONTAINER::GetBounds(WorldRect& rect)
{
    rect = CircleBounds(geometry_);
}

SELECTION_POINT* CIRCLE_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    if (!PointInRect(*point, GrowWorldRect(CircleBounds(geometry_), *bestDistance)))
        return nullptr;
    // Negative inside the circle: 4 from the centre with radius 10 gives -6, reported as 0. The
    // raw value is compared, so an inside point still wins when the best distance so far is
    // already 0.
    const double distance = Distance(geometry_.centre, *point) - geometry_.radius;
    if (distance >= *bestDistance)
        return nullptr;
    *bestDistance = distance < 0 ? 0.0 : distance;
    return FirstHandle();
}

bool CIRCLE_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    return HitTestAllHandles(point, out, bestDistance);
}

bool CIRCLE_CONTAINER::TakeGeometryChange()
{
    if (geometry_.centre.x == geometrySnapshot_.centre.x && geometry_.centre.y == geometrySnapshot_.centre.y &&
        geometry_.radius == geometrySnapshot_.radius)
        return false;
    geometrySnapshot_ = geometry_;
    return true;
}

std::int32_t CIRCLE_CONTAINER::UpdateLabel(std::int32_t, std::int32_t kind)
{
    // This consumes the change, so a second call with the same geometry leaves the label alone,
    // even if kind differs.
    if (!TakeGeometryChange())
        return 0;
    const double diameter = geometry_.radius >= 0 ? 2 * geometry_.radius : -2 * geometry_.radius;
    if (TEXT_INFO* label = ShowLengthLabel(kind, diameter))
        label->CentreOn(geometry_.centre);
    return 0;
}

void CIRCLE_CONTAINER::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    PEN_AND_BRUSH_OBJECT::ImportDesktop(entity, labels);
    layerName_ = entity.common.layerName.Text();
    // An entity without a circle payload is tried as two half circles; if that fails too, the
    // geometry stays as it was.
    if (const auto* circle = entity.PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>()) {
        geometry_.centre = {circle->centreX, circle->centreY};
        geometry_.radius = circle->radius;
        return;
    }
    ImportHalfCircles(entity);
}

void CIRCLE_CONTAINER::ImportHalfCircles(const VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    const std::optional<SegmentRecord> diameter = HalfCirclesDiameter(entity);
    if (!diameter)
        return;
    const Point2D p = diameter->start;
    const Point2D q = diameter->end;
    geometry_.radius = Distance(p, q) / 2;
    const double a = DirectionAngle(p, q);
    // Half the diameter from p towards q is the centre: p (0, 0) and q (10, 0) give radius 5 and
    // centre (5, 0).
    geometry_.centre = {p.x + geometry_.radius * std::cos(a), p.y + geometry_.radius * std::sin(a)};
}

void CIRCLE_CONTAINER::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    PEN_AND_BRUSH_OBJECT::ExportDesktop(entity, labels);
    entity.common.layerName.Set(layerName_);
    VNF_OBJECT_TG_POLYLINE_OBJECT* polyline = BeginDesktopPolyline(entity);
    if (!polyline)
        return;
    polyline->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    VNF_OBJECT_TG_ENTITY_OBJECT vertex = MakeDesktopVertex(*this);
    // A half circle sweeps PI, and its bulge is the tangent of a quarter of that, about 1.
    // HalfCirclesDiameter compares the sweep with PI exactly, so computing this value another way
    // could keep the circle from being recognised on import.
    const double bulge = std::tan(PI / 4);
    const Point2D& c = geometry_.centre;
    const double r = geometry_.radius;
    AppendDesktopVertex(*polyline, vertex, {c.x + r * std::cos(0.0), c.y + r * std::sin(0.0)}, bulge);
    AppendDesktopVertex(*polyline, vertex, {c.x + r * std::cos(ANGLE_180), c.y + r * std::sin(ANGLE_180)}, bulge);
}
