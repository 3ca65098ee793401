// The desktop display: the emulated screen shown in a real window, the
// mouse as the stylus and the keyboard as the device's keys.
//
// Optional by design: without a desktop (neither DISPLAY nor WAYLAND_DISPLAY
// set) or with VELUMAR_HEADLESS=1 in the environment nothing is shown and
// the program runs headless, exactly as the tests do. The program entry
// (RunWinMain) starts and stops it.
//
// The thread that starts the display owns it: while that thread waits for
// messages (GetMessageW, WaitMessage) the display shows what changed on the
// screen and turns the desktop's input into stylus and key input.
#pragma once

#include "platform/types.h"

// Whether the environment asks for (and allows) a display.
bool DisplayWanted();
// Opens the display window on the calling thread; false (and headless) when
// not wanted or the desktop refuses. Starting twice does nothing more.
bool StartDisplay();
// Closes the window; only the thread that started it may.
void StopDisplay();
bool DisplayActive();
// The factor the screen's pixels are enlarged by on the desktop; 0 when
// headless.
int DisplayScale();

// Composes the screen and writes it as a PNG file; FALSE when it cannot be
// written.
BOOL SaveScreenshot(const char* path);
