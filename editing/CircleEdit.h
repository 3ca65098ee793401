// The circle editor: a new circle drawn from its centre outwards, or an
// existing circle moved by its centre handle.
#pragma once

#include <cstdint>

#include "editing/ShapeEditor.h"

struct CircleGeometry;

class CIRCLE_EDIT : public ShapeEditor {
public:
    CIRCLE_EDIT();

    // The factory's binding: AttachCircle.
    void BindObject(OBJECTSTUB* stub) override { AttachCircle(stub); }
    void AttachCircle(OBJECTSTUB* stub) { AttachShape(stub); }

    void Activate(ComponentBlock* components, WorldMembers* document) override;

protected:
    void ShowMenu(USERINTERFACE* ui) override;
    bool Annotated() const override;
    void PressNew(Point2D p) override;
    Point2D NewOrigin() override;
    // The radius reaches the point.
    bool FollowNew(Point2D p) override;
    // From where the grabbed handle is now.
    Point2D DragOrigin() override;

private:
    CircleGeometry& Geometry();
};
