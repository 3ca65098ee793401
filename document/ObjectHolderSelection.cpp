// Hit-testing and selection over the objects of the current page. Every
// walk visits each object once; the work per object is bounded by its own
// handles, so a page of n objects costs O(n).
#include "document/ObjectHolder.h"

#include "data/SketchSettings.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/ObjectStub.h"
#include "objects/SelectableObject.h"
#include "shell/ToolController.h"

namespace {

constexpr double PickTolerance = 2.0;
// Two feet in metres, for metric sketches.
constexpr double MetricPickTolerance = 0.6096;

// Lists store untyped pointers, so this cast is valid only for lists of handles, not for the
// object list that ListObjectsWithSelection fills.
SELECTION_POINT* AsHandle(void* item) { return static_cast<SELECTION_POINT*>(item); }

// Takes out of the list the first handle on the same storage; false when
// there is none.
bool RemovePartner(LLIST& handles, const SELECTION_POINT* handle)
{
    for (void* item = handles.First(); item; item = handles.Next()) {
        if (AsHandle(item)->SharesStorage(handle)) {
            // The walk ends right after the removal, so it never steps on from a removed item.
            handles.RemoveCurrent();
            return true;
        }
    }
    return false;
}

// Takes out every handle on the same storage; true when there was one.
bool RemoveAllPartners(LLIST& handles, const SELECTION_POINT* handle)
{
    // The remaining handles are gathered in a new list with their keys, which avoids removing
    // items from the list being walked.
    LLIST kept;
    bool found = false;
    for (void* item = handles.First(); item; item = handles.Next()) {
        if (AsHandle(item)->SharesStorage(handle))
            found = true;
        else
            kept.AddTail(item, handles.CurrentKey());
    }
    handles = kept;
    return found;
}

} // namespace

// Walks from the end of the object list, so upper objects are asked first. On entry bestDistance
// is the limit for a hit; on return it holds the distance of the chosen one, or its old value when
// the result is null.
SELECTION_POINT* OBJECT_HOLDER::HitTestObjects(const Point2D& point, double& bestDistance) const
{
    SELECTION_POINT* result = nullptr;
    for (std::size_t i = objects_.size(); i-- > 0;) {
        // Nothing can beat a distance that is 0 to six decimals, such as 0.0000004, so the walk
        // stops there.
        if (RoundToDecimals(bestDistance, 6) == 0.0)
            break;
        const OBJECTSTUB* stub = objects_[i];
        if (!stub->IsLive())
            continue;
        SELECTABLE_OBJECT* object = stub->GetObject();
        if (!object->IsOnCurrentPage())
            continue;
        // Each object gets a copy of the limit, so an object that is not chosen cannot alter the
        // best distance.
        double distance = bestDistance;
        SELECTION_POINT* hit = object->HitTest(&point, &distance);
        // A lower object at distance 0 never replaces an upper hit.
        if (hit && !(distance == 0.0 && result)) {
            result = hit;
            bestDistance = distance;
        }
    }
    return result;
}

// An empty list is not passed on, so callers need not check for one.
void OBJECT_HOLDER::HandOverSelection(LLIST handles)
{
    if (controller_ && handles.Count() != 0)
        controller_->SelectObjects(handles);
}

// The uppermost object with a handle in reach wins, and all its hit handles are selected together;
// objects below it are not asked.
bool OBJECT_HOLDER::SelectHandleAt(const Point2D& point)
{
    const bool metric = settings_ && IsMetricUnit(settings_->currentUnit);
    for (std::size_t i = objects_.size(); i-- > 0;) {
        const OBJECTSTUB* stub = objects_[i];
        if (!stub->IsLive() || !stub->GetObject()->IsOnCurrentPage())
            continue;
        LLIST hits;
        // Set anew for each object because it is passed by address and the test may write to it.
        double tolerance = metric ? MetricPickTolerance : PickTolerance;
        if (stub->GetObject()->HitTestHandles(&point, hits, &tolerance) && hits.Count() != 0) {
            HandOverSelection(hits);
            return true;
        }
    }
    return false;
}

// Only the uppermost object that is hit takes part. Its handles leave the selection if all of them
// were in it; otherwise they all end up selected, and the rest of the selection is kept.
bool OBJECT_HOLDER::ToggleHandleAt(const Point2D& point)
{
    LLIST selection;
    ListSelectedHandles(selection);
    LLIST additions;
    bool found = false;
    for (std::size_t i = objects_.size(); i-- > 0 && !found;) {
        const OBJECTSTUB* stub = objects_[i];
        if (!stub->IsLive() || !stub->GetObject()->IsOnCurrentPage())
            continue;
        LLIST hits;
        double tolerance = PickTolerance;
        if (!stub->GetObject()->HitTestHandles(&point, hits, &tolerance) || hits.Count() == 0)
            continue;
        found = true;
        if (selection.Count() == 0) {
            additions = hits;
            continue;
        }
        // Every hit handle is first taken out of the selection, and one without a partner there
        // marks the group as unpaired. With A selected and A and B hit, A is removed, B is
        // unpaired, and both are then added, so A is not listed twice.
        bool unpaired = false;
        for (void* item = hits.First(); item; item = hits.Next())
            unpaired = !RemoveAllPartners(selection, AsHandle(item)) || unpaired;
        if (unpaired)
            additions = hits;
    }
    selection.Concat(additions);
    if (controller_)
        controller_->RequestCloseEditors();
    HandOverSelection(selection);
    return found;
}

void OBJECT_HOLDER::SelectHandlesInRect(const WorldRect& rect)
{
    LLIST chosen;
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) {
        LLIST handles = object.GetHandles();
        for (void* item = handles.First(); item; item = handles.Next()) {
            Point2D p;
            if (PointInRect(*AsHandle(item)->GetPoint(p), rect))
                chosen.AddTail(item, 0);
        }
    });
    HandOverSelection(chosen);
}

// Inverts the handles inside the rectangle object by object and keeps selected handles outside it.
// With handles 1, 2 and 3, of which 2 and 3 are selected, a rectangle around 1 and 2 leaves 1 and
// 3 chosen.
void OBJECT_HOLDER::ToggleHandlesInRect(const WorldRect& rect)
{
    LLIST chosen;
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) {
        LLIST handles = object.GetHandles();
        LLIST selected = object.GetSelectedHandles();
        for (void* item = handles.First(); item; item = handles.Next()) {
            Point2D p;
            // The rectangle test must come first, because RemovePartner changes the selected list
            // and may do so only for handles inside.
            if (PointInRect(*AsHandle(item)->GetPoint(p), rect) && !RemovePartner(selected, AsHandle(item)))
                chosen.AddTail(item, 0);
        }
        // What is left here are the selected handles that no handle inside the rectangle
        // cancelled.
        chosen.Concat(selected);
    });
    if (controller_)
        controller_->RequestCloseEditors();
    HandOverSelection(chosen);
}

void OBJECT_HOLDER::SelectAllOnPage()
{
    LLIST all;
    ForEachLiveOnPage([&](SELECTABLE_OBJECT& object) { all.Concat(object.GetHandles()); });
    HandOverSelection(all);
}

void OBJECT_HOLDER::SelectObject(SELECTABLE_OBJECT* object)
{
    if (object)
        HandOverSelection(object->GetHandles());
}

// Reaches the live objects of every page, not just the current one, and clears each directly
// without the controller.
void OBJECT_HOLDER::DeselectAll()
{
    ForEachLive([](SELECTABLE_OBJECT& object) { object.Deselect(); });
}

// Adds the objects themselves, keyed by type code, not their handles; what the list already holds
// stays.
void OBJECT_HOLDER::ListObjectsWithSelection(LLIST& out) const
{
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        if (object.GetSelectedHandles().Count() != 0)
            out.AddTail(&object, object.GetTypeCode());
    });
}

// Appends from the uppermost object down and does not filter by page.
void OBJECT_HOLDER::ListSelectedHandles(LLIST& out) const
{
    for (std::size_t i = objects_.size(); i-- > 0;) {
        if (objects_[i]->IsLive())
            out.Concat(objects_[i]->GetObject()->GetSelectedHandles());
    }
}
