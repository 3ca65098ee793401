// What a control message needs of the window-message link: one framed
// message to the connected peer, answered synchronously.
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

class ControlLink {
public:
    virtual ~ControlLink() = default;

    // Hands the code and payload to the peer as one message and returns the
    // peer's result; 0, with nothing sent, while not connected. A peer that
    // answers does so before this returns, so the answer has been received
    // by then.
    virtual LRESULT Send(std::int32_t code, std::span<const std::uint8_t> payload) = 0;
};
