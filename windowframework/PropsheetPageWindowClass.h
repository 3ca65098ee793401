// A page of a property sheet. Its dialog is made by the sheet, never by the
// page; the page recognises it on WM_INITDIALOG as the page whose tab has
// the focus in the sheet it expects. A page object serves one run of its
// sheet. It answers the sheet's notifications (PSN_KILLACTIVE, PSN_APPLY,
// ...) by HandleMessage's value.
#pragma once

#include "platform/controls.h"
#include "windowframework/DefaultWindowClass.h"

class PropsheetPageWindowClass : public DefaultWindowClass {
public:
    // The caption is not owned (a literal).
    PropsheetPageWindowClass(std::int32_t pageIndex, LPCWSTR caption);

    // Only makes the page expect the parent as its sheet (null: any sheet);
    // returns 0.
    std::int32_t Open(HWND parent) override;

    // The page as its sheet makes it: the page's instance and
    // SharedDialogProc, no template, title or parameter. Each page puts its
    // own dialog template number into it. Returns out.
    virtual PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out);
};
