// Where the shell's bars leave room on the screen.
#pragma once

#include "platform/types.h"

namespace shell {

// The title bar across the top of the screen.
RECT TitleBarPlace();
// Below the title bar, above the menu bar's band.
RECT WorkArea();
// The work area above the input panel while that is shown.
RECT VisibleDesktop();

} // namespace shell
