/*
 * Gives a page its index and expected sheet; Open creates no window and only stores the match.
 */
#include "shell/PropsheetPageWindowClass.h"

PropsheetPageWindowClass::PropsheetPageWindowClass(std::int32_t pageIndex, LPCWSTR caption)
    : DefaultWindowClass(caption, ByPropertyPage)
{
    this->pageIndex = pageIndex;
}

std::int32_t PropsheetPageWindowClass::Open(HWND parent)
{
    SetMatchParent(pageIndex, parent);
    return 0;
}
