// An integer pixel rectangle in the program's own field order.
#pragma once

#include <cstdint>

// Not the platform's RECT order: every GDI call receives left, top, right,
// bottom.
struct ScreenRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};
