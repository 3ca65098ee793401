/*
 * Takes the sheet callback's PSCB_INITIALIZED and window messages in one switch; the sheet gets
 * its full size before its pages are attached.
 */
#include "dialogs/FullScreenSheet.h"

#include "data/Help.h"
#include "platform/controls.h"
#include "platform/shell.h"

LRESULT FullScreenSheet::HandleMessage(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case PSCB_INITIALIZED: {
        SHINITDLGINFO info{SHIDIM_FLAGS, hwnd, SHIDIF_SIPDOWN};
        SHInitDialog(&info);
        AttachPages();
        return 1;
    }
    case WM_HELP:
        ShowHelp(u"");
        return 1;
    default:
        return 0;
    }
}
