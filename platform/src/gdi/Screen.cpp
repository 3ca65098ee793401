// The emulated device screen, headless: a bitmap the window manager presents.
#include <memory>
#include <vector>

#include "../window/WindowSurfaces.h"
#include "GdiObjects.h"

namespace gdi {

namespace {

struct ScreenState {
    int dpi = 96;
    Bitmap* bitmap = nullptr;
    // Contexts taken from an earlier screen keep their bitmap alive.
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

Bitmap* MakeScreen(int dpi)
{
    ScreenState& state = State();
    const int scale = dpi / 96;
    auto bitmap = std::make_unique<Bitmap>(240 * scale, 320 * scale);
    bitmap->stock = true;
    Register(bitmap.get());
    DeviceContext dc;
    dc.bitmap = bitmap.get();
    {
        Canvas canvas(dc);
        for (int y = 0; y < bitmap->height; ++y)
            canvas.Span(0, bitmap->width, y, ToPixel(RGB(255, 255, 255)));
    }
    state.dpi = dpi;
    state.bitmap = bitmap.get();
    state.bitmaps.push_back(std::move(bitmap));
    return state.bitmap;
}

} // namespace

Bitmap* ScreenBitmap()
{
    ScreenState& state = State();
    return state.bitmap ? state.bitmap : MakeScreen(state.dpi);
}

int ScreenDpi() { return State().dpi; }

} // namespace gdi

BOOL SetScreenDpi(int dpi)
{
    if (dpi != 96 && dpi != 192)
        return FALSE;
    const bool changed = dpi != gdi::ScreenDpi();
    gdi::MakeScreen(dpi);
    if (changed)
        window::ScreenChanged();
    return TRUE;
}

int GetScreenDpi() { return gdi::ScreenDpi(); }
