// The integration control's library: its name and the picture a form
// designer shows for the control in its toolbox (16 colours, 16 by 16).
#include "platform/resources.h"

// Gives the control's library two resources as literal data: string 100 with the control's name,
// and bitmap 101 with its picture. Each character in a row stands for one pixel and gets its
// colour from the palette in front of the rows.
VEL_RESOURCES(u"VelMarkLink.dll")
{
    // The name and the picture have separate numbers, 100 and 101.
    module.Strings({{100, u"BrenkIntControl"}});
    // A row such as ".#wb" reads light grey, black, white, dark blue. A new letter needs a palette
    // entry first.
    module.Bitmap(101, BITMAPTEMPLATE{{{u'.', RGB(192, 192, 192)}, {u'#', RGB(0, 0, 0)}, {u'w', RGB(255, 255, 255)},
                                       {u'b', RGB(0, 0, 128)}},
                                      {u"................",
                                       u".##############.",
                                       u".#wwwwwwwwwwww#.",
                                       u".#wbbbbbbbbbbw#.",
                                       u".#wbwwwwbwwwbw#.",
                                       u".#wbwwwwbwwwbw#.",
                                       u".#wbwwwwwwwwbw#.",
                                       u".#wbbbwbbbwwbw#.",
                                       u".#wbwwwwwwbbbw#.",
                                       u".#wbwwwwwwbwbw#.",
                                       u".#wbwwwwwwwwbw#.",
                                       u".#wbbbbbbbbbbw#.",
                                       u".#wwwwwwwwwwww#.",
                                       u".##############.",
                                       u"................",
                                       u"................"}});
}
