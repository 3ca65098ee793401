/*
 * Fills a report-view list by messages, the columns first and then each row as an item with one
 * subitem.
 */
#include "dialogs/ListViewRows.h"

#include "platform/controls.h"

void InsertListColumn(HWND list, int index, LPCWSTR title, int width)
{
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(title);
    SendMessageW(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void InsertListRow(HWND list, int row, const std::u16string& code, const std::u16string& text)
{
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(code.c_str());
    // The list answers with the index the item really got, which differs from row when row lies
    // past the end; the second column's text must go there.
    const LRESULT inserted = SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    if (inserted < 0)
        return;
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(inserted), reinterpret_cast<LPARAM>(&item));
}
