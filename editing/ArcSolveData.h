// The side an editor hands the Arc Properties dialog, edited in place.
#pragma once

#include <cstdint>

struct ArcSolveData {
    std::int32_t kind = 0;      // 0 line, 1 arc
    double sweep = 0;           // central angle in radians, 0 to 2 pi
    double length = 0;          // chord length in world units
    std::int32_t direction = 1; // +1 left, -1 right
};
