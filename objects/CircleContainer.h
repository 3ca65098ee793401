// A circle given by its centre and radius, labelled with its diameter.
#pragma once

#include <cstdint>
#include <string>

#include "objects/PenObjects.h"
#include "shell/WorldScreen.h"

class CIRCLE_CONTAINER : public PEN_AND_BRUSH_OBJECT {
public:
    CIRCLE_CONTAINER();

    // The diameter label (hidden) and handle 10 on the centre.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Load(LLIST records) override;
    LLIST Save() override;
    void Draw() override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    // Inside the circle at distance 0, outside it within the tolerance at
    // the distance from the curve.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    // From a desktop circle, or from a two-vertex poly-line of two half circles.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels) override;
    // A closed poly-line of two half circles.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    // True, once, after the geometry changed since the last call.
    virtual bool TakeGeometryChange();

    CircleGeometry* GeometryRef() { return &geometry_; }
    void SetGeometry(CircleGeometry geometry) { geometry_ = geometry; }
    const std::string& LayerName() const { return layerName_; }

private:
    void ImportHalfCircles(const VNF_OBJECT_TG_ENTITY_OBJECT& entity);

    CircleGeometry geometry_;
    CircleGeometry geometrySnapshot_;
    std::string layerName_;
};
