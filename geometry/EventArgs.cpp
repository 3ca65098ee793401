/*
 * Compares notification arguments by flag, so two that differ only in value are equal.
 */
#include "geometry/EventArgs.h"

namespace Ventrix::System {

EventArgs::~EventArgs() = default;

bool EventArgs::IsEqual(const EventArgs& other) const
{
    return flag == other.flag;
}

bool EventArgs::IsNotEqual(const EventArgs& other) const
{
    return !IsEqual(other);
}

} // namespace Ventrix::System
