// The page "Dimensions" of the selection sheet: one box that shows whether
// the selection's dimension labels are shown, hidden or mixed, and lets the
// user choose shown or hidden.
#pragma once

#include <cstdint>

#include "dialogs/SheetPage.h"

class EditDimensionToggle : public SheetPage {
public:
    static constexpr WORD Template = 111;
    static constexpr int ShownBox = 1020;

    // The state is the sheet's: 0 all hidden, 1 all shown, 2 mixed. A click
    // stores 1 or 0; a box left indeterminate is cleared and stores 0.
    EditDimensionToggle(std::int32_t* state, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;

    std::int32_t* state;
};
