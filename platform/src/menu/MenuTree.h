// The menus behind HMENU handles (internal to the platform).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace menu {

struct Menu;

struct Item {
    std::u16string text;
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    Menu* sub = nullptr;
};

struct Menu {
    std::vector<Item> items;
};

// The live menu behind a handle; null for a stale or foreign one.
Menu* Find(HMENU handle);
inline HMENU Handle(Menu* menu) { return reinterpret_cast<HMENU>(menu); }
// Cancels the thread's open popup menu when it shows the menu; called
// before a menu is freed or loses an item.
void CancelShowing(const Menu* menu);

} // namespace menu
