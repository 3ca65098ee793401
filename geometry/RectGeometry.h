// Bounding rectangles and their growth by points, rectangles and arcs.
#pragma once

#include <span>

#include "geometry/Point2D.h"

WorldRect SegmentBounds(const SegmentRecord& s);
// The rectangle holding the four box corners P0 to P3.
WorldRect CornersBounds(std::span<const Point2D, 4> corners);
// The rectangle of a box whose sides are exactly parallel to the axes
// (P0 and P2 opposite); all zero for any other box.
WorldRect AlignedBoxRect(std::span<const Point2D, 4> corners);
// The same, for the tools: the rectangle the corners of a box object span.
inline void RectFromCorners(WorldRect& out, std::span<const Point2D, 4> corners)
{
    out = AlignedBoxRect(corners);
}

// Grow r to hold the point, rectangle or arc with the margin on every side.
void ExtendRectByPoint(WorldRect& r, Point2D p, double margin);
void ExtendRectByRect(WorldRect& r, const WorldRect& other, double margin);
// Both end points with the margin, and every extreme point the arc passes.
void ExtendRectByArc(WorldRect& r, const ArcRecord& arc, double margin);

// r grown by d on all four sides.
WorldRect GrowWorldRect(const WorldRect& r, double d);
// The rectangle of the point alone.
WorldRect PointRect(Point2D p);

// r grown to the proportions of aspect, centred on r.
WorldRect ExpandRectToAspect(const WorldRect& r, const WorldRect& aspect);
// Like ExpandRectToAspect, but only the width (or the height) is set to the
// aspect's proportions, which may also shrink it.
WorldRect WidthToAspect(const WorldRect& r, const WorldRect& aspect);
WorldRect HeightToAspect(const WorldRect& r, const WorldRect& aspect);
// Symmetric about p: each half-size is the larger distance from p to the two
// opposite sides, plus the margin.
WorldRect RectCentredOn(const WorldRect& r, Point2D p, double margin);

WorldRectLTRB ReorderRect(const WorldRect& r);

Point2D ComponentMax(Point2D a, Point2D b);
Point2D ComponentMin(Point2D a, Point2D b);
