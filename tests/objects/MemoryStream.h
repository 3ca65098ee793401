// An in-memory record stream for tests, with a cap on the bytes it accepts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "objects/RecordStream.h"

// Writes append to the same buffer that reads consume from position_, so what was written can be
// read from the start without a rewind. position_ never passes the buffer's end, which keeps the
// unsigned subtractions below from wrapping.
class MemoryStream : public RecordSink, public RecordSource {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint32_t RawWrite(const void* buffer, std::uint32_t length) override
    {
        // A short write stores what fits: with a limit of 20 and 16 bytes held, a write of 8
        // stores 4 and returns 4.
        const std::size_t room = writeLimit_ > bytes_.size() ? writeLimit_ - bytes_.size() : 0;
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(length, room));
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        bytes_.insert(bytes_.end(), p, p + n);
        return n;
    }

    std::uint32_t RawRead(void* buffer, std::uint32_t length) override
    {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(length, bytes_.size() - position_));
        if (n > 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

    std::uint64_t RawRemaining() override { return bytes_.size() - position_; }

    // Caps the total held, not one write.
    void LimitWrites(std::size_t total) { writeLimit_ = total; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t writeLimit_ = std::numeric_limits<std::size_t>::max();
};

// Little-endian byte builders for hand-made streams.
inline void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    std::uint8_t b[4];
    // Copies the host's byte order, so the bytes are little-endian only on a little-endian
    // machine.
    std::memcpy(b, &value, 4);
    out.insert(out.end(), b, b + 4);
}

// The size is taken from the payload, so a record with a false size must be built from AppendInt32
// calls.
inline void AppendRecord(std::vector<std::uint8_t>& out, std::int32_t type, const std::vector<std::uint8_t>& payload)
{
    AppendInt32(out, type);
    AppendInt32(out, static_cast<std::int32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}
