/*
 * Finds the key under a panel point through a grid with one cell per point, so a lookup is a
 * single index rather than a walk over the keys. The cells borrow keys that the layout owns, so
 * the table must be cleared or rebuilt before those keys are destroyed.
 */
#include "keypadcore/HitTable.h"

#include <algorithm>

#include "keypadcore/KeyboardLayout.h"

Entities::Key* HitTable::Lookup(std::int32_t x, std::int32_t y) const
{
    if (grid.empty() || x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // With height 80, point (23, 5) is cell 23 * 80 + 5 = 1845.
    const std::size_t cell = static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * height;
    return cell < grid.size() ? grid[cell] : nullptr;
}

void HitTable::Build(const KeyboardLayout& layout)
{
    Clear();
    width = std::max<std::int32_t>(layout.style.width, 0);
    height = std::max<std::int32_t>(layout.style.height, 0);
    grid.assign(static_cast<std::size_t>(width) * height, nullptr);
    // Where rectangles overlap, the key later in layout order wins.
    for (Entities::Key* key : layout.Keys()) {
        // A key reaching past the panel fills only the cells inside it.
        const std::int32_t left = std::max(key->x, 0);
        const std::int32_t top = std::max(key->y, 0);
        const std::int32_t right = std::min(key->x + key->width, width);
        const std::int32_t bottom = std::min(key->y + key->height, height);
        for (std::int32_t x = left; x < right; ++x)
            for (std::int32_t y = top; y < bottom; ++y)
                grid[static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * height] = key;
    }
}

void HitTable::Clear()
{
    grid.clear();
    width = 0;
    height = 0;
}
