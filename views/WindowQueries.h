// Small questions the program's windows ask of a window.
#pragma once

#include <string>

#include "dialogs/DialogText.h" // WindowText
#include "platform/window.h"

// Shown by its own style, whatever its parent.
inline bool IsShown(HWND window)
{
    return window && (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE) != 0;
}
