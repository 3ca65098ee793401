// The next side of an outline as a length and a turn from the side before
// it: what the Turn dialog shows and returns, filled from the drawing and
// from a typed entry.
#pragma once

#include <cstdint>

#include "geometry/Point2D.h"

struct DistanceEntry;

struct TurnRecord {
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Right = -1;

    // In the units the editor shows.
    double length = 0.0;
    // Left, Right, or 0 for none yet.
    std::int32_t turn = 0;
    // Degrees.
    double angle = 90.0;

    // The side from p2 to c as a turn from the side p1 to p2, lengths times
    // factor; p1 and p2 equal at the decimals give the direction east. The
    // record stays as it is when c is where p2 is.
    void FromGeometry(Point2D p1, Point2D p2, Point2D c, std::int32_t decimals, double factor);
    // A typed entry with a length (12 L 30, 10 R 270) overrides the record;
    // a turn of more than 180 degrees becomes the other way round.
    void ApplyEntry(const DistanceEntry& entry);
    // Where the side of the record ends when it starts at p2 after the side
    // p1 to p2, its length times factor.
    Point2D TargetPoint(Point2D p1, Point2D p2, std::int32_t decimals, double factor) const;
};
