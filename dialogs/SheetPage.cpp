/*
 * Turns the messages of a property page into calls of the virtual methods a page overrides.
 * Initialise runs once the dialog exists, and commands, scrolling and static colours are passed on
 * as they arrive. The sheet's own notifications go through Notify: OK sets the applied flag, then
 * runs Applying and Release, while Cancel runs Release alone.
 */
#include "dialogs/SheetPage.h"

#include "data/Help.h"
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
    case WM_NOTIFY:
        return lParam ? Notify(hwnd, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return StaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scrolled(hwnd, reinterpret_cast<HWND>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// The sheet's; the spins' notices are the controls' own business.
LRESULT SheetPage::Notify(HWND hwnd, const NMHDR& header)
{
    if (header.hwndFrom != GetParent(hwnd))
        return FALSE;
    switch (header.code) {
    case PSN_APPLY:
        applied = true;
        // Applying comes before Release, so it can still use what Initialise built.
        Applying();
        Release();
        return PSNRET_NOERROR;
    case PSN_RESET:
        Release();
        return FALSE;
    case PSN_KILLACTIVE:
        // For this notification TRUE means staying on the page, the reverse of MayLeave's answer.
        return MayLeave(hwnd) ? FALSE : TRUE;
    case PSN_HELP:
        ShowHelp(u"");
        return TRUE;
    default:
        return FALSE;
    }
}
