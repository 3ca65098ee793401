#include "dialogs/EditFont.h"

#include "data/ComponentBlock.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"
#include "shell/WorldScreen.h"

namespace {

CE_SYSTEM_DRAW* DrawerOf(const ComponentBlock* block)
{
    return block ? block->worldScreen : nullptr;
}

} // namespace

EditFont::EditFont(FontRecord* font, ComponentBlock* block, std::int32_t pageIndex, LPCWSTR caption)
    : SheetPage(pageIndex, caption, Template), controls(*font, DrawerOf(block), FontControls::Family::FaceAndCharSet)
{
    font->escapement = 0;
}

FontWindow::FontWindow(FontRecord* font, ComponentBlock* block, std::int32_t pageIndex, LPCWSTR caption)
    : EditFont(font, block, pageIndex, caption)
{
    // A dialog of its own, found by its caption, not by a sheet's tab.
    SetMatchMode(ByCaption);
}

std::int32_t FontWindow::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

LRESULT FontWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        StartPocketDialog(hwnd, FullScreenPanelDown);
        // The template serves the sheet too, which has OK and Cancel of its own.
        ShowWindow(GetDlgItem(hwnd, IDOK), SW_SHOW);
        ShowWindow(GetDlgItem(hwnd, IDCANCEL), SW_SHOW);
    } else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        const int id = LOWORD(wParam);
        if (id == IDOK)
            applied = true;
        Release();
        EndDialog(hwnd, id);
        return TRUE;
    }
    return EditFont::HandleMessage(hwnd, message, wParam, lParam);
}
