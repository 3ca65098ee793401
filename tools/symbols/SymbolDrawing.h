// A symbol drawn in plan view in feet around its base point at the origin,
// ready to be written as a block of a symbol file.
#pragma once

#include <initializer_list>

#include "formats/DesktopBlock.h"

struct PlanPoint {
    double x = 0.0;
    double y = 0.0;
};

class SymbolDrawing {
public:
    explicit SymbolDrawing(const char* name);

    SymbolDrawing& Line(PlanPoint from, PlanPoint to);
    // Straight sides through the points and back to the first.
    SymbolDrawing& Outline(std::initializer_list<PlanPoint> points);
    SymbolDrawing& Box(PlanPoint corner, PlanPoint opposite);
    SymbolDrawing& Circle(PlanPoint centre, double radius);
    // Counter-clockwise from the start angle to the end angle, in degrees.
    SymbolDrawing& Arc(PlanPoint centre, double radius, double startAngle, double endAngle);

    const VNF_OBJECT_TG_BLOCK_OBJECT& Block() const { return block_; }

private:
    VNF_OBJECT_TG_BLOCK_OBJECT block_;
};
