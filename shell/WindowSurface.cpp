/*
 * Lends out a window's device context, or replaces it with a memory one during a paint. dc_ serves
 * both uses and painting_ tells which is active, so the two exclude each other. BeginPaint fixes
 * the size, creates the bitmap and fills it; EndPaint copies the rectangle to be painted to the
 * window and takes the bitmap and contexts down in reverse order.
 */
#include "shell/WindowSurface.h"

#include <cstdlib>

namespace {

int Width(const RECT& r) { return std::abs(r.right - r.left); }
int Height(const RECT& r) { return std::abs(r.bottom - r.top); }

} // namespace

void WindowSurface::ReadClient()
{
    if (!painting_)
        ::GetClientRect(window_, &client_);
}

int WindowSurface::GetWidth()
{
    ReadClient();
    return client_.right - client_.left;
}

int WindowSurface::GetHeight()
{
    ReadClient();
    return client_.bottom - client_.top;
}

const RECT* WindowSurface::GetRect()
{
    ReadClient();
    return &client_;
}

HDC WindowSurface::AcquireDC()
{
    // Acquiring twice returns the same context and nothing is counted, so the first release ends
    // both.
    if (!painting_ && !dc_ && window_) {
        dc_ = ::GetDC(window_);
        if (dc_)
            savedBackgroundMode_ = SetBkMode(dc_, TRANSPARENT);
    }
    return dc_;
}

void WindowSurface::ReleaseDC()
{
    if (painting_ || !dc_)
        return;
    SetBkMode(dc_, savedBackgroundMode_);
    ::ReleaseDC(window_, dc_);
    dc_ = nullptr;
}

HBRUSH WindowSurface::ClassBrush()
{
    char16_t name[1024] = {};
    if (GetClassNameW(window_, name, 1024) <= 0)
        return nullptr;
    WNDCLASSW windowClass{};
    if (!GetClassInfoW(instance_, name, &windowClass))
        return nullptr;
    return windowClass.hbrBackground;
}

void WindowSurface::BeginPaint()
{
    // A context still held through AcquireDC blocks the paint; release it first.
    if (!window_ || !instance_ || dc_ || painting_)
        return;
    paint_ = PAINTSTRUCT{};
    RECT update{};
    if (GetUpdateRect(window_, &update, FALSE)) {
        ::BeginPaint(window_, &paint_);
        usedBeginPaint_ = true;
    } else {
        paint_.hdc = ::GetDC(window_);
        if (!paint_.hdc)
            return;
        ::GetClientRect(window_, &paint_.rcPaint);
    }
    // Must come before painting_ is set, after which ReadClient no longer reads.
    ReadClient();
    painting_ = true;

    HBRUSH background = ClassBrush();
    dc_ = CreateCompatibleDC(paint_.hdc);
    // Made from the window's context: a new memory context is monochrome, and so would be its
    // bitmap.
    bitmap_ = CreateCompatibleBitmap(paint_.hdc, GetWidth(), GetHeight());
    previousBitmap_ = reinterpret_cast<HBITMAP>(SelectObject(dc_, bitmap_));
    if (background) {
        HGDIOBJ previousBrush = SelectObject(dc_, background);
        PatBlt(dc_, 0, 0, GetWidth(), GetHeight(), PATCOPY);
        SelectObject(dc_, previousBrush);
    } else {
        const RECT& r = paint_.rcPaint;
        PatBlt(dc_, r.left, r.top, Width(r), Height(r), WHITENESS);
    }
    savedBackgroundMode_ = SetBkMode(dc_, TRANSPARENT);
}

void WindowSurface::EndPaint()
{
    if (!dc_ || !painting_ || !window_)
        return;
    painting_ = false;
    SetBkMode(dc_, savedBackgroundMode_);
    const RECT& r = paint_.rcPaint;
    BitBlt(paint_.hdc, r.left, r.top, Width(r), Height(r), dc_, r.left, r.top, SRCCOPY);
    // A bitmap cannot be deleted while selected, so the old one goes back first.
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    bitmap_ = nullptr;
    previousBitmap_ = nullptr;
    dc_ = nullptr;
    if (usedBeginPaint_)
        ::EndPaint(window_, &paint_);
    else
        ::ReleaseDC(window_, paint_.hdc);
    usedBeginPaint_ = false;
}
