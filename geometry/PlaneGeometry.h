// Distances, directions, equality within a number of decimals, points on
// segments and arcs, and intersections of segments, lines and arcs. The
// tolerance "at 2 decimals" is IsZeroAtDecimals of the difference.
#pragma once

#include <cstdint>

#include "geometry/Point2D.h"

double Distance(Point2D p, Point2D q);
Point2D Midpoint(Point2D a, Point2D b);
// x and y each equal at that many decimals.
bool PointsEqual(Point2D p, Point2D q, std::int32_t decimals);
// Borders included.
bool PointInRect(Point2D p, const WorldRect& r);
// The same on integers.
bool IntPointInRect(IntPoint2D p, const IntRect& r);

// Direction codes of QuadrantCode: 1 to 4 the open quadrants counter-clockwise
// from +x,+y; 5 straight up, 6 down, 7 right, 8 left; 0 the same point.
std::int32_t QuadrantCode(Point2D origin, Point2D p);
// In [0, 2*pi); equal points give 0.
double DirectionAngle(Point2D from, Point2D to);
Point2D PolarPoint(Point2D base, double angle, double distance);
// Turns the end about the start; the length stays.
void RotateAbout(SegmentRecord& segment, double angle);
void RotateSegmentAbout(SegmentRecord& segment, double angle, Point2D pivot);
double PointSegmentDistance(Point2D start, Point2D end, Point2D p);

// The end points match at 2 decimals; anywhere else p must lie exactly on it.
bool IsPointOnSegment(const SegmentRecord& s, Point2D p);
bool IsPointOnArc(const ArcRecord& a, Point2D p);

// Status values of the two intersections below.
enum IntersectStatus : std::int32_t {
    INTERSECT_FOUND = 0,
    INTERSECT_PARALLEL = 1,        // also the same line, for IntersectLines
    INTERSECT_OUTSIDE = 2,         // IntersectSegments: the lines meet outside a segment
    INTERSECT_NO_DIRECTION = 2,    // IntersectLines: two equal points give no line
};

// Segments p1-p2 and p3-p4; touching end points meet.
bool IntersectSegments(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D& point, std::int32_t& status);
// Lines through p1, p2 and through p3, p4, meeting in one point.
bool IntersectLines(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D& point, std::int32_t& status);
bool IntersectSegmentArc(Point2D p1, Point2D p2, const ArcRecord& a);
// True when the arcs cross, touch, or lie on one circle and overlap.
bool IntersectArcs(const ArcRecord& a, const ArcRecord& b);
