// The box editor: a new box drawn from one corner to the opposite one, or
// one corner of an existing box dragged while the opposite corner stays and
// its two neighbours follow. Its corners snap to the grid only.
#pragma once

#include <cstdint>

#include "editing/ShapeEditor.h"

class RECTANGLE_CONTAINER;

class RECTANGLE_EDIT : public ShapeEditor {
public:
    RECTANGLE_EDIT();

    // The factory's binding: AttachBox.
    void BindObject(OBJECTSTUB* stub) override { AttachBox(stub); }
    void AttachBox(OBJECTSTUB* stub) { AttachShape(stub); }

    void Activate(ComponentBlock* components, WorldMembers* document) override;

protected:
    void ShowMenu(USERINTERFACE* ui) override;
    bool Annotated() const override;
    void PressNew(Point2D p) override;
    Point2D NewOrigin() override;
    bool FollowNew(Point2D p) override;
    void OnGrab() override;
    Point2D DragOrigin() override;
    void DragTo(Point2D p) override;

private:
    // The four corners in their order around the box; the first and the
    // third are opposite.
    Point2D* Corners();

    // In edit mode, the corner opposite the dragged one.
    Point2D* anchorPoint_ = nullptr;
};
