/*
 * Keeps one selection handle list in step with the vertices of an area shape and answers
 * selection, hit-test, highlight and storage calls for that shape. Attach makes the container the
 * shape's listener, and from then on the PointAdded, PointRemoved and PointsReset calls create and
 * delete handles. A handle's index is one more than the position of its side; hit tests and
 * highlighting both rely on that offset. Moves, page and order changes run twice, once in the base
 * class for the container's own part and once in the member. Save and Load must agree on the mark
 * that separates those two parts.
 */
#include "objects/AreaContainer.h"

#include <algorithm>
#include <vector>

#include "geometry/ArcGeometry.h"
#include "geometry/Intersect2d.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/RecordPack.h"
#include "shell/WorldScreen.h"

namespace {

// Load searches for the same value that Save writes, so a changed value would no longer split
// records stored earlier.
constexpr std::int32_t MemberMark = 0;

SELECTION_POINT* AsHandle(void* item)
{
    return static_cast<SELECTION_POINT*>(item);
}

// Null gives false as well as a foreign handle, so callers may dereference the handle once this
// has returned true.
bool OwnHandle(const AREA_CONTAINER* container, const SELECTION_POINT* handle)
{
    return handle && handle->Owner() == container;
}

} // namespace

AREA_CONTAINER::AREA_CONTAINER()
{
    SetTypeCode(ObjectType::Area);
}

AREA_CONTAINER::~AREA_CONTAINER()
{
    // The member's sides must not report to handles that are going away.
    member_.SetListener(nullptr);
    member_.SetContainer(nullptr);
}

void AREA_CONTAINER::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    member_.Attach(component, world);
    // The listener and container are set before RebuildHandles, so that it runs with this object
    // already there to be notified.
    member_.SetListener(this);
    member_.SetContainer(this);
    member_.RebuildHandles();
    GetPen()->width = 2;
    // Without a screen no stock pen is fetched and highlightPen_ keeps what it held.
    if (WORLDSCREEN* screen = Screen())
        screen->MakeStockPen(highlightPen_, StockPen::Red);
}

std::int32_t AREA_CONTAINER::Detach()
{
    // Both calls are made before their results are combined. Written directly inside the ||, a
    // nonzero result from the member would skip the base class's Detach.
    const std::int32_t mine = member_.Detach();
    const std::int32_t base = PEN_AND_BRUSH_OBJECT::Detach();
    return mine || base ? 1 : 0;
}

std::int32_t AREA_CONTAINER::SetUnit(std::int32_t unit)
{
    OBJ_TEXTINFO::SetUnit(unit);
    return member_.SetUnit(unit);
}

void AREA_CONTAINER::SetPage(std::int32_t page)
{
    OBJ_TEXTINFO::SetPage(page);
    member_.SetPage(page);
}

void AREA_CONTAINER::BringToFront()
{
    OBJ_TEXTINFO::BringToFront();
    member_.BringToFront();
}

void AREA_CONTAINER::SendToBack()
{
    // The reverse of BringToFront: here the member goes first and the container's own part
    // follows.
    member_.SendToBack();
    OBJ_TEXTINFO::SendToBack();
}

std::int32_t AREA_CONTAINER::ShowLabels()
{
    member_.ShowLabels();
    return OBJ_TEXTINFO::ShowLabels();
}

std::int32_t AREA_CONTAINER::HideLabels()
{
    member_.HideLabels();
    return OBJ_TEXTINFO::HideLabels();
}

void AREA_CONTAINER::MoveBy(double dx, double dy)
{
    OBJ_TEXTINFO::MoveBy(dx, dy);
    member_.MoveBy(dx, dy);
}

void AREA_CONTAINER::AssignArea(const AREA_CONTAINER& other)
{
    AssignPenAndBrush(other);
    member_.AssignArea(other.member_);
}

SELECTION_POINT* AREA_CONTAINER::PointAdded(Point2D* vertex, std::int32_t position)
{
    return CreateHandle(vertex, position);
}

// The position is ignored; the vertex pointer alone decides which handles go.
void AREA_CONTAINER::PointRemoved(Point2D* vertex, std::int32_t)
{
    DeleteHandlesFor(vertex, -1);
}

void AREA_CONTAINER::PointsReset(std::int32_t)
{
    DeleteHandles();
}

// Selection by corners: a handle selects every handle on its vertex.

bool AREA_CONTAINER::OwnsSelectedHandle(const SELECTION_POINT* handle)
{
    return IsSelected() && OwnHandle(this, handle) && handle->IsSelected();
}

// Returns 1 only when this call turned the container from unselected to selected, not when a
// further handle was added. On return out holds the handle if it was newly selected and is empty
// if it was selected already. A handle of another object gives 0 and leaves out untouched.
std::int32_t AREA_CONTAINER::SelectByHandle(const SELECTION_POINT* handle, LLIST& out)
{
    if (!OwnHandle(this, handle))
        return 0;
    const bool wasSelected = IsSelected();
    if (!wasSelected) {
        // The container becomes selected; its handles keep their states.
        LLIST handles = GetHandles();
        std::vector<bool> states;
        for (void* item = handles.First(); item; item = handles.Next())
            states.push_back(AsHandle(item)->IsSelected());
        SelectAllHandles();
        // The noted states are written back in the order they were read, so k pairs each handle
        // with its own entry. This undoes what SelectAllHandles did to the single handles.
        std::size_t k = 0;
        for (void* item = handles.First(); item; item = handles.Next())
            AsHandle(item)->SetSelected(states[k++]);
    }
    out.Clear();
    if (!handle->IsSelected()) {
        out.AddTail(const_cast<SELECTION_POINT*>(handle), 0);
        SelectHandles(out);
    }
    return wasSelected ? 0 : 1;
}

// Returns 1 only when the container itself lost its selection. With handles on two different
// vertices selected, releasing the first still finds the second and gives 0; releasing the second
// finds none and gives 1. Unlike SelectByHandle, out is cleared even for a foreign handle.
std::int32_t AREA_CONTAINER::DeselectByHandle(const SELECTION_POINT* handle, LLIST& out)
{
    out.Clear();
    if (!OwnHandle(this, handle) || !IsSelected())
        return 0;
    if (handle->IsSelected()) {
        out.AddTail(const_cast<SELECTION_POINT*>(handle), 0);
        DeselectHandles(out);
    }
    LLIST handles = GetHandles();
    for (void* item = handles.First(); item; item = handles.Next()) {
        if (AsHandle(item)->IsSelected())
            return 0;
    }
    DeselectAllHandles();
    return 1;
}

bool AREA_CONTAINER::IsWhollySelected()
{
    if (!IsSelected())
        return false;
    LLIST handles = GetHandles();
    for (void* item = handles.First(); item; item = handles.Next()) {
        if (!AsHandle(item)->IsSelected())
            return false;
    }
    // Both labels must exist, and one that is not on the hidden page needs at least one selected
    // handle of its own. A hidden label is passed over, so it cannot keep the area from counting
    // as wholly selected.
    for (std::int32_t position : {0, 1}) {
        SELECTABLE_OBJECT* label = member_.GetLabelAt(position);
        if (!label)
            return false;
        if (label->GetPage() == HiddenPage)
            continue;
        LLIST selected = label->GetSelectedHandles();
        if (selected.Count() == 0)
            return false;
    }
    return true;
}

SELECTION_POINT* AREA_CONTAINER::FindHandleForSide(std::int32_t position)
{
    LLIST handles = GetHandles();
    for (void* item = handles.First(); item; item = handles.Next()) {
        // The side at position 0 has the handle with index 1, the side at position 1 the handle
        // with index 2.
        if (AsHandle(item)->Index() == position + 1)
            return AsHandle(item);
    }
    return nullptr;
}

// Highlight of the selected sides.

void AREA_CONTAINER::HighlightSide(AREA_SEGMENT& side)
{
    // A copy is needed, because SetPen below replaces the side's pen and the last step has to put
    // the old one back.
    const PenStyle noted = *side.GetPen();
    if (noted.style == PenStyle::Invisible)
        return;
    const DifferenceStore& display = member_.DisplayOverride();
    const bool overridden = display.enabled && side.IsFinished();
    std::int32_t width = overridden ? display.pen.width : noted.width;
    if (overridden)
        side.SetFinished(false);
    PenStyle pen = highlightPen_;
    // The highlight is never thinner than 2: a side of width 1 is drawn at 2, one of width 5 stays
    // at 5.
    pen.width = std::max(width, 2);
    side.SetPen(pen);
    side.Draw();
    if (overridden)
        side.SetFinished(true);
    side.SetPen(noted);
}

void AREA_CONTAINER::DrawHandles()
{
    if (IsSelected()) {
        LLIST selected = GetSelectedHandles();
        for (void* item = selected.First(); item; item = selected.Next()) {
            // An index that leads to no side gives null here and is skipped.
            if (AREA_SEGMENT* side = member_.GetSegmentAt(AsHandle(item)->Index() - 1))
                HighlightSide(*side);
        }
    }
    PEN_AND_BRUSH_OBJECT::DrawHandles();
}

// Hit tests.

SELECTION_POINT* AREA_CONTAINER::HitTestSegment(const Point2D& point, double* best)
{
    if (!best)
        return nullptr;
    SELECTION_POINT* found = nullptr;
    // On entry best is the largest distance accepted, and it shrinks with each hit, so later sides
    // must beat earlier ones. Straight sides also win at an equal distance: with two of them 4
    // away, the lower position is returned, as the loop runs downwards.
    for (std::int32_t position = member_.SegmentCount(); position-- > 0;) {
        if (IsZeroAtDecimals(*best, 6))
            break;
        AREA_SEGMENT* side = member_.GetSegmentAt(position);
        if (!side->IsOnCurrentPage() || side->GetPen()->style == PenStyle::Invisible)
            continue;
        const SideGeometry geometry = side->GetSegmentData();
        bool nearer = false;
        if (!geometry.IsCurved()) {
            WorldRect box;
            side->GetBounds(box);
            // The box grows by the current best on all four sides, top being the larger y. A point
            // outside it cannot be near enough, which saves the exact distance.
            box = {box.top + *best, box.left - *best, box.bottom - *best, box.right + *best};
            if (PointInRect(point, box)) {
                const double d = PointSegmentDistance(geometry.arc.start, geometry.arc.end, point);
                if (d <= *best) {
                    *best = d;
                    nearer = true;
                }
            }
        } else {
            const Point2D centre = ArcCentre(geometry.arc);
            // The distance to the full circle: with radius 5, a tap 7 from the centre is 2 away.
            const double d = std::fabs(Distance(centre, point) - ArcRadius(geometry.arc));
            // Seen from the centre, the tap must lie within the arc's range;
            // the range is taken as it runs, also across the direction 0.
            if (d < *best && ArcContainsAngle(geometry.arc, DirectionAngle(centre, point))) {
                *best = d;
                nearer = true;
            }
            // A tap outside the arc's range can still be close to one of its ends, so these are
            // measured as points.
            for (const Point2D end : {geometry.arc.start, geometry.arc.end}) {
                const double e = Distance(end, point);
                if (e < *best) {
                    *best = e;
                    nearer = true;
                }
            }
        }
        if (nearer)
            found = FindHandleForSide(position);
    }
    return found;
}

bool AREA_CONTAINER::IsPointInside(const Point2D& point) const
{
    const std::int32_t n = member_.SegmentCount();
    if (n < 3)
        return false;
    // The polygon joins the vertices by straight lines, so an arc counts as its chord here. Fewer
    // than three sides have no inside, not even an arc with its chord.
    std::vector<Vec2d> polygon;
    polygon.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        const Point2D v = *member_.GetSegmentAt(k)->Vertex();
        polygon.push_back({v.x, v.y});
    }
    return PointInPolygon(n, polygon.data(), {point.x, point.y});
}

SELECTION_POINT* AREA_CONTAINER::HitTest(const Point2D* point, double* best)
{
    if (!point || !best)
        return nullptr;
    // Sides are tried before the inside, so a tap just within the edge picks that side and not the
    // area as a whole.
    if (SELECTION_POINT* handle = HitTestSegment(*point, best))
        return handle;
    if (!IsPointInside(*point))
        return nullptr;
    *best = 0.0;
    return FindHandleForSide(0);
}

bool AREA_CONTAINER::HitTestHandles(const Point2D* point, LLIST& out, double* best)
{
    if (!point || !best)
        return false;
    if (SELECTION_POINT* handle = HitTestSegment(*point, best)) {
        // Handles are added to what out already holds. A side contributes its one handle, the
        // inside contributes them all.
        out.AddTail(handle, 0);
        return true;
    }
    if (!IsPointInside(*point))
        return false;
    *best = 0.0;
    out.Concat(GetHandles());
    return true;
}

// Storage: the container's own records, mark 0, then the member's.

LLIST AREA_CONTAINER::Save()
{
    LLIST records = PEN_AND_BRUSH_OBJECT::Save();
    records.Concat(PackMark(MemberMark));
    LLIST member = member_.Save();
    records.Concat(member);
    return records;
}

std::int32_t AREA_CONTAINER::Load(LLIST records)
{
    LLIST own = records;
    // Everything from the first mark 0 on belongs to the member.
    for (void* item = own.First(); item; item = own.Next()) {
        const auto* record = static_cast<const StorageRecord*>(item);
        if (record->type == RecordType::Mark && ReadRecordInt32(*record, 0) == MemberMark) {
            // What follows the mark goes first, while the mark is still the current item; then the
            // mark itself is removed.
            own.RemoveAfterCurrent();
            own.RemoveCurrent();
            break;
        }
    }
    PEN_AND_BRUSH_OBJECT::Load(own);
    LLIST member = records;
    // The second cut starts from the full list again. Without a mark the member is not loaded at
    // all.
    if (CutBeforeMark(MemberMark, member))
        member_.Load(member);
    return 0;
}
