// The geometric value types of the whole system. Coordinates are doubles in
// world units with the y axis up; angles are radians, counter-clockwise from
// the positive x axis. SegmentRecord and ArcRecord are stored as they stand
// (records 7 and 8 of the record stream), hence the fixed layouts.
#pragma once

#include <cstddef>
#include <cstdint>

struct Point2D {
    double x = 0.0;
    double y = 0.0;
};
static_assert(sizeof(Point2D) == 16);

struct SegmentRecord {
    Point2D start;
    Point2D end;
};
static_assert(sizeof(SegmentRecord) == 32);

// One side of an outline that may be curved. Direction +1 runs
// counter-clockwise about the centre from start to end and bulges to the
// right of the chord; -1 runs clockwise and bulges to the left. A sweep of 0
// is a straight side; a sweep above pi is a major arc.
struct ArcRecord {
    Point2D start;
    Point2D end;
    double sweep = 0.0;
    std::int32_t direction = 0;
    std::int32_t padding = 0;
};
static_assert(sizeof(ArcRecord) == 48);
static_assert(offsetof(ArcRecord, sweep) == 32 && offsetof(ArcRecord, direction) == 40);

// With y up, top is the largest y and bottom the smallest.
struct WorldRect {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};
static_assert(sizeof(WorldRect) == 32);
static_assert(offsetof(WorldRect, left) == 8 && offsetof(WorldRect, right) == 24);

// Integer points and rectangles, y up like the world's.
struct IntPoint2D {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct IntRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

// A WorldRect's values in the order left, top, right, bottom.
struct WorldRectLTRB {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};
