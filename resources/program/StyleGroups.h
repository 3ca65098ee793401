// The style groups that several pages show with the same controls: the
// line style (Style, Width, Color and a sample line) and the font (Font,
// Size, Bold, Italic, Underlined, Color and a sample text). Each adds its
// controls to a page's items from a given top, inside a group box the page
// draws 156 units wide at x = 2.
#pragma once

#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"

namespace style_groups {

inline DLGITEMTEMPLATE Label(LPCWSTR text, short x, short y, short cx)
{
    return {.className = WC_STATIC, .text = text, .x = x, .y = y, .cx = cx, .cy = 8};
}

inline DLGITEMTEMPLATE Push(LPCWSTR text, int id, short x, short y, short cx)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_PUSHBUTTON | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 12};
}

inline DLGITEMTEMPLATE Check(LPCWSTR text, int id, short x, short y, short cx)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTOCHECKBOX | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 10};
}

inline DLGITEMTEMPLATE Edit(int id, short x, short y, short cx)
{
    return {.className = WC_EDIT, .id = id, .style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 12};
}

inline DLGITEMTEMPLATE Spin(int id, short x, short y)
{
    return {.className = UPDOWN_CLASS, .id = id, .style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
            .x = x, .y = y, .cx = 10, .cy = 12};
}

inline short Below(short top, short by)
{
    return static_cast<short>(top + by);
}

} // namespace style_groups

// Style 1015, Width 1017 with its spin 1016, Color 1003 and the sample
// 1018; 44 units high.
inline void AddLineStyleControls(std::vector<DLGITEMTEMPLATE>& items, short top)
{
    using namespace style_groups;
    items.push_back(Label(u"Style", 8, Below(top, 2), 28));
    items.push_back({.className = WC_COMBOBOX, .id = 1015, .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                     .x = 40, .y = top, .cx = 70, .cy = 40});
    items.push_back(Label(u"Width", 8, Below(top, 18), 28));
    items.push_back(Edit(1017, 40, Below(top, 16), 34));
    items.push_back(Spin(1016, 74, Below(top, 16)));
    items.push_back(Push(u"Color", 1003, 110, Below(top, 16), 40));
    items.push_back(Label(u"Example:", 8, Below(top, 34), 40));
    items.push_back({.className = WC_STATIC, .id = 1018, .style = WS_BORDER,
                     .x = 50, .y = Below(top, 32), .cx = 100, .cy = 12});
}

// Font 1023 (the families, sorted), Size 1025 with its spin 1024, Color
// 1003, Bold 1028, Italic 1026, Underlined 1027 and the sample 1029; 78
// units high.
inline void AddFontControls(std::vector<DLGITEMTEMPLATE>& items, short top)
{
    using namespace style_groups;
    items.push_back(Label(u"Font", 8, Below(top, 2), 24));
    items.push_back({.className = WC_COMBOBOX, .id = 1023,
                     .style = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                     .x = 34, .y = top, .cx = 118, .cy = 70});
    items.push_back(Label(u"Size", 8, Below(top, 18), 24));
    items.push_back(Edit(1025, 34, Below(top, 16), 30));
    items.push_back(Spin(1024, 64, Below(top, 16)));
    items.push_back(Push(u"Color", 1003, 102, Below(top, 16), 50));
    items.push_back(Check(u"Bold", 1028, 8, Below(top, 32), 40));
    items.push_back(Check(u"Italic", 1026, 50, Below(top, 32), 40));
    items.push_back(Check(u"Underlined", 1027, 92, Below(top, 32), 60));
    items.push_back(Label(u"Example:", 8, Below(top, 46), 40));
    items.push_back({.className = WC_STATIC, .text = u"AaBb 123", .id = 1029,
                     .style = SS_CENTER | SS_CENTERIMAGE | WS_BORDER,
                     .x = 8, .y = Below(top, 56), .cx = 144, .cy = 22});
}
