// Where the shell's bars and the input panel leave room on the screen.
#pragma once

#include "platform/sip.h"

namespace shell {

// The title bar across the top of the screen.
RECT TitleBarPlace();
// The menu bar's band across the bottom of the screen.
RECT MenuBarPlace();
// Below the title bar, above the menu bar's band.
RECT WorkArea();
// The work area above the input panel while that is shown.
RECT VisibleDesktop();
// The input panel's state as the host tells it.
SIPINFO PanelInfo();
bool PanelShown();

} // namespace shell
