// The crossing test of an area's outline: whether a side runs over another
// side, touches a vertex it should not, or doubles back on its neighbour.
#include <algorithm>
#include <cmath>
#include <numeric>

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
WorldRect SideBox(AREA_SEGMENT& side)
{
    WorldRect box;
    side.GetBounds(box);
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
    const AREA_SEGMENT* x = sides_[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < n; ++j) {
        if (j != i && j != around.previous && j != around.next && x->Meets(*sides_[static_cast<std::size_t>(j)]))
            return true;
    }
    if (around.previous == None)
        return false;
    const AREA_SEGMENT* p = sides_[static_cast<std::size_t>(around.previous)];
    for (std::int32_t j = 0; j < n; ++j) {
        if (j != i && j != around.previous && j != around.beforePrevious && p->Meets(*sides_[static_cast<std::size_t>(j)]))
            return true;
    }
    return false;
}

// Every side tested against every other side that is not its neighbour is
// what the per-side test does over the whole outline; sorting the sides by
// their left edge lets each meet only those whose extent overlaps its own.
bool AREA_SHAPE_OBJECT::PairsCross() const
{
    const std::size_t n = sides_.size();
    std::vector<WorldRect> boxes(n);
    for (std::size_t k = 0; k < n; ++k)
        boxes[k] = SideBox(*sides_[k]);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
    const bool closed = IsClosed();
    for (std::size_t a = 0; a < n; ++a) {
        const std::size_t i = order[a];
        const Neighbours around = NeighboursOf(static_cast<std::int32_t>(i), static_cast<std::int32_t>(n), closed);
        for (std::size_t b = a + 1; b < n && boxes[order[b]].left <= boxes[i].right; ++b) {
            const std::size_t j = order[b];
            const auto position = static_cast<std::int32_t>(j);
            if (position == around.previous || position == around.next)
                continue;
            if (boxes[j].bottom > boxes[i].top || boxes[j].top < boxes[i].bottom)
                continue;
            if (sides_[i]->Meets(*sides_[j]) || sides_[j]->Meets(*sides_[i]))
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
