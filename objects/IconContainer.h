// A symbol placed on a page: a desktop insertion of a named symbol block,
// shown on the handheld only as a small square marker at its position.
#pragma once

#include <cstdint>
#include <string>

#include "formats/DesktopEntity.h"
#include "objects/PenObjects.h"

class VNF_OBJECT_TG_INSERT_OBJECT;

class ICON_CONTAINER : public PEN_AND_BRUSH_OBJECT {
public:
    // Longest block name the insertion keeps.
    static constexpr std::size_t MaxNameLength = 31;

    ICON_CONTAINER();

    // One handle on the position, filled spring green; no labels.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    // Page, unit and styles, then the insertion and its block, so that a
    // pocket sketch keeps its symbols.
    std::int32_t Load(LLIST records) override;
    LLIST Save() override;
    // The marker, unless the settings hide symbol markers.
    void Draw() override;
    void ExtendBounds(WorldRect& rect) override;
    // The marker square in world units at the current zoom.
    void GetBounds(WorldRect& rect) override;
    // Inside the marker square only, whatever the tolerance.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;
    // Symbols offer no line style or fill.
    std::int32_t QueryPen(PenStyle*) override { return -1; }
    std::int32_t QueryBrush(BrushStyle*) override { return -1; }
    std::int32_t ApplyPen(const PenStyle*) override { return -1; }
    std::int32_t ApplyBrush(const BrushStyle*) override { return -1; }
    // Takes a copy of an insertion entity, then its colour, line type and place.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels) override;
    // A copy of the insertion entity at the position, with the pen.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    virtual std::u16string GetSymbolName() const;
    // Takes the bounds and base point of the named block from the store.
    virtual void LoadSymbol();
    virtual void SetSymbolName(const std::u16string& name);
    virtual Point2D* GetPosition() { return &position_; }
    virtual void SetPosition(const Point2D* position) { position_ = *position; }

    const VNF_OBJECT_TG_ENTITY_OBJECT& InsertEntity() const { return insertEntity_; }
    const WorldRect& SymbolBounds() const { return symbolBounds_; }
    Point2D BlockBasePoint() const { return blockBasePoint_; }
    bool IsAttachedToArea() const { return attachedToArea_; }
    void SetAttachedToArea(bool attached) { attachedToArea_ = attached; }

private:
    VNF_OBJECT_TG_INSERT_OBJECT* Insertion();
    const VNF_OBJECT_TG_INSERT_OBJECT* Insertion() const;

    Point2D position_;
    PenStyle markerPen_;
    BrushStyle markerBrush_;
    VNF_OBJECT_TG_ENTITY_OBJECT insertEntity_;
    bool attachedToArea_ = false;
    WorldRect symbolBounds_;
    Point2D blockBasePoint_;
    std::int32_t markerHalfSize_ = 2;
};
