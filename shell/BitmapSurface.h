// An off-screen drawing target: a memory device context holding a bitmap of
// the requested size, drawn on exactly like a window.
#pragma once

#include <cstdint>

#include "shell/GDISurface.h"

class BitmapSurface : public GDISurface {
public:
    BitmapSurface(std::int32_t width, std::int32_t height, COLORREF background);
    ~BitmapSurface() override;

    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    const RECT* GetRect() override { return &bounds_; }
    HDC GetDC() override { return dc_; }
    HDC AcquireDC() override { return dc_; }
    void ReleaseDC() override {}
    // The depth of files written from the surface: 24, or any other value
    // for the bitmap's own.
    virtual void SetBitsPerPixel(std::int32_t bits) { bitsPerPixel_ = bits; }
    virtual std::int32_t GetBitsPerPixel() { return bitsPerPixel_; }

    // A new bitmap of the surface's size, compatible with the screen.
    void RecreateBitmap();
    // Fills the whole surface with the background colour.
    void Clear();
    HBITMAP GetBitmap() const { return bitmap_; }

private:
    HDC dc_ = nullptr;
    std::int32_t width_;
    std::int32_t height_;
    RECT bounds_;
    std::int32_t savedBackgroundMode_ = 0;
    HBITMAP bitmap_ = nullptr;
    HBITMAP previousBitmap_ = nullptr;
    HBRUSH backgroundBrush_ = nullptr;
    std::int32_t bitsPerPixel_ = 32;
};
