// Edit Area (141): reopen or delete the selected vertices.
#include "platform/dialog.h"
#include "platform/resources.h"

// Describes a small modal question with three answers, each told apart by the id its button sends.
VEL_RESOURCES(u"Velumar.exe")
{
    // Reopen is the default button, so Enter does not delete. Three buttons of 46 with gaps of 5
    // fill the width between margins of 6: 6 + 3 * 46 + 2 * 5 = 154.
    module.Dialog(141, DLGTEMPLATE{
        .caption = u"Edit Area",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 50,
        .items = {
            {.className = WC_STATIC, .text = u"Do you want to reopen or delete?", .x = 6, .y = 6, .cx = 148,
             .cy = 10},
            {.className = WC_BUTTON, .text = u"Reopen", .id = 6, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
             .x = 6, .y = 26, .cx = 46, .cy = 14},
            {.className = WC_BUTTON, .text = u"Delete", .id = 7, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 57, .y = 26, .cx = 46, .cy = 14},
            {.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 108, .y = 26, .cx = 46, .cy = 14},
        }});
}
