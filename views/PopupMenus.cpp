/*
 * Builds a menu from the items, runs it until the user chooses or dismisses it, and destroys it
 * before returning.
 */
#include "views/PopupMenus.h"

#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

// Multiplies before dividing to keep precision: at 192 dpi, 10 becomes 1920 / 96 = 20.
int ScreenScaled(int pixels) { return pixels * GetScreenDpi() / 96; }

} // namespace

void ShowPopup(const std::vector<PopupItem>& items, int x, int y, HWND owner)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (const PopupItem& item : items) {
        if (item.text.empty())
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, item.command, item.text.c_str());
    }
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN, ScreenScaled(x), ScreenScaled(y), owner, nullptr);
    DestroyMenu(menu);
}
