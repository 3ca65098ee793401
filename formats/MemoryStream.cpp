/*
 * Copies bytes between the caller's buffers and memory: the reader moves a position that stays
 * within its span, the writer appends to a growing vector.
 */
#include "formats/MemoryStream.h"

#include <algorithm>
#include <cstring>

void MemoryInStream::StepBack(std::size_t count)
{
    position_ -= std::min(count, position_);
}

std::size_t MemoryInStream::ReadSome(void* target, std::size_t count)
{
    // At the end of the span n is 0 and nothing moves.
    const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
    if (n > 0) {
        std::memcpy(target, bytes_.data() + position_, n);
    }
    position_ += n;
    return n;
}

void MemoryOutStream::WriteBytes(const void* source, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(source);
    bytes_.insert(bytes_.end(), p, p + count);
}
