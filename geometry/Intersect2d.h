// Intersections of lines, segments, circles and arcs, and the even-odd
// point-in-polygon test. Every comparison is exact; callers apply their
// tolerances before and after.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/Vec2d.h"

// True when p lies on the arc's side of its chord or on the chord; p is
// taken to lie on the arc's circle.
bool ArcContainsPoint(const Arc2d& arc, Vec2d p);

// Parameters t of the points origin + t * direction on the circle: count 2
// (t[0] < t[1]), 1 (a tangent) or 0.
bool FindLineCircle(Vec2d origin, Vec2d direction, Vec2d centre, double radius, std::int32_t& count,
                    std::array<double, 2>& t);

// The points of the segment that lie on the arc.
bool IntersectSegmentCircle(const Segment2d& segment, const Arc2d& arc, std::int32_t& count,
                            std::array<Vec2d, 2>& points);

// Count 2 or 1 points, 0 when the circles are apart or one holds the other,
// -1 when they coincide.
bool FindCircleCircle(Vec2d c0, double r0, Vec2d c1, double r1, std::int32_t& count,
                      std::array<Vec2d, 2>& points);

// The points where two arcs meet. On one circle: count -1 for one touching
// point, -2 for the overlap running counter-clockwise from points[0] to
// points[1], 0 when they are apart.
bool IntersectCircleCircle(const Arc2d& a0, const Arc2d& a1, std::int32_t& count,
                           std::array<Vec2d, 2>& points);

// Even-odd crossing test with a ray towards +x; edges count half-open.
bool PointInPolygon(std::int32_t n, const Vec2d* vertices, Vec2d p);
