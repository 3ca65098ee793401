/*
 * Stores the object's address in the window's user data on WM_NCCREATE, and from then on passes
 * that window's messages to it; windows without an object get the default procedure.
 */
#include "shell/WindowObjectAdapter.h"

WindowObjectAdapter::~WindowObjectAdapter()
{
    // Another object may have taken the slot since; its binding is left alone.
    if (window && FromWindow(window) == this)
        SetWindowLongW(window, GWL_USERDATA, 0);
}

WindowObjectAdapter* WindowObjectAdapter::FromWindow(HWND window)
{
    return reinterpret_cast<WindowObjectAdapter*>(GetWindowLongW(window, GWL_USERDATA));
}

LRESULT WindowObjectAdapter::SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (auto* object = static_cast<WindowObjectAdapter*>(create->lpCreateParams)) {
            object->window = window;
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
        }
    }
    if (WindowObjectAdapter* object = FromWindow(window))
        return object->HandleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
