// Ties a keypad window object to its platform window: the class's procedure
// finds the object bound at creation and hands it every message. Stands in
// for the shared window framework until the keypad library carries it.
#pragma once

#include "platform/window.h"

class KeypadWindowBase {
public:
    KeypadWindowBase() = default;
    KeypadWindowBase(const KeypadWindowBase&) = delete;
    KeypadWindowBase& operator=(const KeypadWindowBase&) = delete;
    virtual ~KeypadWindowBase();

    HWND Window() const { return window; }

protected:
    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    static bool RegisterBoundClass(HINSTANCE instance, LPCWSTR className);
    // The object is bound on the window's first message, before WM_CREATE.
    HWND CreateBoundWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, HWND parent, int controlId,
                           HINSTANCE instance);

private:
    static LRESULT SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window = nullptr;
};
