// The input-panel menu: the installed input methods, the current one
// checked, and the current method's options.
#pragma once

#include "platform/types.h"

namespace shell {

enum class PanelMenuChoice { None, Method, Options };

// Opens the menu upward with its bottom right corner at the screen point
// and waits for the user; a method chosen is made current at once, the
// options are left to the caller.
PanelMenuChoice TrackInputPanelMenu(HWND owner, POINT corner);

} // namespace shell
