// The pages of the area-definition sheet: Define (129), Name (130),
// Properties (131) and Display (134). The sheet lays each page out in the
// area above its tabs, 160 by 142 dialog units on the handheld.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "resources/program/StyleGroups.h"

namespace {

// Builds the four pages of the area-definition sheet as lists of control templates. Small helpers
// fill in the class, style and usual height of each kind of control, one function per page puts
// them in order, and Page wraps the list in a child dialog of common size. The order within a list
// matters, because the dialog manager takes tab order and radio groups from it. The Properties and
// Display pages both get their line style controls from AddLineStyleControls.
DLGITEMTEMPLATE Label(LPCWSTR text, short x, short y, short cx, short cy = 8)
{
    return {.className = WC_STATIC, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

// A group box is only a drawn frame: the controls inside it are siblings, placed in page
// coordinates and not relative to the frame.
DLGITEMTEMPLATE Group(LPCWSTR text, int id, short x, short y, short cx, short cy)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_GROUPBOX, .x = x, .y = y, .cx = cx, .cy = cy};
}

// The hidden flag lets a page hold a button that is not shown at first.
DLGITEMTEMPLATE Push(LPCWSTR text, int id, short x, short y, short cx, bool hidden = false)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_PUSHBUTTON | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 12, .hidden = hidden};
}

// The box toggles itself when tapped. BS_MULTILINE lets a long caption wrap, so such a caller must
// pass a larger cy, as the 26 for the session-only text.
DLGITEMTEMPLATE CheckBox(LPCWSTR text, int id, short x, short y, short cx, short cy = 10)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = cy};
}

// The first button of a set passes WS_GROUP | WS_TABSTOP in extra; the others pass nothing and so
// belong to the same exclusive set.
DLGITEMTEMPLATE Radio(LPCWSTR text, int id, short x, short y, short cx, DWORD extra = 0)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = BS_AUTORADIOBUTTON | extra,
            .x = x, .y = y, .cx = cx, .cy = 10};
}

// The hidden Back button and level controls share the strip between the frame ending at 100 and
// the one starting at 116. LVS_SHOWSELALWAYS keeps the chosen row marked when the focus leaves the
// list.
std::vector<DLGITEMTEMPLATE> DefineItems()
{
    return {
        Group(u"Area", 1147, 2, 2, 156, 98),
        {.className = WC_LISTVIEW, .text = u"Definition List", .id = 1009,
         .style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
         .x = 6, .y = 12, .cx = 148, .cy = 84},
        Push(u"Back", 1146, 6, 102, 40, true),
        Group(u"Linestyle Properties", -1, 2, 116, 156, 26),
        {.className = WC_STATIC, .id = 1018, .x = 8, .y = 126, .cx = 144, .cy = 12},
        {.className = WC_STATIC, .text = u"Level:", .x = 100, .y = 104, .cx = 22, .cy = 8, .hidden = true},
        {.className = WC_EDIT, .id = 1013, .style = WS_BORDER | WS_DISABLED,
         .x = 124, .y = 102, .cx = 20, .cy = 12, .hidden = true},
        {.className = UPDOWN_CLASS, .id = 1014, .style = WS_DISABLED,
         .x = 144, .y = 102, .cx = 10, .cy = 12, .hidden = true},
    };
}

// Positive starts the radio set of 1010 to 1012, and WS_GROUP on combo box 1173 ends it. Without
// that flag the set would run on into the controls after it.
std::vector<DLGITEMTEMPLATE> NameItems()
{
    return {
        Push(u"Name", 1151, 2, 4, 32),
        {.className = WC_CAPEDIT, .id = 1074, .style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
         .x = 38, .y = 4, .cx = 120, .cy = 12},
        {.className = WC_COMBOBOX, .id = 1139, .style = CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
         .x = 38, .y = 20, .cx = 120, .cy = 70},
        CheckBox(u"Save the name for this session only.\n"
                 u"It will no longer be available after the program is closed.",
                 1152, 2, 36, 156, 26),
        Radio(u"Positive", 1010, 2, 66, 50, WS_GROUP | WS_TABSTOP),
        Radio(u"Negative", 1011, 56, 66, 50),
        Radio(u"Auto-Subtract", 1012, 2, 80, 60),
        {.className = WC_COMBOBOX, .id = 1173,
         .style = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
         .x = 64, .y = 78, .cx = 94, .cy = 60},
        Group(u"Auto-Post", -1, 2, 94, 156, 24),
        CheckBox(u"Name", 1110, 8, 104, 44),
        CheckBox(u"Area Calc.", 1111, 54, 104, 50),
        CheckBox(u"Code", 1117, 108, 104, 44),
        CheckBox(u"Dimensions Same Color as Line", 1113, 2, 120, 156),
        CheckBox(u"Size and Name Same Color as Line", 1115, 2, 131, 156),
    };
}

std::vector<DLGITEMTEMPLATE> PropertiesItems()
{
    std::vector<DLGITEMTEMPLATE> items = {
        Label(u"Factor:", 4, 6, 32),
        {.className = WC_EDIT, .id = 1141, .style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED,
         .x = 40, .y = 4, .cx = 50, .cy = 12},
        Group(u"Linestyle Properties", -1, 2, 22, 156, 72),
    };
    // The controls start 12 units below the top of their frame (22 + 12); the Display page keeps
    // the same distance with 4 + 12.
    AddLineStyleControls(items, 34);
    items.push_back(CheckBox(u"Save this linestyle as the default for this area code.", 1179, 2, 100, 156, 20));
    items.push_back({.className = WC_STATIC, .x = 2, .y = 124, .cx = 156, .cy = 18, .hidden = true});
    return items;
}

// The note at the bottom runs from 98 to 98 + 44 = 142, exactly the page height, so a longer text
// needs room taken from above.
std::vector<DLGITEMTEMPLATE> DisplayItems()
{
    std::vector<DLGITEMTEMPLATE> items = {Group(u"Area Display Settings", -1, 2, 4, 156, 72)};
    AddLineStyleControls(items, 16);
    items.push_back(Push(u"Apply", 1153, 110, 80, 46));
    items.push_back(Label(u"Options available in this section affect the appearance of the sketch when viewed on "
                          u"this device and are not saved with the sketch file.  For further information, select "
                          u"Start > Help.",
                          2, 98, 156, 44));
    return items;
}

// WS_CHILD without a caption bar lets the page sit inside the sheet. The list is taken by value
// and moved on, which saves a second copy.
DLGTEMPLATE Page(LPCWSTR caption, std::vector<DLGITEMTEMPLATE> items)
{
    return DLGTEMPLATE{.caption = caption, .style = WS_CHILD, .cx = 160, .cy = 142, .items = std::move(items)};
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(129, Page(u"Define", DefineItems()));
    module.Dialog(130, Page(u"Name", NameItems()));
    module.Dialog(131, Page(u"Properties", PropertiesItems()));
    module.Dialog(134, Page(u"Display", DisplayItems()));
}
