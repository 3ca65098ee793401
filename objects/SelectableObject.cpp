/*
 * Manages the handles through which an object is picked, marked, moved and drawn. Selection has
 * two levels, a flag for the object and one in each handle: selecting or deselecting the whole
 * object sets both, while marking given handles leaves the object's flag alone. The object owns
 * its handles and deletes them with itself, so pointers in the lists it gives out are valid only
 * as long as the handles are. Walks use a cursor inside the list, so a loop over the handles must
 * not start another walk of the same list.
 */
#include "objects/SelectableObject.h"

#include "shell/WorldScreen.h"

namespace {

constexpr std::int32_t HandleHalfSize = 2;

SELECTION_POINT* AsHandle(void* item)
{
    return static_cast<SELECTION_POINT*>(item);
}

} // namespace

SELECTABLE_OBJECT::~SELECTABLE_OBJECT()
{
    DeleteHandles();
}

void SELECTABLE_OBJECT::Attach(ComponentBlock* component, WorldMembers* world)
{
    DRAWABLE_OBJECT::Attach(component, world);
    // Without a screen the pen and brush keep their default values.
    if (WORLDSCREEN* screen = Screen()) {
        screen->MakeStockPen(handlePen_, StockPen::Black);
        screen->MakeStockBrush(handleBrush_, StockBrush::Blue);
    }
}

void SELECTABLE_OBJECT::DrawHandles()
{
    WORLDSCREEN* screen = Screen();
    // Both levels must agree: a marked handle stays undrawn while the object itself is not
    // selected.
    if (!selected_ || !screen)
        return;
    for (void* item = handles_.First(); item; item = handles_.Next()) {
        const SELECTION_POINT* handle = AsHandle(item);
        if (!handle->IsSelected())
            continue;
        Point2D point;
        screen->DrawMarker(*handle->GetPoint(point), handlePen_, handleBrush_, HandleHalfSize);
    }
}

std::int32_t SELECTABLE_OBJECT::SetHandleBrush(BrushStyle brush)
{
    handleBrush_ = brush;
    return 0;
}

std::int32_t SELECTABLE_OBJECT::SetHandlePen(PenStyle pen)
{
    handlePen_ = pen;
    return 0;
}

void SELECTABLE_OBJECT::MoveBy(double dx, double dy)
{
    // SetPoint writes into the geometry and then calls HandleMoved, so an override runs once per
    // handle, at first with only some of the points moved. A point with two handles would be moved
    // twice.
    for (void* item = handles_.First(); item; item = handles_.Next()) {
        SELECTION_POINT* handle = AsHandle(item);
        Point2D point;
        handle->GetPoint(point);
        handle->SetPoint({point.x + dx, point.y + dy});
    }
}

bool SELECTABLE_OBJECT::HitTestAllHandles(const Point2D* point, LLIST& out, double* bestDistance)
{
    if (!HitTest(point, bestDistance))
        return false;
    // Hits are appended, so the caller can collect the handles of several objects in one list.
    out.Concat(GetHandles());
    return true;
}

LLIST SELECTABLE_OBJECT::GetHandles()
{
    return handles_;
}

LLIST SELECTABLE_OBJECT::GetSelectedHandles()
{
    LLIST selected;
    if (!IsOnCurrentPage())
        return selected;
    for (void* item = handles_.First(); item; item = handles_.Next()) {
        if (AsHandle(item)->IsSelected())
            selected.AddTail(item, 0);
    }
    return selected;
}

bool SELECTABLE_OBJECT::OwnsSelectedHandle(const SELECTION_POINT* handle)
{
    return handle && handle->Owner() == this && handle->IsSelected();
}

std::int32_t SELECTABLE_OBJECT::SelectByHandle(const SELECTION_POINT* handle, LLIST& out)
{
    out.Clear();
    // An object that is already selected answers 0 with an empty list; 1 means that this call
    // changed the state.
    if (!handle || !IsOnCurrentPage() || selected_ || handle->Owner() != this)
        return 0;
    SelectAllHandles();
    out.CopyFrom(handles_);
    return 1;
}

std::int32_t SELECTABLE_OBJECT::DeselectByHandle(const SELECTION_POINT* handle, LLIST& out)
{
    out.Clear();
    if (!handle || !IsOnCurrentPage() || !selected_ || handle->Owner() != this)
        return 0;
    DeselectAllHandles();
    out.CopyFrom(handles_);
    return 1;
}

SELECTION_POINT* SELECTABLE_OBJECT::CreateHandle(Point2D* storage, std::int32_t index)
{
    // The handle only borrows the storage, which must outlive it; the handle itself belongs to the
    // list from here on.
    auto* handle = new SELECTION_POINT(storage);
    handle->SetOwner(this);
    handle->SetIndex(index);
    handles_.AddTail(handle, 0);
    return handle;
}

SELECTION_POINT* SELECTABLE_OBJECT::AddHandle(SELECTION_POINT* handle)
{
    handle->SetOwner(this);
    handles_.AddTail(handle, 0);
    return handle;
}

void SELECTABLE_OBJECT::DeleteHandles()
{
    // Deleting a handle leaves its list node in place, so Next still works; Clear then drops the
    // nodes with their dead pointers.
    for (void* item = handles_.First(); item; item = handles_.Next())
        delete AsHandle(item);
    handles_.Clear();
    selected_ = false;
}

std::int32_t SELECTABLE_OBJECT::DeleteHandlesFor(const Point2D* storage, std::int32_t index)
{
    // Removed in place: a list of the kept handles copied back would make
    // their nodes anew every time an area is closed.
    std::uint32_t position = 0;
    // Position counts the kept handles before the cursor. With A, B, C and B to go, position is 1
    // of 3: after the removal the cursor is on C, which is tested next without advancing. If C
    // goes too, 1 + 1 equals the count of 2 and the walk ends.
    for (void* item = handles_.First(); item;) {
        SELECTION_POINT* handle = AsHandle(item);
        if (!handle->UsesStorage(storage) || (index != -1 && handle->Index() != index)) {
            ++position;
            item = handles_.Next();
            continue;
        }
        // Removing the last node leaves the cursor on the one before it.
        const bool last = position + 1 == handles_.Count();
        delete handle;
        handles_.RemoveCurrent();
        item = last ? nullptr : handles_.Current();
    }
    return 0;
}

std::int32_t SELECTABLE_OBJECT::SetAllHandles(bool selected)
{
    selected_ = selected;
    for (void* item = handles_.First(); item; item = handles_.Next())
        AsHandle(item)->SetSelected(selected);
    return 0;
}

std::int32_t SELECTABLE_OBJECT::MarkHandles(LLIST handles, bool selected)
{
    // Matching goes by storage, not by handle identity, and stops at the first own handle that
    // fits. Given handles without a match are passed over.
    for (void* given = handles.First(); given; given = handles.Next()) {
        for (void* own = handles_.First(); own; own = handles_.Next()) {
            if (AsHandle(own)->SharesStorage(AsHandle(given))) {
                AsHandle(own)->SetSelected(selected);
                break;
            }
        }
    }
    return 0;
}
