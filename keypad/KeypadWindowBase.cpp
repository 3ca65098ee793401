/*
 * Binds an object to its window through the window's user-data slot and routes messages to the
 * object's HandleMessage. The class must be registered before a window is created; creation passes
 * the object along, and WM_NCCREATE stores it. The binding ends with WM_NCDESTROY or with the
 * object, whichever comes first.
 */
#include "keypad/KeypadWindowBase.h"

// This only cuts the link and leaves the window standing. A derived class that wants the window
// gone must destroy it earlier.
KeypadWindowBase::~KeypadWindowBase()
{
    // A window outliving its object must not reach it any more.
    if (window && IsWindow(window))
        SetWindowLongPtrW(window, GWL_USERDATA, 0);
}

bool KeypadWindowBase::RegisterBoundClass(HINSTANCE instance, LPCWSTR className)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &KeypadWindowBase::SharedWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass) != 0;
}

HWND KeypadWindowBase::CreateBoundWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, HWND parent,
                                         int controlId, HINSTANCE instance)
{
    // The pointer passed here is a KeypadWindowBase pointer, the type SharedWindowProc casts it
    // back to; both must stay the same.
    return CreateWindowExW(0, className, windowName, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(controlId)), instance, this);
}

LRESULT KeypadWindowBase::SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* object = static_cast<KeypadWindowBase*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
        if (object)
            object->window = hwnd;
    }
    auto* object = reinterpret_cast<KeypadWindowBase*>(GetWindowLongPtrW(hwnd, GWL_USERDATA));
    // Messages outside the bound period get the default treatment.
    if (!object)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = object->HandleMessage(hwnd, message, wParam, lParam);
    // The object is still written to after its handler returns, so HandleMessage must not delete
    // it during WM_NCDESTROY.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWL_USERDATA, 0);
        object->window = nullptr;
    }
    return result;
}
