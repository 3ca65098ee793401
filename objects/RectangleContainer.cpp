/*
 * Keeps a box as four corner points and derives drawing, bounds, hits, stored records and the
 * desktop polyline from that one array. Attach puts a handle on each array element, so a dragged
 * handle changes a corner without a call to this class. The change is found later, when
 * UpdateLabel compares the corners with a snapshot and refreshes the two side lengths.
 */
#include "objects/RectangleContainer.h"

#include "formats/DesktopPayloads.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/DesktopPolyline.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"
#include "shell/WorldScreen.h"

RECTANGLE_CONTAINER::RECTANGLE_CONTAINER()
{
    SetTypeCode(ObjectType::Rectangle);
}

void RECTANGLE_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    CreateLabel(0);
    CreateLabel(1);
    // The handles keep the addresses of these elements. New values may be assigned to the array,
    // but the elements themselves must stay where they are.
    for (std::int32_t i = 0; i < 4; ++i)
        CreateHandle(&corners_[static_cast<std::size_t>(i)], 6 + i);
}

std::int32_t RECTANGLE_CONTAINER::Load(LLIST records)
{
    PEN_AND_BRUSH_OBJECT::Load(records);
    corners_ = UnpackRectangle(records);
    // Called for its snapshot, not its answer: corners just read must not count as a move.
    TakeGeometryChange();
    return 0;
}

LLIST RECTANGLE_CONTAINER::Save()
{
    LLIST records = PEN_AND_BRUSH_OBJECT::Save();
    records.Concat(PackRectangle(corners_));
    return records;
}

void RECTANGLE_CONTAINER::Draw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->DrawWorldQuad(corners_.data(), *GetPen(), *GetBrush());
}

void RECTANGLE_CONTAINER::ExtendBounds(WorldRect& rect)
{
    ExtendRectByRect(rect, CornersBounds(corners_), 0);
}

void RECTANGLE_CONTAINER::GetBounds(WorldRect& rect)
{
    rect = CornersBounds(corners_);
}

SELECTION_POINT* RECTANGLE_CONTAINER::HitTest(const Point2D* point, double* bestDistance)
{
    // The incoming distance is the tolerance, so it has to be read before it is overwritten with
    // 0.
    if (!PointInRect(*point, GrowWorldRect(CornersBounds(corners_), *bestDistance)))
        return nullptr;
    *bestDistance = 0;
    return FirstHandle();
}

bool RECTANGLE_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    return HitTestAllHandles(point, out, bestDistance);
}

bool RECTANGLE_CONTAINER::TakeGeometryChange()
{
    bool same = true;
    // The snapshot changes only when a move is reported, so small moves that each pass as equal
    // still add up against it.
    for (std::size_t i = 0; i < corners_.size(); ++i)
        same = same && PointsEqual(corners_[i], cornerSnapshot_[i], 2);
    if (same)
        return false;
    cornerSnapshot_ = corners_;
    return true;
}

std::int32_t RECTANGLE_CONTAINER::UpdateLabel(std::int32_t, std::int32_t kind)
{
    // A change is taken by the first side label that refreshes; the flag
    // keeps it due for the other one.
    if (!TakeGeometryChange() && !secondLabelDue_)
        return 0;
    // After one move, the call for kind 0 takes the change and sets the flag; the call for kind 1
    // finds no change, passes on the flag and clears it.
    secondLabelDue_ = !secondLabelDue_;
    if (kind != 0 && kind != 1)
        return 0;
    // Corners (0,0), (4,0), (4,3), (0,3) give 4 for kind 0 and 3 for kind 1.
    const Point2D from = corners_[static_cast<std::size_t>(kind)];
    const Point2D to = corners_[static_cast<std::size_t>(kind) + 1];
    if (TEXT_INFO* label = ShowLengthLabel(kind, Distance(from, to)))
        label->PlaceAlongSegment(from, to);
    return 0;
}

void RECTANGLE_CONTAINER::SetCorners(Point2D c0, Point2D c1, Point2D c2, Point2D c3)
{
    corners_ = {c0, c1, c2, c3};
}

void RECTANGLE_CONTAINER::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    PEN_AND_BRUSH_OBJECT::ExportDesktop(entity, labels);
    VNF_OBJECT_TG_POLYLINE_OBJECT* polyline = BeginDesktopPolyline(entity);
    if (!polyline)
        return;
    polyline->flags = VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed;
    // One vertex entity serves all four corners; the closed flag supplies the last side, so the
    // first corner is not repeated.
    VNF_OBJECT_TG_ENTITY_OBJECT vertex = MakeDesktopVertex(*this);
    for (const Point2D corner : corners_)
        AppendDesktopVertex(*polyline, vertex, corner, 0.0);
}
