/*
 * Runs a modal dialog and keeps the pressed button's id in result, which starts as IDCANCEL so
 * that a run without an answer reads as a cancel.
 */
#include "dialogs/AreaReOpenWnd.h"

#include "data/Help.h"
#include "platform/dialog.h"

AreaReOpenWnd::AreaReOpenWnd(LPCWSTR caption) : DefaultWindowClass(caption, ByCaption), result(IDCANCEL) {}

AreaReOpenWnd::~AreaReOpenWnd() = default;

std::int32_t AreaReOpenWnd::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT AreaReOpenWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Other command ids are left unhandled and the dialog stays open.
        if (id != Reopen && id != Delete && id != IDCANCEL)
            return FALSE;
        result = id;
        EndDialog(hwnd, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
