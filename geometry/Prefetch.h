// Asks for memory before it is read, where a walk over scattered records
// would otherwise wait on each of them in turn. A hint only: nothing is
// read, so a range past a record's end does no harm.
#pragma once

#include <cstddef>

inline void Prefetch(const void* start, std::size_t size)
{
    constexpr std::size_t CacheLine = 64;
    const auto* bytes = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < size; offset += CacheLine)
        __builtin_prefetch(bytes + offset);
}
