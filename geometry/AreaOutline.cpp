/*
 * Builds and edits a chain of sides and measures it. LineTo, ArcTo and Append all go through Link,
 * which points the previous side's end at the new side's start and the new side's end at the pen;
 * Close moves that last end to the first side's start. Removal and reordering repair the same
 * pointers. The measures walk the chain with ForEachSide and leave arc mathematics to the arc and
 * rectangle helpers. They share the list's cursor, so one walk must finish before another begins.
 */
#include "geometry/AreaOutline.h"

#include <cmath>
#include <new>

#include "geometry/ArcGeometry.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"

namespace {

constexpr std::int32_t ARC_POLYLINE_POINTS = 32;

const dAREA2D_ARC* AsArc(const dAREA2D_OBJECT& side)
{
    // The kind tag stands in for a dynamic cast, so a side tagged KIND_ARC must really be a
    // dAREA2D_ARC.
    return side.GetKind() == dAREA2D_OBJECT::KIND_ARC ? static_cast<const dAREA2D_ARC*>(&side) : nullptr;
}

} // namespace

void dAREA2D_OBJECT::AssignPoint(const dAREA2D_OBJECT& other)
{
    start_ = other.start_;
}

std::int32_t dAREA2D_OBJECT::GetKind() const
{
    return kind_;
}

Point2D* dAREA2D_OBJECT::GetEndPoint() const
{
    return end_;
}

std::int32_t dAREA2D_OBJECT::SetEndPoint(Point2D* end)
{
    // The pointer is borrowed from another side or from the outline's pen, so it must be changed
    // before that owner goes away.
    end_ = end;
    return 0;
}

Point2D* dAREA2D_OBJECT::GetStartPoint()
{
    return &start_;
}

const Point2D* dAREA2D_OBJECT::GetStartPoint() const
{
    return &start_;
}

std::int32_t dAREA2D_OBJECT::SetStartPoint(double x, double y)
{
    start_ = {x, y};
    return 0;
}

void dAREA2D_LINE::Assign(const dAREA2D_OBJECT& other)
{
    AssignPoint(other);
}

SegmentRecord dAREA2D_LINE::ToSegment() const
{
    // A detached side gives a segment of no length, since its start serves as its end.
    return {start_, EndOrStart()};
}

void dAREA2D_ARC::Assign(const dAREA2D_ARC& other)
{
    sweep_ = other.sweep_;
    direction_ = other.direction_;
    AssignPoint(other);
}

std::int32_t dAREA2D_ARC::SetArc(double sweep, std::int32_t direction)
{
    sweep_ = sweep;
    direction_ = direction;
    return 0;
}

ArcRecord dAREA2D_ARC::ToArcRecord() const
{
    return {start_, EndOrStart(), sweep_, direction_};
}

dAREA2D::~dAREA2D()
{
    // The outline owns its sides, while the list stores plain pointers and frees none of them
    // here.
    for (void* item = sides_.First(); item; item = sides_.Next())
        delete static_cast<dAREA2D_OBJECT*>(item);
    sides_.Clear();
}

std::int32_t dAREA2D::MoveTo(double x, double y)
{
    return startPoint_.SetStartPoint(x, y);
}

Point2D dAREA2D::StartPoint() const
{
    return *startPoint_.GetStartPoint();
}

Point2D dAREA2D::FirstPoint() const
{
    const dAREA2D_OBJECT* first = FirstSide();
    return first ? *first->GetStartPoint() : StartPoint();
}

Point2D dAREA2D::LastPoint() const
{
    const dAREA2D_OBJECT* last = LastSide();
    return last ? *last->GetStartPoint() : StartPoint();
}

bool dAREA2D::Link(dAREA2D_OBJECT* side)
{
    dAREA2D_OBJECT* last = LastSide();
    // The count shows whether the list took the side. It is checked before any end pointer
    // changes, so a failure leaves the chain intact.
    const std::uint32_t before = sides_.Count();
    sides_.AddTail(side, side->GetKind());
    if (sides_.Count() == before)
        return false;
    if (last)
        last->SetEndPoint(side->GetStartPoint());
    // The new side runs back to the pen until another side follows or Close is called.
    side->SetEndPoint(startPoint_.GetStartPoint());
    return true;
}

bool dAREA2D::LinkOrDelete(dAREA2D_OBJECT* side)
{
    if (Link(side))
        return true;
    delete side;
    return false;
}

dAREA2D_LINE* dAREA2D::LineTo(double x, double y)
{
    auto* side = new (std::nothrow) dAREA2D_LINE;
    if (!side)
        return nullptr;
    // The given point is where the new side starts, not where it ends. After LineTo(2, 0) and
    // LineTo(2, 2), the first side runs from (2, 0) to (2, 2).
    side->SetStartPoint(x, y);
    return LinkOrDelete(side) ? side : nullptr;
}

dAREA2D_ARC* dAREA2D::ArcTo(double x, double y, double sweep, std::int32_t direction)
{
    auto* side = new (std::nothrow) dAREA2D_ARC;
    if (!side)
        return nullptr;
    side->SetStartPoint(x, y);
    side->SetArc(sweep, direction);
    return LinkOrDelete(side) ? side : nullptr;
}

std::int32_t dAREA2D::Append(dAREA2D_OBJECT* side)
{
    if (!side || closed_)
        return 0;
    // When the list refuses the side, it is not deleted here: the caller still owns it, unlike in
    // LineTo and ArcTo.
    return Link(side) ? 1 : 0;
}

dAREA2D_OBJECT* dAREA2D::RemoveLast()
{
    dAREA2D_OBJECT* removed = LastSide();
    if (!removed)
        return nullptr;
    sides_.RemoveTail();
    // The side before inherits the removed end, which is the pen while the outline is open and the
    // first side's start once it is closed.
    if (dAREA2D_OBJECT* last = LastSide())
        last->SetEndPoint(removed->GetEndPoint());
    removed->SetEndPoint(nullptr);
    return removed;
}

dAREA2D_OBJECT* dAREA2D::Remove(dAREA2D_OBJECT* side)
{
    // The search runs from the tail and leaves the list's cursor on the side, which the removal
    // below relies on.
    void* item = sides_.Last();
    while (item && item != side)
        item = sides_.Prev();
    if (!item)
        return nullptr;
    // Step back to learn the side before it, then return to it.
    auto* before = static_cast<dAREA2D_OBJECT*>(sides_.Prev());
    // Without a side before it, the cursor has run off the front, so First brings it back to the
    // side.
    if (before)
        sides_.Next();
    else
        sides_.First();
    sides_.RemoveCurrentBackward();
    // The side before must stop pointing into the removed one, which the caller may delete. For A,
    // B, C with B removed, A now ends at C's start.
    if (before)
        before->SetEndPoint(side->GetEndPoint());
    else if (closed_ && sides_.Count() > 0)
        LastSide()->SetEndPoint(side->GetEndPoint()); // now ends at the new first side
    side->SetEndPoint(nullptr);
    return side;
}

bool dAREA2D::MakeFirst(dAREA2D_OBJECT* side)
{
    void* item = sides_.First();
    while (item && item != side)
        item = sides_.Next();
    if (!item)
        return false;
    sides_.MakeCurrentFirst();
    // In a closed outline the old last side already ends at the old first side's start, so only
    // the new last side needs its end moved, back to the pen.
    LastSide()->SetEndPoint(startPoint_.GetStartPoint());
    closed_ = false;
    return true;
}

std::int32_t dAREA2D::Close()
{
    // An empty outline stays open, as there is no first side to end at.
    if (sides_.Count() > 0) {
        LastSide()->SetEndPoint(FirstSide()->GetStartPoint());
        closed_ = true;
    }
    return 0;
}

double dAREA2D::SignedArea(std::int32_t& orientation) const
{
    orientation = 0;
    if (!closed_ || sides_.Count() < 2)
        return 0;
    // The shoelace sum over the chords.
    double sum = 0;
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        const Point2D s = *side.GetStartPoint();
        const Point2D e = *side.GetEndPoint();
        sum = sum + (s.x * e.y - s.y * e.x);
    });
    orientation = sum > 0 ? 1 : sum < 0 ? -1 : 0;
    double area = std::fabs(sum * 0.5);
    // An arc bulging outwards adds its segment, one bulging inwards removes it.
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        const dAREA2D_ARC* arc = AsArc(side);
        if (!arc)
            return;
        const ArcRecord a = arc->ToArcRecord();
        // A half circle of direction 1 on one side of that square has radius 1 and adds about
        // 1.57; direction -1 would subtract it. With only two sides the chords cancel, the
        // orientation is still 0 here and both segments are added.
        if (orientation != 0 && a.direction != orientation)
            area = area - ArcSegmentArea(a);
        else
            area = area + ArcSegmentArea(a);
    });
    if (orientation == 0)
        orientation = area > 0 ? 1 : area < 0 ? -1 : 0;
    return area;
}

double dAREA2D::Area() const
{
    std::int32_t orientation = 0;
    return SignedArea(orientation);
}

double dAREA2D::Perimeter() const
{
    double length = 0;
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        if (const dAREA2D_ARC* arc = AsArc(side))
            length += ArcLength(arc->ToArcRecord());
        else if (side.GetKind() == dAREA2D_OBJECT::KIND_LINE && side.GetEndPoint())
            length += Distance(*side.GetStartPoint(), *side.GetEndPoint());
    });
    return length;
}

std::int32_t dAREA2D::PolylinePointCount() const
{
    std::int32_t count = 0;
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        const dAREA2D_ARC* arc = AsArc(side);
        // These counts must match what ToPolyline appends: three straight sides and one curved arc
        // give 3 + 32 = 35 points, and an arc without sweep gives its two ends.
        if (!arc)
            count += 1;
        else
            count += arc->ToArcRecord().sweep == 0 ? 2 : ARC_POLYLINE_POINTS;
    });
    return count;
}

void dAREA2D::ToPolyline(std::vector<Point2D>& points) const
{
    points.reserve(points.size() + static_cast<std::size_t>(PolylinePointCount()));
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        if (const dAREA2D_ARC* arc = AsArc(side))
            AppendArcPoints(points, arc->ToArcRecord(), ARC_POLYLINE_POINTS);
        else
            points.push_back(*side.GetStartPoint());
    });
}

std::int32_t dAREA2D::Bounds(WorldRect& out) const
{
    const dAREA2D_OBJECT* first = FirstSide();
    if (!first)
        return 0;
    const Point2D p = *first->GetStartPoint();
    // Starting from an empty rectangle on the first point, rather than at zero, keeps the origin
    // out of the result.
    out = {p.y, p.x, p.y, p.x};
    ExtendBounds(out);
    return 1;
}

void dAREA2D::ExtendBounds(WorldRect& rect) const
{
    // Every arc side, the last one too, with its bulge.
    ForEachSide([&](const dAREA2D_OBJECT& side) {
        if (const dAREA2D_ARC* arc = AsArc(side))
            ExtendRectByArc(rect, arc->ToArcRecord(), 0);
        else
            ExtendRectByPoint(rect, *side.GetStartPoint(), 0);
    });
}
