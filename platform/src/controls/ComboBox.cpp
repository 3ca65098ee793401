// The "COMBOBOX" control: a field with a button, and a list that drops down
// in a pop-up of its own. The drop-down takes the stylus (capture) while it
// is shown, and the combo takes the keys for it; the user's choices are
// reported in the order the header gives.
#include <algorithm>

#include "ControlSupport.h"
#include "ListBox.h"
#include "platform/dialog.h"

namespace controls {

namespace {

// The id of a drop-down combo's edit.
constexpr int EditId = 1001;

// The state of one combo. The list part holds the items, selection and font, and the pop-up works
// on the same object by pointer instead of a copy. The pop-up must therefore be destroyed before
// this state goes.
struct ComboState {
    ListState list;
    HWND edit = nullptr;     // CBS_DROPDOWN's field
    HWND dropDown = nullptr; // the list's pop-up while it is down
    int droppedHeight = 0;   // the height the combo was made with
    bool focused = false;
    bool settingText = false; // the combo itself writes into its edit
};

// The low two bits hold the combo's kind as a number, not as separate flags, so compare the result
// for equality.
DWORD Kind(HWND combo) { return StyleOf(combo) & 0x3; }

int ButtonWidth() { return Scaled(13); }

int FieldHeight(HWND combo, ComboState& state) { return ItemHeight(combo, state.list) + Scaled(4); }

void Redraw(HWND combo) { InvalidateRect(combo, nullptr, FALSE); }

// Notifies the parent; false when the combo did not survive it.
bool NotifyAlive(HWND combo, WORD code)
{
    Notify(combo, code);
    return IsWindow(combo) != FALSE;
}

// Writes the edit's text without the notifications of a user's edit.
void SetEditText(ComboState& state, const std::u16string& text)
{
    // The old value is restored instead of false, so a nested call does not end the outer one's
    // silence early.
    const bool was = state.settingText;
    state.settingText = true;
    SetWindowTextW(state.edit, text.c_str());
    state.settingText = was;
}

// Does nothing for a drop-down list, which paints its selected item itself. Without a selected
// item the edit is emptied.
void ShowSelectionInEdit(ComboState& state)
{
    if (!state.edit)
        return;
    const ListItem* item = state.list.items.At(state.list.items.Selected());
    SetEditText(state, item ? item->text : std::u16string());
}

void PlaceEdit(HWND combo, const ComboState& state)
{
    if (!state.edit)
        return;
    RECT client{};
    GetClientRect(combo, &client);
    // Leaves one pixel for the frame and the button's width at the right: in a client 100 wide
    // with a button of 13, the edit covers 1 to 87. The maximum keeps very small combos from
    // giving a negative size.
    MoveWindow(state.edit, 1, 1, std::max(0, static_cast<int>(client.right) - ButtonWidth() - 1),
               std::max(0, static_cast<int>(client.bottom) - 2), TRUE);
}

// The combo takes the field's height; the rest was the list's.
void FitField(HWND combo, ComboState& state)
{
    RECT place{};
    GetWindowRect(combo, &place);
    const int height = FieldHeight(combo, state);
    if (place.bottom - place.top != height)
        SetWindowPos(combo, nullptr, 0, 0, place.right - place.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Also called when the height already fits, since no WM_SIZE comes then to place the edit.
    PlaceEdit(combo, state);
}

void CloseUp(HWND combo, ComboState& state)
{
    HWND popup = state.dropDown;
    if (!popup)
        return;
    // Cleared before the capture is released and the window destroyed. Messages from those calls
    // that lead back to Cancel or here then find no list, and CBN_CLOSEUP is sent once.
    state.dropDown = nullptr;
    state.list.tracking = false;
    if (GetCapture() == popup)
        ReleaseCapture();
    DestroyWindow(popup);
    Redraw(combo);
    // Last, because the parent may destroy the combo in its handler.
    Notify(combo, CBN_CLOSEUP);
}

// Ends a drop without a choice: CBN_SELENDCANCEL, then CBN_CLOSEUP. The selection is not rolled
// back. Does nothing when the list is up.
void Cancel(HWND combo, ComboState& state)
{
    if (state.dropDown && NotifyAlive(combo, CBN_SELENDCANCEL))
        CloseUp(combo, state);
}

// A selection the user made; false when the combo did not survive it.
bool UserSelect(HWND combo, ComboState& state, int index)
{
    // Selected before the parent is told, so a handler of CBN_SELCHANGE that asks for the
    // selection gets the new one. The edit follows after the handler and shows whatever is
    // selected by then, also if the handler chose another item.
    state.list.items.Select(index);
    if (state.dropDown)
        ShowItem(state.dropDown, state.list, index);
    Redraw(combo);
    if (!NotifyAlive(combo, CBN_SELCHANGE))
        return false;
    ShowSelectionInEdit(state);
    return true;
}

// Ends a drop with a choice. A new item is reported by CBN_SELCHANGE first, then CBN_SELENDOK and
// CBN_CLOSEUP follow. The item already selected brings no CBN_SELCHANGE, and a negative index only
// closes the list.
void Choose(HWND combo, ComboState& state, int index)
{
    if (!state.dropDown)
        return;
    if (index >= 0 && index != state.list.items.Selected()) {
        if (!UserSelect(combo, state, index))
            return;
    } else if (index >= 0) {
        // The edit may hold typed text that merely matched this item when the list dropped, so it
        // is completed to the item's full text.
        ShowSelectionInEdit(state);
    }
    if (NotifyAlive(combo, CBN_SELENDOK))
        CloseUp(combo, state);
}

// The item the typed text names, highlighted when the list drops.
void MatchEditText(ComboState& state)
{
    const std::u16string text = TextOf(state.edit);
    if (text.empty())
        return;
    // An exact match wins over the looser search. Selecting directly, without UserSelect, keeps
    // the parent from hearing of a choice the user has not made and leaves the typed text alone.
    const int exact = state.list.items.Find(text, -1, true);
    state.list.items.Select(exact >= 0 ? exact : state.list.items.Find(text, -1, false));
}

// Below the combo, or above it when the screen has no room below.
RECT DropPlace(HWND combo, ComboState& state)
{
    RECT place{};
    GetWindowRect(combo, &place);
    const int height = ItemHeight(combo, state.list);
    // The height given at creation covers field and list. With 150, a field of 20 and rows of 16,
    // (150 - 20 - 2) / 16 leaves room for 8 rows. At least one row is granted, which also keeps
    // the bounds of the clamp below in order.
    const int room = std::max(1, (state.droppedHeight - FieldHeight(combo, state) - 2) / height);
    // Three items take 3 * 16 + 2 = 50, twenty are cut to the 8 rows, and an empty list still
    // shows one blank row. The 2 is for the border.
    const int listHeight = std::clamp(state.list.items.Count(), 1, room) * height + 2;
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    LONG top = place.bottom;
    // Moves up only if the whole list fits there. On a screen 480 high, a combo from 440 to 460
    // with a list of 50 would end at 510, so the list goes to 390. If neither side has room it
    // stays below.
    if (top + listHeight > screen.bottom && place.top - listHeight >= screen.top)
        top = place.top - listHeight;
    return RECT{place.left, top, place.right, top + listHeight};
}

// Climbs past child windows, so the pop-up is owned by the window that really sits on the screen.
HWND TopLevelOf(HWND window)
{
    while (window && (StyleOf(window) & WS_CHILD))
        window = GetParent(window);
    return window;
}

void Drop(HWND combo, ComboState& state)
{
    // CBN_DROPDOWN goes out before anything is measured, so the parent can fill the list in its
    // handler. The handler may also have dropped the list itself, hence the second look at
    // dropDown.
    if (state.dropDown || !IsWindowEnabled(combo) || !NotifyAlive(combo, CBN_DROPDOWN) || state.dropDown)
        return;
    if (state.edit)
        MatchEditText(state);
    const RECT place = DropPlace(combo, state);
    // WS_EX_NOACTIVATE leaves the focus with the combo or its edit, which is where the list's keys
    // arrive. The pop-up gets the address of the combo's own list state.
    HWND popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, ComboListClass, u"",
                                 WS_POPUP | WS_BORDER | WS_VISIBLE | (state.list.hasBar ? WS_VSCROLL : 0), place.left,
                                 place.top, place.right - place.left, place.bottom - place.top, TopLevelOf(combo),
                                 nullptr, nullptr, &state.list);
    if (!popup)
        return;
    state.dropDown = popup;
    ShowItem(popup, state.list, state.list.items.Selected());
    // With the capture, taps outside the list reach it too.
    SetCapture(popup);
    Redraw(combo);
}

// Keys for the list, from the combo or its edit; false when not the list's.
bool Key(HWND combo, ComboState& state, WPARAM key)
{
    if (state.dropDown) {
        switch (key) {
        // With nothing selected the index is negative, and Choose closes the list without a
        // CBN_SELCHANGE.
        case VK_RETURN: Choose(combo, state, state.list.items.Selected()); return true;
        case VK_ESCAPE: Cancel(combo, state); return true;
        case VK_TAB: {
            HWND parent = GetParent(combo);
            // Looked up before Cancel, whose notifications may destroy the combo. With Shift held
            // the search goes backwards.
            HWND next = GetNextDlgTabItem(parent, combo, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
            Cancel(combo, state);
            if (next)
                SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
            return true;
        }
        default: break;
        }
    }
    if (state.edit && key != VK_UP && key != VK_DOWN)
        return false; // home and end move the edit's caret
    // Reached with the list up or down, so the arrows change the selection of a closed combo as
    // well.
    const std::optional<int> index = KeyedIndex(state.list.items, key);
    if (!index)
        return false;
    if (*index >= 0 && *index != state.list.items.Selected())
        UserSelect(combo, state, *index);
    // The key counts as used even when the selection stays, such as at the end of the list, so the
    // edit does not act on it.
    return true;
}

// The focus went elsewhere than the combo and its edit: the list closes.
void FocusLeft(HWND combo, ComboState& state, HWND to)
{
    // Focus passing between the combo and its edit is not a departure. The null check matters for
    // a combo without an edit, where a null target would otherwise equal the null edit.
    if (to == combo || (to && to == state.edit))
        return;
    state.focused = false;
    Redraw(combo);
    Cancel(combo, state);
}

// The drop-down combo's edit gives the combo the list's keys and its focus.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    ComboState* state = StateOf<ComboState>(combo);
    if (state && state->edit == edit) {
        if (message == WM_KEYDOWN && Key(combo, *state, wParam))
            return 0;
        if (message == WM_KILLFOCUS) {
            // The edit handles its loss of focus first, while it surely exists: FocusLeft may
            // notify the parent, which can destroy the combo and the edit with it.
            const LRESULT result = EditProc(edit, message, wParam, lParam);
            FocusLeft(combo, *state, reinterpret_cast<HWND>(wParam));
            return result;
        }
    }
    return EditProc(edit, message, wParam, lParam);
}

LRESULT Create(HWND combo, ComboState& state, const CREATESTRUCTW& create)
{
    const DWORD kind = Kind(combo);
    // Other kinds, such as CBS_SIMPLE, are refused; -1 from WM_CREATE makes the creation fail.
    if (kind != CBS_DROPDOWN && kind != CBS_DROPDOWNLIST)
        return -1;
    state.list.combo = combo;
    // Kept now because FitField shrinks the window to the field, and DropPlace needs the original
    // height.
    state.droppedHeight = create.cy;
    // WS_VSCROLL is for the list; the field has no bar.
    state.list.hasBar = (create.style & WS_VSCROLL) != 0;
    if (state.list.hasBar)
        ShowScrollBar(combo, SB_VERT, FALSE);
    if (kind == CBS_DROPDOWN) {
        // Made one pixel in size, since FitField places it below. Notifications sent during this
        // call are dropped by EditCommand, because state.edit is still null.
        state.edit = CreateWindowExW(0, WC_EDIT, create.lpszName, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 1, 1, 1, 1,
                                     combo, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(EditId)), nullptr,
                                     nullptr);
        if (!state.edit)
            return -1;
        SetWindowLongW(state.edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
        if (StyleOf(combo) & WS_DISABLED)
            EnableWindow(state.edit, FALSE);
    }
    FitField(combo, state);
    return 0;
}

void DrawButton(HDC dc, const RECT& box, bool down, COLORREF ink)
{
    HBRUSH face = CreateSolidBrush(down ? RGB(128, 128, 128) : RGB(212, 208, 200));
    FillRect(dc, &box, face);
    DeleteObject(face);
    Frame(dc, box, RGB(0, 0, 0));
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // A quarter of the button's width, but never under 2. A button 13 wide and 20 high gives an
    // arrow from (3, 9) and (9, 9) down to (6, 12).
    const int r = std::max(2, static_cast<int>(box.right - box.left) / 4);
    const POINT arrow[3] = {{cx - r, cy - r / 2}, {cx + r, cy - r / 2}, {cx, cy + r / 2 + 1}};
    InColour(dc, down ? RGB(255, 255, 255) : ink, [&] { Polygon(dc, arrow, 3); });
}

void Paint(HWND combo, ComboState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(combo, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(combo, &client);
    Fill(dc, client, ColourFromParent(combo, dc, WM_CTLCOLOREDIT));
    const COLORREF ink = TextColour(combo, dc);
    const RECT button{client.right - ButtonWidth(), client.top, client.right, client.bottom};
    // A drop-down combo's text is painted by its edit, so only the drop-down list draws its item
    // here.
    if (!state.edit) {
        if (state.list.font)
            SelectObject(dc, state.list.font);
        if (const ListItem* item = state.list.items.At(state.list.items.Selected()))
            DrawItemText(dc, item->text, RECT{client.left + 2, client.top + 2, button.left - 1, client.bottom - 2},
                         state.focused, ink);
    }
    DrawButton(dc, button, state.dropDown != nullptr, IsWindowEnabled(combo) ? RGB(0, 0, 0) : ink);
    // Drawn last, so that the fill and the button can't cover the frame.
    Frame(dc, client, RGB(0, 0, 0));
    EndPaint(combo, &paint);
}

// Item messages from the program. Unlike UserSelect this sends no notification, and adding or
// deleting items leaves the edit's text as it is. Operations that only read return before any
// redraw.
LRESULT ItemChange(HWND combo, ComboState& state, ItemOp op, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ItemMessage(state.list.items, op, (StyleOf(combo) & CBS_SORT) != 0, wParam, lParam);
    if (!Changes(op))
        return result;
    // A string search that found nothing returns a negative result and does not count as a
    // selection.
    const bool selects = op == ItemOp::Select || (op == ItemOp::SelectString && result >= 0);
    if (selects || op == ItemOp::Reset)
        ShowSelectionInEdit(state);
    if (state.dropDown)
        ShowItem(state.dropDown, state.list, selects ? state.list.items.Selected() : -1);
    Redraw(combo);
    return result;
}

// A drop-down list's text is its selected item's.
LRESULT SelectedText(const ComboState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ListItem* item = state.list.items.At(state.list.items.Selected());
    const std::u16string_view text = item ? std::u16string_view(item->text) : std::u16string_view();
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    // A size of 0 has no room even for the terminator, and wParam - 1 would wrap around to a huge
    // count.
    if (!buffer || wParam == 0)
        return 0;
    // wParam counts the terminator: "Monday" into a buffer of 5 gives "Mond" and returns 4.
    const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return static_cast<LRESULT>(count);
}

LRESULT Text(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETTEXT)
        return state.edit ? SendMessageW(state.edit, message, wParam, lParam)
                          : SelectedText(state, message, wParam, lParam);
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (state.edit) {
        SetEditText(state, text ? text : u"");
        return TRUE;
    }
    // Without an edit, text can only be set by naming an item exactly. Otherwise the selection
    // stays and CB_ERR is returned.
    const int index = text ? state.list.items.Find(text, -1, true) : -1;
    if (index < 0)
        return CB_ERR;
    state.list.items.Select(index);
    Redraw(combo);
    return TRUE;
}

// The edit's notifications of the user's typing become the combo's.
LRESULT EditCommand(HWND combo, const ComboState& state, WPARAM wParam, LPARAM lParam)
{
    // Passes on only what comes from the edit and was not caused by SetEditText. The null check
    // keeps a message without a window from matching a missing edit.
    if (reinterpret_cast<HWND>(lParam) != state.edit || !state.edit || state.settingText)
        return 0;
    const WORD code = HIWORD(static_cast<std::uintptr_t>(wParam));
    if (code == EN_UPDATE)
        Notify(combo, CBN_EDITUPDATE);
    else if (code == EN_CHANGE)
        Notify(combo, CBN_EDITCHANGE);
    return 0;
}

void SetFont(HWND combo, ComboState& state, WPARAM wParam, LPARAM lParam)
{
    state.list.font = reinterpret_cast<HFONT>(wParam);
    // Drops the row height of the old font before FitField asks for a height, so the field and
    // later drops follow the new one.
    state.list.itemHeight = 0;
    if (state.edit)
        SendMessageW(state.edit, WM_SETFONT, wParam, lParam);
    FitField(combo, state);
    if (lParam)
        Redraw(combo);
}

void Tap(HWND combo, ComboState& state)
{
    if (!IsWindowEnabled(combo))
        return;
    // Changing the focus runs handlers of the parent and other windows, so the combo is checked
    // again before the list drops.
    SetFocus(state.edit ? state.edit : combo);
    if (IsWindow(combo))
        Drop(combo, state);
}

LRESULT Message(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Item messages are sorted out first; the switch handles the rest.
    if (const std::optional<ItemOp> op = ComboBoxOp(message))
        return ItemChange(combo, state, *op, wParam, lParam);
    switch (message) {
    case WM_CREATE: return Create(combo, state, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
        if (HWND popup = state.dropDown) {
            // Cleared before the window goes, as in CloseUp, but without CBN_CLOSEUP since the
            // combo itself is ending.
            state.dropDown = nullptr;
            DestroyWindow(popup);
        }
        return 0;
    case CB_LIMITTEXT: return state.edit ? (SendMessageW(state.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(combo, state);
        else
            Cancel(combo, state);
        return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropDown != nullptr;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return Text(combo, state, message, wParam, lParam);
    case EM_SETSEL: return state.edit ? SendMessageW(state.edit, message, wParam, lParam) : 0;
    case WM_COMMAND: return EditCommand(combo, state, wParam, lParam);
    // The edit asks its parent, the combo, for colours. Passing the question up lets the dialog
    // colour the edit as it does the field.
    case WM_CTLCOLOREDIT: return GetParent(combo) ? SendMessageW(GetParent(combo), message, wParam, lParam) : 0;
    case WM_PAINT: Paint(combo, state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: PlaceEdit(combo, state); return 0;
    case WM_LBUTTONDOWN: Tap(combo, state); return 0;
    case WM_KEYDOWN: Key(combo, state, wParam); return 0;
    case WM_SETFOCUS:
        // The combo hands the focus on to its edit. The WM_KILLFOCUS this brings names the edit,
        // and FocusLeft ignores it.
        if (state.edit) {
            SetFocus(state.edit);
        } else {
            state.focused = true;
            Redraw(combo);
        }
        return 0;
    case WM_KILLFOCUS: FocusLeft(combo, state, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_ENABLE:
        // A disabled combo can't keep its list down, so disabling counts as cancelling.
        if (!wParam)
            Cancel(combo, state);
        if (state.edit && IsWindow(state.edit))
            EnableWindow(state.edit, static_cast<BOOL>(wParam));
        Redraw(combo);
        return 0;
    case WM_SETFONT: SetFont(combo, state, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.list.font);
    case WM_GETDLGCODE:
        // While the list is down all keys are asked for, so a dialog leaves Return, Escape and Tab
        // to Key instead of using them itself.
        return DLGC_WANTARROWS | (state.edit ? DLGC_WANTCHARS | DLGC_HASSETSEL : 0) |
               (state.dropDown ? DLGC_WANTALLKEYS : 0);
    default: return DefWindowProcW(combo, message, wParam, lParam);
    }
}

} // namespace

// The pop-up knows its combo only as a window, so the state is looked up here and a combo without
// one is ignored.
void ComboListChosen(HWND combo, int index)
{
    if (ComboState* state = StateOf<ComboState>(combo))
        Choose(combo, *state, index);
}

void ComboListCancelled(HWND combo)
{
    if (ComboState* state = StateOf<ComboState>(combo))
        Cancel(combo, *state);
}

LRESULT ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers in Message get the state by reference; this is where it is fetched for the window.
    return WithState<ComboState>(combo, message, wParam, lParam, &Message);
}

} // namespace controls
