// A box given by its four corners, labelled with the lengths of two sides.
#pragma once

#include <array>
#include <cstdint>

#include "objects/PenObjects.h"

class RECTANGLE_CONTAINER : public PEN_AND_BRUSH_OBJECT {
public:
    RECTANGLE_CONTAINER();

    // Side labels of kinds 0 and 1 (hidden), handles 6 to 9 on the corners.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    std::int32_t Load(LLIST records) override;
    LLIST Save() override;
    void Draw() override;
    void ExtendBounds(WorldRect& rect) override;
    void GetBounds(WorldRect& rect) override;
    // Anywhere within the corners' bounds grown by the tolerance, at distance 0.
    SELECTION_POINT* HitTest(const Point2D* point, double* bestDistance) override;
    bool HitTestHandles(const Point2D* point, LLIST& out, double* bestDistance) override;
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override;
    // A box is never read from a desktop file.
    void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT&, const DesktopLabelRefs&) override {}
    // A closed poly-line of the four corners.
    void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels) override;

    // True, once, after a corner moved by a hundredth or more since the last call.
    virtual bool TakeGeometryChange();

    Point2D* CornersRef() { return corners_.data(); }
    void SetCorners(Point2D c0, Point2D c1, Point2D c2, Point2D c3);

private:
    std::array<Point2D, 4> corners_{};
    std::array<Point2D, 4> cornerSnapshot_{};
    bool secondLabelDue_ = false;
};
