/*
 * Keeps a circular arc as two end points, a sweep and a direction, and draws, stores, hit-tests,
 * labels and exchanges it with desktop entities. Loading, saving, importing and exporting let the
 * pen-object base do its part first. Since arc_ can be changed through the pointer from ArcDataRef
 * without notice, TakeGeometryChange finds changes by comparing it with snapshot_, and UpdateLabel
 * relies on that to refresh the length label.
 */
#include "objects/ArcContainer.h"

#include <cmath>
#include <limits>

#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/DesktopPolyline.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"
#include "shell/WorldScreen.h"

namespace {

constexpr double DegreesToRadians = PI / 180.0;

} // namespace

ARC_CONTAINER::ARC_CONTAINER()
{
    // NaN equals nothing, itself included, so the first comparison reports a change even for an
    // arc still at its default values.
    constexpr double stale = std::numeric_limits<double>::quiet_NaN();
    snapshot_.start = {stale, stale};
    SetTypeCode(ObjectType::Arc);
}

void ARC_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_OBJECT::Attach(component, world);
    CreateLabel(0);
    CreateHandle(&arc_.start, 3);
    CreateHandle(&arc_.end, 4);
}

std::int32_t ARC_CONTAINER::Load(LLIST records)
{
    PEN_OBJECT::Load(records);
    arc_ = UnpackArc(records);
    // Called for its effect: the loaded arc becomes the snapshot, so UpdateLabel leaves the label
    // alone until the arc changes again.
    TakeGeometryChange();
    return 0;
}

LLIST ARC_CONTAINER::Save()
{
    LLIST records = PEN_OBJECT::Save();
    records.Concat(PackArc(arc_));
    return records;
}

void ARC_CONTAINER::Draw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->DrawWorldArc(arc_, ShownPen());
}

void ARC_CONTAINER::ExtendBounds(WorldRect& rect)
{
    ExtendRectByArc(rect, arc_, 0);
}

void ARC_CONTAINER::GetBounds(WorldRect& rect)
{
    // Starting from a point of the arc discards what rect held, whereas ExtendBounds keeps it.
    rect = PointRect(arc_.start);
    ExtendRectByArc(rect, arc_, 0);
}

bool ARC_CONTAINER::CurveHit(Point2D p) const
{
    const Point2D centre = ArcCentre(arc_);
    double a = DirectionAngle(centre, p);
    double s = DirectionAngle(centre, arc_.start);
    double e = DirectionAngle(centre, arc_.end);
    // A range shifted past 360 degrees takes the directions below its
    // lower end along, so that both parts of an arc across 0 degrees hit.
    if (arc_.direction == 1) {
        // From 350 to 10 the end becomes 370. Direction 5 becomes 365 and hits, 355 hits as it is,
        // and 180 becomes 540 and misses.
        if (e < s) {
            e += ANGLE_360;
            if (a < s)
                a += ANGLE_360;
        }
        return s < a && a < e;
    }
    if (arc_.direction == -1) {
        if (s < e) {
            s += ANGLE_360;
            if (a < e)
                a += ANGLE_360;
        }
        return e < a && a < s;
    }
    return false;
}

SELECTION_POINT* ARC_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    SELECTION_POINT* hit = nullptr;
    // This measures the distance to the full circle; CurveHit then limits it to the arc's own
    // range.
    const double fromCurve = std::fabs(Distance(ArcCentre(arc_), *point) - ArcRadius(arc_));
    if (fromCurve < *bestDistance && CurveHit(*point)) {
        *bestDistance = fromCurve;
        hit = FirstHandle();
    }
    // CurveHit leaves out the end directions, so the ends are tested by distance, and win only if
    // nearer than the curve was.
    for (const Point2D end : {arc_.start, arc_.end}) {
        const double fromEnd = Distance(end, *point);
        if (fromEnd < *bestDistance) {
            *bestDistance = fromEnd;
            hit = FirstHandle();
        }
    }
    return hit;
}

bool ARC_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    return HitTestAllHandles(point, out, bestDistance);
}

bool ARC_CONTAINER::TakeGeometryChange()
{
    if (arc_.start.x == snapshot_.start.x && arc_.start.y == snapshot_.start.y && arc_.end.x == snapshot_.end.x &&
        arc_.end.y == snapshot_.end.y && arc_.sweep == snapshot_.sweep && arc_.direction == snapshot_.direction)
        return false;
    // Asking uses the change up: a second call finds none until arc_ differs again.
    snapshot_ = arc_;
    return true;
}

std::int32_t ARC_CONTAINER::UpdateLabel(std::int32_t, std::int32_t kind)
{
    if (!TakeGeometryChange())
        return 0;
    if (TEXT_INFO* label = ShowLengthLabel(kind, ArcLength(arc_)))
        label->PlaceAlongArc(arc_);
    return 0;
}

void ARC_CONTAINER::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    PEN_OBJECT::ImportDesktop(entity, labels);
    const auto* source = entity.PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>();
    if (!source)
        return;
    // Desktop arcs run counter-clockwise from the start angle to the end
    // angle, also across 0 degrees (350 to 10 is 20 degrees).
    double degrees = std::fmod(source->endAngle - source->startAngle, 360.0);
    // fmod keeps the sign of the difference: 10 - 350 = -340 becomes 20 degrees, a sweep of about
    // 0.349 radians.
    if (degrees < 0)
        degrees += 360.0;
    arc_.sweep = degrees * DegreesToRadians;
    arc_.direction = 1;
    const double a1 = source->startAngle * PI / 180.0;
    const double a2 = source->endAngle * PI / 180.0;
    arc_.start = {source->centreX + source->radius * std::cos(a1), source->centreY + source->radius * std::sin(a1)};
    arc_.end = {source->centreX + source->radius * std::cos(a2), source->centreY + source->radius * std::sin(a2)};
}

void ARC_CONTAINER::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    PEN_OBJECT::ExportDesktop(entity, labels);
    VNF_OBJECT_TG_POLYLINE_OBJECT* polyline = BeginDesktopPolyline(entity);
    if (!polyline)
        return;
    VNF_OBJECT_TG_ENTITY_OBJECT vertex = MakeDesktopVertex(*this);
    // The first vertex carries the curve to the second as its bulge; the last has 0.0, as no
    // curved segment follows it.
    AppendDesktopVertex(*polyline, vertex, arc_.start, DesktopBulge(arc_.sweep, arc_.direction));
    AppendDesktopVertex(*polyline, vertex, arc_.end, 0.0, labels.empty() ? 0 : 1);
}
