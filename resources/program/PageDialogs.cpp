// The page dialogs: choosing, adding, inserting and deleting pages (114),
// and the paper form and scale of the pages (132).
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/shell.h"

namespace {

// The caller's style picks the kind of button, and the tab stop is added here. The default width
// of 50 suits the OK and Cancel pair: at x = 22 and 88 they end at 72 and 138, which leaves 22
// units free on both sides of a 160-unit dialog.
DLGITEMTEMPLATE Push(LPCWSTR text, int id, DWORD style, short x, short y, short cx = 50)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = style | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 14};
}

// Three to a row; the first starts the group.
DLGITEMTEMPLATE Scale(LPCWSTR text, int id, int index)
{
    // A group runs from a control with WS_GROUP to the next one that has it, and an automatic
    // radio button clears the others in its group. So only index 0 may carry the flag; on a later
    // button it would split the scales into two independent choices.
    const DWORD group = index == 0 ? WS_GROUP | WS_TABSTOP : 0;
    // Index 7 gives column 1 and row 2, so x = 10 + 48 = 58 and y = 43 + 22 = 65. The sums are
    // int, and the casts are needed because braces do not allow narrowing to short.
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTORADIOBUTTON | group,
            .x = static_cast<short>(10 + (index % 3) * 48), .y = static_cast<short>(43 + (index / 3) * 11),
            .cx = 44, .cy = 10};
}

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(114, DLGTEMPLATE{
        .caption = u"Set the page",
        .style = DialogStyle,
        .cx = 160, .cy = 130,
        .items = {
            {.className = WC_LISTBOX, .id = 1030, .style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             .x = 4, .y = 4, .cx = 88, .cy = 100},
            Push(u"Add a page", 1031, BS_PUSHBUTTON, 96, 4, 60),
            Push(u"Insert a page", 1032, BS_PUSHBUTTON, 96, 22, 60),
            Push(u"Delete this page", 1033, BS_PUSHBUTTON, 96, 40, 60),
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 110),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 110),
        }});

    // The order of the items matters. The free scale 1134 follows the last Scale without WS_GROUP
    // and so joins that group, and the edit 1135 ends it. Index 13 ends at y = 43 + 44 + 10 = 97,
    // just above 1134 at 98. The ids 1120 to 1134 have no gap, so a range call such as
    // CheckRadioButton can cover them.
    module.Dialog(132, DLGTEMPLATE{
        .caption = u"Page Properties",
        .style = DialogStyle,
        .cx = 160, .cy = 146,
        .items = {
            {.className = WC_BUTTON, .text = u"Form Selection:", .style = BS_GROUPBOX,
             .x = 4, .y = 2, .cx = 152, .cy = 28},
            {.className = WC_COMBOBOX, .id = 1119, .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
             .x = 10, .y = 12, .cx = 140, .cy = 100},
            {.className = WC_BUTTON, .text = u"Scale Options:", .style = BS_GROUPBOX,
             .x = 4, .y = 32, .cx = 152, .cy = 80},
            Scale(u"1:10", 1120, 0),
            Scale(u"1:12", 1121, 1),
            Scale(u"1:15", 1122, 2),
            Scale(u"1:20", 1123, 3),
            Scale(u"1:30", 1124, 4),
            Scale(u"1:40", 1125, 5),
            Scale(u"1:50", 1126, 6),
            Scale(u"1:60", 1127, 7),
            Scale(u"1:70", 1128, 8),
            Scale(u"1:80", 1129, 9),
            Scale(u"1:90", 1130, 10),
            Scale(u"1:100", 1131, 11),
            Scale(u"1/8:1", 1132, 12),
            Scale(u"1/4:1", 1133, 13),
            {.className = WC_BUTTON, .text = u"1:", .id = 1134, .style = BS_AUTORADIOBUTTON,
             .x = 10, .y = 98, .cx = 22, .cy = 10},
            {.className = WC_EDIT, .id = 1135, .style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
             .x = 34, .y = 97, .cx = 50, .cy = 12},
            {.className = WC_BUTTON, .text = u"Set as default", .id = 1136,
             .style = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, .x = 6, .y = 116, .cx = 100, .cy = 10},
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 22, 130),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 130),
            // The custom scale's field raises the input panel.
            {.className = WC_SIPPREF, .hidden = true},
        }});
}
