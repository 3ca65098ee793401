// The argument of the argument-less notifications (empty and query replies,
// a lost connection). Both fields are reserved and 0 wherever the program
// raises one.
#pragma once

#include <cstdint>

namespace Ventrix::System {

class EventArgs {
public:
    virtual ~EventArgs();
    // Compares the flags only.
    virtual bool IsEqual(const EventArgs& other) const;
    virtual bool IsNotEqual(const EventArgs& other) const;

    std::uint8_t flag = 0;
    std::int32_t value = 0;
};

} // namespace Ventrix::System
