// The calculations view (142): one tree over the whole work area. The shell's
// title bar shows the caption and the Done button.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(142, DLGTEMPLATE{
        .caption = u"Calculations",
        .style = WS_POPUP,
        .cx = 160, .cy = 165,
        .items = {
            {.className = WC_TREEVIEW, .id = 1172,
             .style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP,
             .x = 0, .y = 0, .cx = 160, .cy = 165},
        }});
}
