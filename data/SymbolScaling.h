// Symbol blocks are drawn in feet; a metric sketch holds metres.
#pragma once

struct WorldMembers;
class VNF_OBJECT_TG_BLOCK_OBJECT;

// True when the document's current unit is metric (unit code 1 or 3).
bool IsMetricSketch(const WorldMembers* members);

// Converts the block from feet to metres: its base point and the positions
// and sizes of its points, lines, circles, arcs, poly-line vertices,
// ellipse centres, texts and insertions. z values, angles, widths and the
// ellipses' axes stay as they are.
void ScaleSymbolToMetres(VNF_OBJECT_TG_BLOCK_OBJECT& block);
