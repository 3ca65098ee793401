/*
 * Keeps one memory device context for the surface's whole life and selects a screen-compatible
 * bitmap into it, which RecreateBitmap can replace. A new bitmap has undefined contents, so Clear
 * has to run before drawing that relies on the background.
 */
#include "shell/BitmapSurface.h"

namespace {

template <typename Make>
auto WithScreen(Make make)
{
    HDC screen = ::GetDC(nullptr);
    auto made = make(screen);
    ::ReleaseDC(nullptr, screen);
    return made;
}

} // namespace

BitmapSurface::BitmapSurface(std::int32_t width, std::int32_t height, COLORREF background)
    : width_(width), height_(height), bounds_{0, 0, width, height}
{
    dc_ = WithScreen([](HDC screen) { return CreateCompatibleDC(screen); });
    savedBackgroundMode_ = SetBkMode(dc_, TRANSPARENT);
    backgroundBrush_ = CreateSolidBrush(background);
    RecreateBitmap();
}

BitmapSurface::~BitmapSurface()
{
    if (bitmap_) {
        SelectObject(dc_, previousBitmap_);
        DeleteObject(bitmap_);
    }
    SetBkMode(dc_, savedBackgroundMode_);
    DeleteDC(dc_);
    DeleteObject(backgroundBrush_);
}

void BitmapSurface::RecreateBitmap()
{
    if (bitmap_) {
        // GDI does not delete a bitmap that is still selected into a context, so the original one
        // goes back first.
        SelectObject(dc_, previousBitmap_);
        DeleteObject(bitmap_);
    }
    // The screen's context is used because a fresh memory context holds a monochrome bitmap, and
    // one made compatible with it would be monochrome too.
    bitmap_ = WithScreen([this](HDC screen) { return CreateCompatibleBitmap(screen, width_, height_); });
    previousBitmap_ = reinterpret_cast<HBITMAP>(SelectObject(dc_, bitmap_));
}

void BitmapSurface::Clear()
{
    HGDIOBJ previous = SelectObject(dc_, backgroundBrush_);
    PatBlt(dc_, 0, 0, width_, height_, PATCOPY);
    SelectObject(dc_, previous);
}
