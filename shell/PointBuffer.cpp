/*
 * Keeps one malloc-style block of points that grows and never shrinks, so repeated use soon stops
 * allocating.
 */
#include "shell/PointBuffer.h"

#include <cstdlib>
#include <limits>

namespace {
constexpr std::int32_t InitialCapacity = 16;
}

PointBuffer::PointBuffer() { Reserve(InitialCapacity); }

PointBuffer::~PointBuffer() { std::free(items); }

bool PointBuffer::Reserve(std::int32_t count)
{
    if (capacity >= count)
        return true;
    // From 16, a request for 100 goes through 32 and 64 to 128. The 64-bit type lets the doubling
    // pass the 32-bit limit without overflowing; the exact count is then taken instead.
    std::int64_t grown = capacity > 0 ? capacity : 1;
    while (grown < count)
        grown *= 2;
    if (grown > std::numeric_limits<std::int32_t>::max())
        grown = count;
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated and still owned by items.
    void* resized = std::realloc(items, static_cast<std::size_t>(grown) * sizeof(POINT));
    if (!resized)
        return false;
    items = static_cast<POINT*>(resized);
    capacity = static_cast<std::int32_t>(grown);
    return true;
}
