// A growable scratch array of points, reused by every primitive of a drawer.
#pragma once

#include <cstdint>

#include "platform/types.h"

class PointBuffer {
public:
    PointBuffer();
    ~PointBuffer();
    PointBuffer(const PointBuffer&) = delete;
    PointBuffer& operator=(const PointBuffer&) = delete;

    // Grows by doubling to hold at least count points; false (and the
    // buffer as it was) when that memory cannot be had.
    bool Reserve(std::int32_t count);

    std::int32_t capacity = 0;
    POINT* items = nullptr;
};
