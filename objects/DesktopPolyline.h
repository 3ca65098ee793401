// Writing a drawing object's outline as a desktop poly-line: the entity
// becomes a poly-line and receives copies of one vertex carrying the pen.
#pragma once

#include <cstdint>

#include "formats/DesktopEntity.h"
#include "geometry/Point2D.h"

class PEN_OBJECT;
class VNF_OBJECT_TG_POLYLINE_OBJECT;

// Gives the entity its poly-line record; null when none could be made.
VNF_OBJECT_TG_POLYLINE_OBJECT* BeginDesktopPolyline(VNF_OBJECT_TG_ENTITY_OBJECT& entity);
// A vertex entity with the object's pen: colour code, line type and, for a
// solid pen, a sixth of its width at both ends.
VNF_OBJECT_TG_ENTITY_OBJECT MakeDesktopVertex(PEN_OBJECT& owner);
// Appends a copy of the vertex placed at the point with the bulge.
void AppendDesktopVertex(VNF_OBJECT_TG_POLYLINE_OBJECT& polyline, VNF_OBJECT_TG_ENTITY_OBJECT& vertex, Point2D at,
                         double bulge, std::int16_t oldWord = 0);
