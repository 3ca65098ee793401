// The tree view's geometry and drawing: rows of one height, each indented by
// its depth, with its button and lines in the column before it, then its
// state image, its image and its label.
#include <algorithm>

#include "ControlSupport.h"
#include "ImageList.h"
#include "TreeView.h"

namespace controls {

namespace {

constexpr COLORREF Ink = RGB(0, 0, 0);
constexpr COLORREF GreyInk = RGB(128, 128, 128);
constexpr COLORREF Face = RGB(212, 208, 200);

// One step of depth; it is also the width of the column that holds a button and its lines.
int Indent() { return Scaled(16); }
int Padding() { return Scaled(2); }
// The lists' images are drawn doubled at 192 dpi.
int ImageScale() { return std::max(1, Scaled(1)); }

// A list's images as drawn; a missing list takes no room.
SIZE ImageSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    // Zero is what callers test for: ImageRoom then reserves nothing, and RowHeight lets the list
    // have no say in the height.
    if (!ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{0, 0};
    return SIZE{cx * ImageScale(), cy * ImageScale()};
}

// The padding is added only when there are images. A width of 16 and a padding of 2 give 18, while
// a missing list gives 0 and not 2.
int ImageRoom(HIMAGELIST list)
{
    const SIZE size = ImageSize(list);
    return size.cx ? size.cx + Padding() : 0;
}

// TVS_LINESATROOT alone changes nothing; it needs lines or buttons to go with it. When true,
// Column moves every item one step to the right, so that the outermost items get a column of their
// own.
bool ButtonsAtRoot(DWORD style) { return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)); }

// The column of the item's button and lines; -1 when it has none.
int Column(DWORD style, const TreeItem& item) { return item.depth + (ButtonsAtRoot(style) ? 1 : 0) - 1; }

// A device context of the tree with its font selected.
class TreeContext {
public:
    TreeContext(HWND control, const TreeState& state) : control_(control), dc_(GetDC(control))
    {
        // Without a font of its own the tree measures with the context's default font, and old_
        // stays null so that the destructor has nothing to put back.
        if (state.font)
            old_ = SelectObject(dc_, state.font);
    }
    ~TreeContext()
    {
        // The previous font goes back before the context is released, so the tree's font is no
        // longer selected in it.
        if (old_)
            SelectObject(dc_, old_);
        ReleaseDC(control_, dc_);
    }
    // A copy would release the same device context a second time.
    TreeContext(const TreeContext&) = delete;
    TreeContext& operator=(const TreeContext&) = delete;
    HDC get() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

int TextWidth(HDC dc, const std::u16string& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Works out the item's edges from left to right, each from the one before. It needs
// state.rowHeight already computed, a current item.row and the tree's font selected in dc; PartsOf
// and PaintTree see to these by way of RowHeight and Settle.
void Lay(HWND control, const TreeState& state, const TreeItem& item, HDC dc, int topRow, ItemParts& parts)
{
    const RECT content = ContentRect(control);
    const int height = state.rowHeight;
    const DWORD style = StyleOf(control);
    // With the content at 1, a row height of 16 and row 10 at the top, row 13 starts at 1 + 3 * 16
    // = 49. Rows above the top one get a y above the content.
    const int y = content.top + (item.row - topRow) * height;
    const int column = Column(style, item);
    parts.row = RECT{content.left, y, content.right, y + height};
    // Column -1 puts this one step left of the content, so the state image starts exactly at the
    // edge. Column 1 with steps of 16 gives 16 here and 32 for the state image.
    parts.indent = content.left + column * Indent();
    parts.stateIcon = parts.indent + Indent();
    // Room for a state image depends on the item having one, but room for the image is kept in
    // every row as soon as the tree has a list.
    parts.icon = parts.stateIcon + (item.StateImage() ? ImageRoom(state.stateImages) : 0);
    parts.label = parts.icon + ImageRoom(state.images);
    // One padding on each side of the text; DrawLabel starts the text one padding in.
    parts.labelEnd = parts.label + TextWidth(dc, item.text) + 2 * Padding();
    parts.button = (style & TVS_HASBUTTONS) && column >= 0 && item.HasChildren();
}

// Dots of one scaled pixel on every other place, at the same places on
// every row, so that lines run on from row to row.
void DottedLine(HDC dc, HBRUSH brush, int x, int y, int length, bool vertical)
{
    const int dot = Scaled(1);
    const int from = vertical ? y : x;
    // Rounds the start up to a multiple of two dots, counted from the client's origin and not from
    // the line's own start. With a dot of 2, a line from 5 has its first dot at (5 + 3) / 4 * 4 =
    // 8.
    for (int at = (from + 2 * dot - 1) / (2 * dot) * (2 * dot); at < from + length; at += 2 * dot) {
        const RECT r = vertical ? RECT{x, at, x + dot, at + dot} : RECT{at, y, at + dot, y + dot};
        FillRect(dc, &r, brush);
    }
}

// Draws only this row's share of the lines: a stub towards the item, a half line up, a half line
// down, and a full line for each outer branch that goes on below.
void DrawLines(HDC dc, HWND control, TreeState& state, const TreeItem& item, const ItemParts& parts)
{
    const DWORD style = StyleOf(control);
    const RECT content = ContentRect(control);
    const int column = Column(style, item);
    if (column < 0)
        return;
    const auto centre = [&](int c) { return content.left + c * Indent() + Indent() / 2; };
    const int top = parts.row.top, middle = (parts.row.top + parts.row.bottom) / 2, bottom = parts.row.bottom;
    HBRUSH brush = CreateSolidBrush(GreyInk);
    DottedLine(dc, brush, centre(column), middle, parts.stateIcon - centre(column), false);
    // Only the very first outermost item has nothing above to join; a first child joins its
    // parent's row.
    if (item.previous || item.parent != &state.items.Root())
        DottedLine(dc, brush, centre(column), top, middle - top, true);
    if (item.next)
        DottedLine(dc, brush, centre(column), middle, bottom - middle, true);
    // An ancestor's line crosses this row only if that ancestor has a later sibling to reach.
    // Outermost ancestors may have column -1 and then have no line. The walk ends at the root,
    // which is not a row itself.
    for (const TreeItem* above = item.parent; above != &state.items.Root(); above = above->parent) {
        const int at = Column(style, *above);
        if (above->next && at >= 0)
            DottedLine(dc, brush, centre(at), top, bottom - top, true);
    }
    DeleteObject(brush);
}

void DrawButton(HDC dc, const ItemParts& parts, bool expanded)
{
    const int side = Scaled(9), line = Scaled(1);
    // Centred on the same point as the lines. DrawRow draws it after them, so the white box covers
    // their crossing.
    const int x = parts.indent + Indent() / 2 - side / 2;
    const int y = (parts.row.top + parts.row.bottom) / 2 - side / 2;
    const RECT box{x, y, x + side, y + side};
    FillRect(dc, &box, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Frame(dc, box, Ink, line);
    // With a side of 9 and a line of 1, the bar lies 4 down and runs from 2 to 7; the upright of
    // the plus is the same bar turned.
    const int middle = (side - line) / 2, margin = 2 * line;
    const RECT across{x + margin, y + middle, x + side - margin, y + middle + line};
    FillRect(dc, &across, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!expanded) {
        const RECT down{x + middle, y + margin, x + middle + line, y + side - margin};
        FillRect(dc, &down, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

void DrawImageOf(HDC dc, HIMAGELIST list, int index, int x, const RECT& row)
{
    const SIZE size = ImageSize(list);
    // RowHeight is at least the height of either list's images, so the offset that centres the
    // image is not negative.
    DrawImage(list, index, dc, x, row.top + (row.bottom - row.top - size.cy) / 2, ILD_TRANSPARENT, ImageScale());
}

void DrawLabel(HDC dc, HWND control, const TreeState& state, const TreeItem& item, const ItemParts& parts,
               int textHeight)
{
    const bool enabled = IsWindowEnabled(control);
    // A disabled tree shows no selection, and one without the focus shows it only with
    // TVS_SHOWSELALWAYS: black on the face colour instead of white on black.
    const bool selected = enabled && &item == state.caret &&
                          (state.focused || (StyleOf(control) & TVS_SHOWSELALWAYS));
    COLORREF ink = enabled ? Ink : GreyInk;
    if (selected) {
        const RECT band{parts.label, parts.row.top, parts.labelEnd, parts.row.bottom};
        HBRUSH brush = CreateSolidBrush(state.focused ? Ink : Face);
        FillRect(dc, &band, brush);
        DeleteObject(brush);
        ink = state.focused ? RGB(255, 255, 255) : Ink;
    }
    SetTextColor(dc, ink);
    const int y = parts.row.top + (parts.row.bottom - parts.row.top - textHeight) / 2;
    ExtTextOutW(dc, parts.label + Padding(), y, 0, nullptr, item.text.c_str(), static_cast<UINT>(item.text.size()),
                nullptr);
}

void DrawRow(HDC dc, HWND control, TreeState& state, const TreeItem& item, const ItemParts& parts, int textHeight)
{
    if (StyleOf(control) & TVS_HASLINES)
        DrawLines(dc, control, state, item, parts);
    if (parts.button)
        DrawButton(dc, parts, item.Expanded());
    // Index 0 means no state image, so the first picture of that list is never drawn.
    if (item.StateImage())
        DrawImageOf(dc, state.stateImages, static_cast<int>(item.StateImage()), parts.stateIcon, parts.row);
    // The caret item shows its selected image even when its label has no band, as in a disabled
    // tree.
    if (state.images)
        DrawImageOf(dc, state.images, &item == state.caret ? item.selectedImage : item.image, parts.icon, parts.row);
    DrawLabel(dc, control, state, item, parts, textHeight);
}

// The window's own vertical bar shows itself while the rows overflow.
void SyncScrollBar(HWND control, TreeState& state, int count, int page, int top)
{
    const TreeState::Bar now{count, page, top};
    // Settle comes here on nearly every operation, so an unchanged bar is left alone.
    if (now == state.bar)
        return;
    state.bar = now;
    // The range counts the last row, so the furthest position is count - page: 100 rows with a
    // page of 20 give 0 to 99 and a last top row of 80, the same limit Settle uses.
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(page),
                          top, 0};
    SetScrollInfo(control, SB_VERT, &info, TRUE);
}

} // namespace

int RowHeight(HWND control, TreeState& state)
{
    // Zero means not yet known. Whatever changes the font or an image list must set it back to
    // zero, as WM_SETFONT and SetImageList do.
    if (state.rowHeight)
        return state.rowHeight;
    TEXTMETRICW metrics{};
    {
        const TreeContext dc(control, state);
        GetTextMetricsW(dc.get(), &metrics);
    }
    // The tallest of the four wins: a font of 13 gives 15 and loses to 16, while images 32 high
    // make the row 32.
    state.rowHeight = std::max({static_cast<int>(metrics.tmHeight) + Scaled(2), Scaled(16),
                                static_cast<int>(ImageSize(state.images).cy),
                                static_cast<int>(ImageSize(state.stateImages).cy)});
    return state.rowHeight;
}

RECT ContentRect(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    // The border lies inside the client area, where PaintTree draws it, so rows and hits must keep
    // off that pixel on each side.
    if (StyleOf(control) & WS_BORDER)
        client = RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    return client;
}

int RowsInView(HWND control, TreeState& state)
{
    const RECT content = ContentRect(control);
    // Counts whole rows only: a height of 100 with rows of 16 gives 6. The minimum of 1 keeps
    // count - page a valid index in ScrollTo even when the window is lower than one row.
    return std::max(1, static_cast<int>(content.bottom - content.top) / RowHeight(control, state));
}

// Brings state.top and the scroll bar in line with the rows and returns the top row's number. Call
// it before using row positions, since items may have been added, removed or collapsed since the
// last time.
int Settle(HWND control, TreeState& state)
{
    const std::vector<TreeItem*>& rows = state.items.Rows();
    const int count = static_cast<int>(rows.size());
    const int page = RowsInView(control, state);
    if (rows.empty()) {
        state.top = nullptr;
    } else {
        // The top is kept as an item, not a number, so rows added above it do not shift the view.
        // If it was hidden by a collapse, the ancestor that is still shown takes its place.
        state.top = state.top ? state.items.ShownAncestor(*state.top) : rows.front();
        // The last page stays full: with 30 rows and a page of 10, a top row of 25 is drawn back
        // to 20.
        const int last = std::max(0, count - page);
        if (state.top->row > last)
            state.top = rows[static_cast<std::size_t>(last)];
    }
    const int top = state.top ? state.top->row : 0;
    SyncScrollBar(control, state, count, page, top);
    return top;
}

// Takes any row number and clamps it, so callers may pass top - page or count unchecked. The
// scroll bar follows at the next Settle, at the latest when painting.
void ScrollTo(HWND control, TreeState& state, int row)
{
    Settle(control, state);
    const std::vector<TreeItem*>& rows = state.items.Rows();
    if (rows.empty())
        return;
    const int last = std::max(0, static_cast<int>(rows.size()) - RowsInView(control, state));
    TreeItem* top = rows[static_cast<std::size_t>(std::clamp(row, 0, last))];
    if (top != state.top) {
        state.top = top;
        InvalidateRect(control, nullptr, FALSE);
    }
}

void ScrollIntoView(HWND control, TreeState& state, TreeItem& item)
{
    if (!state.items.Shown(item))
        return;
    const int top = Settle(control, state);
    const int rows = RowsInView(control, state);
    // Moves no further than needed. With row 10 on top and 8 rows in view, row 20 makes 13 the top
    // row, so the item becomes the last whole row.
    if (item.row < top)
        ScrollTo(control, state, item.row);
    else if (item.row >= top + rows)
        ScrollTo(control, state, item.row - rows + 1);
}

bool PartsOf(HWND control, TreeState& state, TreeItem& item, ItemParts& parts)
{
    // An item under a collapsed one has no place; parts is then left as it was.
    if (!state.items.Shown(item))
        return false;
    RowHeight(control, state);
    const int top = Settle(control, state);
    const TreeContext dc(control, state);
    Lay(control, state, item, dc.get(), top, parts);
    return true;
}

UINT HitTest(HWND control, TreeState& state, POINT point, TreeItem*& item)
{
    item = nullptr;
    const int top = Settle(control, state); // first, as it may show or hide the scroll bar
    const RECT content = ContentRect(control);
    UINT outside = 0;
    // Above or below can combine with left or right, and item stays null for all of them.
    if (point.y < content.top)
        outside |= TVHT_ABOVE;
    else if (point.y >= content.bottom)
        outside |= TVHT_BELOW;
    if (point.x < content.left)
        outside |= TVHT_TOLEFT;
    else if (point.x >= content.right)
        outside |= TVHT_TORIGHT;
    if (outside)
        return outside;
    // A y of 50 with the content at 1 and rows of 16 is 49 / 16 = 3 rows below the top one.
    const int row = top + (point.y - content.top) / RowHeight(control, state);
    const std::vector<TreeItem*>& rows = state.items.Rows();
    if (row >= static_cast<int>(rows.size()))
        return TVHT_NOWHERE;
    item = rows[static_cast<std::size_t>(row)];
    ItemParts parts{};
    PartsOf(control, state, *item, parts);
    // The tests rely on the edges rising from left to right. A part without room has equal edges
    // and can never be hit.
    if (point.x < parts.indent)
        return TVHT_ONITEMINDENT;
    // The whole column counts as the button, not just the small box drawn in it.
    if (point.x < parts.stateIcon)
        return parts.button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    if (point.x < parts.icon)
        return TVHT_ONITEMSTATEICON;
    if (point.x < parts.label)
        return TVHT_ONITEMICON;
    return point.x < parts.labelEnd ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
}

void InvalidateItem(HWND control, TreeState& state, TreeItem* item)
{
    ItemParts parts{};
    // Null and hidden items are ignored, so callers can pass the caret unchecked. The whole row is
    // invalidated, which also covers a label that has grown or shrunk.
    if (item && PartsOf(control, state, *item, parts))
        InvalidateRect(control, &parts.row, FALSE);
}

void PaintTree(HWND control, TreeState& state)
{
    Settle(control, state); // before the surface is taken: the scroll bar may change it
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(control, &client);
    // The background is painted here because WM_ERASEBKGND leaves it alone.
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (StyleOf(control) & WS_BORDER)
        Frame(dc, client, Ink);
    const RECT content = ContentRect(control);
    // Set after the frame is drawn, so that no row can paint over the border.
    IntersectClipRect(dc, content.left, content.top, content.right, content.bottom);
    if (state.font)
        SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int height = RowHeight(control, state);
    const int top = Settle(control, state);
    const std::vector<TreeItem*>& rows = state.items.Rows();
    // Only the rows the update region touches.
    const int first = top + std::max(0, static_cast<int>(paint.rcPaint.top - content.top) / height);
    const int end = std::min(static_cast<int>(rows.size()),
                             top + (static_cast<int>(paint.rcPaint.bottom - content.top) + height - 1) / height);
    for (int row = first; row < end; ++row) {
        ItemParts parts{};
        Lay(control, state, *rows[static_cast<std::size_t>(row)], dc, top, parts);
        DrawRow(dc, control, state, *rows[static_cast<std::size_t>(row)], parts, metrics.tmHeight);
    }
    EndPaint(control, &paint);
}

} // namespace controls
