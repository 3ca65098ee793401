// The only procedures the system gives to the platform: one window
// procedure for every window class it registers, one dialog procedure for
// every dialog and property page, one callback for every property sheet.
//
// Each walks the window registry from the newest object to the oldest and
// hands the message to every object that claims the window; the result is
// that of the last object called. An object registered after the walk began
// is not asked, and one destroyed during the walk is never reached again.
#pragma once

#include "platform/window.h"

// Unclaimed messages get DefWindowProcW.
LRESULT SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Objects match on (hwnd, message, 0, 0); unclaimed messages give 0.
INT_PTR SharedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Objects match on (hwnd, code, 0, 0) and handle (hwnd, code, 0, lParam);
// a call without a window or unclaimed gives 0.
int SharedPropSheetCallback(HWND hwnd, UINT message, LPARAM lParam);
