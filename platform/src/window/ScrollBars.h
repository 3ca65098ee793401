// A window's own scroll bars, kept with the window (WindowState.h).
#pragma once

#include "ScrollBarCore.h"

namespace window {

struct ScrollBars {
    // By SB_HORZ and SB_VERT.
    scroll::Values values[2] = {{0, 100, 0, 0}, {0, 100, 0, 0}};
    UINT disabledArrows[2] = {ESB_ENABLE_BOTH, ESB_ENABLE_BOTH};
    scroll::Tracker trackers[2];
};

} // namespace window
