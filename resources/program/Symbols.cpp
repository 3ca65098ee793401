// The Symbols browser (138) and the check boxes of its tree (bitmap 140:
// 16-pixel images, 0 unused, 1 unchecked, 2 checked).
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"

VEL_RESOURCES(u"Velumar.exe")
{
    // TVS_CHECKBOXES shows each item's check as a state image, and TVS_LINESATROOT is needed for
    // root items to get their lines and expand buttons. TVS_SHOWSELALWAYS keeps the selection
    // visible when the focus moves to OK or Cancel. The rows fill the height exactly: the tree
    // ends at 119, the note at 137 and the buttons at 153.
    module.Dialog(138, DLGTEMPLATE{
        .caption = u"Symbols",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .cx = 160, .cy = 153,
        .items = {
            {.className = WC_TREEVIEW, .id = 1164,
             .style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES |
                      WS_BORDER | WS_TABSTOP,
             .x = 4, .y = 4, .cx = 152, .cy = 115},
            {.className = WC_STATIC, .text = u"Checked items will appear in your favorites list.",
             .x = 4, .y = 121, .cx = 152, .cy = 16},
            {.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
             .x = 22, .y = 139, .cx = 50, .cy = 14},
            {.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 88, .y = 139, .cx = 50, .cy = 14},
        }});

    // Each character is one pixel, and a row of 48 holds three images of 16 side by side. In a
    // tree view's item state, image index 0 means no state image, so the first 16 columns stay
    // blank. The boxes start at columns 18 and 34, which is offset 2 in both images, so an item's
    // box does not move when it is checked. A row has to keep its 48 characters, or the images
    // after the change would shift.
    module.Bitmap(140, BITMAPTEMPLATE{{{u'.', RGB(255, 255, 255)}, {u'#', RGB(0, 0, 0)}},
                                      {u"................................................",
                                       u"................................................",
                                       u"..................#############...#############.",
                                       u"..................#...........#...#...........#.",
                                       u"..................#...........#...#...........#.",
                                       u"..................#...........#...#.........#.#.",
                                       u"..................#...........#...#........##.#.",
                                       u"..................#...........#...#.......###.#.",
                                       u"..................#...........#...#.#....###..#.",
                                       u"..................#...........#...#.##..###...#.",
                                       u"..................#...........#...#.#####.....#.",
                                       u"..................#...........#...#..###......#.",
                                       u"..................#...........#...#...#.......#.",
                                       u"..................#...........#...#...........#.",
                                       u"..................#############...#############.",
                                       u"................................................"}});
}
