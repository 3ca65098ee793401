// The geometry value types, for the objects written before the geometry
// headers existed.
#pragma once

#include "geometry/Point2D.h"
