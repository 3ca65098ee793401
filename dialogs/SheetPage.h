// A page of one of the program's property sheets: its dialog template, the
// applied flag the sheet reads after the run, and the sheet's
// notifications, so that a page only says what its controls do.
#pragma once

#include <cstdint>

#include "shell/PropsheetPageWindowClass.h"

class SheetPage : public PropsheetPageWindowClass {
public:
    // The caption is not owned (a literal).
    SheetPage(std::int32_t pageIndex, LPCWSTR caption, WORD templateNumber);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;

    // The page was shown and the sheet closed with OK.
    bool WasApplied() const { return applied; }

protected:
    virtual void Initialise(HWND hwnd) = 0;
    // A WM_COMMAND; false when the page leaves it.
    virtual bool Command(HWND hwnd, int id, int code) = 0;
    // WM_CTLCOLORSTATIC: the brush, or FALSE for the control's own colours.
    virtual LRESULT StaticColour(HWND /*hwnd*/, HWND /*control*/, HDC /*dc*/) { return FALSE; }
    // Lets go of what Initialise built, on OK and on Cancel.
    virtual void Release(HWND /*hwnd*/) {}

    WORD templateNumber;
    bool applied = false;
};
