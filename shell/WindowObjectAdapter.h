// Binds a C++ object to the window it creates, so one shared window
// procedure can hand each message to the object's HandleMessage. A small
// stand-in for the window framework's classes and registry, which later
// take its place behind the same operations.
#pragma once

#include "platform/window.h"

class WindowObjectAdapter {
public:
    WindowObjectAdapter() = default;
    WindowObjectAdapter(const WindowObjectAdapter&) = delete;
    WindowObjectAdapter& operator=(const WindowObjectAdapter&) = delete;
    // Unbinds the window, which then gets the default procedure.
    virtual ~WindowObjectAdapter();

    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The class procedure: windows created with the object as their create
    // parameter are bound to it from their first message on.
    static LRESULT SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The object bound to the window, or null.
    static WindowObjectAdapter* FromWindow(HWND window);

    HWND window = nullptr;
    HINSTANCE instance = nullptr;
};
