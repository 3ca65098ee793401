/*
 * Keeps the chosen handles of the edited objects in one list that the other steps work from:
 * SetHandles fills it, GrabHandleAt picks one of them for a drag, and MoveSelection reaches the
 * objects through their handles' owners. The list does not own the handles, and clearing it
 * deletes none of them.
 */
#include "editing/SelectionEditor.h"

#include <unordered_set>

#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "objects/SelectionPoint.h"
#include "objects/TextInfoObject.h"
#include "shell/WorldScreen.h"

namespace {

// Half size in pixels of the square a handle is grabbed in.
constexpr std::int32_t GrabHalfSize = 2;

// Counts are compared, not the handles themselves: 4 of 4 is whole, 3 of 4 is partial.
bool IsWhollySelected(SELECTABLE_OBJECT& object)
{
    return object.GetSelectedHandles().Count() == object.GetHandles().Count();
}

} // namespace

SELECTION_EDITOR::~SELECTION_EDITOR()
{
    ClearHandles();
}

void SELECTION_EDITOR::MoveSelection(const Point2D& delta)
{
    // A box with four selected handles turns up four times in the loop. Remembering its owner
    // keeps it from moving by four times the delta.
    std::unordered_set<const SELECTABLE_OBJECT*> moved;
    for (SELECTION_POINT* handle : selectedHandles_) {
        SELECTABLE_OBJECT* owner = handle ? handle->Owner() : nullptr;
        if (!owner || moved.contains(owner))
            continue;
        const std::int32_t type = owner->GetTypeCode();
        const bool isText = type == ObjectType::Text || type == ObjectType::Label;
        if (!isText && IsWhollySelected(*owner)) {
            moved.insert(owner);
            owner->MoveBy(delta.x, delta.y);
            OBJ_TEXTINFO* labelled = dynamic_cast<OBJ_TEXTINFO*>(owner);
            if (type == ObjectType::Area)
                labelled = &static_cast<AREA_CONTAINER*>(owner)->Member();
            if (labelled) {
                labelled->MoveLabelsBy(delta.x, delta.y);
                // Labels carried along with their owner are remembered too, so a handle of theirs
                // later in the list does not shift them a second time.
                LLIST labels = labelled->GetLabels();
                for (void* label = labels.First(); label; label = labels.Next())
                    moved.insert(static_cast<SELECTABLE_OBJECT*>(label));
            }
        } else if (type != ObjectType::Label) {
            Point2D point;
            handle->GetPoint(point);
            handle->SetPoint({point.x + delta.x, point.y + delta.y});
        }
    }
}

std::int32_t SELECTION_EDITOR::SetHandles(LLIST& handles)
{
    selectedHandles_.clear();
    for (void* item = handles.First(); item; item = handles.Next())
        selectedHandles_.push_back(static_cast<SELECTION_POINT*>(item));
    handles.Clear();
    return 0;
}

void SELECTION_EDITOR::ClearHandles()
{
    selectedHandles_.clear();
    grabbedHandle_ = nullptr;
}

bool SELECTION_EDITOR::GrabHandleAt(const Point2D& point)
{
    WORLDSCREEN* screen = Screen();
    if (selectedHandles_.empty() || !screen)
        return false;
    for (SELECTION_POINT* handle : selectedHandles_) {
        Point2D at;
        handle->GetPoint(at);
        WorldRect square;
        if (PointInRect(point, screen->MarkerWorldRect(square, at, GrabHalfSize))) {
            grabbedHandle_ = handle;
            return true;
        }
    }
    // A miss leaves the earlier grabbed handle in place, and ShapeEditor::Grab relies on that to
    // carry on a running gesture.
    return false;
}
