// The crossing test of an area's outline: whether a side runs over another
// side, touches a vertex it should not, or doubles back on its neighbour.
#include <algorithm>
#include <cmath>

#include "geometry/RectGeometry.h"
#include "objects/AreaShape.h"

namespace {

constexpr std::int32_t None = -1;

// Positions of the neighbours of side i among n; None where there is none.
struct Neighbours {
    std::int32_t previous = None;
    std::int32_t beforePrevious = None;
    std::int32_t next = None;
};

Neighbours NeighboursOf(std::int32_t i, std::int32_t n, bool closed)
{
    Neighbours result;
    if (!closed) {
        if (i >= 1)
            result.previous = i - 1;
        if (i >= 2)
            result.beforePrevious = i - 2;
        if (i + 1 < n)
            result.next = i + 1;
        return result;
    }
    if (n > 1)
        result.next = (i + 1) % n;
    if (i > 0 || n > 2) {
        result.previous = (i - 1 + n) % n;
        // In a two-sided outline the side before the previous one is the
        // side itself, which is no neighbour.
        if (n > 2)
            result.beforePrevious = (i - 2 + n) % n;
    }
    return result;
}

bool IsArcSide(const AREA_SEGMENT* side)
{
    return side && side->GetGeometryKind() == dAREA2D_OBJECT::KIND_ARC;
}

// The side's extent, a hair wider so that sides that only touch overlap.
WorldRect SideBox(const AREA_SEGMENT& side)
{
    const SideGeometry geometry = side.GetSegmentData();
    WorldRect box{geometry.arc.start.y, geometry.arc.start.x, geometry.arc.start.y, geometry.arc.start.x};
    if (geometry.kind == dAREA2D_OBJECT::KIND_ARC)
        ExtendRectByArc(box, geometry.arc, 0.0);
    else
        ExtendRectByPoint(box, geometry.arc.end, 0.0);
    const double margin = 1e-9 * (1.0 + std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.top),
                                                  std::fabs(box.bottom)}));
    box.left -= margin;
    box.right += margin;
    box.bottom -= margin;
    box.top += margin;
    return box;
}

} // namespace

bool AREA_SHAPE_OBJECT::NeighboursCross(std::size_t index) const
{
    const auto n = static_cast<std::int32_t>(sides_.size());
    const auto i = static_cast<std::int32_t>(index);
    const bool closed = IsClosed();
    const Neighbours around = NeighboursOf(i, n, closed);
    const AREA_SEGMENT* x = sides_[index];
    const auto at = [this](std::int32_t position) { return position == None ? nullptr : sides_[static_cast<std::size_t>(position)]; };
    const AREA_SEGMENT* p = at(around.previous);
    const AREA_SEGMENT* pp = at(around.beforePrevious);
    const AREA_SEGMENT* next = at(around.next);
    // An arc and its chord, or two arcs, make a valid two-sided area.
    const bool lens = closed && n == 2 && (IsArcSide(next) || IsArcSide(x));
    const Point2D v = *x->Vertex();

    if (pp && pp != x && pp->ContainsPoint(v))
        return true;
    if (p && p != x && x->ContainsPoint(*p->Vertex()) && !lens)
        return true;
    if (pp) {
        if (pp != x && pp != next && x->ContainsPoint(*pp->Vertex()))
            return true;
        if (pp != p && p && p->ContainsPoint(*pp->Vertex()))
            return true;
    }
    if (next && next != x && next->ContainsPoint(v) && !lens)
        return true;
    return false;
}

bool AREA_SHAPE_OBJECT::SegmentCrossesOutline(const AREA_SEGMENT* side) const
{
    const std::int32_t i = IndexOfSegment(side);
    if (i < 0)
        return false;
    if (NeighboursCross(static_cast<std::size_t>(i)))
        return true;
    const auto n = static_cast<std::int32_t>(sides_.size());
    const Neighbours around = NeighboursOf(i, n, IsClosed());
    if (MeetsAnyBut(*sides_[static_cast<std::size_t>(i)], i, around.previous, around.next))
        return true;
    if (around.previous == None)
        return false;
    return MeetsAnyBut(*sides_[static_cast<std::size_t>(around.previous)], i, around.previous,
                       around.beforePrevious);
}

AreaSideIndex& AREA_SHAPE_OBJECT::FixedSides() const
{
    const std::size_t fixed = sides_.empty() ? 0 : sides_.size() - 1;
    // Rebuilt when stale, and when the outline has doubled since, so that
    // the cells keep fitting the sides.
    if (!indexValid_ || index_.Count() > fixed || fixed > 2 * std::max<std::size_t>(indexBuiltFor_, 8)) {
        std::vector<WorldRect> boxes;
        boxes.reserve(fixed);
        for (std::size_t k = 0; k < fixed; ++k)
            boxes.push_back(SideBox(*sides_[k]));
        index_.Rebuild(boxes);
        indexBuiltFor_ = fixed;
        indexValid_ = true;
    }
    while (index_.Count() < fixed)
        index_.Add(SideBox(*sides_[index_.Count()]));
    return index_;
}

bool AREA_SHAPE_OBJECT::MeetsAnyBut(const AREA_SEGMENT& side, std::int32_t a, std::int32_t b, std::int32_t c) const
{
    const auto excluded = [&](std::size_t j) {
        const auto position = static_cast<std::int32_t>(j);
        return position == a || position == b || position == c;
    };
    const std::size_t last = sides_.size() - 1;
    if (!excluded(last) && side.Meets(*sides_[last]))
        return true;
    for (const std::uint32_t j : FixedSides().Near(SideBox(side))) {
        if (!excluded(j) && side.Meets(*sides_[j]))
            return true;
    }
    return false;
}

// Every side tested against every other side that is not its neighbour is
// what the per-side test does over the whole outline; the grid lets each
// side meet only those whose extent overlaps its own.
bool AREA_SHAPE_OBJECT::PairsCross() const
{
    const std::size_t n = sides_.size();
    std::vector<WorldRect> boxes(n);
    for (std::size_t k = 0; k < n; ++k)
        boxes[k] = SideBox(*sides_[k]);
    const bool closed = IsClosed();
    const auto crosses = [&](std::size_t i, std::uint32_t j, const Neighbours& around) {
        const auto position = static_cast<std::int32_t>(j);
        if (j <= i || position == around.previous || position == around.next)
            return false;
        return sides_[i]->Meets(*sides_[j]) || sides_[j]->Meets(*sides_[i]);
    };
    // A few sides are scanned whole, as the grid would scan them, without
    // the grid's lists being made for every area read.
    if (n <= AreaSideIndex::DirectSides) {
        for (std::size_t i = 0; i < n; ++i) {
            const Neighbours around = NeighboursOf(static_cast<std::int32_t>(i), static_cast<std::int32_t>(n), closed);
            for (auto j = static_cast<std::uint32_t>(i + 1); j < n; ++j) {
                if (AreaSideIndex::Overlap(boxes[j], boxes[i]) && crosses(i, j, around))
                    return true;
            }
        }
        return false;
    }
    AreaSideIndex all;
    all.Rebuild(boxes);
    for (std::size_t i = 0; i < n; ++i) {
        const Neighbours around = NeighboursOf(static_cast<std::int32_t>(i), static_cast<std::int32_t>(n), closed);
        for (const std::uint32_t j : all.Near(boxes[i])) {
            if (crosses(i, j, around))
                return true;
        }
    }
    return false;
}

bool AREA_SHAPE_OBJECT::HasNoCrossings() const
{
    for (std::size_t k = 0; k < sides_.size(); ++k) {
        if (NeighboursCross(k))
            return false;
    }
    return !PairsCross();
}

bool AREA_SHAPE_OBJECT::PreCheckCrosses(Point2D vertex) const
{
    const std::size_t n = sides_.size();
    const AREA_SEGMENT* last = sides_[n - 1];
    const AREA_SEGMENT* before = sides_[n - 2];
    if (before->ContainsPoint(vertex))
        return true;
    // Every side before B against the pen side.
    for (const std::uint32_t k : FixedSides().Near(SideBox(*last))) {
        if (k + 2 < n && last->Meets(*sides_[k]))
            return true;
    }
    return false;
}
