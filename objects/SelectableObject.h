// The level of drawing objects that can be picked and dragged by their
// selection handles, and queried and restyled without knowing their class.
#pragma once

#include <cstdint>

#include "objects/DrawingObject.h"
#include "objects/SelectionPoint.h"
#include "styles/StyleRecords.h"

class SELECTABLE_OBJECT : public DRAWABLE_OBJECT {
public:
    ~SELECTABLE_OBJECT() override;

    // The drawable attachment, then the stock handle pen and brush.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    void DrawSelection() override { DrawHandles(); }

    // Markers at the selected handles of a selected object.
    virtual void DrawHandles();
    virtual void AssignSelectable(const SELECTABLE_OBJECT& other) { CopyPageAndUnit(other); }
    virtual std::int32_t SetHandleBrush(BrushStyle brush);
    virtual std::int32_t SetHandlePen(PenStyle pen);
    virtual SELECTION_POINT* HitTest(const Point2D* /*point*/, double* /*bestDistance*/) { return nullptr; }
    virtual bool HitTestHandles(const Point2D* /*point*/, LLIST& /*out*/, double* /*bestDistance*/) { return false; }
    // The query and apply operations answer -1 for a property the object
    // does not have and 1 when the style was copied.
    virtual std::int32_t QueryDimensions() { return -1; }
    virtual std::int32_t QueryFont(FontRecord* /*out*/) { return -1; }
    virtual std::int32_t QueryPen(PenStyle* /*out*/) { return -1; }
    virtual std::int32_t QueryBrush(BrushStyle* /*out*/) { return -1; }
    virtual std::int32_t ApplyDimensions(std::int32_t /*shown*/) { return -1; }
    virtual std::int32_t ApplyFont(const FontRecord* /*font*/) { return -1; }
    virtual std::int32_t ApplyPen(const PenStyle* /*pen*/) { return -1; }
    virtual std::int32_t ApplyBrush(const BrushStyle* /*brush*/) { return -1; }
    // Moves every handle's point, and with it the object's geometry.
    virtual void MoveBy(double dx, double dy);
    // One of its handles was given a new point.
    virtual void HandleMoved(SELECTION_POINT* /*handle*/) {}
    virtual void Deselect() { DeselectAllHandles(); }
    virtual LLIST GetHandles();
    // The selected handles; none when the object is not on the current page.
    virtual LLIST GetSelectedHandles();
    virtual bool OwnsSelectedHandle(const SELECTION_POINT* handle);
    virtual std::int32_t SelectByHandle(const SELECTION_POINT* handle, LLIST& out);
    virtual std::int32_t DeselectByHandle(const SELECTION_POINT* handle, LLIST& out);

    SELECTION_POINT* CreateHandle(Point2D* storage, std::int32_t index);
    // Takes over a handle of a class of its own (a text's centre handle).
    SELECTION_POINT* AddHandle(SELECTION_POINT* handle);
    void DeleteHandles();
    // Deletes the handles on that storage with that index (-1: any index).
    std::int32_t DeleteHandlesFor(const Point2D* storage, std::int32_t index);
    std::int32_t SelectAllHandles() { return SetAllHandles(true); }
    std::int32_t DeselectAllHandles() { return SetAllHandles(false); }
    // Marks the own handle sharing each given handle's storage.
    std::int32_t SelectHandles(LLIST handles) { return MarkHandles(handles, true); }
    std::int32_t DeselectHandles(LLIST handles) { return MarkHandles(handles, false); }

    bool IsSelected() const { return selected_; }
    const PenStyle& HandlePen() const { return handlePen_; }
    const BrushStyle& HandleBrush() const { return handleBrush_; }

protected:
    SELECTABLE_OBJECT() = default;
    // The hit test of shapes picked as a whole: on a hit every handle goes
    // into the list.
    bool HitTestAllHandles(const Point2D* point, LLIST& out, double* bestDistance);
    // The handle a hit on the object answers with; null without handles.
    SELECTION_POINT* FirstHandle() { return static_cast<SELECTION_POINT*>(handles_.First()); }

private:
    std::int32_t SetAllHandles(bool selected);
    std::int32_t MarkHandles(LLIST handles, bool selected);

    LLIST handles_;
    bool selected_ = false;
    PenStyle handlePen_;
    BrushStyle handleBrush_;
};
