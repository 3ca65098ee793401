// An integer rectangle in device pixels, in the field order the renderer
// uses; every conversion to a platform call passes left, top, right, bottom.
#pragma once

#include <cstdint>

struct ScreenRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};
