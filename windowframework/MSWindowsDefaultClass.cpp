/*
 * Adds a registered window class to the life of a window. Create registers before it opens, and
 * Destroy goes the other way round. The instance stored on registration serves for opening and
 * unregistering, and is cleared at the end. While the window is being made, MatchCreateStruct
 * compares the names in WM_CREATE with the object's own, which binds the two.
 */
#include "windowframework/MSWindowsDefaultClass.h"

#include <string_view>

#include "windowframework/SharedProcedures.h"

namespace {

// A missing name reads as empty; a class given by atom has no name to match.
std::u16string_view NameOf(LPCWSTR name)
{
    return name ? std::u16string_view(name) : std::u16string_view();
}

} // namespace

MSWindowsDefaultClass::MSWindowsDefaultClass(LPCWSTR className, LPCWSTR windowName)
    : DefaultWindowClass(windowName, ByCreateStruct), className(className)
{
}

bool MSWindowsDefaultClass::Create(HINSTANCE moduleInstance, HWND parent)
{
    RegisterWindowClass(moduleInstance);
    return Open(parent) != 0;
}

bool MSWindowsDefaultClass::Destroy()
{
    if (!DefaultWindowClass::Destroy())
        return false;
    // Windows refuses to unregister a class that still has windows, so this comes only after the
    // window is destroyed.
    return UnregisterWindowClass(instance);
}

bool MSWindowsDefaultClass::MatchCreateStruct(WPARAM, LPARAM lParam)
{
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // A class given by atom carries a small number in place of a pointer, and reading it as a
    // string would fault.
    if (!create || IS_INTRESOURCE(create->lpszClass) || !className)
        return false;
    return NameOf(create->lpszClass) == className && NameOf(create->lpszName) == NameOf(caption);
}

bool MSWindowsDefaultClass::RegisterSharedClass(HINSTANCE moduleInstance, UINT style, HICON icon, HBRUSH background)
{
    instance = moduleInstance;
    WNDCLASSW windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = SharedWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass) != 0;
}

bool MSWindowsDefaultClass::UnregisterSharedClass()
{
    UnregisterClassW(className, instance);
    instance = nullptr;
    return true;
}
