// Desktop streams over bytes in memory (the inflated bytes of a sketch file).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formats/DesktopStream.h"

// Reads bytes that the caller keeps alive for the stream's lifetime.
class MemoryInStream : public DesktopInStream {
public:
    explicit MemoryInStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // A temporary would be gone before the first read.
    explicit MemoryInStream(std::vector<std::uint8_t>&&) = delete;

    std::uint64_t Position() const override { return position_; }
    std::uint64_t Remaining() const override { return bytes_.size() - position_; }
    void StepBack(std::size_t count) override;

protected:
    std::size_t ReadSome(void* target, std::size_t count) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

class MemoryOutStream : public DesktopOutStream {
public:
    void WriteBytes(const void* source, std::size_t count) override;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};
