// Menus: menu handles built from a module's menu resources or by hand, their
// item states, and popup menus tracked with the stylus.
//
// A popup menu (TrackPopupMenuEx) is a window of its own with a modal loop:
// timers and other windows' messages keep being dispatched while it is
// open. A tap on an enabled item chooses it (grayed items and separators
// take no tap); Esc or a tap outside the menu cancels it. A WM_QUIT taken
// inside cancels the menu and is posted again for the loop outside. The
// owner is sent WM_ENTERMENULOOP (wParam TRUE) before the loop begins and
// WM_EXITMENULOOP (wParam TRUE) once it has ended, before a choice is sent.
//
// An item holding a submenu shows an arrow. A tap on it, the pen moved onto
// it while down, or Right while it is highlighted opens the submenu as a
// further popup beside it (right, or left when there is no room) while the
// parent stays open; the popups share the one loop. A choice in a submenu
// closes them all and is returned or sent as one from the top. Left or Esc
// closes only the innermost submenu; a tap outside every open popup cancels
// them all; a tap on another item of a parent closes the submenus opened
// from it. Grayed submenu items do not open.
//
// Up and Down move the highlight of the innermost popup over its enabled
// items, round from the last to the first (with none highlighted, Down
// starts at the first and Up at the last); Enter chooses the highlighted
// item or opens its submenu.
//
// Popups are sized to the screen's resolution. A menu destroyed, or one that
// loses an item (DeleteMenu, RemoveMenu), while the open chain shows it
// cancels the whole chain: its popups no longer use any of its menus. Menus
// are changed on the thread that tracks them.
//
// The bottom menu bar (SHCreateMenuBar) builds on these handles and is the
// shell's; it is not here.
#pragma once

#include <functional>

#include "platform/resources.h"
#include "platform/window.h"

// How an item is named: by its command id or by its position.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
// Item kinds and states (MF_ENABLED, MF_GRAYED, MF_CHECKED, MF_POPUP and
// MF_SEPARATOR are in resources.h).
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;

// TrackPopupMenuEx flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// A module's menu resource as a new menu tree; DestroyMenu frees it.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the submenus it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// With MF_POPUP, item is the submenu's handle (the menu then owns it).
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// Inserts before the item named by position (MF_BYPOSITION) or command;
// position -1 or past the end appends.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
// Takes the item out; its submenu is kept (RemoveMenu) or destroyed
// (DeleteMenu).
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);
// -1 for an invalid menu.
int GetMenuItemCount(HMENU menu);
// 0 for a separator, -1 (as UINT) for a submenu or no such item.
UINT GetMenuItemID(HMENU menu, int position);
// MF_BYCOMMAND searches submenus too. Both return the item's previous
// state (MF_GRAYED, MF_DISABLED / MF_CHECKED bits), -1 (as DWORD) when
// there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP; for a
// submenu the item count in the high byte); -1 (as UINT) when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);

// Shows the popup at the screen point and runs its loop. With TPM_RETURNCMD
// returns the chosen command (0 when cancelled); otherwise posts WM_COMMAND
// with it to the owner and returns whether one was chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);
inline BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
// Closes the open popup menu of the thread and its submenus, cancelled.
BOOL EndMenu();
// The item's place on the screen in the open popup window showing menu (the
// top popup or a submenu's); window may be null.
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, RECT* rect);

inline constexpr const WCHAR* WC_POPUPMENU = u"PopupMenu";

// Test hook: called with each popup window as it is shown (the top popup
// before its loop runs, each submenu as it opens) and the menu it shows; the
// script acts as the user would (InjectStylus on an item from
// GetMenuItemRect, InjectKey(VK_ESCAPE), a tap outside, EndMenu). Input it
// gives for a submenu comes after the input already given.
// Returns the script replaced; an empty one removes it.
using PopupScript = std::function<void(HWND popup, HMENU menu)>;
PopupScript SetPopupScript(PopupScript script);
