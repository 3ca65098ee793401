// The object the document keeps for every area and polyline: it wraps one
// area shape and adds the selection handles of the outline's vertices, the
// hit tests that find the side nearest a tap or the inside of the area, the
// highlight of selected sides and the link to the area it lies in.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "objects/AreaShape.h"

// The shape is held by value and refers back to its container as listener, so the two share one
// lifetime and the destructor has to break that link before the shape goes.
class AREA_CONTAINER : public PEN_AND_BRUSH_OBJECT, public POINT_CHANGE_NOTIFY {
public:
    AREA_CONTAINER();
    ~AREA_CONTAINER() override;

    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Detach() override;
    std::int32_t SetUnit(std::int32_t unit) override;
    void SetPage(std::int32_t page) override;
    void ApplyDefaultStyle() override {}
    // The container paints nothing of its own here; the shape is attached to the same component as
    // an object in its own right.
    void Draw() override {}
    void BringToFront() override;
    void SendToBack() override;
    // Rotating and flipping go to the member alone, whereas MoveBy also runs the base class's
    // version.
    void RotateAbout(const double* angle, const Point2D* centre) override { member_.RotateAbout(angle, centre); }
    void Rotate(const double* angle) override { member_.Rotate(angle); }
    void FlipAbout(bool vertical, const Point2D* centre) override { member_.FlipAbout(vertical, centre); }
    void Flip(bool vertical) override { member_.Flip(vertical); }
    void ExtendBounds(WorldRect& rect) override { member_.ExtendBounds(rect); }
    void GetBounds(WorldRect& rect) override { member_.GetBounds(rect); }
    std::int32_t ShowLabels() override;
    std::int32_t HideLabels() override;
    void MoveBy(double dx, double dy) override;
    // The style sheets do not change areas.
    std::int32_t QueryDimensions() override { return -1; }
    // The record passed in is left unfilled, here and in QueryPen and QueryBrush, so a caller must
    // test for -1 before reading it.
    std::int32_t QueryFont(FontRecord*) override { return -1; }
    std::int32_t QueryPen(PenStyle*) override { return -1; }
    std::int32_t QueryBrush(BrushStyle*) override { return -1; }
    std::int32_t ApplyDimensions(std::int32_t) override { return -1; }
    std::int32_t ApplyFont(const FontRecord*) override { return -1; }
    std::int32_t ApplyPen(const PenStyle*) override { return -1; }
    std::int32_t ApplyBrush(const BrushStyle*) override { return -1; }
    bool OwnsSelectedHandle(const SELECTION_POINT* handle) override;
    std::int32_t SelectByHandle(const SELECTION_POINT* handle, LLIST& out) override;
    std::int32_t DeselectByHandle(const SELECTION_POINT* handle, LLIST& out) override;
    void DrawHandles() override;
    // A vertex moved through its handle.
    void HandleMoved(SELECTION_POINT* /*handle*/) override { member_.GeometryMoved(); }
    SELECTION_POINT* HitTest(const Point2D* point, double* best) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* best) override;
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;

    // The handle made for the vertex is returned to the caller that reported the new point.
    SELECTION_POINT* PointAdded(Point2D* vertex, std::int32_t position) override;
    void PointRemoved(Point2D* vertex, std::int32_t position) override;
    void PointsReset(std::int32_t reserved) override;

    virtual void AssignArea(const AREA_CONTAINER& other);
    virtual void SetDefinition(AreaDefinition definition) { member_.SetDefinition(definition); }
    virtual void SetDefinitionQuiet(AreaDefinition definition) { member_.SetDefinitionQuiet(definition); }
    // A null area is valid and turns the member into a polyline; the outline then comes from the
    // entity alone.
    virtual void ImportDesktopArea(const VNF_AREA_OBJECT* area, const DesktopLabelRefs& areaLabels,
                                   const VNF_OBJECT_TG_ENTITY_OBJECT& polyline, const DesktopLabelRefs& sideLabels,
                                   OBJECTSTUB* symbol)
    {
        member_.ImportDesktopArea(area, areaLabels, polyline, sideLabels, symbol);
    }
    // Returns null when no polyline record could be begun. For a polyline, area and symbol are
    // left as the caller passed them, so both should be initialised beforehand.
    virtual VNF_OBJECT_TG_POLYLINE_OBJECT* ExportDesktopArea(std::unique_ptr<VNF_AREA_OBJECT>& area,
                                                             DesktopLabelMap& areaLabels,
                                                             VNF_OBJECT_TG_ENTITY_OBJECT& polyline,
                                                             DesktopLabelMap& sideLabels, OBJECTSTUB** symbol)
    {
        return member_.ExportDesktopArea(area, areaLabels, polyline, sideLabels, symbol);
    }
    // The value behind best is both the reach allowed on entry and the distance found on return. A
    // null best gives no hit.
    virtual SELECTION_POINT* HitTestSegment(const Point2D& point, double* best);

    // Null takes the area out of its present parent without giving it a new one.
    void SetParentArea(AREA_CONTAINER* parent) { member_.SetParentArea(parent); }
    bool IsPolyline() const { return member_.GetKind() == AREA_SHAPE_OBJECT::KindPolyline; }
    bool IsWhollySelected();
    // Takes the position of a side counted from 0, not a handle index, and returns null when no
    // handle matches.
    SELECTION_POINT* FindHandleForSide(std::int32_t position);
    bool IsPointInside(const Point2D& point) const;

    // The reference points into this object and must not outlive it.
    AREA_SHAPE_OBJECT& Member() { return member_; }
    const AREA_SHAPE_OBJECT& Member() const { return member_; }

private:
    void HighlightSide(AREA_SEGMENT& side);

    AREA_SHAPE_OBJECT member_;
    // Filled in Attach. HighlightSide widens a copy, so the width of one side does not carry over
    // to the next.
    PenStyle highlightPen_;
};
