// How the desktop's input and window map onto the device: keys to virtual
// keys, mouse to stylus, and the enlargement of the screen. Pure functions,
// so that they are tested without a desktop.
#pragma once

#include <optional>

#include <SDL_events.h>

#include "platform/types.h"

namespace display {

// The device key of a desktop key; 0 for keys the device does not have.
BYTE VirtualKeyOf(SDL_Keycode key);

struct StylusInput {
    UINT message; // WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP
    int x;        // screen pixels
    int y;
};

// The stylus input a mouse event gives on a screen enlarged by scale. A
// stylus does not hover: moves count only while the left button is down.
std::optional<StylusInput> StylusOf(const SDL_Event& event, int scale);

// A window point to the screen point under it.
POINT ToScreen(int windowX, int windowY, int scale);

// The integer enlargement that makes the screen comfortable to look at
// (about 640 pixels tall) and still fits the desktop's usable area (empty
// when unknown); at least 1.
int ScaleFor(SIZE screen, SIZE desktop);

} // namespace display
