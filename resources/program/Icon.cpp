// The program's icon: a floor plan.
#include "platform/resources.h"

// Gives the program icon 102 as sixteen rows of characters, each coloured through a palette of
// four: a dark blue and yellow plan with a red line beneath it.
VEL_RESOURCES(u"Velumar.exe")
{
    // The dots inside the plan are gaps in its walls and share the white of the surround, so
    // changing that palette entry recolours both. The last two rows draw the red line with its
    // raised ends.
    module.Icon(102, BITMAPTEMPLATE{{{u'.', RGB(255, 255, 255)}, {u'#', RGB(0, 0, 128)}, {u'y', RGB(255, 255, 0)},
                                     {u'r', RGB(255, 0, 0)}},
                                    {u"................",
                                     u".##############.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyy.yyyyy#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".####.###yyyyy#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyy#####.#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyy#yyyyy#.",
                                     u".#yyyyyyyyyyyy#.",
                                     u".##############.",
                                     u"..r.........r...",
                                     u"..rrrrrrrrrrr..."}});
}
