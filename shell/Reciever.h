// What the shell's drawing and command lists hold: one entry point that
// receives a code. The base receiver ignores every code.
#pragma once

#include <cstdint>

namespace ReceiveCode {
constexpr std::int32_t Draw = 0;
constexpr std::int32_t DrawSelection = 1;
constexpr std::int32_t ViewDestroyed = 2;
constexpr std::int32_t ViewCreated = 3;
} // namespace ReceiveCode

class RECIEVER {
public:
    RECIEVER() = default;
    RECIEVER(const RECIEVER&) = default;
    RECIEVER& operator=(const RECIEVER&) = default;
    virtual ~RECIEVER() = default;

    virtual void Receive(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t /*code*/, std::int32_t /*d*/) {}
};
