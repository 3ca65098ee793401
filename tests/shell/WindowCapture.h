// Reading back what a window shows.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/platform/GdiPicture.h"

// Runs a function on a memory context holding the window as shown.
template <typename Read>
auto ReadCaptured(HWND window, Read read)
{
    HBITMAP shot = CaptureWindow(window);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, shot);
    auto result = read(dc);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(shot);
    return result;
}

inline std::vector<std::string> CapturedRows(HWND window, int width, int height)
{
    return ReadCaptured(window, [&](HDC dc) { return PixelRows(dc, width, height); });
}

inline void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
