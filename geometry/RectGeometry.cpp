/*
 * Computes axis-parallel bounding rectangles and reshapes them by plain arithmetic, with no shared
 * state. A caller seeds a rectangle from a point, a segment or corners, then the Extend functions
 * widen it in place. A zero-initialised rectangle is no empty start: it stands for the origin,
 * which would stay inside the result. The aspect functions put half of the growth on each side, so
 * the centre keeps its place.
 */
#include "geometry/RectGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/ArcGeometry.h"

namespace {

double Width(const WorldRect& r)
{
    return std::fabs(r.right - r.left);
}

double Height(const WorldRect& r)
{
    return std::fabs(r.top - r.bottom);
}

void WidenBy(WorldRect& r, double growth)
{
    r.left -= growth * 0.5;
    r.right += growth * 0.5;
}

void HeightenBy(WorldRect& r, double growth)
{
    r.bottom -= growth * 0.5;
    r.top += growth * 0.5;
}

} // namespace

WorldRect SegmentBounds(const SegmentRecord& s)
{
    // WorldRect is filled by position: top, left, bottom, right. Top takes the larger y because y
    // points up.
    return {std::max(s.start.y, s.end.y), std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y),
            std::max(s.start.x, s.end.x)};
}

WorldRect CornersBounds(std::span<const Point2D, 4> p)
{
    return {std::max({p[0].y, p[1].y, p[2].y, p[3].y}), std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
            std::min({p[0].y, p[1].y, p[2].y, p[3].y}), std::max({p[0].x, p[1].x, p[2].x, p[3].x})};
}

WorldRect RectFromCorners(std::span<const Point2D, 4> p)
{
    // The comparison is exact, so a corner off by a rounding error already gives the zero
    // rectangle. P0 to P1 must be the horizontal side.
    if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x)
        return {};
    return {std::max(p[0].y, p[2].y), std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[2].x)};
}

void ExtendRectByPoint(WorldRect& r, Point2D p, double m)
{
    // The sides are tested independently, since one point can move two opposite ones. With left =
    // right = 5, p.x = 5 and m = 1, right becomes 6 and left becomes 4.
    if (p.x > r.right - m)
        r.right = p.x + m;
    if (p.x < r.left + m)
        r.left = p.x - m;
    if (p.y > r.top - m)
        r.top = p.y + m;
    if (p.y < r.bottom + m)
        r.bottom = p.y - m;
}

void ExtendRectByRect(WorldRect& r, const WorldRect& o, double m)
{
    if (o.bottom < r.bottom + m)
        r.bottom = o.bottom - m;
    if (o.left < r.left + m)
        r.left = o.left - m;
    if (o.right > r.right - m)
        r.right = o.right + m;
    if (o.top > r.top - m)
        r.top = o.top + m;
}

void ExtendRectByArc(WorldRect& r, const ArcRecord& arc, double m)
{
    ExtendRectByPoint(r, arc.start, m);
    ExtendRectByPoint(r, arc.end, m);
    // A straight side has no finite centre or radius, so it must leave before they are computed.
    if (arc.sweep == 0)
        return;
    const Point2D c = ArcCentre(arc);
    const double radius = ArcRadius(arc);
    // A circle's extremes lie at the quarter turns. A counter-clockwise half circle of radius 5
    // from (5, 0) to (-5, 0) about the origin has both ends at y = 0, yet its top is 5. These
    // points get no margin.
    for (double angle : {ANGLE_90, ANGLE_180, ANGLE_270, ANGLE_360}) {
        if (ArcContainsAngle(arc, angle))
            ExtendRectByPoint(r, {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)}, 0);
    }
}

WorldRect ExpandRectToAspect(const WorldRect& r, const WorldRect& aspect)
{
    const double aw = Width(aspect);
    const double ah = Height(aspect);
    const double w = Width(r);
    const double h = Height(r);
    // At most one side has to grow. A 4 by 4 rectangle with a 2 to 1 aspect needs width 8 or
    // height 2, so the width gains 2 on each side. The aspect must have a non-zero width and
    // height.
    const double needW = (aw / ah) * h;
    const double needH = (ah / aw) * w;
    WorldRect out = r;
    if (needH > h)
        HeightenBy(out, needH - h);
    else if (needW > w)
        WidenBy(out, needW - w);
    return out;
}

WorldRect WidthToAspect(const WorldRect& r, const WorldRect& aspect)
{
    WorldRect out = r;
    // The growth may be negative: 10 by 2 with a 2 to 1 aspect becomes 4 wide, each side moving in
    // by 3.
    WidenBy(out, (Width(aspect) / Height(aspect)) * Height(r) - Width(r));
    return out;
}

WorldRect HeightToAspect(const WorldRect& r, const WorldRect& aspect)
{
    WorldRect out = r;
    HeightenBy(out, (Height(aspect) / Width(aspect)) * Width(r) - Height(r));
    return out;
}

WorldRect RectCentredOn(const WorldRect& r, Point2D p, double margin)
{
    // This also holds for p outside r: with x from 0 to 10, p.x = 12 and no margin, the half-width
    // is 12 and the result runs from 0 to 24.
    const double halfW = std::max(p.x - r.left, r.right - p.x) + margin;
    const double halfH = std::max(r.top - p.y, p.y - r.bottom) + margin;
    return {p.y + halfH, p.x - halfW, p.y - halfH, p.x + halfW};
}

Point2D ComponentMax(Point2D a, Point2D b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point2D ComponentMin(Point2D a, Point2D b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

WorldRect GrowWorldRect(const WorldRect& r, double d)
{
    return {r.top + d, r.left - d, r.bottom - d, r.right + d};
}

WorldRect PointRect(Point2D p)
{
    return {p.y, p.x, p.y, p.x};
}
