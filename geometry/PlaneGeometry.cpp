/*
 * Measures, turns and compares points, segments and arcs, and finds where they meet. Points count
 * as equal when both coordinates agree after rounding to decimals, whereas the inside of a segment
 * and the segment intersections are tested exactly. Straight intersections are solved here. Those
 * with arcs go through ToArc2d, which puts each record into counter-clockwise form, and then to
 * the exact tests of Intersect2d, of which only the yes or no is passed on.
 */
#include "geometry/PlaneGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Intersect2d.h"
#include "geometry/Numeric.h"

namespace {

constexpr std::int32_t GEOMETRY_DECIMALS = 2;

Vec2d ToVec(Point2D p)
{
    return {p.x, p.y};
}

bool IsZeroAt2(double v)
{
    return IsZeroAtDecimals(v, GEOMETRY_DECIMALS);
}

bool Between(double v, double a, double b)
{
    // The bounds may come in either order, and both are included.
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// A product rounded to 2 decimals for the half-plane test of an arc.
double RoundedProduct(double a, double b)
{
    return RoundHalfAway(100 * (a * b)) / 100;
}

// The circle and chord of an arc record, in the counter-clockwise form.
Arc2d ToArc2d(const ArcRecord& a)
{
    Arc2d arc;
    arc.circle.centre = ToVec(ArcCentre(a));
    arc.circle.radius = ArcRadius(a);
    // An arc of direction -1 is the same curve as the counter-clockwise one from its end to its
    // start, so the ends swap; any other direction keeps them.
    arc.end0 = ToVec(a.direction == -1 ? a.end : a.start);
    arc.end1 = ToVec(a.direction == -1 ? a.start : a.end);
    return arc;
}

template <class Point, class Rect>
bool InsideBorders(const Point& p, const Rect& r)
{
    // Expects left <= right and bottom <= top; a rectangle with swapped borders contains nothing.
    return r.left <= p.x && p.x <= r.right && r.bottom <= p.y && p.y <= r.top;
}

} // namespace

double Distance(Point2D p, Point2D q)
{
    const double dx2 = IntPower(q.x - p.x, 2);
    const double dy2 = IntPower(q.y - p.y, 2);
    return std::sqrt(dy2 + dx2);
}

Point2D Midpoint(Point2D a, Point2D b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

bool PointsEqual(Point2D p, Point2D q, std::int32_t decimals)
{
    // Each axis is tested by itself, so points 0.004 apart in both x and y are equal at 2 decimals
    // although their distance is above 0.005.
    return IsZeroAtDecimals(std::fabs(p.x - q.x), decimals) && IsZeroAtDecimals(std::fabs(p.y - q.y), decimals);
}

bool PointInRect(Point2D p, const WorldRect& r)
{
    return InsideBorders(p, r);
}

bool IntPointInRect(IntPoint2D p, const IntRect& r)
{
    return InsideBorders(p, r);
}

std::int32_t QuadrantCode(Point2D origin, Point2D p)
{
    const double dx = p.x - origin.x;
    const double dy = p.y - origin.y;
    // Right and below is 2, left and above is 4; the cases in DirectionAngle depend on this
    // numbering.
    if (dx > 0)
        return dy > 0 ? 1 : dy < 0 ? 2 : 7;
    if (dx < 0)
        return dy > 0 ? 4 : dy < 0 ? 3 : 8;
    return dy > 0 ? 5 : dy < 0 ? 6 : 0;
}

double DirectionAngle(Point2D from, Point2D to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Each quadrant as an angle of 0 to 90 degrees plus its base, so that
    // atan2 never sees a negative argument.
    double angle = 0;
    switch (QuadrantCode(from, to)) {
    case 1: angle = std::atan2(dy, dx); break;
    // The angle is measured from the axis where the quadrant begins, so the arguments swap roles:
    // a step of (1, -1) gives 45 degrees plus 270, which is 315.
    case 2: angle = std::atan2(dx, -dy) + ANGLE_270; break;
    case 3: angle = std::atan2(-dy, -dx) + ANGLE_180; break;
    case 4: angle = std::atan2(-dx, dy) + ANGLE_90; break;
    case 5: angle = ANGLE_90; break;
    case 6: angle = ANGLE_270; break;
    case 8: angle = ANGLE_180; break;
    default: break;
    }
    // A sum that comes out as a full turn wraps to 0, which keeps the result in its half-open
    // range.
    while (angle >= ANGLE_360)
        angle -= ANGLE_360;
    while (angle < 0)
        angle += ANGLE_360;
    return angle;
}

Point2D PolarPoint(Point2D base, double angle, double distance)
{
    return {base.x + distance * std::cos(angle), base.y + distance * std::sin(angle)};
}

void RotateAbout(SegmentRecord& segment, double angle)
{
    // Length and direction must be taken before the end is overwritten. The end is rebuilt from
    // them, so even an angle of 0 can change its last bits.
    const double length = Distance(segment.start, segment.end);
    const double b = DirectionAngle(segment.start, segment.end) + angle;
    segment.end = {segment.start.x + std::cos(b) * length, segment.start.y + std::sin(b) * length};
}

void RotateSegmentAbout(SegmentRecord& segment, double angle, Point2D pivot)
{
    // Each end is turned as the tip of a spoke from the pivot: about (0, 0), a quarter turn takes
    // (1, 0)-(2, 0) to (0, 1)-(0, 2), apart from rounding.
    SegmentRecord toStart{pivot, segment.start};
    SegmentRecord toEnd{pivot, segment.end};
    RotateAbout(toStart, angle);
    RotateAbout(toEnd, angle);
    segment = {toStart.end, toEnd.end};
}

double PointSegmentDistance(Point2D start, Point2D end, Point2D p)
{
    Vec2d w = ToVec(p) - ToVec(start);
    const Vec2d d = ToVec(end) - ToVec(start);
    const double t = Dot(w, d);
    // With t <= 0 the start is nearest and w already runs from it to p; with t >= dd the end is
    // nearest. In between, the part along the segment is removed: for (0, 0)-(10, 0) and p = (3,
    // 4), t / dd = 0.3 leaves (0, 4), a distance of 4. The division runs only when dd exceeds a
    // positive t, so a segment of no length never reaches it.
    if (t > 0) {
        const double dd = SquaredLength(d);
        if (t >= dd)
            w -= d;
        else
            w -= d * (t / dd);
    }
    return Length(w);
}

namespace {

// Whether p lies beyond the segment's extent by more than the tolerance of
// comparing points (half a unit of the last decimal): then it equals
// neither end and lies off the segment. Most points a crossing test tries
// are far off, and this spares it the rounding of the comparisons.
bool IsClearOfSegment(const SegmentRecord& s, Point2D p)
{
    // Four times the tolerance, so that it stays above it however the
    // differences round.
    static_assert(GEOMETRY_DECIMALS == 2, "the clearance is two units of the last decimal");
    constexpr double clear = 0.02;
    return std::min(s.start.x, s.end.x) - p.x > clear || p.x - std::max(s.start.x, s.end.x) > clear ||
           std::min(s.start.y, s.end.y) - p.y > clear || p.y - std::max(s.start.y, s.end.y) > clear;
}

} // namespace

bool IsPointOnSegment(const SegmentRecord& s, Point2D p)
{
    if (IsClearOfSegment(s, p))
        return false;
    // Must come before the exact range test, which would reject a point that matches an end but
    // lies a hair outside.
    if (PointsEqual(p, s.start, GEOMETRY_DECIMALS) || PointsEqual(p, s.end, GEOMETRY_DECIMALS))
        return true;
    if (!Between(p.x, s.start.x, s.end.x) || !Between(p.y, s.start.y, s.end.y))
        return false;
    // Vertical and horizontal segments are settled first; a vertical one would divide by zero in
    // the slope comparison below.
    if (s.end.x - s.start.x == 0)
        return p.x == s.start.x;
    if (s.end.y - s.start.y == 0)
        return p.y == s.start.y;
    return (p.y - s.start.y) / (p.x - s.start.x) == (s.end.y - s.start.y) / (s.end.x - s.start.x);
}

bool IsPointOnArc(const ArcRecord& a, Point2D p)
{
    if (PointsEqual(p, a.start, GEOMETRY_DECIMALS) || PointsEqual(p, a.end, GEOMETRY_DECIMALS))
        return true;
    if (!IsZeroAt2(Distance(ArcCentre(a), p) - ArcRadius(a)))
        return false;
    // The arc is exactly the part of its circle on one side of the chord.
    const Point2D s = a.start;
    const Point2D e = a.end;
    // For direction 1 the arc lies to the right of the chord from start to end; direction -1 runs
    // the same test with the ends exchanged. Rounding both products lets a point a hair beyond the
    // chord still count.
    if (a.direction == 1)
        return RoundedProduct(e.y - s.y, p.x - s.x) >= RoundedProduct(p.y - s.y, e.x - s.x);
    if (a.direction == -1)
        return RoundedProduct(p.x - e.x, s.y - e.y) >= RoundedProduct(s.x - e.x, p.y - e.y);
    return false;
}

bool IntersectSegments(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D& point, std::int32_t& status)
{
    const Vec2d d1 = ToVec(p2) - ToVec(p1);
    const Vec2d d2 = ToVec(p4) - ToVec(p3);
    const Vec2d w = ToVec(p3) - ToVec(p1);
    const double det = d1.y * d2.x - d1.x * d2.y;
    // Exact zero covers parallel segments, overlapping ones on the same line and those of no
    // length; point is left unset.
    if (det == 0) {
        status = INTERSECT_PARALLEL;
        return false;
    }
    const double inv = 1 / det;
    // The segments (0, 0)-(4, 0) and (2, -1)-(2, 3) give det = -16, t1 = 0.5 and t2 = 0.25, so
    // they meet at (2, 0).
    const double t1 = (w.y * d2.x - w.x * d2.y) * inv;
    const double t2 = (w.y * d1.x - w.x * d1.y) * inv;
    // Written as a negation so that a NaN parameter also ends up as outside.
    if (!(0 <= t1 && t1 <= 1 && 0 <= t2 && t2 <= 1)) {
        status = INTERSECT_OUTSIDE;
        return false;
    }
    status = INTERSECT_FOUND;
    point = {p1.x + d1.x * t1, p1.y + d1.y * t1};
    return true;
}

bool IntersectLines(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D& point, std::int32_t& status)
{
    status = INTERSECT_FOUND;
    const Vec2d d1 = ToVec(p2) - ToVec(p1);
    const Vec2d d2 = ToVec(p4) - ToVec(p3);
    if ((IsZeroAt2(d1.x) && IsZeroAt2(d1.y)) || (IsZeroAt2(d2.x) && IsZeroAt2(d2.y))) {
        status = INTERSECT_NO_DIRECTION;
        return false;
    }
    // Each line as a*x + b*y + c = 0.
    const double a1 = -d1.y;
    const double b1 = d1.x;
    const double c1 = p1.x * p2.y - p1.y * p2.x;
    const double a2 = -d2.y;
    const double b2 = d2.x;
    const double c2 = p3.x * p4.y - p3.y * p4.x;
    if (IsZeroAt2(std::fabs(a1 - a2)) && IsZeroAt2(std::fabs(b1 - b2)) && IsZeroAt2(std::fabs(c1 - c2))) {
        status = INTERSECT_PARALLEL;
        return false;
    }
    // This is the cross product of the two directions, so it grows with the distances between the
    // given points as well as with the angle.
    const double det = b2 * a1 - a2 * b1;
    if (IsZeroAt2(det)) {
        status = INTERSECT_PARALLEL;
        return false;
    }
    const double inv = 1 / det;
    // Cramer's rule on the two line equations; point is written only on this path.
    point = {(c2 * b1 - b2 * c1) * inv, (a2 * c1 - a1 * c2) * inv};
    return true;
}

bool IntersectSegmentArc(Point2D p1, Point2D p2, const ArcRecord& a)
{
    // The direction keeps its full length, so parameters 0 to 1 span the segment. Two equal points
    // give a zero direction and never a hit, even on the arc itself.
    const Segment2d segment{ToVec(p1), ToVec(p2) - ToVec(p1)};
    std::int32_t count = 0;
    std::array<Vec2d, 2> points{};
    return IntersectSegmentCircle(segment, ToArc2d(a), count, points);
}

bool IntersectArcs(const ArcRecord& a, const ArcRecord& b)
{
    std::int32_t count = 0;
    std::array<Vec2d, 2> points{};
    // A shared circle counts too: a single touching point or an overlap returns true even though
    // its count is negative.
    return IntersectCircleCircle(ToArc2d(a), ToArc2d(b), count, points);
}
