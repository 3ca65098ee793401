/*
 * Solves a line or a circle against a whole circle, then keeps the solutions that also lie on the
 * given segment or arcs. Segments pass from FindLineCircle through a cut to parameters 0 to 1 and
 * on to ArcContainsPoint; arcs pass from FindCircleCircle to ArcContainsPoint on both, or to an
 * overlap of end points when the circles coincide. Callers must read count first, because a slot
 * it does not cover may hold a rejected candidate.
 */
#include "geometry/Intersect2d.h"

#include <cmath>

bool ArcContainsPoint(const Arc2d& arc, Vec2d p)
{
    // Equal end points make the chord zero and the product 0, so such an arc accepts every point,
    // like a full circle.
    return DotPerp(p - arc.end0, arc.end1 - arc.end0) >= 0;
}

bool FindLineCircle(Vec2d origin, Vec2d direction, Vec2d centre, double radius, std::int32_t& count,
                    std::array<double, 2>& t)
{
    // The points solve a2*t*t + 2*a1*t + a0 = 0, so discr is a quarter of the usual discriminant.
    const Vec2d diff = origin - centre;
    const double a0 = SquaredLength(diff) - radius * radius;
    const double a1 = Dot(direction, diff);
    const double a2 = SquaredLength(direction);
    const double discr = a1 * a1 - a2 * a0;
    if (discr > 0) {
        count = 2;
        const double root = std::sqrt(discr);
        // The roots without cancellation.
        if (std::fabs(a2) >= std::fabs(a0)) {
            const double inv = 1 / a2;
            t[0] = (-a1 - root) * inv;
            t[1] = (root - a1) * inv;
        } else if (a1 >= 0) {
            t[1] = (-1 / (root + a1)) * a0;
            t[0] = a0 / (t[1] * a2);
        } else {
            // Subtracting root from a negative a1 loses no digits; the other root follows from the
            // product of the roots, a0 / a2. With a0 = 99, a1 = -10 and a2 = 1, t[0] = 99 / 11 = 9
            // and t[1] = 99 / 9 = 11.
            t[0] = (-1 / (a1 - root)) * a0;
            t[1] = a0 / (t[0] * a2);
        }
    } else if (discr < 0) {
        count = 0;
    } else {
        // A tangent; a zero direction gives NaN, which no caller keeps.
        count = 1;
        t[0] = -(a1 / a2);
    }
    return count != 0;
}

namespace {

bool InUnitRange(double t)
{
    return 0 <= t && t <= 1;
}

// The parameters of FindLineCircle that lie on the segment, in order.
std::int32_t SelectSegmentParameters(std::int32_t found, std::array<double, 2>& t)
{
    if (found == 1)
        return InUnitRange(t[0]) ? 1 : 0;
    if (t[1] < 0 || t[0] > 1)
        return 0;
    if (t[1] <= 1) {
        if (t[0] >= 0)
            return 2;
        // Only the second parameter is on the segment, so it moves to the slot the caller reads
        // first.
        t[0] = t[1];
        return 1;
    }
    return t[0] >= 0 ? 1 : 0;
}

} // namespace

bool IntersectSegmentCircle(const Segment2d& segment, const Arc2d& arc, std::int32_t& count,
                            std::array<Vec2d, 2>& points)
{
    std::int32_t found = 0;
    std::array<double, 2> t{};
    count = 0;
    if (!FindLineCircle(segment.origin, segment.direction, arc.circle.centre, arc.circle.radius, found, t))
        return false;
    const std::int32_t selected = SelectSegmentParameters(found, t);
    for (std::int32_t i = 0; i < selected; ++i) {
        points[count] = segment.origin + segment.direction * t[i];
        if (ArcContainsPoint(arc, points[count]))
            ++count;
    }
    return count != 0;
}

bool FindCircleCircle(Vec2d c0, double r0, Vec2d c1, double r1, std::int32_t& count,
                      std::array<Vec2d, 2>& points)
{
    const Vec2d d = c1 - c0;
    const double d2 = SquaredLength(d);
    if (d2 == 0 && r0 == r1) {
        count = -1;
        return true;
    }
    const double rsum = r0 + r1;
    const double rdiff = r0 - r1;
    if (d2 > rsum * rsum || d2 < rdiff * rdiff) {
        count = 0;
        return false;
    }
    if (d2 < rsum * rsum && d2 > rdiff * rdiff) {
        const double inv = 1 / d2;
        // Both s and h are in units of the centre distance, as d and n have that length. Radii 5
        // and 5 at distance 6 give s = 0.5 and h = 2/3, so the points lie 3 along and 4 to either
        // side.
        const double s = ((r0 * r0 - r1 * r1) * inv + 1) * 0.5;
        const Vec2d m = c0 + d * s;
        const double h = std::sqrt((inv * r0) * r0 - s * s);
        const Vec2d n = Perp(d);
        points[0] = m - n * h;
        points[1] = m + n * h;
        count = 2;
        return true;
    }
    count = 1;
    // For an inner tangent rdiff is negative when r0 is the smaller radius, which puts the point
    // on the side away from c1. It cannot be zero here, since equal circles have already returned.
    points[0] = c0 + d * (d2 == rsum * rsum ? r0 / rsum : r0 / rdiff);
    return true;
}

namespace {

// The overlap of two arcs on one circle, from their end points.
bool OverlapOnOneCircle(const Arc2d& a0, const Arc2d& a1, std::int32_t& count, std::array<Vec2d, 2>& points)
{
    const bool holdsStart = ArcContainsPoint(a1, a0.end0);
    const bool holdsEnd = ArcContainsPoint(a1, a0.end1);
    if (holdsStart && holdsEnd) {
        points = {a0.end0, a0.end1};
        count = -2;
    } else if (holdsStart) {
        points[0] = a0.end0;
        count = SameBytes(a0.end0, a1.end1) ? -1 : -2;
        if (count == -2)
            points[1] = a1.end1;
    } else if (holdsEnd) {
        points[0] = a1.end0;
        count = SameBytes(a0.end1, a1.end0) ? -1 : -2;
        if (count == -2)
            points[1] = a0.end1;
    } else {
        // Neither end of a0 is on a1, so a1 is either inside a0 or apart from it. If a0 ends
        // before a1 starts, they are apart: for 0 to 90 and 180 to 270 degrees, the gap 0 to 180
        // holds 90.
        Arc2d gap = a0;
        gap.end1 = a1.end0;
        if (ArcContainsPoint(gap, a0.end1)) {
            count = 0;
            return false;
        }
        points = {a1.end0, a1.end1};
        count = -2;
    }
    return true;
}

} // namespace

bool IntersectCircleCircle(const Arc2d& a0, const Arc2d& a1, std::int32_t& count,
                           std::array<Vec2d, 2>& points)
{
    std::int32_t found = 0;
    std::array<Vec2d, 2> candidates{};
    const bool met =
        FindCircleCircle(a0.circle.centre, a0.circle.radius, a1.circle.centre, a1.circle.radius, found, candidates);
    if (found == -1)
        return OverlapOnOneCircle(a0, a1, count, points);
    count = 0;
    if (!met)
        return false;
    for (std::int32_t i = 0; i < found; ++i) {
        points[count] = candidates[i];
        if (ArcContainsPoint(a0, points[count]) && ArcContainsPoint(a1, points[count]))
            ++count;
    }
    return count != 0;
}

bool PointInPolygon(std::int32_t n, const Vec2d* v, Vec2d p)
{
    bool inside = false;
    for (std::int32_t i = 0, j = n - 1; i < n; j = i++) {
        // Comparing products finds whether the edge crosses to the right of p without dividing by
        // its height. The height is negative for an edge whose v[j] is the lower end, hence the
        // reversed comparison in the second branch.
        const double lhs = (p.y - v[i].y) * (v[j].x - v[i].x);
        const double rhs = (p.x - v[i].x) * (v[j].y - v[i].y);
        if (p.y < v[j].y) {
            if (v[i].y <= p.y && lhs > rhs)
                inside = !inside;
        } else if (p.y < v[i].y && lhs < rhs) {
            inside = !inside;
        }
    }
    return inside;
}
