// The object editors' level: the selected handles of the edited objects,
// which a move of the selection drags along, and the handle last grabbed.
#pragma once

#include <vector>

#include "editing/ObjectEditor.h"
#include "geometry/LinkedList.h"

class SELECTION_POINT;

class SELECTION_EDITOR : public OBJECT_EDITOR {
public:
    ~SELECTION_EDITOR() override;

    // Whole objects move once, with their labels; a partly selected object
    // moves only its selected handles; text labels move only with their
    // owner.
    void MoveSelection(const Point2D& delta) override;

    // The list's entries replace the selected handles; the list is emptied.
    std::int32_t SetHandles(LLIST& handles);
    void ClearHandles();
    // Takes the first selected handle whose marker square holds the point;
    // false when none does or there is no renderer.
    bool GrabHandleAt(const Point2D& point);

    const std::vector<SELECTION_POINT*>& SelectedHandles() const { return selectedHandles_; }
    SELECTION_POINT* GrabbedHandle() const { return grabbedHandle_; }

protected:
    explicit SELECTION_EDITOR(std::int32_t kind) : OBJECT_EDITOR(kind) {}

    // For editors that grab by their own rule.
    void GrabHandle(SELECTION_POINT* handle) { grabbedHandle_ = handle; }

private:
    std::vector<SELECTION_POINT*> selectedHandles_;
    SELECTION_POINT* grabbedHandle_ = nullptr;
};
