// The line and arc editors: a new line or arc drawn from its first point to
// its second, or one end of an existing one dragged while the other stays.
// The arc editor also steps the sweep of its arc with the keys K and N.
#pragma once

#include <cstdint>

#include "editing/ShapeEditor.h"

class ARC_CONTAINER;
class LINE_CONTAINER;

// The gesture of both: the first point, then the second, or a dragged end
// snapped from the end that stays.
class TwoPointEditor : public ShapeEditor {
public:
    void Activate(ComponentBlock* components, WorldMembers* document) override;

protected:
    using ShapeEditor::ShapeEditor;

    virtual Point2D* StartPoint() = 0;
    virtual Point2D* EndPoint() = 0;

    void PressNew(Point2D p) override;
    Point2D NewOrigin() override;
    bool FollowNew(Point2D p) override;
    void OnGrab() override;
    Point2D DragOrigin() override;

private:
    // In edit mode, the end that stays while the other is dragged.
    Point2D* anchorPoint_ = nullptr;
};

class LINE_EDIT : public TwoPointEditor {
public:
    LINE_EDIT();

    // The factory's binding: AttachLine.
    void BindObject(OBJECTSTUB* stub) override { AttachLine(stub); }
    void AttachLine(OBJECTSTUB* stub) { AttachShape(stub); }

protected:
    void ShowMenu(USERINTERFACE* ui) override;
    bool Annotated() const override;
    Point2D* StartPoint() override;
    Point2D* EndPoint() override;

private:
    LINE_CONTAINER* Line();
};

class ARC_EDIT : public TwoPointEditor {
public:
    ARC_EDIT();

    // The factory's binding: AttachArc.
    void BindObject(OBJECTSTUB* stub) override { AttachArc(stub); }
    void AttachArc(OBJECTSTUB* stub) { AttachShape(stub); }

    // K and k turn the arc towards the right, N and n towards the left, by
    // 45 degrees at a time, through a 45-degree arc on the other side and
    // never beyond 315 degrees.
    std::int32_t HandleChar(char16_t character) override;

    // The sweep and direction a new arc takes, given to the arc at once.
    void SetNewArc(std::int32_t direction, double sweep);

protected:
    void ShowMenu(USERINTERFACE* ui) override;
    void StartNew(OBJ_TEXTINFO& object) override;
    bool Annotated() const override;
    Point2D* StartPoint() override;
    Point2D* EndPoint() override;
    // The middle of an arc is never dragged.
    bool Draggable(const SELECTION_POINT& handle) const override;

private:
    ARC_CONTAINER* Arc();

    double newSweep_ = 0.0;
    std::int32_t newDirection_ = 0;
};
