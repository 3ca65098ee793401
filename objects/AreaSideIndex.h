// A grid over the extents of an outline's sides, so that the crossing test
// of one side meets only the sides near it instead of every side.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Point2D.h"

class AreaSideIndex {
public:
    // Outlines of up to this many sides (most rooms) are scanned whole: the
    // grid would cost more than it saves.
    static constexpr std::size_t DirectSides = 8;
    // Whether the extents overlap, touching included.
    static bool Overlap(const WorldRect& a, const WorldRect& b);

    void Clear();
    // Starts over with a cell size suited to the given extents.
    void Rebuild(const std::vector<WorldRect>& boxes);
    // Adds the next side (positions count up from 0).
    void Add(const WorldRect& box);
    // Sides indexed so far: positions 0 .. Count() - 1.
    std::size_t Count() const { return boxes_.size(); }
    // The positions of the indexed sides whose extent overlaps the box, each
    // once, in no particular order.
    const std::vector<std::uint32_t>& Near(const WorldRect& box);

private:
    struct CellRange {
        std::int64_t x0, y0, x1, y1;
    };
    // The cells the box covers when they are at most limit and numbered
    // within range; false for a box too large or too far out to list.
    bool CellsOf(const WorldRect& box, double limit, CellRange& out) const;
    static std::uint64_t Key(std::int64_t x, std::int64_t y);
    // Puts the side into the cells it covers, or into the large ones.
    void Index(std::uint32_t position);

    double cell_ = 0.0;
    std::vector<WorldRect> boxes_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    // Sides spanning too many cells, tried against every query.
    std::vector<std::uint32_t> large_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> found_;
};
