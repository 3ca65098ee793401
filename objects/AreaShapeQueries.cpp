// Walks over the sides, and the vertices nearest or in line with a point.
#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaShape.h"

// Walks.

AREA_SEGMENT* AREA_SHAPE_OBJECT::FirstSegmentOfWalk()
{
    walk_ = sides_;
    walkAt_ = 0;
    return walk_.empty() ? nullptr : walk_.front();
}

AREA_SEGMENT* AREA_SHAPE_OBJECT::LastSegmentOfWalk()
{
    walk_ = sides_;
    // An empty list needs its own case, because size() - 1 on an unsigned zero would wrap to a
    // huge index.
    walkAt_ = walk_.empty() ? 0 : walk_.size() - 1;
    return walk_.empty() ? nullptr : walk_.back();
}

AREA_SEGMENT* AREA_SHAPE_OBJECT::CurrentSegmentOfWalk() const
{
    return walkAt_ < walk_.size() ? walk_[walkAt_] : nullptr;
}

AREA_SEGMENT* AREA_SHAPE_OBJECT::NextSegmentOfWalkWrapping()
{
    if (walk_.empty())
        return nullptr;
    // With four sides, index 3 is followed by 0. The result is null only for an empty walk, so a
    // loop has to stop on its own count or on meeting its first side again.
    walkAt_ = walkAt_ + 1 < walk_.size() ? walkAt_ + 1 : 0;
    return walk_[walkAt_];
}

AREA_SEGMENT* AREA_SHAPE_OBJECT::NextSegmentOfWalkOrLast()
{
    if (walk_.empty())
        return nullptr;
    // At the end the index stays put and the last side is returned again, so repeated calls never
    // signal the end with null.
    if (walkAt_ + 1 < walk_.size())
        ++walkAt_;
    return walk_[walkAt_];
}

// Nearest and aligned vertices.

Point2D AREA_SHAPE_OBJECT::ClosestOutlinePoint(Point2D p, bool includeSelected) const
{
    const VertexSet selected = includeSelected ? VertexSet{} : SelectedVertices();
    Point2D best = p;
    for (const AREA_SEGMENT* side : sides_) {
        if (selected.count(side->Vertex()))
            continue;
        const Point2D w = *side->Vertex();
        if (PointsEqual(w, p, 6))
            continue;
        // While best still equals p, nothing has been found. Vertices matching p were skipped
        // above, so the first one left is taken whatever its distance; with none left, p itself is
        // returned.
        if ((best.x == p.x && best.y == p.y) || Distance(p, w) < Distance(p, best))
            best = w;
    }
    return best;
}

Point2D AREA_SHAPE_OBJECT::OutlinePointByDirection(Point2D p, double angle, bool includeSelected) const
{
    const VertexSet selected = includeSelected ? VertexSet{} : SelectedVertices();
    const Point2D ahead{p.x + std::cos(angle), p.y + std::sin(angle)};
    Point2D best = p;
    bool found = false;
    const auto consider = [&](Point2D a, Point2D b) {
        Point2D hit;
        std::int32_t status = 0;
        if (!IntersectLines(p, ahead, a, b, hit, status))
            return;
        if (PointsEqual(hit, p, 2) || PointsEqual(hit, best, 2))
            return;
        // Directions of 350 and 10 degrees differ by 340 one way round and 20 the other; the
        // smaller counts. This expects angle to lie in the same single turn as DirectionAngle's
        // result.
        double off = std::fabs(DirectionAngle(p, hit) - angle);
        off = std::min(off, ANGLE_360 - off);
        // The line through p runs both ways, so a hit behind p is about 180 degrees off and is
        // dropped here.
        if (off > ANGLE_45)
            return;
        if (!found || Distance(p, hit) < Distance(p, best)) {
            best = hit;
            found = true;
        }
    };
    for (const AREA_SEGMENT* side : sides_) {
        if (selected.count(side->Vertex()))
            continue;
        const Point2D v = *side->Vertex();
        // With p at (0, 0), angle 0 and a vertex at (5, 3), the level line is parallel and the
        // upright one gives (5, 0).
        consider(v, {v.x + 1.0, v.y});
        consider(v, {v.x, v.y + 1.0});
    }
    return best;
}
