// Stand-in for the geometry value types until the geometry headers land.
#pragma once

#include <cstdint>

struct Point2D {
    double x = 0.0;
    double y = 0.0;
};

struct WorldRect {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

struct ArcRecord {
    Point2D start;
    Point2D end;
    double sweep = 0.0;
    std::int32_t direction = 0;
};

struct SegmentRecord {
    Point2D start;
    Point2D end;
};
