/*
 * Turns drawing calls into entities of one block, in the order of the calls. Lines, circles and
 * arcs each append one entity, while boxes and outlines are broken down into lines. Each call
 * returns the drawing itself, so calls can be chained.
 */
#include "tools/symbols/SymbolDrawing.h"

#include <memory>
#include <vector>

#include "formats/DesktopPayloads.h"

namespace {

template <class Payload>
Payload& Add(VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(Payload::kType);
    auto payload = std::make_unique<Payload>();
    // The reference is taken before ownership moves into the block. It stays valid because the
    // payload lives on the heap and does not move when the list grows.
    Payload& added = *payload;
    entity.payload = std::move(payload);
    block.entities.items.push_back(std::move(entity));
    return added;
}

} // namespace

SymbolDrawing::SymbolDrawing(const char* name)
{
    block_.header.blockName.Set(name);
}

SymbolDrawing& SymbolDrawing::Line(PlanPoint from, PlanPoint to)
{
    auto& line = Add<VNF_OBJECT_TG_LINE_OBJECT>(block_);
    line.startX = from.x;
    line.startY = from.y;
    line.endX = to.x;
    line.endY = to.y;
    return *this;
}

SymbolDrawing& SymbolDrawing::Outline(std::initializer_list<PlanPoint> points)
{
    // An initializer list has no index access, which the closing step needs.
    const std::vector<PlanPoint> corners(points);
    for (std::size_t k = 0; k < corners.size(); ++k)
        Line(corners[k], corners[(k + 1) % corners.size()]);
    return *this;
}

SymbolDrawing& SymbolDrawing::Box(PlanPoint corner, PlanPoint opposite)
{
    // From (0, 0) and (4, 2) the corners are (0, 0), (4, 0), (4, 2) and (0, 2).
    return Outline({corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}});
}

SymbolDrawing& SymbolDrawing::Circle(PlanPoint centre, double radius)
{
    auto& circle = Add<VNF_OBJECT_TG_CIRCLE_OBJECT>(block_);
    circle.centreX = centre.x;
    circle.centreY = centre.y;
    circle.radius = radius;
    return *this;
}

SymbolDrawing& SymbolDrawing::Arc(PlanPoint centre, double radius, double startAngle, double endAngle)
{
    auto& arc = Add<VNF_OBJECT_TG_ARC_OBJECT>(block_);
    arc.centreX = centre.x;
    arc.centreY = centre.y;
    arc.radius = radius;
    // Angles are stored as given, so the start may exceed the end: 270 to 90 runs through 0.
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
    return *this;
}
