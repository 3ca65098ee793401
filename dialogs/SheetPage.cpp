#include "dialogs/SheetPage.h"

#include "document/Help.h"
#include "platform/controls.h"
#include "platform/dialog.h"

SheetPage::SheetPage(std::int32_t pageIndex, LPCWSTR caption, WORD templateNumber)
    : PropsheetPageWindowClass(pageIndex, caption), templateNumber(templateNumber)
{
}

PROPSHEETPAGEW* SheetPage::FillPageTemplate(PROPSHEETPAGEW* out)
{
    PropsheetPageWindowClass::FillPageTemplate(out);
    out->pszTemplate = MAKEINTRESOURCEW(templateNumber);
    return out;
}

LRESULT SheetPage::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_CTLCOLORSTATIC:
        return StaticColour(hwnd, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_NOTIFY: {
        // The sheet's; the spins' notices are the controls' own business.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->hwndFrom != GetParent(hwnd))
            return FALSE;
        switch (header->code) {
        case PSN_APPLY:
            applied = true;
            Release(hwnd);
            return PSNRET_NOERROR;
        case PSN_RESET:
            Release(hwnd);
            return FALSE;
        case PSN_HELP:
            ShowHelp(u"");
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
}
