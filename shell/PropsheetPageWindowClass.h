// A page of a property sheet. Its dialog is made by the sheet, never by the
// page; the page recognises it on WM_INITDIALOG as the page whose tab has
// the focus in the sheet it expects. A page object serves one run of its
// sheet.
#pragma once

#include "shell/DefaultWindowClass.h"

class PropsheetPageWindowClass : public DefaultWindowClass {
public:
    // The caption is not owned (a literal).
    PropsheetPageWindowClass(std::int32_t pageIndex, LPCWSTR caption);

    // Only makes the page expect the parent as its sheet (null: any sheet);
    // returns 0.
    std::int32_t Open(HWND parent) override;
};
