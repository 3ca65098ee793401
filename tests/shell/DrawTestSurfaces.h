// Drawing targets for the drawer tests.
#pragma once

#include "shell/BitmapSurface.h"

// Like a window outside painting: a device context only between AcquireDC
// and ReleaseDC, with the calls counted.
class AcquiringSurface : public GDISurface {
public:
    AcquiringSurface(int width, int height) : bitmap_(width, height, RGB(255, 255, 255)) { bitmap_.Clear(); }

    int GetWidth() override { return bitmap_.GetWidth(); }
    int GetHeight() override { return bitmap_.GetHeight(); }
    const RECT* GetRect() override { return bitmap_.GetRect(); }
    HDC GetDC() override { return held_ ? bitmap_.GetDC() : nullptr; }
    HDC AcquireDC() override
    {
        ++acquired;
        held_ = true;
        return GetDC();
    }
    void ReleaseDC() override
    {
        ++released;
        held_ = false;
    }
    HDC PixelDC() { return bitmap_.GetDC(); }

    int acquired = 0;
    int released = 0;

private:
    BitmapSurface bitmap_;
    bool held_ = false;
};
