// The tree view's state and its geometry, shared by its messages
// (TreeView.cpp) and its drawing (TreeLayout.cpp).
#pragma once

#include "TreeItems.h"

namespace controls {

struct TreeState {
    TreeState() = default;
    TreeState(const TreeState&) = delete;
    TreeState& operator=(const TreeState&) = delete;
    ~TreeState() { ImageList_Destroy(ownBoxes); }

    TreeItems items;
    TreeItem* caret = nullptr;
    TreeItem* top = nullptr; // the first row in view
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
    HIMAGELIST ownBoxes = nullptr; // the check boxes of TVS_CHECKBOXES
    HFONT font = nullptr;
    int rowHeight = 0; // 0: to be measured
    bool focused = false;
    // What the vertical scroll bar was last told: rows, rows in view, first row.
    struct Bar {
        int count = 0;
        int page = 0;
        int top = 0;
        bool operator==(const Bar&) const = default;
    } bar;
};

// Where the parts of a shown item's row lie, in client coordinates.
struct ItemParts {
    RECT row;
    int indent;    // the column of its button and lines starts here
    int stateIcon; // each part ends where the next begins
    int icon;
    int label;
    int labelEnd;
    bool button;
};

int RowHeight(HWND control, TreeState& state);
// The client area inside the border.
RECT ContentRect(HWND control);
// Whole rows that fit in view (at least 1).
int RowsInView(HWND control, TreeState& state);
// Keeps the first row in view a shown item, and no more rows than needed
// scrolled past, and tells the vertical scroll bar; returns its row.
int Settle(HWND control, TreeState& state);
void ScrollTo(HWND control, TreeState& state, int row);
// Scrolls a shown item into view.
void ScrollIntoView(HWND control, TreeState& state, TreeItem& item);
// False when the item is not shown.
bool PartsOf(HWND control, TreeState& state, TreeItem& item, ItemParts& parts);
// TVHT_ flags for a client point, and the item on its row.
UINT HitTest(HWND control, TreeState& state, POINT point, TreeItem*& item);
void InvalidateItem(HWND control, TreeState& state, TreeItem* item);
void PaintTree(HWND control, TreeState& state);

} // namespace controls
