/*
 * Prepares a page for its sheet: which parent to expect, and the structure the sheet builds it
 * from.
 */
#include "windowframework/PropsheetPageWindowClass.h"

#include "windowframework/SharedProcedures.h"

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

// Overwrites the whole structure, so a page must put in its template number after this call.
PROPSHEETPAGEW* PropsheetPageWindowClass::FillPageTemplate(PROPSHEETPAGEW* out)
{
    *out = PROPSHEETPAGEW{};
    out->dwSize = sizeof(PROPSHEETPAGEW);
    out->dwFlags = PSP_DEFAULT;
    out->hInstance = instance;
    out->pfnDlgProc = SharedDialogProc;
    return out;
}
