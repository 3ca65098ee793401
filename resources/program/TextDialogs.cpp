// The text dialogs: the Text Library (118), the list of texts (135) and one
// text of that list (136).
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/shell.h"

namespace {

DLGITEMTEMPLATE Push(LPCWSTR text, int id, DWORD style, short x, short y, short cx = 50)
{
    return {.className = WC_BUTTON, .text = text, .id = id, .style = style | WS_TABSTOP,
            .x = x, .y = y, .cx = cx, .cy = 14};
}

// WC_CAPEDIT is an edit control that capitalises the first letter. The field spans x = 4 to 156,
// so only its row is left to the caller.
DLGITEMTEMPLATE TextField(int id, short y, bool hidden = false)
{
    return {.className = WC_CAPEDIT, .id = id, .style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
            .x = 4, .y = y, .cx = 152, .cy = 12, .hidden = hidden};
}

// Raises the input panel while a text field has the focus.
DLGITEMTEMPLATE InputPanelPreference()
{
    // The control does its work by being in the dialog, so it has no size and stays hidden.
    return {.className = WC_SIPPREF, .x = 0, .y = 0, .cx = 0, .cy = 0, .hidden = true};
}

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    // In report view a list shows no items until it has a column, and check boxes come from the
    // extended style LVS_EX_CHECKBOXES, which the plain style cannot carry, so both have to be set
    // up at run time. The four buttons start 38 units apart, and the wider last one ends at 156,
    // in line with the list.
    module.Dialog(118, DLGTEMPLATE{
        .caption = u"Text Library",
        .style = DialogStyle,
        .cx = 160, .cy = 153,
        .items = {
            TextField(1067, 4),
            Push(u"Add", 1068, BS_PUSHBUTTON, 4, 20, 34),
            Push(u"Edit", 1069, BS_PUSHBUTTON, 42, 20, 34),
            Push(u"Delete", 1070, BS_PUSHBUTTON, 80, 20, 34),
            Push(u"Properties", 1140, BS_PUSHBUTTON, 118, 20, 38),
            {.className = WC_LISTVIEW, .id = 1066,
             .style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
             .x = 4, .y = 38, .cx = 152, .cy = 83},
            {.className = WC_STATIC, .text = u"Checked items will appear in your favorites list.",
             .x = 4, .y = 123, .cx = 152, .cy = 16},
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 139),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 139),
            InputPanelPreference(),
        }});

    // The field 1149 spans the dialog from y = 4 to 16, over the top of the list and the Add
    // button, so it starts hidden. Code that shows it has to place it first or let it cover them.
    module.Dialog(135, DLGTEMPLATE{
        .caption = u"Text Edit",
        .style = DialogStyle,
        .cx = 160, .cy = 130,
        .items = {
            {.className = WC_LISTBOX, .id = 1148, .style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
             .x = 4, .y = 4, .cx = 110, .cy = 100},
            Push(u"Add", 1068, BS_PUSHBUTTON, 118, 4, 38),
            Push(u"Edit", 1069, BS_PUSHBUTTON, 118, 22, 38),
            Push(u"Delete", 1070, BS_PUSHBUTTON, 118, 40, 38),
            TextField(1149, 4, true),
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 110),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 110),
        }});

    // The field comes first, so it gets the focus when the dialog opens, and Enter in it presses
    // OK, the default button.
    module.Dialog(136, DLGTEMPLATE{
        .caption = u"Text Item",
        .style = DialogStyle,
        .cx = 160, .cy = 44,
        .items = {
            TextField(1150, 6),
            Push(u"OK", IDOK, BS_DEFPUSHBUTTON, 22, 24),
            Push(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 88, 24),
            InputPanelPreference(),
        }});
}
