// The key under each point of the panel, answered in constant time.
#pragma once

#include <cstdint>
#include <vector>

#include "keypadcore/Entities.h"

class KeyboardLayout;

class HitTable {
public:
    virtual ~HitTable() = default;

    // Null when the table is empty or the point lies outside it.
    virtual Entities::Key* Lookup(std::int32_t x, std::int32_t y) const;
    // Sized from the layout's style; every key fills the cells of its rectangle.
    void Build(const KeyboardLayout& layout);
    void Clear();

private:
    // Column-major: cell index = y + x * height.
    std::vector<Entities::Key*> grid;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
