#include "objects/AreaSideIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// A side covering more cells than this goes to the list tried every time.
constexpr double MaxCellsPerSide = 16;
// Cell numbers stay well inside the integers the keys are made from; a box
// further out is never split into cells.
constexpr double MaxCellNumber = 4503599627370496.0; // 2^52

} // namespace

void AreaSideIndex::Clear()
{
    cell_ = 0.0;
    boxes_.clear();
    cells_.clear();
    large_.clear();
    seen_.clear();
}

void AreaSideIndex::Rebuild(const std::vector<WorldRect>& boxes)
{
    Clear();
    double extent = 0.0;
    for (const WorldRect& box : boxes)
        extent += std::max(box.right - box.left, box.top - box.bottom);
    // About one side per cell for sides of the usual length.
    cell_ = boxes.empty() ? 0.0 : 2.0 * extent / static_cast<double>(boxes.size());
    // Every area's crossing test builds one: no growing step by step.
    boxes_.reserve(boxes.size());
    seen_.reserve(boxes.size());
    for (const WorldRect& box : boxes)
        Add(box);
}

std::uint64_t AreaSideIndex::Key(std::int64_t x, std::int64_t y)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

bool AreaSideIndex::CellsOf(const WorldRect& box, double limit, CellRange& out) const
{
    // Counted in doubles: a far point gives cell numbers and counts that no
    // integer holds, and NaN fails every test below.
    const double x0 = std::floor(box.left / cell_);
    const double x1 = std::floor(box.right / cell_);
    const double y0 = std::floor(box.bottom / cell_);
    const double y1 = std::floor(box.top / cell_);
    const double count = (x1 - x0 + 1.0) * (y1 - y0 + 1.0);
    if (!(count <= limit))
        return false;
    for (const double number : {x0, x1, y0, y1}) {
        if (!(std::fabs(number) <= MaxCellNumber))
            return false;
    }
    out = {static_cast<std::int64_t>(x0), static_cast<std::int64_t>(y0), static_cast<std::int64_t>(x1),
        static_cast<std::int64_t>(y1)};
    return true;
}

bool AreaSideIndex::Overlap(const WorldRect& a, const WorldRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

void AreaSideIndex::Add(const WorldRect& box)
{
    boxes_.push_back(box);
    seen_.push_back(0);
    if (boxes_.size() == DirectSides + 1) {
        for (std::uint32_t position = 0; position < boxes_.size(); ++position)
            Index(position);
    } else if (boxes_.size() > DirectSides) {
        Index(static_cast<std::uint32_t>(boxes_.size() - 1));
    }
}

void AreaSideIndex::Index(std::uint32_t position)
{
    const WorldRect& box = boxes_[position];
    CellRange r{};
    if (!(cell_ > 0.0) || !std::isfinite(cell_) || !CellsOf(box, MaxCellsPerSide, r)) {
        large_.push_back(position);
        return;
    }
    for (std::int64_t x = r.x0; x <= r.x1; ++x) {
        for (std::int64_t y = r.y0; y <= r.y1; ++y)
            cells_[Key(x, y)].push_back(position);
    }
}

const std::vector<std::uint32_t>& AreaSideIndex::Near(const WorldRect& box)
{
    found_.clear();
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const auto take = [&](std::uint32_t position) {
        if (seen_[position] == stamp_ || !Overlap(boxes_[position], box))
            return;
        seen_[position] = stamp_;
        found_.push_back(position);
    };
    if (boxes_.size() <= DirectSides) {
        for (std::uint32_t position = 0; position < boxes_.size(); ++position)
            take(position);
        return found_;
    }
    for (std::uint32_t position : large_)
        take(position);
    if (cell_ > 0.0 && std::isfinite(cell_)) {
        CellRange r{};
        if (!CellsOf(box, static_cast<double>(cells_.size()), r)) {
            // A query larger than the grid: every side is a candidate.
            for (std::uint32_t position = 0; position < boxes_.size(); ++position)
                take(position);
            return found_;
        }
        for (std::int64_t x = r.x0; x <= r.x1; ++x) {
            for (std::int64_t y = r.y0; y <= r.y1; ++y) {
                const auto it = cells_.find(Key(x, y));
                if (it == cells_.end())
                    continue;
                for (std::uint32_t position : it->second)
                    take(position);
            }
        }
    }
    return found_;
}
