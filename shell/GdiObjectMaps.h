// The pens, brushes and fonts one drawer has created, by description. They
// live until the maps are destroyed.
#pragma once

#include <map>

#include "shell/GdiStyleKeys.h"

class GdiObjectMaps {
public:
    GdiObjectMaps() = default;
    GdiObjectMaps(const GdiObjectMaps&) = delete;
    GdiObjectMaps& operator=(const GdiObjectMaps&) = delete;
    ~GdiObjectMaps();

    HFONT FindOrCreateFont(const FontStore& key);
    HPEN FindOrCreatePen(const PenStore& key);
    // Only solid brushes are created; every other style is the stock null
    // brush.
    HBRUSH FindOrCreateBrush(const BrushStore& key);
    // Deletes every object and empties the maps.
    void Clear();

    std::map<FontStore, HFONT, StyleKeyLess> fonts;
    std::map<PenStore, HPEN, StyleKeyLess> pens;
    std::map<BrushStore, HBRUSH, StyleKeyLess> brushes;
};
