// Property sheets: a modal dialog holding a tab control, OK and Cancel, and
// one child dialog per page, each made when its tab is first shown.
#include <vector>

#include "DialogState.h"
#include "platform/errors.h"
#include "platform/src/gdi/Scaled.h"
#include "platform/src/shell/WorkArea.h"
#include "platform/src/window/WindowState.h"

using namespace dialog;

namespace {

// Runs a property sheet whose state lives on PropertySheetW's stack and is reached from window
// messages through DWL_USER. Initialise makes the buttons and tabs and shows the start page; Show
// makes further pages on demand and records the current one. A tab change, PSM_SETCURSEL and OK
// all ask the current page through LetGo first, while Apply and Cancel notify the pages and finish
// in Close. A page may switch pages or end the sheet from inside a notice, so the state is tested
// again where that matters.
constexpr int TabControlId = 0x3020;

// The address of description is handed to the page's dialog procedure, so the vector of pages must
// not grow once the sheet runs. The window stays null until the page is first shown.
struct Page {
    PROPSHEETPAGEW description;
    const DLGTEMPLATE* dialog;
    HWND window = nullptr;
};

// current is -1 until a page has been shown. applying and helping keep their notices from nesting,
// closing marks an end under way, and accepted becomes the result of PropertySheetW.
struct Sheet {
    PROPSHEETHEADERW header;
    std::vector<Page> pages;
    HWND window = nullptr;
    HWND tab = nullptr;
    int current = -1;
    bool applying = false;
    bool helping = false;
    bool closing = false;
    bool accepted = false;
};

using gdi::Scaled;

Sheet* SheetOf(HWND window) { return reinterpret_cast<Sheet*>(GetWindowLongW(window, DWL_USER)); }

// Answers a message the way a dialog procedure would (dialog.h).
INT_PTR Reply(HWND window, LRESULT answer)
{
    // A dialog procedure's return value only says whether the message was handled; the answer
    // itself travels in DWL_MSGRESULT.
    SetWindowLongW(window, DWL_MSGRESULT, answer);
    return TRUE;
}

bool Ended(const Sheet& sheet)
{
    // A sheet without dialog state counts as ended too.
    const std::shared_ptr<DialogState> state = StateOf(sheet.window);
    return !state || state->ended;
}

// The index is unsigned, so a -1 sent as WPARAM becomes huge and fails this one test.
bool Valid(const Sheet& sheet, WPARAM index) { return index < sheet.pages.size(); }

LRESULT Notify(Sheet& sheet, std::size_t index, UINT code, LPARAM lParam = 0)
{
    HWND page = sheet.pages[index].window;
    // A page not made yet has nothing to apply, reset or refuse, and 0 is the answer that agrees.
    if (!page)
        return 0;
    PSHNOTIFY notice{{sheet.window, 0, code}, lParam};
    return AnswerOf(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// Whether the current page lets itself be left.
bool LetGo(Sheet& sheet)
{
    return sheet.current < 0 || Notify(sheet, static_cast<std::size_t>(sheet.current), PSN_KILLACTIVE) == 0;
}

LPCWSTR LabelOf(const Page& page)
{
    if ((page.description.dwFlags & PSP_USETITLE) && page.description.pszTitle)
        return page.description.pszTitle;
    return page.dialog->caption ? page.dialog->caption : u"";
}

// The band at the top: the caption, or where it would be.
int BandHeight(const Sheet& sheet)
{
    const std::shared_ptr<DialogState> state = StateOf(sheet.window);
    return state && state->captionHeight > 0 ? state->captionHeight : Scaled(CAPTION_HEIGHT);
}

RECT DisplayArea(const Sheet& sheet)
{
    RECT area{};
    GetWindowRect(sheet.tab, &area);
    // The tab's rectangle comes in screen coordinates, but MoveWindow places a child in its
    // parent's client coordinates, so both corners are converted before the tab strip is taken
    // off.
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    ScreenToClient(sheet.window, &corners[0]);
    ScreenToClient(sheet.window, &corners[1]);
    area = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

void Place(const Sheet& sheet, HWND page)
{
    const RECT area = DisplayArea(sheet);
    MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

// OK and Cancel at the right of the caption band, the tabs below it.
void LayOut(Sheet& sheet)
{
    // Initialise resizes the window before it makes the tab control, so a WM_SIZE can arrive with
    // nothing to lay out yet.
    if (!sheet.tab)
        return;
    RECT client{};
    GetClientRect(sheet.window, &client);
    const int band = BandHeight(sheet);
    const int margin = Scaled(1);
    const int width = Scaled(40);
    int right = client.right - margin;
    // Placed from the right edge inwards. Unscaled, in a client area 240 wide, Cancel starts at
    // 199 and OK at 158.
    for (int id : {IDCANCEL, IDOK}) {
        MoveWindow(GetDlgItem(sheet.window, id), right - width, margin, width, band - 2 * margin, TRUE);
        right -= width + margin;
    }
    MoveWindow(sheet.tab, client.left, band, client.right - client.left, client.bottom - band, TRUE);
    if (sheet.current >= 0 && sheet.pages[static_cast<std::size_t>(sheet.current)].window)
        Place(sheet, sheet.pages[static_cast<std::size_t>(sheet.current)].window);
}

HWND MakeChild(const Sheet& sheet, LPCWSTR className, LPCWSTR text, DWORD style, int id)
{
    HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, sheet.window,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), sheet.header.hInstance,
                                 nullptr);
    // The control is given the sheet's font, which plain window creation does not pass on.
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(SendMessageW(sheet.window, WM_GETFONT, 0, 0)), FALSE);
    return child;
}

// The page's template made into a child of the sheet.
bool MakePage(Sheet& sheet, std::size_t index)
{
    Page& page = sheet.pages[index];
    DLGTEMPLATE child = *page.dialog;
    // A template may describe a captioned popup, which cannot serve as a page inside the sheet.
    // Without WS_VISIBLE the page stays hidden until Show has placed it.
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE)) | WS_CHILD;
    child.x = 0;
    child.y = 0;
    page.window = CreateDialogIndirectParamW(page.description.hInstance, &child, sheet.window,
                                             page.description.pfnDlgProc,
                                             reinterpret_cast<LPARAM>(&page.description));
    return page.window != nullptr;
}

// Shows the page whose tab is selected, making it first if need be.
void Show(Sheet& sheet, std::size_t index)
{
    if (!sheet.pages[index].window && !MakePage(sheet, index)) {
        // After a click the tab control has already moved its selection, so it is set back to the
        // page that is still current.
        SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
        return;
    }
    // Set before the notice, so that a page switching elsewhere from its handler leaves a
    // different value for the test below to find.
    sheet.current = static_cast<int>(index);
    Notify(sheet, index, PSN_SETACTIVE);
    // The page may have moved on or closed the sheet meanwhile.
    if (Ended(sheet) || sheet.current != static_cast<int>(index))
        return;
    HWND shown = sheet.pages[index].window;
    Place(sheet, shown);
    ShowWindow(shown, SW_SHOW);
    for (const Page& other : sheet.pages)
        if (other.window && other.window != shown)
            ShowWindow(other.window, SW_HIDE);
    // A control that the page focused during its activation keeps the focus; otherwise the page's
    // first tab stop gets it.
    if (!IsChild(shown, GetFocus()))
        if (HWND first = GetNextDlgTabItem(shown, nullptr, FALSE))
            FocusItem(first);
}

bool SwitchTo(Sheet& sheet, WPARAM index)
{
    if (!Valid(sheet, index))
        return false;
    // Asking for the current page succeeds without a PSN_KILLACTIVE.
    if (static_cast<int>(index) == sheet.current)
        return true;
    if (!LetGo(sheet))
        return false;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so Show has to be called directly.
    SendMessageW(sheet.tab, TCM_SETCURSEL, index, 0);
    Show(sheet, index);
    // Show may fail to make the page, or the page may redirect, so success is read from the state.
    return sheet.current == static_cast<int>(index);
}

void Close(Sheet& sheet, bool accepted)
{
    sheet.closing = true;
    sheet.accepted = accepted;
    EndDialog(sheet.window, accepted ? 1 : 0);
}

// Each page made so far applies its changes, in order; one that refuses
// keeps the sheet open. A page may cancel the sheet meanwhile (from a
// nested dialog's loop, say); that ends the walk.
void Apply(Sheet& sheet)
{
    // LetGo comes last because it sends a notice; a sheet already applying or ending must not
    // bother its page again.
    if (sheet.applying || sheet.closing || Ended(sheet) || !LetGo(sheet))
        return;
    sheet.applying = true;
    bool accepted = true;
    for (std::size_t i = 0; i < sheet.pages.size() && accepted; ++i) {
        const LRESULT answer = Notify(sheet, i, PSN_APPLY, TRUE);
        if (Ended(sheet) || sheet.closing) {
            sheet.applying = false;
            return;
        }
        // PSNRET_INVALID brings the refusing page to the front, while PSNRET_INVALID_NOCHANGEPAGE
        // only stops the walk. Pages before it have applied already and are not rolled back.
        if (answer == PSNRET_INVALID) {
            SendMessageW(sheet.tab, TCM_SETCURSEL, i, 0);
            Show(sheet, i);
        }
        accepted = answer != PSNRET_INVALID && answer != PSNRET_INVALID_NOCHANGEPAGE;
    }
    sheet.applying = false;
    if (accepted)
        Close(sheet, true);
}

void Cancel(Sheet& sheet)
{
    if (sheet.closing || Ended(sheet))
        return;
    // Set before the notices, so that a page pressing OK or Cancel from its PSN_RESET handler
    // finds the sheet closing and starts nothing.
    sheet.closing = true;
    for (std::size_t i = 0; i < sheet.pages.size(); ++i)
        Notify(sheet, i, PSN_RESET);
    Close(sheet, false);
}

void Initialise(HWND window, Sheet& sheet)
{
    // The handle and the pointer are stored before anything else, because the calls below send
    // messages that SheetProc answers through them.
    sheet.window = window;
    SetWindowLongW(window, DWL_USER, reinterpret_cast<LONG_PTR>(&sheet));
    // Above the menu bar, which would otherwise hide the tabs from the stylus.
    const RECT place = shell::WorkArea();
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    MakeChild(sheet, WC_BUTTON, u"OK", BS_PUSHBUTTON | WS_TABSTOP, IDOK);
    MakeChild(sheet, WC_BUTTON, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    sheet.tab = MakeChild(sheet, WC_TABCONTROL, u"", TCS_BOTTOM, TabControlId);
    for (const Page& page : sheet.pages) {
        TCITEMW item{TCIF_TEXT, const_cast<LPWSTR>(LabelOf(page)), 0, 0};
        // The index is never below the number of tabs so far, so each one is appended and tab
        // indexes equal page indexes.
        SendMessageW(sheet.tab, TCM_INSERTITEM, sheet.pages.size(), reinterpret_cast<LPARAM>(&item));
    }
    LayOut(sheet);
    if ((sheet.header.dwFlags & PSH_USECALLBACK) && sheet.header.pfnCallback)
        sheet.header.pfnCallback(window, PSCB_INITIALIZED, 0);
    if (Ended(sheet))
        return;
    // Shown before its first page, so that the page's items can take the focus.
    ShowWindow(window, SW_SHOW);
    // A start page out of range becomes page 0, which exists because PropertySheetW refuses a
    // sheet without pages.
    const WPARAM start = Valid(sheet, sheet.header.nStartPage) ? sheet.header.nStartPage : 0;
    SendMessageW(sheet.tab, TCM_SETCURSEL, start, 0);
    Show(sheet, start);
}

INT_PTR OnNotify(Sheet& sheet, const NMHDR& header)
{
    if (header.hwndFrom != sheet.tab)
        return FALSE;
    // Answering TRUE to TCN_SELCHANGING prevents the change, hence the inversion of LetGo.
    if (header.code == TCN_SELCHANGING)
        return Reply(sheet.window, LetGo(sheet) ? FALSE : TRUE);
    // The page being left has already agreed during TCN_SELCHANGING, so it is not asked twice.
    if (header.code == TCN_SELCHANGE) {
        const LRESULT selected = SendMessageW(sheet.tab, TCM_GETCURSEL, 0, 0);
        if (selected >= 0 && Valid(sheet, static_cast<WPARAM>(selected)))
            Show(sheet, static_cast<std::size_t>(selected));
    }
    return Reply(sheet.window, 0);
}

INT_PTR OnCommand(Sheet& sheet, int id)
{
    if (id == IDOK)
        Apply(sheet);
    else if (id == IDCANCEL)
        Cancel(sheet);
    else
        return FALSE;
    return TRUE;
}

HWND CurrentPage(const Sheet& sheet)
{
    return sheet.current >= 0 ? sheet.pages[static_cast<std::size_t>(sheet.current)].window : nullptr;
}

// F1 asks the current page by the help notice, as a Help button would: a
// page may point to help of its own there. The help message a page passes
// up to the sheet comes here too.
INT_PTR Help(Sheet& sheet)
{
    // A page may answer PSN_HELP by sending the help message back up to the sheet; the flag ends
    // that circle after one round.
    if (sheet.current >= 0 && !sheet.helping) {
        sheet.helping = true;
        Notify(sheet, static_cast<std::size_t>(sheet.current), PSN_HELP);
        sheet.helping = false;
    }
    return TRUE;
}

INT_PTR SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        Initialise(window, *reinterpret_cast<Sheet*>(lParam));
        // Show has dealt with the focus, so the dialog manager is told not to set it.
        return FALSE;
    }
    Sheet* sheet = SheetOf(window);
    // Messages before WM_INITDIALOG or after WM_DESTROY find no sheet and get default handling.
    if (!sheet)
        return FALSE;
    switch (message) {
    case WM_COMMAND: return OnCommand(*sheet, LOWORD(wParam));
    case WM_NOTIFY: return lParam ? OnNotify(*sheet, *reinterpret_cast<const NMHDR*>(lParam)) : FALSE;
    case WM_SIZE: LayOut(*sheet); return FALSE;
    case WM_HELP: return Help(*sheet);
    case PSM_SETCURSEL: return Reply(window, SwitchTo(*sheet, wParam) ? TRUE : FALSE);
    case PSM_GETCURRENTPAGEHWND: return Reply(window, reinterpret_cast<LRESULT>(CurrentPage(*sheet)));
    case PSM_GETTABCONTROL: return Reply(window, reinterpret_cast<LRESULT>(sheet->tab));
    case PSM_PRESSBUTTON:
        if (wParam == PSBTN_OK || wParam == PSBTN_CANCEL)
            OnCommand(*sheet, wParam == PSBTN_OK ? IDOK : IDCANCEL);
        return Reply(window, 0);
    case WM_DESTROY: SetWindowLongW(window, DWL_USER, 0); return FALSE;
    default: return FALSE;
    }
}

} // namespace

// Gives 1 when the changes were accepted, 0 when the sheet was cancelled and -1 when it could not
// be started. Every page's template is looked up before any window is made, so one bad page fails
// the call with nothing on screen.
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header)
{
    if (!header || header->dwSize < sizeof(PROPSHEETHEADERW) || !(header->dwFlags & PSH_PROPSHEETPAGE) ||
        !header->ppsp || header->nPages == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Sheet sheet{*header, {}};
    for (UINT i = 0; i < header->nPages; ++i) {
        const PROPSHEETPAGEW& page = header->ppsp[i];
        // The size is checked before the page's template fields are used.
        const DLGTEMPLATE* dialog =
            page.dwSize >= sizeof(PROPSHEETPAGEW) ? FindTemplate(page.hInstance, page.pszTemplate) : nullptr;
        if (!dialog) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        sheet.pages.push_back(Page{page, dialog});
    }
    DLGTEMPLATE frame{.caption = header->pszCaption ? header->pszCaption : u"", .style = WS_POPUP | WS_CAPTION};
    // The callback gets the frame itself, so what it changes there is in effect when the window is
    // made.
    if ((header->dwFlags & PSH_USECALLBACK) && header->pfnCallback)
        header->pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&frame));
    const INT_PTR run = DialogBoxIndirectParamW(header->hInstance, &frame, header->hwndParent, &SheetProc,
                                                reinterpret_cast<LPARAM>(&sheet));
    // WM_INITDIALOG fills in the window, so -1 with no window means that the dialog never got that
    // far.
    if (run == -1 && !sheet.window)
        return -1;
    return sheet.accepted ? 1 : 0;
}
