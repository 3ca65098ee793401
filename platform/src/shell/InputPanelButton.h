// The input-panel button at the right end of the menu bar.
#pragma once

#include "platform/types.h"

namespace shell {

// Makes the button on the bar, at its right end.
HWND MakeInputPanelButton(HWND bar);
// Keeps the button at the right end of its bar, as the bar's size and the
// screen's resolution place it.
void FitInputPanelButton(HWND button);

} // namespace shell
