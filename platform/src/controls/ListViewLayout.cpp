// Where the list view's header, rows, check boxes and labels lie, which row
// is on top, and what lies under a point.
#include <algorithm>

#include "ListView.h"

namespace controls::listview {

namespace {

// A context of the control with its font, for measuring.
class MeasuringDc {
public:
    // Pairs GetDC with ReleaseDC, so the context is given back however the measuring function
    // returns.
    MeasuringDc(HWND control, HFONT font) : control_(control), dc_(GetDC(control))
    {
        // Without a font of its own the control measures with the context's default one; previous_
        // is then null and the destructor has nothing to put back.
        previous_ = font ? SelectObject(dc_, font) : nullptr;
    }
    ~MeasuringDc()
    {
        if (previous_)
            SelectObject(dc_, previous_);
        ReleaseDC(control_, dc_);
    }
    // A copy would release the same context twice.
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ previous_;
};

int LineHeight(HWND control, ListViewState& state)
{
    // 0 means not measured yet; WM_SETFONT sets it back to that.
    if (state.lineHeight == 0) {
        MeasuringDc dc(control, state.font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.Get(), &metrics);
        // At least 1, so a failed measurement, which leaves the metrics zero, is not taken for
        // "not measured" and repeated on every call.
        state.lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    }
    return state.lineHeight;
}

} // namespace

// Worked out afresh on each call from the window's size and styles, so it must not be kept across
// a resize or a style change. Only the line height is cached, which is why the state is not const.
Layout LayoutOf(HWND control, ListViewState& state)
{
    RECT client{};
    GetClientRect(control, &client);
    const DWORD style = StyleOf(control);
    const int frame = (style & WS_BORDER) ? 1 : 0;
    const int line = LineHeight(control, state);
    Layout layout{};
    // Beside the bar, its own edge stands for the frame's right side.
    const int right = (style & WS_VSCROLL) ? 0 : frame;
    layout.area = RECT{client.left + frame, client.top + frame, client.right - right, client.bottom - frame};
    // A row has room for the text or the check box, whichever is taller. Before scaling, a line of
    // 13 gives 17 and a line of 9 gives 15. The 11 is the side that DrawCheckBox uses; change them
    // together.
    layout.row = std::max(line, Scaled(11)) + Scaled(4);
    layout.header = (style & LVS_NOCOLUMNHEADER) ? 0 : line + Scaled(6);
    layout.stateWidth = (state.extended & LVS_EX_CHECKBOXES) ? Scaled(16) : 0;
    layout.margin = Scaled(3);
    return layout;
}

int RowsPerPage(const Layout& layout)
{
    // A row cut off at the bottom does not count: 100 high with a header of 19 and rows of 17
    // gives 81 / 17 = 4. The minimum of 1 keeps page scrolling moving in a tiny control.
    return std::max(1, (layout.area.bottom - layout.area.top - layout.header) / layout.row);
}

int RowTop(const Layout& layout, const ListViewState& state, int index)
{
    return layout.area.top + layout.header + (index - state.top) * layout.row;
}

int ColumnLeft(const Layout& layout, const ListViewState& state, std::size_t column)
{
    int left = layout.area.left;
    // Passing the number of columns gives the right edge of the last one, which DrawRow uses.
    for (std::size_t i = 0; i < column && i < state.columns.size(); ++i)
        left += state.columns[i].width;
    return left;
}

const std::u16string& CellText(const Item& item, int subItem)
{
    // Items store only the texts that were set, so a missing one is answered with this shared
    // empty string, which outlives the call.
    static const std::u16string none;
    return subItem >= 0 && static_cast<std::size_t>(subItem) < item.texts.size()
               ? item.texts[static_cast<std::size_t>(subItem)]
               : none;
}

// The image number sits in bits 12 to 15: 0x2000 gives 2, a ticked box; 1 is an empty box and 0
// none.
UINT StateImage(const Item& item) { return (item.state & LVIS_STATEIMAGEMASK) >> 12; }

int LabelRight(HWND control, const Layout& layout, const ListViewState& state, int index)
{
    if (state.columns.empty())
        return layout.area.left;
    const Column& first = state.columns.front();
    const std::u16string& text = CellText(state.items[static_cast<std::size_t>(index)], first.subItem);
    SIZE size{};
    MeasuringDc dc(control, state.font);
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    // Box, margin, text, margin: 16 + 3 + 40 + 3 ends 62 from the area's left, or at 50 if the
    // column is only 50 wide. The index must be a valid one.
    const int right = layout.area.left + layout.stateWidth + 2 * layout.margin + size.cx;
    return std::min(right, layout.area.left + first.width);
}

LVHITTESTINFO HitTest(HWND control, ListViewState& state, POINT point)
{
    // Every early return below leaves item -1 and LVHT_NOWHERE; the header counts as nowhere too.
    LVHITTESTINFO hit{point, LVHT_NOWHERE, -1, 0};
    const Layout layout = LayoutOf(control, state);
    const int rowsTop = layout.area.top + layout.header;
    if (point.x < layout.area.left || point.x >= layout.area.right || point.y < rowsTop ||
        point.y >= layout.area.bottom)
        return hit;
    // With rows starting at 20, each 17 high and row 3 on top, y = 60 gives 3 + 40 / 17 = 5.
    const int index = state.top + (point.y - rowsTop) / layout.row;
    if (index >= static_cast<int>(state.items.size()))
        return hit;
    std::size_t column = 0;
    int left = layout.area.left;
    // Stops at the column under the point, with left at its left edge. Columns of width 0 are
    // stepped over and cannot be hit.
    while (column < state.columns.size() && point.x >= left + state.columns[column].width)
        left += state.columns[column++].width;
    if (column == state.columns.size())
        return hit;
    UINT flags = 0;
    // The box is tested before the label, because with full-row select the label would claim its
    // room as well.
    if (column == 0 && point.x < left + layout.stateWidth)
        flags = LVHT_ONITEMSTATEICON;
    else if ((state.extended & LVS_EX_FULLROWSELECT) ||
             (column == 0 && point.x < LabelRight(control, layout, state, index)))
        flags = LVHT_ONITEMLABEL;
    else
        return hit;
    hit.flags = flags;
    hit.iItem = index;
    // The column's sub-item, which need not equal its position.
    hit.iSubItem = state.columns[column].subItem;
    return hit;
}

void ScrollTo(HWND control, ListViewState& state, int top)
{
    const int page = RowsPerPage(LayoutOf(control, state));
    // The highest top row that still fills the page: 10 items and a page of 4 give 6. If all rows
    // fit it is 0.
    const int last = std::max(0, static_cast<int>(state.items.size()) - page);
    top = std::clamp(top, 0, last);
    if (top != state.top) {
        state.top = top;
        InvalidateRect(control, nullptr, FALSE);
    }
    // A row a step. The bar shows only while rows are hidden; showing or
    // hiding it resizes the client (WM_SIZE, which comes back here with the
    // same values, so it stops there).
    const SCROLLINFO bar{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                         static_cast<int>(state.items.size()) - 1, static_cast<UINT>(page), state.top, 0};
    // Set even when the top row stays, since callers also come here after the item count or the
    // page size changed.
    SetScrollInfo(control, SB_VERT, &bar, TRUE);
}

void EnsureVisible(HWND control, ListViewState& state, int index)
{
    const int page = RowsPerPage(LayoutOf(control, state));
    // Moves no further than needed: a row above becomes the top one, a row below the last whole
    // one. Row 9 with a page of 4 puts row 6 on top.
    if (index < state.top)
        ScrollTo(control, state, index);
    else if (index >= state.top + page)
        ScrollTo(control, state, index - page + 1);
}

} // namespace controls::listview
