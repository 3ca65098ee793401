// What the controls use of image lists beyond the public calls.
#pragma once

#include "platform/controls.h"

namespace controls {

// ImageList_Draw with every pixel of the image drawn as a scale x scale
// block: the controls draw their lists' images this way at 192 dpi.
BOOL DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style, int scale);

} // namespace controls
