// A window's pixels as shown, read one by one.
#pragma once

#include "platform/gdi.h"
#include "platform/window.h"

class Capture {
public:
    explicit Capture(HWND window) : image_(CaptureWindow(window)), dc_(CreateCompatibleDC(nullptr))
    {
        previous_ = SelectObject(dc_, image_);
    }
    ~Capture()
    {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(image_);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // The pixels darker than middle grey within the rectangle.
    int DarkIn(const RECT& r) const
    {
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = At(x, y);
                dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
            }
        return dark;
    }
    void Save(const char* path) const { SaveBitmapAsPng(image_, path); }

private:
    HBITMAP image_;
    HDC dc_;
    HGDIOBJ previous_;
};
