/*
 * Ties the renderer to its window, forwards paint calls to the screen, and lets pending repaints
 * happen on request.
 */
#include "sketch/SketchWindow.h"

#include "platform/time.h"
#include "platform/window.h"
#include "shell/WorldScreen.h"

void SketchWindow::ShowRendererIn(WORLDSCREEN& screen, HWND view, HINSTANCE instance)
{
    WindowSurface& surface = screen.GetWindowSurface();
    surface.SetWindow(view);
    surface.SetInstance(instance);
}

void SketchWindow::BeginPaint(WORLDSCREEN& screen) { screen.BeginPaint(); }

void SketchWindow::EndPaint(WORLDSCREEN& screen) { screen.EndPaint(); }

void DrainMessageQueue(std::int32_t milliseconds)
{
    bool waited = false;
    // Dispatches waiting paints, sleeps once, then dispatches those that arrived meanwhile and
    // returns. The filter asks for WM_PAINT only, so queued input waits.
    for (;;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageW(&message);
            continue;
        }
        if (waited)
            return;
        Sleep(static_cast<DWORD>(milliseconds));
        waited = true;
    }
}
