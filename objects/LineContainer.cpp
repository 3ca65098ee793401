/*
 * Holds a line as two world points and keeps its length label in step with them. snapshot_ records
 * the ends as TakeGeometryChange last saw them, and UpdateLabel rewrites the label when they
 * differ. SetPoints and writes through PointsRef leave the snapshot alone, which is how the next
 * UpdateLabel notices the move.
 */
#include "objects/LineContainer.h"

#include <limits>

#include "formats/DesktopPayloads.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/DesktopPolyline.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"
#include "shell/WorldScreen.h"

namespace {

// With zeros in its place, a new line whose ends both lie at (0, 0) would look unchanged on the
// first check.
constexpr double Stale = std::numeric_limits<double>::quiet_NaN();

} // namespace

LINE_CONTAINER::LINE_CONTAINER() : snapshot_{{Stale, Stale}, {Stale, Stale}}
{
    SetTypeCode(ObjectType::Line);
}

void LINE_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_OBJECT::Attach(component, world);
    CreateLabel(0);
    CreateHandle(&ends_[0], 1);
    CreateHandle(&ends_[1], 2);
}

std::int32_t LINE_CONTAINER::Load(LLIST records)
{
    PEN_OBJECT::Load(records);
    UnpackLine(records, ends_[0], ends_[1]);
    // Uses up the change that loading made, so UpdateLabel leaves the label alone until an end
    // moves again.
    TakeGeometryChange();
    return 0;
}

LLIST LINE_CONTAINER::Save()
{
    LLIST records = PEN_OBJECT::Save();
    records.Concat(PackLine(ends_[0], ends_[1]));
    return records;
}

void LINE_CONTAINER::Draw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->DrawWorldLine(SegmentRecord{ends_[0], ends_[1]}, ShownPen());
}

void LINE_CONTAINER::ExtendBounds(WorldRect& rect)
{
    ExtendRectByPoint(rect, ends_[0], 0);
    ExtendRectByPoint(rect, ends_[1], 0);
}

void LINE_CONTAINER::GetBounds(WorldRect& rect)
{
    // Starting from one end discards what rect held, whereas ExtendBounds grows the rectangle it
    // is given.
    rect = PointRect(ends_[0]);
    ExtendRectByPoint(rect, ends_[1], 0);
}

SELECTION_POINT* LINE_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    WorldRect bounds;
    GetBounds(bounds);
    // A quick rejection before the exact distance. Growing by the tolerance is needed because a
    // horizontal or vertical line has bounds without height or width.
    if (!PointInRect(*point, GrowWorldRect(bounds, *bestDistance)))
        return nullptr;
    // For a line from (0, 0) to (10, 0) and a tolerance of 2, (5, 1) hits at distance 1. (11.5,
    // 1.5) lies inside the grown bounds but is about 2.12 from the end, so it misses.
    const double distance = PointSegmentDistance(ends_[0], ends_[1], *point);
    if (distance > *bestDistance)
        return nullptr;
    *bestDistance = distance;
    return FirstHandle();
}

bool LINE_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    return HitTestAllHandles(point, out, bestDistance);
}

bool LINE_CONTAINER::TakeGeometryChange()
{
    // Exact comparison: NaN in a fresh snapshot always counts as a change.
    if (ends_[0].x == snapshot_[0].x && ends_[0].y == snapshot_[0].y && ends_[1].x == snapshot_[1].x &&
        ends_[1].y == snapshot_[1].y)
        return false;
    snapshot_[0] = ends_[0];
    snapshot_[1] = ends_[1];
    return true;
}

std::int32_t LINE_CONTAINER::UpdateLabel(std::int32_t, std::int32_t kind)
{
    if (!TakeGeometryChange())
        return 0;
    // No label is placed when the one of this kind is missing or is not a TEXT_INFO; the change
    // has been used up all the same.
    if (TEXT_INFO* label = ShowLengthLabel(kind, Distance(ends_[0], ends_[1])))
        label->PlaceAlongSegment(ends_[0], ends_[1]);
    return 0;
}

void LINE_CONTAINER::SetPoints(Point2D first, Point2D second)
{
    ends_[0] = first;
    ends_[1] = second;
}

void LINE_CONTAINER::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    PEN_OBJECT::ImportDesktop(entity, labels);
    // Set anew on each import, so a line brought in from another layer loses an earlier mark.
    onLayerOne_ = entity.common.layerName.Text() == "1";
    // An entity without a line payload still gives its pen and labels, and the ends stay as they
    // were.
    if (const auto* line = entity.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>()) {
        ends_[0] = {line->startX, line->startY};
        ends_[1] = {line->endX, line->endY};
    }
}

void LINE_CONTAINER::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    PEN_OBJECT::ExportDesktop(entity, labels);
    if (onLayerOne_)
        entity.common.layerName.Set("1");
    // If no poly-line can be begun, the entity keeps the pen and layer already written but gets no
    // vertices.
    VNF_OBJECT_TG_POLYLINE_OBJECT* polyline = BeginDesktopPolyline(entity);
    if (!polyline)
        return;
    VNF_OBJECT_TG_ENTITY_OBJECT vertex = MakeDesktopVertex(*this);
    AppendDesktopVertex(*polyline, vertex, ends_[0], 0.0);
    // The base export has already received labels, so this test sees what it left there.
    AppendDesktopVertex(*polyline, vertex, ends_[1], 0.0, labels.empty() ? 0 : 1);
}
