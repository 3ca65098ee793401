/*
 * Shows the document's pages in a modal list and turns each choice or button press into a call on
 * the document's OBJECT_HOLDER. Initialise copies the current page and the page count from the
 * holder, and from then on the handlers keep currentPage, pageCount, the list rows and the holder
 * in step themselves. WM_COMMAND goes through Command, which asks for confirmation before pages
 * are added, inserted or deleted. The holder is looked up again for each operation, and without
 * one only the list and the counters change.
 */
#include "dialogs/ChoosePageWindow.h"

#include <string>

#include "data/ComponentBlock.h"
#include "data/Help.h"
#include "dialogs/PocketDialog.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/strings.h"

ChoosePageWindow::ChoosePageWindow(ComponentBlock* block, LPCWSTR caption)
    : DefaultWindowClass(caption, ByCaption), block(block)
{
}

std::int32_t ChoosePageWindow::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

OBJECT_HOLDER* ChoosePageWindow::Holder() const
{
    return block && block->world ? block->world->Holder() : nullptr;
}

LRESULT ChoosePageWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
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

void ChoosePageWindow::Initialise(HWND hwnd)
{
    PlaceBesideOwner(hwnd);
    StartPocketDialog(hwnd, SHIDIF_SIZEDLGFULLSCREEN);
    if (const OBJECT_HOLDER* holder = Holder()) {
        currentPage = holder->GetCurrentPage();
        pageCount = holder->GetPageCount();
    }
    // Without a holder the defaults of page 1 and count 1 stand, so the list still gets one row.
    for (std::int32_t page = 1; page <= pageCount; ++page)
        AppendItem(hwnd, page);
    // Rows count from 0 and pages from 1, so page 3 is selected as row 2.
    SendDlgItemMessageW(hwnd, PageList, LB_SETCURSEL, static_cast<WPARAM>(currentPage - 1), 0);
}

// Against the owner's right edge, centred on it from top to bottom.
void ChoosePageWindow::PlaceBesideOwner(HWND hwnd)
{
    HWND owner = GetWindow(hwnd, GW_OWNER);
    RECT own{}, ownerRect{};
    if (!owner || !GetWindowRect(hwnd, &own) || !GetWindowRect(owner, &ownerRect))
        return;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // An owner from 100 to 500 and a dialog 200 high give 100 + (400 - 200) / 2 = 200.
    const int top = ownerRect.top + ((ownerRect.bottom - ownerRect.top) - height) / 2;
    MoveWindow(hwnd, ownerRect.right - width, top, width, height, TRUE);
}

void ChoosePageWindow::AppendItem(HWND hwnd, std::int32_t page)
{
    const std::u16string text = u"Page " + FormatText(u"%d", page);
    HWND list = GetDlgItem(hwnd, PageList);
    const LRESULT item = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The page number travels with the row, so PageChosen needs neither to parse the label nor to
    // rely on the row's position.
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(page));
}

void ChoosePageWindow::ShowCurrentPage()
{
    if (OBJECT_HOLDER* holder = Holder())
        holder->SetCurrentPage(currentPage);
}

void ChoosePageWindow::Modified() const
{
    if (block && block->world)
        block->world->SetModified();
}

bool ChoosePageWindow::Confirmed(HWND hwnd) const
{
    return MessageBoxW(hwnd, u"Changes will take effect immediately.", u"Are you sure?", MB_YESNO) == IDYES;
}

void ChoosePageWindow::AddPage(HWND hwnd)
{
    ++pageCount;
    AppendItem(hwnd, pageCount);
    if (OBJECT_HOLDER* holder = Holder())
        holder->AppendPage();
    // LB_SETCURSEL sends no LBN_SELCHANGE, so PageChosen does not run and currentPage has to be
    // set here by hand.
    SendDlgItemMessageW(hwnd, PageList, LB_SETCURSEL, static_cast<WPARAM>(pageCount - 1), 0);
    currentPage = pageCount;
    ShowCurrentPage();
    Modified();
}

// The new empty page takes the current number; the later ones move up.
void ChoosePageWindow::InsertPage(HWND hwnd)
{
    ++pageCount;
    // Rows carry nothing but numbers, so one more at the end is enough wherever the page goes in.
    AppendItem(hwnd, pageCount);
    if (OBJECT_HOLDER* holder = Holder())
        holder->InsertPage(currentPage);
    Modified();
}

// The only page is emptied rather than removed.
void ChoosePageWindow::DeletePage(HWND hwnd)
{
    if (pageCount > 1) {
        --pageCount;
        // The last row goes, whichever page is deleted, because the remaining pages are numbered
        // from 1 again. pageCount is already reduced and is therefore that row's index.
        SendDlgItemMessageW(hwnd, PageList, LB_DELETESTRING, static_cast<WPARAM>(pageCount), 0);
    }
    // The holder needs the old number, so this comes before currentPage is adjusted. Deleting page
    // 3 of 3 passes 3, then makes page 2 current and selects row 1.
    if (OBJECT_HOLDER* holder = Holder())
        holder->DeletePage(currentPage);
    if (currentPage > pageCount) {
        currentPage = pageCount;
        SendDlgItemMessageW(hwnd, PageList, LB_SETCURSEL, static_cast<WPARAM>(pageCount - 1), 0);
    }
    ShowCurrentPage();
    Modified();
}

void ChoosePageWindow::PageChosen(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, PageList);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    currentPage = static_cast<std::int32_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    ShowCurrentPage();
}

LRESULT ChoosePageWindow::Command(HWND hwnd, int id, int notification)
{
    switch (id) {
    case PageList:
        if (notification == LBN_SELCHANGE)
            PageChosen(hwnd);
        return TRUE;
    case AddButton:
    case InsertButton:
    case DeleteButton:
        // A refusal still returns TRUE, since the command was handled.
        if (!Confirmed(hwnd))
            return TRUE;
        if (id == AddButton)
            AddPage(hwnd);
        else if (id == InsertButton)
            InsertPage(hwnd);
        else
            DeletePage(hwnd);
        return TRUE;
    case IDOK:
        result = true;
        EndDialog(hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}
