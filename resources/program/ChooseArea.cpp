// Choose Area (109): the areas of the page as rows of code and name.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"

// Describes the modal dialog for picking one area from a report list, confirmed with OK or left
// with Cancel.
VEL_RESOURCES(u"Velumar.exe")
{
    // LVS_SINGLESEL allows one selected row at a time. The template holds no columns or rows, so
    // the list needs both at run time. OK is the default button and answers Enter.
    module.Dialog(109, DLGTEMPLATE{
        .caption = u"Choose Area",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 146,
        .items = {
            {.className = WC_STATIC, .text = u"Choose area", .x = 6, .y = 4, .cx = 148, .cy = 8},
            {.className = WC_LISTVIEW, .text = u"List1", .id = 1007,
             .style = LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP,
             .x = 6, .y = 14, .cx = 148, .cy = 106},
            {.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
             .x = 22, .y = 126, .cx = 50, .cy = 14},
            {.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 88, .y = 126, .cx = 50, .cy = 14},
        }});
}
