// One popup window of an open menu chain: its layout and look (internal to
// the platform).
#pragma once

#include <cstddef>

#include "platform/gdi.h"
#include "platform/src/menu/MenuTree.h"

namespace menu {

struct Level {
    Menu* menu = nullptr;
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    int highlight = -1; // the item under the pen, or the one whose submenu is open
};

HFONT MenuFont();
// The menu measured in the font; the window is the caller's to make.
Level LayOut(Menu* menu, HFONT font);
// The item's band in the popup's client area (inside the one-pixel frame).
RECT ItemRect(const Level& level, std::size_t index);
// The index of the item at the client point; -1 outside every item.
int HitTest(const Level& level, POINT point);
// Grayed items and separators take neither the pen nor the keys.
bool Selectable(const Item& item);
void Paint(const Level& level, HFONT font);

} // namespace menu
