// The page "Line Style" of the selection sheet: the pen its lines are
// given.
#pragma once

#include <cstdint>

#include "dialogs/PenControls.h"
#include "dialogs/SheetPage.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;

class EditPen : public SheetPage {
public:
    static constexpr WORD Template = 113;

    // Edits the pen; the block is not needed.
    EditPen(PenStyle* pen, ComponentBlock* block, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override { controls.Initialise(hwnd); }
    bool Command(HWND hwnd, int id, WORD code) override
    {
        return controls.Command(instance, hwnd, id, code) != PenControls::Notice::NotOurs;
    }
    LRESULT StaticColour(HDC dc, HWND control) override { return controls.StaticColour(control, dc); }
    void Release() override { controls.Release(); }

    // A typed width of 2.5 gives 2.
    PenControls controls;
};
