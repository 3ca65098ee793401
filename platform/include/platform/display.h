// The desktop display: the emulated screen shown in a real window, the
// mouse as the stylus and the keyboard as the device's keys.
//
// With VELUMAR_HEADLESS=1 in the environment nothing is shown and the
// program runs headless, exactly as the tests do. Otherwise a desktop
// (DISPLAY or WAYLAND_DISPLAY set) or a video driver named by SDL_VIDEODRIVER
// is needed; the program entry (RunWinMain) starts and stops the display,
// and ends the program with DisplayProblem() when there is none. A desktop
// that cannot be reached is never replaced by a driver that shows nothing
// (SDL's offscreen or dummy) unless SDL_VIDEODRIVER names that driver.
//
// The thread that starts the display owns it: while that thread waits for
// messages (GetMessageW, WaitMessage) the display shows what changed on the
// screen and turns the desktop's input into stylus and key input.
#pragma once

#include <string>

#include "platform/types.h"

// Whether the environment asks for (and allows) a display.
bool DisplayWanted();
// Opens the display window on the calling thread; false (and headless) when
// not wanted or the desktop refuses. Starting twice does nothing more.
bool StartDisplay();
// Why the program cannot show itself, with how to run it headless: no
// display named, the display named could not be opened (named in the text),
// or the display refused the window. Empty once the display is shown, or
// when headless was asked for.
std::string DisplayProblem();
// Closes the window; only the thread that started it may.
void StopDisplay();
bool DisplayActive();
// The factor the screen's pixels are enlarged by on the desktop; 0 when
// headless.
int DisplayScale();

// Composes the screen and writes it as a PNG file; FALSE when it cannot be
// written.
BOOL SaveScreenshot(const char* path);
