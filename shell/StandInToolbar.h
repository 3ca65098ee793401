// The three plain controls the status strip is built from, for a window
// layer that has no common controls of its own: a bare bar that holds
// other windows, a static text and an owner-drawn push button. The button
// asks its parent to paint it (WM_DRAWITEM) and reports a tap as a
// WM_COMMAND with BN_CLICKED.
#pragma once

#include "platform/window.h"

namespace standin {

inline constexpr const char16_t* BarClass = u"VelumarBar";
inline constexpr const char16_t* StaticClass = u"VelumarStatic";
inline constexpr const char16_t* ButtonClass = u"VelumarButton";

// WM_COMMAND notification code (HIWORD of wParam) of a tapped button.
constexpr WORD BN_CLICKED = 0;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;

// WM_DRAWITEM's lParam.
struct OwnerDrawItem {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
};

// Registers the classes once per process; true when they exist.
bool RegisterControls(HINSTANCE instance);

} // namespace standin
