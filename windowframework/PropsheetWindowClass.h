// A property sheet with its pages, recognised by its caption when the sheet
// callback reports the sheet initialized; from then on each page accepts
// only this sheet as its parent.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"
#include "windowframework/DefaultWindowClass.h"
#include "windowframework/PropsheetPageWindowClass.h"

class PropsheetWindowClass : public DefaultWindowClass {
public:
    // The caption is not owned (a literal).
    explicit PropsheetWindowClass(LPCWSTR caption);
    // Forgets the pages without deleting them.
    ~PropsheetWindowClass() override;

    // On the initialized callback attaches the pages and returns 1; 0 for
    // everything else.
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Runs the sheet modally over the parent with the pages in order, from
    // startPage; the pages first take the sheet's instance and expect any
    // sheet until the initialized callback attaches them. Returns 1 for OK,
    // 0 for Cancel and when the sheet could not be made.
    std::int32_t Open(HWND parent) override;

    // Appends a page; a null page is ignored. The sheet does not own it.
    virtual std::int32_t AddPage(PropsheetPageWindowClass* page);
    // Makes every page expect this sheet's window as its parent.
    virtual std::int32_t AttachPages();
    // Deletes every page and empties the list.
    virtual std::int32_t DeletePages();

protected:
    LLIST pages;                // of PropsheetPageWindowClass*, in tab order
    std::int32_t startPage = 0; // the page shown first
};
