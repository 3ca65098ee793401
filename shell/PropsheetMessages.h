// Messages of the property-sheet and tab controls that the page match asks
// with, and the sheet callback's initialized code. They move to
// platform/controls.h when the platform's property sheet arrives.
#pragma once

#include "platform/window.h"

// The sheet's tab control.
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
// The index of the tab that has the focus.
constexpr UINT TCM_GETCURFOCUS = 0x1300 + 47;
// The sheet callback's code once the sheet's window exists; the same value
// as WM_CREATE.
constexpr UINT PSCB_INITIALIZED = 1;
