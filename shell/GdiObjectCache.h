// The selection state of one device context: an object is selected only
// when its description differs from the last one of its kind, and the
// objects the context held before are put back on RestoreInitialObjects.
#pragma once

#include "shell/GdiObjectMaps.h"

class GdiObjectCache {
public:
    void SelectFont(const LOGFONTW& font);
    void SelectPen(const LOGPEN& pen);
    void SelectBrush(const LOGBRUSH& brush);
    void RestoreInitialObjects();

    // Null while nothing of the kind was selected by the cache.
    HFONT initialFont = nullptr;
    HPEN initialPen = nullptr;
    HBRUSH initialBrush = nullptr;
    FontStore lastFont;
    PenStore lastPen;
    BrushStore lastBrush;
    GdiObjectMaps* maps = nullptr;
    HDC dc = nullptr;
};
