/*
 * Edits a private copy of the caller's texts in a list box and writes the whole copy back on OK.
 * Adding, changing and deleting alter the copy first and then refill the box from it. Each row
 * carries its index in the copy as item data, and a selection is traced back through that. OK and
 * Cancel leave through the same call, which undoes the input method switch made at the start.
 */
#include "dialogs/TextEditWindow.h"

#include <algorithm>

#include "data/Help.h"
#include "dialogs/TextEntryInput.h"
#include "dialogs/TextItemEditWindow.h"
#include "platform/dialog.h"

// Without a record or its list the window starts empty, and OK then has nowhere to write.
TextEditWindow::TextEditWindow(TextListRecord* record, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), record(record)
{
    if (record) {
        if (record->texts)
            working = *record->texts;
        current = record->text;
    }
}

std::int32_t TextEditWindow::Open(HWND parent)
{
    PrepareTextEntryDialog();
    return RunDialogResource(Template, parent);
}

LRESULT TextEditWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

void TextEditWindow::Initialise(HWND hwnd)
{
    StartTextEntryDialog(hwnd, sip);
    FillList(hwnd);
    ShowWindow(GetDlgItem(hwnd, HiddenEdit), SW_HIDE);
}

void TextEditWindow::FillList(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, TextList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < working.size(); ++i) {
        const LRESULT item = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(working[i].c_str()));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    }
}

int TextEditWindow::SelectedIndex(HWND hwnd) const
{
    HWND list = GetDlgItem(hwnd, TextList);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return -1;
    const LRESULT index = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    // An index outside the copy counts as no selection, so callers can use any result from 0 up
    // without a range check of their own.
    return index >= 0 && static_cast<std::size_t>(index) < working.size() ? static_cast<int>(index) : -1;
}

void TextEditWindow::SelectEqual(HWND hwnd, const std::u16string& text)
{
    // The loop has no early exit, so among equal texts the last index decides; after Add that is
    // the new entry's.
    for (std::size_t i = 0; i < working.size(); ++i)
        if (working[i] == text)
            SendDlgItemMessageW(hwnd, TextList, LB_SETCURSEL, i, 0);
}

// Callers pass a local string, so a refused edit leaves the working list untouched. OK with an
// empty text counts as refused.
bool TextEditWindow::EditItem(HWND hwnd, std::u16string& text)
{
    TextItemEditWindow item(&text);
    item.Create(instance, hwnd);
    return *item.ResultFlag() && !text.empty();
}

void TextEditWindow::Add(HWND hwnd)
{
    const int selected = SelectedIndex(hwnd);
    std::u16string text;
    // A new text starts from the selected one, or from the last one picked when nothing is
    // selected. An empty list offers an empty field, even if current still holds a deleted text.
    if (!working.empty())
        text = selected >= 0 ? working[static_cast<std::size_t>(selected)] : current;
    if (!EditItem(hwnd, text))
        return;
    working.push_back(text);
    FillList(hwnd);
    SelectEqual(hwnd, text);
}

void TextEditWindow::Edit(HWND hwnd)
{
    const int selected = SelectedIndex(hwnd);
    if (selected < 0)
        return;
    std::u16string text = working[static_cast<std::size_t>(selected)];
    if (!EditItem(hwnd, text))
        return;
    working[static_cast<std::size_t>(selected)] = text;
    FillList(hwnd);
    SelectEqual(hwnd, text);
}

void TextEditWindow::Delete(HWND hwnd)
{
    const int selected = SelectedIndex(hwnd);
    if (selected < 0)
        return;
    working.erase(working.begin() + selected);
    FillList(hwnd);
    // The selection moves to the row above: deleting index 3 selects 2, and deleting index 0
    // selects the new first row.
    if (!working.empty())
        SendDlgItemMessageW(hwnd, TextList, LB_SETCURSEL, static_cast<WPARAM>(std::max(selected - 1, 0)), 0);
}

LRESULT TextEditWindow::Command(HWND hwnd, int id, int notification)
{
    switch (id) {
    case TextList:
        if (notification == LBN_SELCHANGE) {
            // LB_SETCURSEL sends no such notification, so current follows the user's picks and not
            // the selections made by the code.
            if (const int selected = SelectedIndex(hwnd); selected >= 0)
                current = working[static_cast<std::size_t>(selected)];
        }
        return TRUE;
    case AddButton:
        Add(hwnd);
        return TRUE;
    case EditButton:
        Edit(hwnd);
        return TRUE;
    case DeleteButton:
        Delete(hwnd);
        return TRUE;
    case IDOK:
        result = true;
        if (record && record->texts)
            *record->texts = working;
        [[fallthrough]];
    case IDCANCEL:
        EndTextEntryDialog(hwnd, sip, id);
        return TRUE;
    default:
        return FALSE;
    }
}
