// Writing a drawing object's outline as a desktop poly-line: the entity
// becomes a poly-line and receives vertices carrying the pen.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/DesktopEntity.h"
#include "geometry/Point2D.h"

class PEN_OBJECT;
class VNF_OBJECT_TG_POLYLINE_OBJECT;
class VNF_OBJECT_TG_VERTEX_OBJECT;
struct PenStyle;

// Gives the entity its poly-line record; null when none could be made.
VNF_OBJECT_TG_POLYLINE_OBJECT* BeginDesktopPolyline(VNF_OBJECT_TG_ENTITY_OBJECT& entity);
// Whether a vertex written with the pen carries its width (solid pens only).
bool CarriesDesktopWidth(const PenStyle& pen);
// Makes the entity a vertex and gives it its record with the width at both
// ends; null when none could be made.
VNF_OBJECT_TG_VERTEX_OBJECT* BeginDesktopVertex(VNF_OBJECT_TG_ENTITY_OBJECT& entity, double width);
// A vertex entity with the object's pen: colour code, line type and widths.
VNF_OBJECT_TG_ENTITY_OBJECT MakeDesktopVertex(PEN_OBJECT& owner);
// Appends a copy of the vertex placed at the point with the bulge.
void AppendDesktopVertex(VNF_OBJECT_TG_POLYLINE_OBJECT& polyline, VNF_OBJECT_TG_ENTITY_OBJECT& vertex, Point2D at,
                         double bulge, std::int16_t oldWord = 0);

// The bulge of the arc leaving a vertex: the tangent of a quarter of the
// sweep, negative for an arc turning clockwise (direction -1).
double DesktopBulge(double sweep, std::int32_t direction);
// The sweep of the arc a bulge describes, whatever its turning direction.
double SweepOfDesktopBulge(double bulge);
// The diameter of a full circle written as a poly-line of two half circles
// of the same turn; nothing for any other entity. The comparisons are exact,
// as the export writes them.
std::optional<SegmentRecord> HalfCirclesDiameter(const VNF_OBJECT_TG_ENTITY_OBJECT& entity);
