/*
 * Runs a modal warning and lets a class-wide flag and pointer tell other code which one is on
 * screen.
 */
#include "dialogs/BluetoothWarningWnd.h"

#include "data/Help.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"

BluetoothWarningWnd::BluetoothWarningWnd(LPCWSTR caption) : DefaultWindowClass(caption, ByCaption) {}

std::int32_t BluetoothWarningWnd::Open(HWND parent)
{
    // A second call returns before it touches the shared state, so the running warning stays
    // registered.
    if (showing)
        return -1;
    // Set before the modal run, which returns only once the dialog has closed, and cleared
    // straight after it.
    showing = true;
    current = this;
    const std::int32_t answer = RunDialogResource(Template, parent);
    showing = false;
    current = nullptr;
    return answer;
}

LRESULT BluetoothWarningWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        StartPocketDialog(hwnd, FullScreenPanelDown);
        return TRUE;
    }
    if (message == WM_HELP) {
        ShowHelp(u"");
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL && id != IDYES && id != IDNO)
        return FALSE;
    result = id;
    EndDialog(hwnd, id);
    return TRUE;
}
