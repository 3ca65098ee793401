// A window as shown, captured and read pixel by pixel.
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
    int Count(const RECT& r, COLORREF colour) const
    {
        return CountIn(r, [colour](COLORREF c) { return c == colour; });
    }
    int DarkIn(const RECT& r) const
    {
        return CountIn(r, [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; });
    }
    void Save(const char* path) const { SaveBitmapAsPng(image_, path); }

private:
    template <typename Test>
    int CountIn(const RECT& r, Test test) const
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }

    HBITMAP image_;
    HDC dc_;
    HGDIOBJ previous_;
};
