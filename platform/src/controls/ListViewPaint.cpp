// The list view drawn in the handheld's look: a grey header with black
// dividers, white rows, the selection in navy (grey while another control
// has the focus), check boxes as white squares with a black tick, and every
// text cut at its column's edges.
#include <algorithm>

#include "ListView.h"

namespace controls::listview {

namespace {

constexpr COLORREF Face = RGB(212, 208, 200);
constexpr COLORREF Highlight = RGB(0, 0, 128);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

void FillIn(HDC dc, const RECT& rect, COLORREF colour)
{
    // The brush lives only for this call and must be deleted, or each repaint would use up GDI
    // objects.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

UINT Alignment(int format)
{
    // The low two bits of a column's format hold its alignment; other flags are ignored.
    switch (format & 0x3) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void DrawCell(HDC dc, const std::u16string& text, RECT cell, int margin, int format, COLORREF ink)
{
    // The cell is passed by value, so shrinking it by the margins does not touch the caller's
    // rectangle. DrawTextW cuts the text at the shrunken edges.
    cell.left += margin;
    cell.right -= margin;
    // A column narrower than its two margins shows no text.
    if (text.empty() || cell.right <= cell.left)
        return;
    SetTextColor(dc, ink);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, Alignment(format) | DT_SINGLELINE | DT_VCENTER);
}

void DrawHeader(HDC dc, const Layout& layout, const ListViewState& state, COLORREF ink)
{
    const RECT band{layout.area.left, layout.area.top, layout.area.right, layout.area.top + layout.header};
    FillIn(dc, band, Face);
    int left = band.left;
    for (const Column& column : state.columns) {
        const int right = left + column.width;
        DrawCell(dc, column.title, RECT{left, band.top, right, band.bottom}, layout.margin, column.format, ink);
        // The divider takes the column's own last pixel. A column of width 0 has none, or the line
        // would fall on its neighbour.
        if (column.width > 0)
            FillIn(dc, RECT{right - 1, band.top, right, band.bottom}, Black);
        left = right;
    }
    // Drawn last so that it runs unbroken under titles and dividers.
    FillIn(dc, RECT{band.left, band.bottom - 1, band.right, band.bottom}, Black);
}

void DrawCheckBox(HDC dc, const RECT& room, bool checked, COLORREF ink)
{
    const int side = Scaled(11);
    // Centred in its room: a side of 11 in a room 16 wide and 17 high starts 2 from the left and 3
    // from the top.
    const int left = room.left + (room.right - room.left - side) / 2;
    const int top = room.top + (room.bottom - room.top - side) / 2;
    const RECT box{left, top, left + side, top + side};
    FillIn(dc, box, White);
    Frame(dc, box, ink);
    if (!checked)
        return;
    HPEN pen = CreatePen(static_cast<int>(PS_SOLID), Scaled(2), ink);
    HGDIOBJ old = SelectObject(dc, pen);
    // The tick goes down and then up, in fractions of the side: for a side of 11 the points are
    // (2,5), (4,8) and (9,2) from the box's corner.
    const POINT tick[3] = {{left + side / 4, top + side / 2},
                           {left + side / 2 - 1, top + side * 3 / 4},
                           {left + side * 3 / 4 + 1, top + side / 4}};
    Polyline(dc, tick, 3);
    // The old pen goes back first, as a pen still selected in a context cannot be deleted
    // properly.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Chosen once in Paint and the same for every row of that pass.
struct RowColours {
    COLORREF ink;       // text outside the selection
    COLORREF lit;       // the selection's fill
    COLORREF litInk;    // text on it
    bool showSelection; // LVS_SHOWSELALWAYS or the focus
};

// Draws from back to front: the selection's fill, the check box, then the texts. The index must be
// that of an existing item.
void DrawRow(HWND control, HDC dc, const Layout& layout, const ListViewState& state, int index,
             const RowColours& colours)
{
    const Item& item = state.items[static_cast<std::size_t>(index)];
    const int top = RowTop(layout, state, index);
    // The right edge of the last column; a full-row selection ends there, not at the control's
    // edge.
    const int right = ColumnLeft(layout, state, state.columns.size());
    const bool fullRow = (state.extended & LVS_EX_FULLROWSELECT) != 0;
    const bool lit = colours.showSelection && (item.state & LVIS_SELECTED);
    if (lit) {
        // Without full-row select the fill covers just the label, from after the box to where
        // HitTest stops accepting a tap, because both use LabelRight.
        const int litLeft = fullRow ? layout.area.left : layout.area.left + layout.stateWidth;
        const int litRight = fullRow ? right : LabelRight(control, layout, state, index);
        FillIn(dc, RECT{litLeft, top, litRight, top + layout.row}, colours.lit);
    }
    if (layout.stateWidth > 0)
        DrawCheckBox(dc, RECT{layout.area.left, top, layout.area.left + layout.stateWidth, top + layout.row},
                     StateImage(item) == 2, colours.ink);
    int left = layout.area.left;
    for (std::size_t c = 0; c < state.columns.size(); ++c) {
        const Column& column = state.columns[c];
        RECT cell{left, top, left + column.width, top + layout.row};
        // The first text starts after the check box; stateWidth is 0 without boxes.
        if (c == 0)
            cell.left += layout.stateWidth;
        // The selection's ink goes only where its fill was drawn, or white text could land on the
        // white background.
        const bool litCell = lit && (fullRow || c == 0);
        DrawCell(dc, CellText(item, column.subItem), cell, layout.margin, column.format,
                 litCell ? colours.litInk : colours.ink);
        left += column.width;
    }
}

} // namespace

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    // Comes before the look at the state, so the area counts as painted even when there is none;
    // otherwise WM_PAINT would keep coming. Each path after a successful begin has to reach
    // EndPaint.
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    ListViewState* state = StateOf<ListViewState>(control);
    if (!state) {
        EndPaint(control, &paint);
        return;
    }
    if (state->font)
        SelectObject(dc, state->font);
    RECT client{};
    GetClientRect(control, &client);
    // Covers the whole client area, frame included, because WM_ERASEBKGND erases nothing.
    FillIn(dc, client, White);
    const Layout layout = LayoutOf(control, *state);
    const bool enabled = IsWindowEnabled(control);
    // A disabled control gets grey ink. Without the focus the selection is black on grey, and is
    // shown only under LVS_SHOWSELALWAYS.
    const RowColours colours{enabled ? Black : RGB(128, 128, 128), state->focused ? Highlight : Face,
                             state->focused ? White : Black,
                             state->focused || (StyleOf(control) & LVS_SHOWSELALWAYS) != 0};
    // Keeps the fills visible behind the letters instead of a box in the context's background
    // colour.
    SetBkMode(dc, TRANSPARENT);
    // Keeps columns wider than the control off the frame.
    IntersectClipRect(dc, layout.area.left, layout.area.top, layout.area.right, layout.area.bottom);
    if (layout.header > 0)
        DrawHeader(dc, layout, *state, colours.ink);
    // Narrows the clip further to below the header, so this must follow DrawHeader.
    IntersectClipRect(dc, layout.area.left, layout.area.top + layout.header, layout.area.right, layout.area.bottom);
    // Rounded up so that a row cut off at the bottom is drawn too: 81 pixels with rows of 17 give
    // (81 + 16) / 17 = 5, where RowsPerPage counts 4.
    const int shown = (layout.area.bottom - layout.area.top - layout.header + layout.row - 1) / layout.row;
    const int last = std::min(static_cast<int>(state->items.size()), state->top + shown);
    for (int index = state->top; index < last; ++index)
        DrawRow(control, dc, layout, *state, index, colours);
    // The frame lies outside the clipped area, so the clip has to go before it is drawn.
    SelectClipRgn(dc, nullptr);
    if (StyleOf(control) & WS_BORDER) {
        RECT frame = client;
        if (StyleOf(control) & WS_VSCROLL)
            ++frame.right; // the bar's edge is the right side
        Frame(dc, frame, Black);
    }
    EndPaint(control, &paint);
}

} // namespace controls::listview
