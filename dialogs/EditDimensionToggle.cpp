/*
 * Ties a three-state box to an integer owned by the sheet: Initialise shows it, and each click
 * writes back.
 */
#include "dialogs/EditDimensionToggle.h"

#include "platform/controls.h"
#include "platform/dialog.h"

EditDimensionToggle::EditDimensionToggle(std::int32_t* state, std::int32_t pageIndex, LPCWSTR caption)
    : SheetPage(pageIndex, caption, Template), state(state)
{
}

void EditDimensionToggle::Initialise(HWND hwnd)
{
    CheckDlgButton(hwnd, ShownBox, *state == 1 ? BST_CHECKED : (*state == 2 ? BST_INDETERMINATE : BST_UNCHECKED));
}

// Mixed is where the selection starts, never a choice.
bool EditDimensionToggle::Command(HWND hwnd, int id, WORD code)
{
    if (id != ShownBox || code != BN_CLICKED)
        return false;
    // The value read here also decides what is stored, so a box found indeterminate is cleared and
    // stores 0.
    const UINT check = IsDlgButtonChecked(hwnd, ShownBox);
    if (check == BST_INDETERMINATE)
        CheckDlgButton(hwnd, ShownBox, BST_UNCHECKED);
    *state = check == BST_CHECKED ? 1 : 0;
    return true;
}
