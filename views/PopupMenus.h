// The program's small pop-up menus: built for one showing, placed by
// positions given for the 96-dpi screen, the choice posted to the owner as
// WM_COMMAND.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"

struct PopupItem {
    UINT_PTR command = 0;
    // Empty: a separator.
    std::u16string text;
};

// x and y are scaled to the screen's resolution.
void ShowPopup(const std::vector<PopupItem>& items, int x, int y, HWND owner);
