// The pages of the selection sheet: Dimensions (111), Font (112) and Line
// Style (113). Font also runs on its own as a modal dialog; its OK and
// Cancel are hidden until it does.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "resources/program/StyleGroups.h"

namespace {

constexpr DWORD PageStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

DLGITEMTEMPLATE Group(LPCWSTR text, short cy)
{
    return {.className = WC_BUTTON, .text = text, .id = -1, .style = BS_GROUPBOX, .x = 2, .y = 2, .cx = 156, .cy = cy};
}

DLGITEMTEMPLATE Button(LPCWSTR text, int id, DWORD style, short x, short y)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = style | WS_TABSTOP,
            .x = x, .y = y, .cx = 50, .cy = 14, .hidden = true};
}

DLGTEMPLATE Page(LPCWSTR caption, std::vector<DLGITEMTEMPLATE> items)
{
    return DLGTEMPLATE{.caption = caption, .style = PageStyle, .cx = 160, .cy = 150, .items = std::move(items)};
}

DLGTEMPLATE Dimensions()
{
    // BS_AUTO3STATE adds a grey third state to checked and unchecked, which can stand for a
    // selection whose dimensions differ, and a click steps through all three.
    return Page(u"Dimensions", {
        {.className = WC_STATIC, .text = u"Dimensions:", .x = 8, .y = 10, .cx = 50, .cy = 8},
        {.className = WC_BUTTON, .text = u"Shown", .id = 1020, .style = BS_AUTO3STATE | WS_TABSTOP,
         .x = 60, .y = 9, .cx = 60, .cy = 10},
    });
}

DLGTEMPLATE Font()
{
    // The box runs from y = 2 to 98. The font controls start at 14 and are 78 high, so they end at
    // 92 inside it, and the buttons at 108 lie clear below.
    std::vector<DLGITEMTEMPLATE> items = {Group(u"Font", 96)};
    // This appends to the list, so its place after the box and before the buttons also sets the
    // tab order.
    AddFontControls(items, 14);
    items.push_back(Button(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 108));
    items.push_back(Button(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 108));
    return Page(u"Font", std::move(items));
}

DLGTEMPLATE LineStyle()
{
    // The 44-unit group from 14 ends at 58, inside the box, which ends at 2 + 58 = 60.
    std::vector<DLGITEMTEMPLATE> items = {Group(u"Line Style", 58)};
    AddLineStyleControls(items, 14);
    return Page(u"Line Style", std::move(items));
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(111, Dimensions());
    module.Dialog(112, Font());
    module.Dialog(113, LineStyle());
}
