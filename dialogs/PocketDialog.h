// How a dialog starts on the handheld's screen: the shell sizes it, lowers
// the input panel and offers the Done button as its flags say.
#pragma once

#include "platform/shell.h"

// What a dialog does when nothing more particular is asked of it: the
// whole work area, the input panel down.
constexpr DWORD FullScreenPanelDown = SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;

// On the dialog's WM_INITDIALOG.
inline void StartPocketDialog(HWND dialog, DWORD flags)
{
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, flags};
    SHInitDialog(&info);
}
