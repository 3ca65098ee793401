/*
 * Shows the caller's string in one edit field and, on OK, replaces it with whatever the field then
 * holds, empty text included. Cancel leaves the string alone. With a null string the field starts
 * empty and OK only sets the result.
 */
#include "dialogs/TextItemEditWindow.h"

#include "data/Help.h"
#include "dialogs/DialogText.h"
#include "dialogs/TextEntryInput.h"
#include "platform/dialog.h"

TextItemEditWindow::TextItemEditWindow(std::u16string* text, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), text(text)
{
}

std::int32_t TextItemEditWindow::Open(HWND parent)
{
    PrepareTextEntryDialog();
    return RunDialogResource(Template, parent);
}

LRESULT TextItemEditWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the focus is on the text already
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam));
    default:
        return FALSE;
    }
}

void TextItemEditWindow::Initialise(HWND hwnd)
{
    StartTextEntryDialog(hwnd, sip);
    working = text ? *text : std::u16string();
    HWND edit = GetDlgItem(hwnd, TextEdit);
    // The limit holds for what the user enters; a longer text set by the program is still shown in
    // full.
    SendMessageW(edit, EM_LIMITTEXT, MaxLength, 0);
    SetWindowTextW(edit, working.c_str());
    SetFocus(edit);
    // The range 0 to -1 selects the whole text, so the first key typed replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

LRESULT TextItemEditWindow::Command(HWND hwnd, int id)
{
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    if (id == IDOK) {
        result = true;
        if (text)
            *text = WindowText(GetDlgItem(hwnd, TextEdit));
    }
    EndTextEntryDialog(hwnd, sip, id);
    return TRUE;
}
