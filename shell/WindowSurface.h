// A window as a drawing target. Outside painting a drawer may acquire the
// window's own device context; a paint goes through an off-screen bitmap
// filled with the window class's background, and only the rectangle to be
// painted is copied to the window, so the screen never flickers.
#pragma once

#include "platform/window.h"
#include "shell/GDISurface.h"

class WindowSurface : public GDISurface {
public:
    WindowSurface() = default;

    // While painting, the size is the client rectangle read when the paint began.
    int GetWidth() override;
    int GetHeight() override;
    const RECT* GetRect() override;
    // The memory device context while painting.
    HDC GetDC() override { return dc_; }
    // Nothing while painting.
    HDC AcquireDC() override;
    void ReleaseDC() override;

    // The owner sets both before painting; nothing paints without them.
    void SetWindow(HWND window) { window_ = window; }
    HWND GetWindow() const { return window_; }
    void SetInstance(HINSTANCE instance) { instance_ = instance; }

    // The pending update region when there is one, else the whole client
    // area; the surface stays idle when no device context can be had.
    void BeginPaint();
    void EndPaint();
    bool IsPainting() const { return painting_; }

private:
    void ReadClient();
    // The window class's background brush, or null.
    HBRUSH ClassBrush();

    HWND window_ = nullptr;
    HINSTANCE instance_ = nullptr;
    HDC dc_ = nullptr;
    PAINTSTRUCT paint_{};
    HBITMAP bitmap_ = nullptr;
    HBITMAP previousBitmap_ = nullptr;
    int savedBackgroundMode_ = 0;
    bool painting_ = false;
    bool usedBeginPaint_ = false;
    RECT client_{};
};
