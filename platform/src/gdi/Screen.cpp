// The emulated device screen, headless: a bitmap the window manager presents.
#include <memory>
#include <vector>

#include "../window/WindowSurfaces.h"
#include "GdiObjects.h"

namespace gdi {

namespace {

struct ScreenState {
    int dpi = 96;
    bool landscape = false;
    // Null until the first MakeScreen; ScreenBitmap builds the screen on first use.
    Bitmap* bitmap = nullptr;
    // Contexts taken from an earlier screen keep their bitmap alive.
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

// Makes a white bitmap the current screen and keeps the earlier ones in the list. At 192 dpi in
// landscape the scale is 2, so the bitmap is 640 wide and 480 high.
Bitmap* MakeScreen(int dpi, bool landscape)
{
    ScreenState& state = State();
    // Whole multiples only: SetScreenDpi lets through 96 and 192, which give 1 and 2.
    const int scale = dpi / 96;
    const int shortSide = 240 * scale;
    const int longSide = 320 * scale;
    auto bitmap = std::make_unique<Bitmap>(landscape ? longSide : shortSide, landscape ? shortSide : longSide);
    bitmap->stock = true;
    Register(bitmap.get());
    DeviceContext dc;
    dc.bitmap = bitmap.get();
    {
        Canvas canvas(dc);
        canvas.Fill(RECT{0, 0, bitmap->width, bitmap->height}, ToPixel(RGB(255, 255, 255)));
    }
    state.dpi = dpi;
    state.landscape = landscape;
    // The plain pointer is taken before the move below empties the unique_ptr.
    state.bitmap = bitmap.get();
    state.bitmaps.push_back(std::move(bitmap));
    return state.bitmap;
}

} // namespace

Bitmap* ScreenBitmap()
{
    ScreenState& state = State();
    return state.bitmap ? state.bitmap : MakeScreen(state.dpi, state.landscape);
}

int ScreenDpi() { return State().dpi; }

bool ScreenLandscape() { return State().landscape; }

} // namespace gdi

BOOL SetScreenDpi(int dpi)
{
    if (dpi != 96 && dpi != 192)
        return FALSE;
    const bool changed = dpi != gdi::ScreenDpi();
    // The bitmap is replaced even at an unchanged resolution, which leaves a blank screen; the
    // windows are told only of a real change.
    gdi::MakeScreen(dpi, gdi::ScreenLandscape());
    if (changed)
        window::ScreenChanged();
    return TRUE;
}

int GetScreenDpi() { return gdi::ScreenDpi(); }

BOOL SetScreenOrientation(int orientation)
{
    if (orientation != SCREEN_PORTRAIT && orientation != SCREEN_LANDSCAPE)
        return FALSE;
    const bool landscape = orientation == SCREEN_LANDSCAPE;
    if (landscape == gdi::ScreenLandscape())
        return TRUE;
    const gdi::Bitmap& old = *gdi::ScreenBitmap();
    // The old size is copied for the window manager, which is called once the turned screen is
    // already current.
    const SIZE before{old.width, old.height};
    gdi::MakeScreen(gdi::ScreenDpi(), landscape);
    window::ScreenTurned(before);
    return TRUE;
}

int GetScreenOrientation() { return gdi::ScreenLandscape() ? SCREEN_LANDSCAPE : SCREEN_PORTRAIT; }
