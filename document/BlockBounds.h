// The bounding box of a symbol block's entities: points, lines, circles,
// arcs and poly-lines with their bulged vertices; texts, attributes,
// insertions and ellipses are passed over.
#pragma once

#include "geometry/Point2D.h"

class VNF_OBJECT_TG_BLOCK_OBJECT;

// False, and an all-zero box, when no entity could be measured.
bool MeasureBlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT& block, WorldRect& out);
