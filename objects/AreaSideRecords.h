// Records 17 and 18: one side of an area's outline in the record stream.
#pragma once

#include "geometry/AreaOutline.h"
#include "geometry/LinkedList.h"

// A list with record 17 for a straight side or 18 for an arc side.
LLIST PackSide(const dAREA2D_OBJECT& side);
// A new outline side from the first record 17 or 18 of the list, whichever
// comes first; null when there is neither.
dAREA2D_OBJECT* UnpackSide(LLIST records);
