// What a list box keeps behind its window, and what a combo box's drop-down
// list shares of it: the drop-down is a list box on the combo's own state.
#pragma once

#include "ListItems.h"

namespace controls {

// The class of a combo box's drop-down list.
inline constexpr const WCHAR* ComboListClass = u"ComboLBox";

struct ListState {
    ItemList items;
    HFONT font = nullptr;
    int itemHeight = 0; // measured from the font when first needed
    int top = 0;        // the item in the first row
    bool tracking = false;
    int selectedAtPress = -1;
    bool hasBar = false; // WS_VSCROLL asked for: a bar while the items overflow
    bool onBar = false;  // a drop-down's own bar holds the stylus
    HWND combo = nullptr; // the combo box whose list this is; null for a list box
};

int ItemHeight(HWND window, ListState& state);
// Keeps the first row within the items and redraws.
void KeepInView(HWND list, ListState& state);
// Scrolls so that the item is wholly in view, and redraws.
void ShowItem(HWND list, ListState& state, int index);
// An item's text in its row (white on black when highlighted).
void DrawItemText(HDC dc, std::u16string_view text, const RECT& row, bool highlighted, COLORREF ink);

// What a drop-down list tells its combo box: an item tapped, or a tap
// outside the list or its capture lost.
void ComboListChosen(HWND combo, int index);
void ComboListCancelled(HWND combo);

} // namespace controls
