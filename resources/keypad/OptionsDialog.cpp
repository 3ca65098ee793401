// The keypad's options (102): the layout, and the colours of the layout
// that can be recoloured.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"

// Describes the options dialog as data: a heading, a sorted drop-down list and two buttons for the
// foreground and background colours, in a modal frame.
VEL_RESOURCES(u"Velmarkkeys.dll")
{
    // The combo box's height of 65 includes its dropped list; closed, it takes one line, which
    // leaves the buttons at 50 and 70 visible. CBS_SORT orders the entries by text, so a position
    // in the list is not the order of insertion.
    module.Dialog(102, DLGTEMPLATE{
        .caption = u"Velumar Keypad: Options",
        .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
        .cx = 162, .cy = 177,
        .fontFace = u"MS Sans Serif",
        .items = {
            {.className = WC_STATIC, .text = u"Velumar Keypad: Options", .x = 1, .y = 2, .cx = 100, .cy = 8},
            {.className = WC_COMBOBOX, .id = 201, .style = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
             .x = 5, .y = 30, .cx = 150, .cy = 65},
            {.className = WC_STATIC, .style = WS_BORDER, .x = 0, .y = 14, .cx = 162, .cy = 1},
            {.className = WC_STATIC, .text = u"Color/Layout", .x = 5, .y = 20, .cx = 45, .cy = 8},
            {.className = WC_BUTTON, .text = u"Set foreground color", .id = 216, .style = BS_PUSHBUTTON,
             .x = 40, .y = 50, .cx = 75, .cy = 15},
            {.className = WC_BUTTON, .text = u"Set background color", .id = 217, .style = BS_PUSHBUTTON,
             .x = 40, .y = 70, .cx = 75, .cy = 15},
        }});
}
