// A window as shown, captured and read pixel by pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/platform/GdiPicture.h"

// Owns the bitmap that CaptureWindow returns and keeps it selected in a memory context for the
// object's whole life, because GDI reads a bitmap's pixels through a context.
class Capture {
public:
    explicit Capture(HWND window) : image_(CaptureWindow(window)), dc_(CreateCompatibleDC(nullptr))
    {
        previous_ = SelectObject(dc_, image_);
    }
    ~Capture()
    {
        // A bitmap cannot be deleted properly while a context holds it, so the earlier object goes
        // back in first.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(image_);
    }
    // A copy would delete the same bitmap and context a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    int Count(const RECT& r, COLORREF colour) const
    {
        return CountIn(r, [colour](COLORREF c) { return c == colour; });
    }
    int DarkIn(const RECT& r) const
    {
        // The sum of the channels is tested, not each one: pure red (255) counts as dark, while
        // grey 128, 128, 128 gives exactly 384 and does not.
        return CountIn(r, [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128; });
    }
    void Save(const char* path) const { SaveBitmapAsPng(image_, path); }

private:
    template <typename Test>
    int CountIn(const RECT& r, Test test) const
    {
        int count = 0;
        // Right and bottom are exclusive, so an empty rectangle counts 0.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }

    HBITMAP image_;
    HDC dc_;
    HGDIOBJ previous_;
};

// Runs a function on a memory context holding the window as shown.
template <typename Read>
auto ReadCaptured(HWND window, Read read)
{
    const Capture shot(window);
    // The context ends with shot on return, so read must return data and not the context.
    return read(shot.Dc());
}

inline std::vector<std::string> CapturedRows(HWND window, int width, int height)
{
    return ReadCaptured(window, [&](HDC dc) { return PixelRows(dc, width, height); });
}
