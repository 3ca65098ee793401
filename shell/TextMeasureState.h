// What measuring a text in the world depends on besides the text and its
// font: the renderer, the surface and device context it measures on, and
// its scales. A measure taken under other values no longer holds.
#pragma once

#include "platform/types.h"

class GDISurface;
class WORLDSCREEN;

struct TextMeasureState {
    const WORLDSCREEN* screen = nullptr;
    const GDISurface* surface = nullptr;
    HDC dc = nullptr;
    double zoom = 0.0;
    double textScale = 0.0;

    bool operator==(const TextMeasureState&) const = default;
};
