// The record stream over an open platform file: each transfer is one read
// or write on the handle, 0 when no file is open or the call fails.
#pragma once

#include "objects/RecordStream.h"
#include "platform/types.h"

class HandleStream : public RecordSink, public RecordSource {
public:
    explicit HandleStream(HANDLE file) : file_(file) {}

    std::uint32_t RawWrite(const void* buffer, std::uint32_t length) override;
    std::uint32_t RawRead(void* buffer, std::uint32_t length) override;
    std::uint64_t RawRemaining() override;

private:
    bool IsOpen() const;

    HANDLE file_;
};
