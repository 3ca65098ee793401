// A page of one of the program's property sheets: its dialog template, the
// applied flag the sheet reads after the run, and the sheet's
// notifications, so that a page only says what its controls do.
#pragma once

#include <cstdint>

#include "windowframework/PropsheetPageWindowClass.h"

class SheetPage : public PropsheetPageWindowClass {
public:
    // The caption is the tab's (a literal).
    SheetPage(std::int32_t pageIndex, LPCWSTR caption, WORD templateNumber);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;

    // The page was shown and the sheet closed with OK.
    bool WasApplied() const { return applied; }

protected:
    virtual void Initialise(HWND hwnd) = 0;
    // A control's notification; false when the page leaves it alone.
    virtual bool Command(HWND hwnd, int id, WORD code) = 0;
    // Asked before the page is left or the sheet closes with OK.
    virtual bool MayLeave(HWND /*hwnd*/) { return true; }
    // After the applied flag was set.
    virtual void Applying() {}
    // Lets go of what the initialisation built (on apply and on cancel).
    virtual void Release() {}
    // WM_CTLCOLORSTATIC of one of the page's statics: the brush, or 0 for
    // the control's own colours.
    virtual LRESULT StaticColour(HDC /*dc*/, HWND /*control*/) { return 0; }
    // A trackbar or up-down of the page moved.
    virtual void Scrolled(HWND /*hwnd*/, HWND /*control*/) {}

    bool applied = false;

private:
    LRESULT Notify(HWND hwnd, const NMHDR& header);

    WORD templateNumber;
};
