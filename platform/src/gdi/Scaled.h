// Sizes drawn at 96 dots per inch, made to the screen's resolution: what the
// controls, dialogs and menus draw and lay out by.
#pragma once

#include "platform/gdi.h"

namespace gdi {

// Pixels at 96 dots per inch, scaled to the screen's.
inline int Scaled(int pixels) { return pixels * GetScreenDpi() / 96; }

} // namespace gdi
