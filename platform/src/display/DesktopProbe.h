// The display's share in the test probe (window.h): desktop input pushed
// into SDL's own event queue, and the frame last presented.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace display {

// Pushes desktop input of a DESKTOP_ kind into SDL's queue, where the
// display takes it as it takes the desktop's; nothing when headless or off
// the display's thread.
void PushDesktopInput(WORD kind, LPARAM value);
// Writes the frame last presented, as read back from the window at its
// enlargement, as a PNG, and gives the number of frames presented so far;
// false when headless, off the display's thread or nothing presented yet.
bool SavePresented(const char* picture, std::uint64_t& presents);

} // namespace display
