// What the drawing layer asks of the window manager: contexts on a
// window's own surface, and telling of a new screen.
#pragma once

#include "platform/types.h"

namespace window {

// A new context on the window's surface; null for an unknown window.
HDC WindowDc(HWND window);
// Ends a context that WindowDc gave; false when it is not one of the
// window's (any more).
bool ReleaseWindowDc(HWND window, HDC dc);
// The screen's resolution changed: the desktop takes the new size, and the
// process's top-level windows hear of it.
void ScreenChanged();
// The screen was turned from the size before: full-screen windows of the
// calling thread take the new width and keep their distance from the
// screen's bottom, then ScreenChanged.
void ScreenTurned(SIZE before);

} // namespace window
