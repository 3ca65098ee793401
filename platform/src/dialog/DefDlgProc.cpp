// The dialog window's default behaviour and its keyboard navigation.
#include <algorithm>

#include "DialogState.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/strings.h"

using namespace dialog;

namespace {

// Gives dialog windows their default behaviour and moves the focus by keyboard. DefDlgProcW offers
// a message to the dialog's own procedure first and falls back on DialogDefault when that returns
// 0. Keys take another path: the message loop calls IsDialogMessageW, which lets NavigationKey act
// on a key press before it is dispatched to the control. Both paths use the per-window state
// behind StateOf, which holds the last focus and the default button and is dropped at
// WM_NCDESTROY.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// IsWindowVisible also looks at the ancestors, so while the dialog itself is hidden none of its
// items qualifies.
bool CanFocus(HWND item) { return IsWindowVisible(item) && IsWindowEnabled(item); }

LRESULT CodeOf(HWND control) { return SendMessageW(control, WM_GETDLGCODE, 0, 0); }

// For these messages the procedure's return value is the answer itself, a brush or the focus
// choice, and not a mere "handled" whose result lies in DWL_MSGRESULT.
bool ReturnsValueItself(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC);
}

void PaintCaption(HWND window, HDC dc, const DialogState& state)
{
    RECT band{};
    GetClientRect(window, &band);
    band.bottom = state.captionHeight;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
    WCHAR caption[256];
    GetWindowTextW(window, caption, 256);
    // The previous font is put back at the end, so the state's font is not left selected in a
    // borrowed device context.
    HGDIOBJ oldFont = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    band.left += state.baseUnits.cx / 2;
    DrawTextW(dc, caption, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

LRESULT EraseBackground(HWND window, HDC dc)
{
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (const auto state = StateOf(window); state && state->captionHeight > 0)
        PaintCaption(window, dc, *state);
    // The frame comes last because the white fill and the caption band both reach the edges and
    // would cover it.
    if (StyleOf(window) & (WS_BORDER | DS_MODALFRAME))
        controls::Frame(dc, client, RGB(0, 0, 0));
    return 1;
}

void RestoreFocus(HWND window)
{
    const auto state = StateOf(window);
    // The remembered window may have been destroyed or moved elsewhere since, hence the IsChild
    // test; a hidden or disabled one is passed over below for the first tab stop.
    HWND focus = state && IsChild(window, state->lastFocus) ? state->lastFocus : nullptr;
    if (!focus || !CanFocus(focus))
        focus = GetNextDlgTabItem(window, nullptr, FALSE);
    if (focus)
        SetFocus(focus);
}

void SetDefaultId(HWND window, int id)
{
    const auto state = StateOf(window);
    if (!state)
        return;
    // The old button loses its heavy border before the new one gains it. When both ids are the
    // same, both passes set the default style, so the button keeps it.
    for (int old : {state->defaultId, id}) {
        HWND button = GetDlgItem(window, old);
        if (button && IsPushButton(button))
            SendMessageW(button, BM_SETSTYLE, old == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    // The id is stored even when no push button has it; PressEnter then still sends it as a
    // command.
    state->defaultId = id;
    state->hasDefault = true;
}

void NextControl(HWND window, WPARAM wParam, LPARAM lParam)
{
    // A nonzero low word of lParam means that wParam is the window to focus; otherwise wParam is a
    // direction, nonzero for the previous item.
    HWND target = LOWORD(static_cast<std::uintptr_t>(lParam))
                      ? reinterpret_cast<HWND>(wParam)
                      : GetNextDlgTabItem(window, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (target && IsChild(window, target))
        FocusItem(target);
}

LRESULT DialogDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        // A stock brush is shared and not to be deleted, so it can be handed out for each request.
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CLOSE:
        // Closing is turned into a click on Cancel. The dialog is not destroyed here: its
        // procedure decides whether to end it.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Focus outside this dialog is not recorded, so the last item inside it remains the
            // one to return to.
            if (const auto state = StateOf(window); state && IsChild(window, GetFocus()))
                state->lastFocus = GetFocus();
            return 0;
        }
        RestoreFocus(window);
        return 0;
    case WM_SETFOCUS: RestoreFocus(window); return 0;
    case WM_GETFONT: {
        const auto state = StateOf(window);
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case DM_GETDEFID: {
        const auto state = StateOf(window);
        return state && state->hasDefault ? MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: SetDefaultId(window, static_cast<int>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: NextControl(window, wParam, lParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The item to take a key for the dialog: the one holding the focus, an
// item of the innermost dialog around it (the focus may be a part of the
// item, as a combo box's edit).
HWND FocusedItem(HWND window)
{
    HWND item = GetFocus();
    if (!item || !IsChild(window, item))
        return nullptr;
    // IsChild has shown that window is an ancestor, so the climb ends there at the latest. From a
    // combo box's edit it stops at the combo box.
    while (GetParent(item) != window && !StateOf(GetParent(item)))
        item = GetParent(item);
    return item;
}

void Command(HWND window, int id)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void PressEnter(HWND window, HWND focus)
{
    // A focused push button wins over the default one.
    if (focus && IsPushButton(focus)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    // Asked by message and not read from the state, so that the dialog's procedure can give its
    // own answer. Without a default the id is IDOK.
    const LRESULT defaultId = SendMessageW(window, DM_GETDEFID, 0, 0);
    const int id = HIWORD(static_cast<std::uintptr_t>(defaultId)) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
    HWND button = GetDlgItem(window, id);
    // A disabled default button swallows Enter; a missing one does not, and the command goes out
    // with a null control.
    if (button && !IsWindowEnabled(button))
        return;
    Command(window, id);
}

// The dialog whose items Tab and the arrows move through: the innermost
// one holding the focus (a property page within its sheet).
HWND Navigated(HWND window, HWND focus)
{
    for (HWND at = focus ? GetParent(focus) : nullptr; at && at != window; at = GetParent(at))
        if (StateOf(at))
            return at;
    return window;
}

// Handles a navigation key; false when the key is the item's own.
bool NavigationKey(HWND window, HWND focus, WPARAM key)
{
    const LRESULT code = focus ? CodeOf(focus) : 0;
    // Such a control gets Tab, Enter and Escape too, so this test must come before the keys are
    // told apart.
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (key) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        // Tab moves within the innermost dialog, whereas Enter and Escape above and below go to
        // the outer window.
        HWND next = GetNextDlgTabItem(Navigated(window, focus), focus, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
        if (next)
            FocusItem(next);
        // The key is used up even when there is nowhere to go, so no tab character reaches the
        // control.
        return true;
    }
    case VK_RETURN: PressEnter(window, focus); return true;
    case VK_ESCAPE: Command(window, IDCANCEL); return true;
    case VK_F1: {
        HWND item = focus ? focus : window;
        HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(item), item, 0, POINT{0, 0}};
        SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!focus || (code & DLGC_WANTARROWS))
            return false;
        HWND next = GetNextDlgGroupItem(Navigated(window, focus), focus, key == VK_LEFT || key == VK_UP ? TRUE : FALSE);
        // In a group with one usable item the search comes round to that item itself, and it must
        // not be clicked again.
        if (next && next != focus) {
            SetFocus(next);
            // Moving onto a radio button also selects it; other items only receive the focus.
            if (CodeOf(next) & DLGC_RADIOBUTTON)
                SendMessageW(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    default: return false;
    }
}

// Steps from one item to the next (or previous) in tab order, round.
HWND Step(const std::vector<HWND>& items, HWND from, bool previous, auto&& takes)
{
    if (items.empty())
        return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(items.size());
    auto it = std::find(items.begin(), items.end(), from);
    // An unknown or null starting window is placed so that the first move lands on an end: with 5
    // items, forward goes from 4 to 0 and backward from 0 to 4.
    std::ptrdiff_t at = it == items.end() ? (previous ? 0 : n - 1) : it - items.begin();
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        // Adding n keeps the remainder from going negative: (0 - 1 + 5) % 5 is 4. The last of the
        // n moves returns to the start, so that item can be the result as well.
        at = previous ? (at - 1 + n) % n : (at + 1) % n;
        if (takes(items[static_cast<std::size_t>(at)]))
            return items[static_cast<std::size_t>(at)];
    }
    return nullptr;
}

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcW(window, message, wParam, lParam);
}

} // namespace

namespace dialog {

std::vector<HWND> ItemsInOrder(HWND window)
{
    // Each new child goes in front of its siblings: the last one made comes
    // first.
    std::vector<HWND> items;
    // Direct children only: the items of a nested dialog are not listed, which is why the callers
    // first pick the right dialog with Navigated.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        items.push_back(child);
    std::reverse(items.begin(), items.end());
    return items;
}

std::vector<HWND> GroupOf(HWND window, HWND control)
{
    // A group runs from an item with WS_GROUP up to the next one.
    const std::vector<HWND> items = ItemsInOrder(window);
    auto at = std::find(items.begin(), items.end(), control);
    if (at == items.end())
        return {};
    auto first = at;
    // For A (WS_GROUP), B, C, D (WS_GROUP), the group of C runs back to A and stops before D: A,
    // B, C. Where no item has the style, it reaches to the ends of the list.
    while (first != items.begin() && !(StyleOf(*first) & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != items.end() && !(StyleOf(*last) & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

// Calls the dialog procedure directly and prefers a result stored in DWL_MSGRESULT to the returned
// one. A stored 0 counts as an answer too, which a plain test for nonzero would miss.
LRESULT AnswerOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(window, DWL_DLGPROC));
    if (!procedure)
        return 0;
    // A value no procedure stores, to tell whether this one stored any.
    constexpr LONG_PTR unanswered = static_cast<LONG_PTR>(0x5EA1ED0FF1CE7A1DLL);
    const LONG_PTR outer = SetWindowLongW(window, DWL_MSGRESULT, unanswered);
    const INT_PTR returned = procedure(window, message, wParam, lParam);
    // The procedure may have destroyed the window, and then there is no slot left to read or
    // restore.
    if (!IsWindow(window))
        return returned;
    const LONG_PTR stored = GetWindowLongW(window, DWL_MSGRESULT);
    SetWindowLongW(window, DWL_MSGRESULT, outer);
    return stored != unanswered ? stored : returned;
}

bool IsPushButton(HWND control)
{
    const LRESULT code = CodeOf(control);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Selects the whole text of an edit control, so that typing replaces it.
void FocusItem(HWND control)
{
    SetFocus(control);
    if (CodeOf(control) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
}

void RegisterDialogClass()
{
    WNDCLASSW existing{};
    // A later call finds the class and leaves it as it is.
    if (GetClassInfoW(nullptr, WC_DIALOG, &existing))
        return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DialogWindowProc;
    // The extra bytes are the storage behind the DWL_ slots that DefDlgProcW reads and writes.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WC_DIALOG;
    RegisterClassW(&windowClass);
}

} // namespace dialog

LRESULT DefDlgProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(window, DWL_DLGPROC));
    if (procedure) {
        // A message handled while another is (a nested dialog's, say) leaves
        // the outer one's DWL_MSGRESULT as it was.
        const LONG_PTR outer = SetWindowLongW(window, DWL_MSGRESULT, 0);
        const INT_PTR handled = procedure(window, message, wParam, lParam);
        const LONG_PTR answer = GetWindowLongW(window, DWL_MSGRESULT);
        SetWindowLongW(window, DWL_MSGRESULT, outer);
        // The procedure has had its last message by now, so the state can go. This has to precede
        // the return below, which would skip it for a handled message.
        if (message == WM_NCDESTROY)
            Forget(window);
        if (handled)
            return ReturnsValueItself(message) ? handled : answer;
    } else if (message == WM_NCDESTROY) {
        Forget(window);
    }
    return DialogDefault(window, message, wParam, lParam);
}

BOOL IsDialogMessageW(HWND window, MSG* message)
{
    // A message for another window is left to the caller's loop, as is one posted to the thread,
    // whose hwnd is null.
    if (!message || !window || (message->hwnd != window && !IsChild(window, message->hwnd)))
        return FALSE;
    // A key used for navigation is not translated, so no WM_CHAR follows it.
    if (message->message == WM_KEYDOWN && NavigationKey(window, FocusedItem(window), message->wParam))
        return TRUE;
    TranslateMessage(message);
    // The message has been delivered here, so after TRUE the caller must not dispatch it again.
    DispatchMessageW(message);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND window, HWND control, BOOL previous)
{
    return Step(ItemsInOrder(window), control, previous != FALSE,
                [](HWND item) { return CanFocus(item) && (StyleOf(item) & WS_TABSTOP); });
}

HWND GetNextDlgGroupItem(HWND window, HWND control, BOOL previous)
{
    // WS_TABSTOP is not asked for, since in a group often just one item has it. A control that is
    // no direct child of window yields an empty group and so null.
    return Step(GroupOf(window, control), control, previous != FALSE, [](HWND item) { return CanFocus(item); });
}
