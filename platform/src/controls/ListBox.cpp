// The "LISTBOX" control, and the drop-down list of a combo box, which is a
// list box on its combo's items that tells the combo what the user chose.
#include "ListBox.h"

#include <algorithm>

#include "ControlSupport.h"

namespace controls {

namespace {

// Runs the list box and the combo box's drop-down list through one handler, Message, on a
// ListState. Item messages go to the shared ItemList code, after which the scroll position is
// brought up to date; the others are handled here. Stylus input runs through Press, Drag and
// Release. A list box selects and notifies at once, whereas a drop-down moves only its highlight
// and reports a choice to its combo on release. Changes to the items, the font or the first row
// end in KeepInView, which clamps the first row, redraws and updates the bar.
bool Bordered(HWND list) { return (StyleOf(list) & WS_BORDER) != 0; }

// The rows' room: the client area inside the frame.
RECT RowsArea(HWND list)
{
    // The border is drawn inside the client area, one pixel on each side, so the rows have to
    // leave it free.
    RECT area{};
    GetClientRect(list, &area);
    if (Bordered(list))
        area = RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    return area;
}

// The rows wholly shown, at least one.
int VisibleRows(HWND list, ListState& state)
{
    // An area 100 high with rows of 18 shows 100 / 18 = 5 whole rows. The minimum of 1 keeps page
    // scrolling moving in a very low window.
    const RECT area = RowsArea(list);
    return std::max(1, static_cast<int>(area.bottom - area.top) / ItemHeight(list, state));
}

POINT PointOf(LPARAM lParam)
{
    // Points outside the window arrive as unsigned 16-bit words.
    return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The item under a client point; -1 outside the rows or below the last.
int ItemAt(HWND list, ListState& state, LPARAM lParam)
{
    const RECT area = RowsArea(list);
    const POINT point = PointOf(lParam);
    // Has to come before the division, which rounds towards zero: a point 5 above the rows would
    // otherwise count as the first row.
    if (!Inside(area, point))
        return -1;
    // With top 3 and rows of 18, a point 40 below the area's top gives 3 + 40 / 18 = 5.
    const int index = state.top + static_cast<int>(point.y - area.top) / ItemHeight(list, state);
    return state.items.Has(index) ? index : -1;
}

void Redraw(HWND list) { InvalidateRect(list, nullptr, FALSE); }

// A selection the user made in a list box.
void UserSelect(HWND list, ListState& state, int index)
{
    // Dragging within one row comes here on each move; this keeps it to a single notification.
    if (index == state.items.Selected())
        return;
    state.items.Select(index);
    ShowItem(list, state, index);
    // Comes last, so that the parent is told when the selection and the scroll position are
    // already in place.
    if (StyleOf(list) & LBS_NOTIFY)
        Notify(list, LBN_SELCHANGE);
}

// The drop-down highlights the item under the stylus and chooses it when the
// stylus goes up there; a tap outside it closes it.
void PressDropDown(HWND list, ListState& state, LPARAM lParam)
{
    // Three cases: inside the client area is a press on the items, outside it but inside the
    // window is the bar, and outside the window cancels.
    RECT client{};
    GetClientRect(list, &client);
    const POINT point = PointOf(lParam);
    if (!Inside(client, point)) {
        // The drop-down holds the stylus, so its own bar gets it from here.
        POINT screen = point;
        ClientToScreen(list, &screen);
        RECT place{};
        GetWindowRect(list, &place);
        if (!Inside(place, screen)) {
            ComboListCancelled(state.combo);
            return;
        }
        // Set before the bar takes the stylus, because the WM_CAPTURECHANGED that follows would
        // otherwise cancel the drop-down.
        state.onBar = true;
        DefWindowProcW(list, WM_NCLBUTTONDOWN, HTVSCROLL,
                       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        return;
    }
    state.tracking = true;
    // The highlight is the selection itself, so the old one is kept for Release to put back.
    state.selectedAtPress = state.items.Selected();
    if (const int index = ItemAt(list, state, lParam); index >= 0) {
        state.items.Select(index);
        Redraw(list);
    }
}

void Press(HWND list, ListState& state, LPARAM lParam)
{
    if (!IsWindowEnabled(list))
        return;
    if (state.combo) {
        PressDropDown(list, state, lParam);
        return;
    }
    // Moving the focus runs other windows' handlers, which may destroy this one; state must not be
    // touched after that.
    SetFocus(list);
    if (!IsWindow(list))
        return;
    SetCapture(list);
    state.tracking = true;
    if (const int index = ItemAt(list, state, lParam); index >= 0)
        UserSelect(list, state, index);
}

// Off the rows nothing changes, so the last item passed over stays highlighted. A drop-down sends
// no notification here.
void Drag(HWND list, ListState& state, LPARAM lParam)
{
    const int index = state.tracking ? ItemAt(list, state, lParam) : -1;
    if (index < 0)
        return;
    if (!state.combo) {
        UserSelect(list, state, index);
    } else if (index != state.items.Selected()) {
        state.items.Select(index);
        Redraw(list);
    }
}

void Release(HWND list, ListState& state, LPARAM lParam)
{
    state.onBar = false;
    if (!state.tracking)
        return;
    // Cleared for a press that ends off the rows too, so later moves select nothing.
    state.tracking = false;
    if (!state.combo) {
        if (GetCapture() == list)
            ReleaseCapture();
        return;
    }
    // The combo compares the choice with the selection from before the press.
    const int chosen = ItemAt(list, state, lParam);
    // With 2 selected, a press on 5 and a release on 7 highlight 5, then 7; the selection goes
    // back to 2 and the combo is told 7.
    state.items.Select(state.selectedAtPress);
    Redraw(list);
    if (chosen >= 0)
        ComboListChosen(state.combo, chosen); // may destroy the list
}

void Paint(HWND list, ListState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(list, &client);
    // The whole client area is filled, which is why WM_ERASEBKGND has nothing left to do.
    Fill(dc, client, ColourFromParent(state.combo ? state.combo : list, dc, WM_CTLCOLORLISTBOX));
    const COLORREF ink = TextColour(list, dc);
    if (state.font)
        SelectObject(dc, state.font);
    const RECT area = RowsArea(list);
    const int height = ItemHeight(list, state);
    // The loop also draws a last row that fits only in part; the clip keeps it off the border.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (int i = std::max(0, state.top), y = area.top; i < state.items.Count() && y < area.bottom; ++i, y += height)
        DrawItemText(dc, state.items.At(i)->text, RECT{area.left, y, area.right, y + height},
                     i == state.items.Selected(), ink);
    // The frame lies outside the rows' area, so the clip must go before it is drawn.
    SelectClipRgn(dc, nullptr);
    if (Bordered(list))
        Frame(dc, client, RGB(0, 0, 0));
    EndPaint(list, &paint);
}

// The bar asks for another first row.
void Scroll(HWND list, ListState& state, WPARAM wParam)
{
    // The steps below may overshoot either end, and KeepInView corrects them: with 20 items and 5
    // rows, SB_BOTTOM sets 20 and ends at 15.
    const int rows = VisibleRows(list, state);
    switch (LOWORD(static_cast<std::uintptr_t>(wParam))) {
    case SB_LINEUP: state.top -= 1; break;
    case SB_LINEDOWN: state.top += 1; break;
    case SB_PAGEUP: state.top -= rows; break;
    case SB_PAGEDOWN: state.top += rows; break;
    case SB_TOP: state.top = 0; break;
    case SB_BOTTOM: state.top = state.items.Count(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: state.top = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(wParam))); break;
    default: return;
    }
    KeepInView(list, state);
}

// A drop-down's bar let go of the stylus: the drop-down takes it back.
void BarReleased(HWND list, ListState& state, WPARAM wParam, LPARAM lParam)
{
    // The bar must finish first; only then can the drop-down capture the stylus again.
    DefWindowProcW(list, WM_NCLBUTTONUP, wParam, lParam);
    if (state.combo && state.onBar && IsWindow(list)) {
        state.onBar = false;
        SetCapture(list);
    }
}

LRESULT SetTop(HWND list, ListState& state, WPARAM wParam)
{
    // Compared at full width, before the cast to int could turn a huge value into a valid index.
    const auto index = static_cast<std::intptr_t>(wParam);
    if (index < 0 || index >= state.items.Count())
        return LB_ERR;
    state.top = static_cast<int>(index);
    KeepInView(list, state);
    return LB_OKAY;
}

LRESULT Message(HWND list, ListState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<ItemOp> op = ListBoxOp(message)) {
        const bool sorted = (StyleOf(list) & LBS_SORT) != 0;
        const LRESULT result = ItemMessage(state.items, *op, sorted, wParam, lParam);
        // A new selection has to be scrolled into view; other changes only need the first row kept
        // in range.
        if (*op == ItemOp::Select || *op == ItemOp::SelectString)
            ShowItem(list, state, state.items.Selected());
        else if (Changes(*op))
            KeepInView(list, state);
        return result;
    }
    switch (message) {
    case LB_GETTOPINDEX: return state.top;
    case LB_SETTOPINDEX: return SetTop(list, state, wParam);
    case WM_PAINT: Paint(list, state); return 0;
    // Claims the background is erased, since Paint covers it; erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: KeepInView(list, state); return 0;
    case WM_LBUTTONDOWN: Press(list, state, lParam); return 0;
    case WM_MOUSEMOVE: Drag(list, state, lParam); return 0;
    case WM_LBUTTONUP: Release(list, state, lParam); return 0;
    case WM_CREATE:
        if (!state.combo)
            state.hasBar = (reinterpret_cast<const CREATESTRUCTW*>(lParam)->style & WS_VSCROLL) != 0;
        return 0;
    case WM_VSCROLL: Scroll(list, state, wParam); return 0;
    case WM_NCLBUTTONUP: BarReleased(list, state, wParam, lParam); return 0;
    case WM_CAPTURECHANGED:
        DefWindowProcW(list, message, wParam, lParam); // a bar held lets go
        state.tracking = false;
        // A drop-down cannot see taps outside itself without the capture, so losing it closes the
        // list, unless its own bar took it.
        if (state.combo && !state.onBar)
            ComboListCancelled(state.combo);
        return 0;
    case WM_KEYDOWN:
        // An empty list answers -1, which must not reach UserSelect.
        if (const std::optional<int> index = KeyedIndex(state.items, wParam); index && *index >= 0)
            UserSelect(list, state, *index);
        return 0;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        // Makes ItemHeight measure again with the new font.
        state.itemHeight = 0;
        KeepInView(list, state);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_ENABLE: Redraw(list); return 0;
    // Without this a dialog would use the arrow keys to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcW(list, message, wParam, lParam);
    }
}

} // namespace

int ItemHeight(HWND window, ListState& state)
{
    // Measured once and kept; 0 means not yet known. The result is at least 1, so dividing by it
    // is valid.
    if (state.itemHeight == 0) {
        HDC dc = GetDC(window);
        HGDIOBJ old = state.font ? SelectObject(dc, state.font) : nullptr;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The context must get its own font back before it is released.
        if (old)
            SelectObject(dc, old);
        ReleaseDC(window, dc);
        state.itemHeight = std::max(1, static_cast<int>(metrics.tmHeight) + Scaled(2));
    }
    return state.itemHeight;
}

void KeepInView(HWND list, ListState& state)
{
    const int rows = VisibleRows(list, state);
    // With 12 items and 5 rows, top stays within 0 and 7. With 3 items the inner max gives 0 and
    // not -2, which std::clamp could not take as an upper bound.
    state.top = std::clamp(state.top, 0, std::max(0, state.items.Count() - rows));
    Redraw(list);
    if (state.hasBar) {
        // For the same 12 items the range is 0 to 11 with a page of 5, so the thumb stops at 11 -
        // 5 + 1 = 7, the largest top.
        const SCROLLINFO bar{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, state.items.Count() - 1),
                             static_cast<UINT>(rows), state.top, 0};
        SetScrollInfo(list, SB_VERT, &bar, TRUE);
    }
}

void ShowItem(HWND list, ListState& state, int index)
{
    // Scrolls no further than needed: with 5 rows and top 0, item 7 gives 7 - 5 + 1 = 3, so it
    // lands in the last row. A bad index leaves top to KeepInView.
    if (state.items.Has(index)) {
        const int rows = VisibleRows(list, state);
        if (index < state.top)
            state.top = index;
        else if (index >= state.top + rows)
            state.top = index - rows + 1;
    }
    KeepInView(list, state);
}

void DrawItemText(HDC dc, std::u16string_view text, const RECT& row, bool highlighted, COLORREF ink)
{
    // Only a highlighted row gets a background here; otherwise the caller must have painted it.
    if (highlighted)
        FillRect(dc, &row, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, highlighted ? RGB(255, 255, 255) : ink);
    // Centres the text: a row from 40 to 60 with text 16 high starts it at 42.
    const int y = row.top + (row.bottom - row.top - static_cast<int>(metrics.tmHeight)) / 2;
    ExtTextOutW(dc, row.left + Scaled(2), y, ETO_CLIPPED, &row, text.data(), static_cast<UINT>(text.size()), nullptr);
}

LRESULT ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<ListState>(list, message, wParam, lParam, &Message);
}

// The drop-down borrows its combo's state, given as the creation parameter.
LRESULT ComboListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongW(list, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return TRUE;
    // Only forgets the pointer: the combo owns the state and goes on using it.
    case WM_NCDESTROY: SetWindowLongW(list, 0, 0); return 0;
    default:
        // With no state stored, before WM_NCCREATE or after WM_NCDESTROY, messages get the default
        // handling.
        if (ListState* state = StateOf<ListState>(list))
            return Message(list, *state, message, wParam, lParam);
        return DefWindowProcW(list, message, wParam, lParam);
    }
}

} // namespace controls
