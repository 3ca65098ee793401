// A straight line between two points, labelled with its length.
#pragma once

#include <cstdint>

#include "objects/PenObjects.h"

class LINE_CONTAINER : public PEN_OBJECT {
public:
    LINE_CONTAINER();

    // The length label (hidden) and a handle on each end, 1 and 2.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Load(LLIST records) override;
    LLIST Save() override;
    void Draw() override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    // Near the segment within the tolerance, which then shrinks to the distance.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    // From a desktop line entity; lines of layer "1" go back there.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels) override;
    // A poly-line of two vertices.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    // True, once, after the ends moved since the last call.
    virtual bool TakeGeometryChange();

    Point2D* PointsRef() { return ends_; }
    void SetPoints(Point2D first, Point2D second);
    bool IsOnLayerOne() const { return onLayerOne_; }

private:
    Point2D ends_[2];
    Point2D snapshot_[2];
    bool onLayerOne_ = false;
};
