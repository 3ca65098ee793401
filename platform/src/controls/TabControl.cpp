// The tab control ("SysTabControl32"): a row of labelled tabs beside a
// display area, one tab selected.
#include <algorithm>

#include "ControlSupport.h"
#include "platform/strings.h"

namespace controls {

namespace {

// Keeps a list of tabs and a selected index, and works out the tabs' rectangles only when they are
// needed. Changes to the tabs, font or size go through Relayout, which marks the places as stale;
// painting, hit tests and rectangle queries go through LaidOut, which renews them first. A tap or
// TCM_SETCURFOCUS selects through Choose, which asks and then tells the parent, whereas
// TCM_SETCURSEL changes the selection silently.
struct Tab {
    std::u16string text;
    LPARAM param = 0;
    // In client coordinates, and current only while TabState::laidOut is true.
    RECT place{};
};

struct TabState {
    std::vector<Tab> tabs;
    // Either -1 for no selection or a valid index into tabs. Paint indexes with it unchecked, so
    // insertion and deletion must keep it in step.
    int current = -1;
    // Belongs to whoever sent WM_SETFONT; it is not deleted here.
    HFONT font = nullptr;
    // Cleared by Relayout and set by LayOut, so a run of insertions costs one layout at the next
    // use.
    bool laidOut = false;
    int stripHeight = 0;
};

bool AtBottom(HWND control) { return (StyleOf(control) & TCS_BOTTOM) != 0; }

// Places the tabs in the strip: each as wide as its label with some room,
// narrowed alike when they do not all fit. Neighbours share an edge.
void LayOut(HWND control, TabState& state)
{
    RECT client{};
    GetClientRect(control, &client);
    // A memory context is enough for measuring, but it needs the same font as Paint or the labels
    // would not fit their tabs.
    HDC dc = CreateCompatibleDC(nullptr);
    if (state.font)
        SelectObject(dc, state.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    state.stripHeight = std::max(static_cast<int>(metrics.tmHeight) + Scaled(6), Scaled(18));
    const int padding = Scaled(6);
    std::vector<int> widths;
    int total = 0;
    for (const Tab& tab : state.tabs) {
        SIZE size{};
        GetTextExtentPoint32W(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
        widths.push_back(size.cx + 2 * padding);
        // One pixel less per tab, because neighbours overlap by one column.
        total += widths.back() - 1;
    }
    DeleteDC(dc);
    const int room = client.right - client.left;
    const int top = AtBottom(control) ? client.bottom - state.stripHeight : client.top;
    int x = client.left;
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        // Widths shrink in proportion: three tabs of 101 give a total of 300, and in a room of 200
        // each becomes 101 * 200 / 300 = 67. The last then ends at 199. The minimum of 2 makes
        // each tab start at least one pixel after the one before.
        const int width = total > room ? std::max(2, widths[i] * room / total) : widths[i];
        state.tabs[i].place = RECT{x, top, x + width, top + state.stripHeight};
        x += width - 1;
    }
    state.laidOut = true;
}

// Code that reads a tab's place or the strip's height has to come through here, or it may see
// values from before the last change.
TabState& LaidOut(HWND control, TabState& state)
{
    if (!state.laidOut)
        LayOut(control, state);
    return state;
}

// Only marks and invalidates; the measuring waits for the next call of LaidOut.
void Relayout(HWND control, TabState& state)
{
    state.laidOut = false;
    InvalidateRect(control, nullptr, FALSE);
}

void Line(HDC dc, int left, int top, int right, int bottom)
{
    const RECT line{left, top, right, bottom};
    FillRect(dc, &line, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// A tab below the display area; the selected one is white and open towards
// it, the others grey and a little shorter. With the tabs on top the same
// is drawn upside down.
void DrawTab(HWND control, HDC dc, const Tab& tab, bool selected)
{
    const bool bottom = AtBottom(control);
    RECT face = tab.place;
    // The two units come off the side away from the display area, so the tab still touches the
    // strip's edge line.
    if (!selected && bottom)
        face.bottom -= Scaled(2);
    else if (!selected)
        face.top += Scaled(2);
    InColour(dc, selected ? RGB(255, 255, 255) : RGB(212, 208, 200),
             [&] { Rectangle(dc, face.left, face.top, face.right, face.bottom); });
    Frame(dc, face, RGB(0, 0, 0));
    if (selected) {
        // The row of the frame that faces the display area. It is painted white between the two
        // side lines, which joins the selected tab to the area.
        const int open = bottom ? face.top : face.bottom - 1;
        const RECT gap{face.left + 1, open, face.right - 1, open + 1};
        FillRect(dc, &gap, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(control) ? RGB(0, 0, 0) : RGB(128, 128, 128));
    RECT label = face;
    DrawTextW(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    TabState* state = StateOf<TabState>(control);
    RECT client{};
    GetClientRect(control, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (state) {
        LaidOut(control, *state);
        if (state->font)
            SelectObject(dc, state->font);
        // The line shares its row with the tabs' frames: with tabs on top, a client top of 0 and a
        // strip of 18, that is row 17.
        const int edge = AtBottom(control) ? client.bottom - state->stripHeight : client.top + state->stripHeight - 1;
        Line(dc, client.left, edge, client.right, edge + 1);
        // The selected tab is drawn after the others, so that its sides cover the shared columns
        // and its gap breaks the edge line.
        for (std::size_t i = 0; i < state->tabs.size(); ++i)
            if (static_cast<int>(i) != state->current)
                DrawTab(control, dc, state->tabs[i], false);
        if (state->current >= 0)
            DrawTab(control, dc, state->tabs[static_cast<std::size_t>(state->current)], true);
    }
    EndPaint(control, &paint);
}

// WPARAM is unsigned, so an index of -1 turns into a huge number and is refused as well.
bool Valid(const TabState& state, WPARAM index) { return index < state.tabs.size(); }

// Selects as the user does: the parent may refuse. The parent may also
// change or destroy the control meanwhile.
void Choose(HWND control, int index)
{
    NMHDR header{control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), TCN_SELCHANGING};
    HWND parent = GetParent(control);
    // A nonzero answer to TCN_SELCHANGING refuses the change.
    if (parent && SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)))
        return;
    // The state is fetched and the index tested again after the parent has run, as the tab or the
    // whole control may be gone. If the parent has already selected this tab, no second notice is
    // sent.
    TabState* state = IsWindow(control) ? StateOf<TabState>(control) : nullptr;
    if (!state || !Valid(*state, static_cast<WPARAM>(index)) || state->current == index)
        return;
    state->current = index;
    InvalidateRect(control, nullptr, FALSE);
    header.code = TCN_SELCHANGE;
    // The state is not touched after this call, which may destroy the control.
    if (parent)
        SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

int TabAt(HWND control, TabState& state, LPARAM point)
{
    const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(point))),
                   static_cast<short>(HIWORD(static_cast<std::uintptr_t>(point)))};
    const std::vector<Tab>& tabs = LaidOut(control, state).tabs;
    // Neighbours share a column and the first match wins: if one tab covers 0 to 49 and the next
    // starts at 49, a tap at 49 goes to the left one.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const RECT& place = tabs[i].place;
        if (at.x >= place.left && at.x < place.right && at.y >= place.top && at.y < place.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

LRESULT Insert(HWND control, TabState& state, WPARAM at, const TCITEMW* item)
{
    if (!item)
        return -1;
    Tab tab;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        tab.param = item->lParam;
    // An index past the end appends.
    const std::size_t index = std::min<std::size_t>(at, state.tabs.size());
    state.tabs.insert(state.tabs.begin() + static_cast<std::ptrdiff_t>(index), std::move(tab));
    // With nothing selected, tab 0 becomes the selection wherever the new one went, and the parent
    // is not told. Otherwise the index follows its tab: with 2 selected, an insertion at 1 makes
    // it 3.
    if (state.current < 0)
        state.current = 0;
    else if (static_cast<std::size_t>(state.current) >= index)
        ++state.current;
    Relayout(control, state);
    return static_cast<LRESULT>(index);
}

LRESULT Delete(HWND control, TabState& state, WPARAM at)
{
    if (!Valid(state, at))
        return FALSE;
    state.tabs.erase(state.tabs.begin() + static_cast<std::ptrdiff_t>(at));
    const auto index = static_cast<int>(at);
    // Deleting the selected tab leaves no selection rather than passing it to a neighbour;
    // deleting an earlier one moves the index down by one.
    if (state.current == index)
        state.current = -1;
    else if (state.current > index)
        --state.current;
    Relayout(control, state);
    return TRUE;
}

LRESULT GetItem(const TabState& state, WPARAM at, TCITEMW* item)
{
    if (!Valid(state, at) || !item)
        return FALSE;
    const Tab& tab = state.tabs[at];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One unit is kept for the terminator: with a cchTextMax of 4, "Label" is returned as
        // "Lab".
        const std::size_t count = std::min(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(tab.text.begin(), count, item->pszText);
        item->pszText[count] = u'\0';
    }
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    return TRUE;
}

// The display area is the control less its strip of tabs.
LRESULT AdjustRect(HWND control, TabState& state, bool larger, RECT* rect)
{
    if (!rect)
        return 0;
    const int strip = LaidOut(control, state).stripHeight;
    LONG& side = AtBottom(control) ? rect->bottom : rect->top;
    // Going from control to display area (larger is false), a strip on top moves the top down by
    // +strip and one below moves the bottom up by -strip. With larger true both signs turn round.
    // Only that one side changes.
    side += (AtBottom(control) == larger) ? strip : -strip;
    return 0;
}

LRESULT Message(HWND control, TabState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(state.tabs.size());
    case TCM_INSERTITEM: return Insert(control, state, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM: return Delete(control, state, wParam);
    case TCM_DELETEALLITEMS:
        state.tabs.clear();
        state.current = -1;
        Relayout(control, state);
        return TRUE;
    case TCM_GETITEM: return GetItem(state, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!Valid(state, wParam) || !rect)
            return FALSE;
        *rect = LaidOut(control, state).tabs[wParam].place;
        return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return state.current;
    case TCM_SETCURSEL: {
        if (!Valid(state, wParam))
            return -1;
        const int previous = state.current;
        state.current = static_cast<int>(wParam);
        // The places stay valid, since the selection affects drawing but not layout; a repaint is
        // enough.
        InvalidateRect(control, nullptr, FALSE);
        return previous;
    }
    case TCM_SETCURFOCUS:
        if (Valid(state, wParam) && static_cast<int>(wParam) != state.current)
            Choose(control, static_cast<int>(wParam));
        return 0;
    case TCM_ADJUSTRECT: return AdjustRect(control, state, wParam != 0, reinterpret_cast<RECT*>(lParam));
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        Relayout(control, state);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // The room for the tabs, and the strip's position when it is at the bottom, depend on the
    // client size.
    case WM_SIZE: Relayout(control, state); return 0;
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(control))
            return 0;
        const int tab = TabAt(control, state, lParam);
        // Choose may end with the control destroyed, so state must not be used after it.
        if (tab >= 0 && tab != state.current)
            Choose(control, tab);
        return 0;
    }
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: Paint(control); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT TabControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<TabState>(control, message, wParam, lParam, &Message);
}

} // namespace controls
