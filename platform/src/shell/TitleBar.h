// The title bar at the top of the screen: the foreground window's text and
// its Done button, or the smart-minimise button of an application's window.
#pragma once

#include "platform/types.h"

namespace shell {

// Makes the bar on the calling thread when the process has none (or the
// thread that had it ended), and keeps it fitted to the screen.
void EnsureTitleBar();
// The window shows "OK" in the bar while it is the foreground window.
void AddDoneButton(HWND window);

} // namespace shell
