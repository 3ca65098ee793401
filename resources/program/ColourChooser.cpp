// The colour chooser (125): sixteen caption-less colour buttons, four to a row.
#include "platform/dialog.h"
#include "platform/resources.h"

namespace {

// Builds the colour chooser's controls in tab order: heading, the grid of colour buttons, a note,
// then OK and Cancel. The grid is computed, so a button's id and its place both follow from one
// index.
std::vector<DLGITEMTEMPLATE> ColourChooserItems()
{
    std::vector<DLGITEMTEMPLATE> items = {
        {.className = WC_STATIC, .text = u"Available colors:", .x = 6, .y = 4, .cx = 140, .cy = 8},
    };
    // Ids run from 1085 to 1100, left to right and then down. For i = 6 the id is 1091, x is 14 +
    // 2 * 34 = 82 and y is 16 + 1 * 20 = 36. The casts are needed because braces refuse to narrow
    // int to short.
    for (int i = 0; i < 16; ++i)
        items.push_back({.className = WC_BUTTON, .text = u"", .id = 1085 + i, .style = BS_PUSHBUTTON | WS_TABSTOP,
                         .x = static_cast<short>(14 + (i % 4) * 34), .y = static_cast<short>(16 + (i / 4) * 20),
                         .cx = 26, .cy = 14});
    items.push_back({.className = WC_STATIC,
                     .text = u"These colors correspond with the colors that are available in Vorn IV",
                     .x = 6, .y = 98, .cx = 148, .cy = 18});
    items.push_back({.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                     .x = 22, .y = 122, .cx = 50, .cy = 14});
    items.push_back({.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
                     .x = 88, .y = 122, .cx = 50, .cy = 14});
    return items;
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(125, DLGTEMPLATE{
        .caption = u"Color",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 142,
        .items = ColourChooserItems()});
}
