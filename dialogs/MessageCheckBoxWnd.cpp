/*
 * Shows the caller's three texts in a fixed template and keeps the answer in the object, where it
 * can be read after the dialog has closed. SetChecked before Open decides how the box starts, and
 * IsChecked and GetResult report how it ended.
 */
#include "dialogs/MessageCheckBoxWnd.h"

#include <utility>

#include "data/Help.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"

// The template's own caption, by which the object finds its dialog before
// giving it the caller's title.
MessageCheckBoxWnd::MessageCheckBoxWnd(std::u16string title, std::u16string message, std::u16string checkBoxText)
    : DefaultWindowClass(u"Message Title", ByCaption), title(std::move(title)), message(std::move(message)),
      checkBoxText(std::move(checkBoxText))
{
    SHInitExtraControls();
}

std::int32_t MessageCheckBoxWnd::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT MessageCheckBoxWnd::HandleMessage(HWND hwnd, UINT code, WPARAM wParam, LPARAM)
{
    switch (code) {
    case WM_INITDIALOG:
        StartPocketDialog(hwnd, FullScreenPanelDown);
        SetWindowTextW(hwnd, title.c_str());
        SetDlgItemTextW(hwnd, MessageText, message.c_str());
        SetDlgItemTextW(hwnd, CheckBox, checkBoxText.c_str());
        CheckDlgButton(hwnd, CheckBox, checked ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Only OK sets the result; Cancel leaves it alone.
            result = 1;
            EndDialog(hwnd, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(hwnd, IDCANCEL);
            return TRUE;
        case CheckBox:
            // The state is taken at each click because the control no longer exists once the
            // dialog has ended. A tick made before Cancel is therefore still reported by
            // IsChecked.
            checked = IsDlgButtonChecked(hwnd, CheckBox) == BST_CHECKED;
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
