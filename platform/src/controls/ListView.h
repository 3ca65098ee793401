// The list view's state and its geometry, shared by its messages and its
// painting.
#pragma once

#include <string>
#include <vector>

#include "ControlSupport.h"

namespace controls::listview {

struct Column {
    std::u16string title;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;
};

struct Item {
    std::vector<std::u16string> texts; // by sub-item; the item's own first
    UINT state = 0;
    int image = 0;
    LPARAM param = 0;
};

struct ListViewState {
    HFONT font = nullptr;
    DWORD extended = 0;
    std::vector<Column> columns;
    std::vector<Item> items;
    int selectionMark = -1;
    int top = 0; // the first row shown
    bool focused = false;
    bool tracking = false; // between a tap's pen-down and pen-up
    LVHITTESTINFO pressed{};
    int lineHeight = 0; // the font's, measured when first needed
};

// Where things are, in client coordinates.
struct Layout {
    RECT area;      // inside the frame
    int header;     // the header row's height; 0 without one
    int row;        // one row's height
    int stateWidth; // the check box's room at the start of a row; 0 without boxes
    int margin;     // between a cell's edge and its text
};

Layout LayoutOf(HWND control, ListViewState& state);
// Rows that fit whole below the header (at least one).
int RowsPerPage(const Layout& layout);
// The first row's top is area.top + header; rows above the top row are not
// shown.
int RowTop(const Layout& layout, const ListViewState& state, int index);
// The left edge of a column.
int ColumnLeft(const Layout& layout, const ListViewState& state, std::size_t column);
// The part of column 0 that an item's label takes without full-row select.
int LabelRight(HWND control, const Layout& layout, const ListViewState& state, int index);
LVHITTESTINFO HitTest(HWND control, ListViewState& state, POINT point);
const std::u16string& CellText(const Item& item, int subItem);
UINT StateImage(const Item& item);

// Moves the top row (kept within the rows) and redraws; the window's
// vertical bar follows the rows, the page and the top row.
void ScrollTo(HWND control, ListViewState& state, int top);
void EnsureVisible(HWND control, ListViewState& state, int index);

void Paint(HWND control);

} // namespace controls::listview
