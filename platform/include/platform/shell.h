// The handheld shell: the bottom menu bar, full-screen dialogs and the
// shell's extra dialog controls, the input panel's place on the screen,
// gestures, starting programs and special folders.
#pragma once

#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/window.h"

// ---------------------------------------------------------------------------
// The menu bar.
//
// The bar along the bottom of the screen (26 pixels high at 96 dots per
// inch, across the screen's width), owned by its parent window and
// destroyed with it. It is a toolbar (controls.h): TB_ADDBITMAP,
// TB_ADDBUTTONS, TB_SETBUTTONINFO and the rest work on it, and its command
// buttons send WM_COMMAND to the parent. It is never activated. It is built
// from a menu-bar template (resources.h): a tap on one of the template's
// menu buttons opens that popup of the menu upward from the bar, and the
// item chosen goes to the parent as WM_COMMAND. While the parent is
// disabled (a modal dialog runs) the bar takes no taps.
constexpr int MENU_BAR_HEIGHT = 26;

// Only in memory: our natural layout. nBmpId and cBmpImages name a bitmap
// whose images the bar takes first (indices from 0), for the template's
// image buttons; 0 for none. None of the shell's flags are offered: dwFlags
// must be 0.
struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId; // the menu-bar template
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // out: the bar
    COLORREF clrBk;
};

// FALSE (the bar not made) for a missing template or menu, a parent that is
// no window, or flags.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

constexpr UINT SHCMBM_GETSUBMENU = WM_USER + 401; // (0, id of a menu button): its popup, else 0
constexpr UINT SHCMBM_GETMENU = WM_USER + 402;    // the bar's menu (the bar's own: not to be destroyed)

// ---------------------------------------------------------------------------
// Dialogs, activation and the input panel.

// ---------------------------------------------------------------------------
// Gestures.

// ---------------------------------------------------------------------------
// Programs and folders.
