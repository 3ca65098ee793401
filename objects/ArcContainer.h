// A circular arc between two points, given by its sweep and turning
// direction, labelled with its length.
#pragma once

#include <cstdint>

#include "objects/PenObjects.h"

class ARC_CONTAINER : public PEN_OBJECT {
public:
    ARC_CONTAINER();

    // The length label (hidden), handle 3 on the start and 4 on the end.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Load(LLIST records) override;
    LLIST Save() override;
    void Draw() override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    // Near the curve within its angle range, or near an end; the tolerance
    // then shrinks to the distance.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    // From a desktop arc entity, counter-clockwise from its start angle.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels) override;
    // A poly-line of two vertices, the first bulging.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    // True, once, after the arc changed since the last call.
    virtual bool TakeGeometryChange();

    ArcRecord* ArcDataRef() { return &arc_; }
    void SetArcData(ArcRecord arc) { arc_ = arc; }

private:
    bool CurveHit(Point2D p) const;

    ArcRecord arc_;
    ArcRecord snapshot_;
};
