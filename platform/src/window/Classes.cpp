// Window classes and registered message names.
#include <algorithm>

#include "DeviceWindows.h"
#include "WindowState.h"
#include "platform/errors.h"
#include "platform/strings.h"

using namespace window;

namespace {

std::u16string Text(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// The class of that name and instance, or end with the last error set (lock held).
WindowManager::ClassTable::iterator Named(WindowManager& manager, LPCWSTR className, HINSTANCE instance)
{
    // The null test and the test for an integer packed into the pointer come before Upper, which
    // reads the name as a string. An atom passed in place of a name therefore finds nothing. The
    // iterator is good only while the caller keeps the lock.
    auto it = className && !IS_INTRESOURCE(className) ? manager.FindClass(Upper(className), instance)
                                                      : manager.classes.end();
    if (it == manager.classes.end())
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return it;
}

} // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName || !*windowClass->lpszClassName ||
        windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const std::u16string key = Upper(windowClass->lpszClassName);
    // Keys are uppercase and may repeat, so the instance decides: "Panel" and "PANEL" from one
    // hInstance clash, while two instances can each own a class of that name.
    const auto [first, last] = manager.classes.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second->description.hInstance == windowClass->hInstance) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto entry = std::make_shared<WindowClass>();
    entry->name = windowClass->lpszClassName;
    if (!IS_INTRESOURCE(windowClass->lpszMenuName))
        entry->menuName = Text(windowClass->lpszMenuName);
    entry->description = *windowClass;
    // The struct copy still points at the caller's strings, which may not outlive this call, so
    // the name and menu pointers are turned to the entry's own copies. Those stay put because the
    // entry lives on the heap behind a shared_ptr. An integer menu resource needs no copy and
    // keeps its value.
    entry->description.lpszClassName = entry->name.c_str();
    if (!IS_INTRESOURCE(windowClass->lpszMenuName))
        entry->description.lpszMenuName = entry->menuName.c_str();
    entry->atom = manager.nextAtom++;
    manager.classes.emplace(key, entry);
    return entry->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    auto it = Named(manager, className, instance);
    if (it == manager.classes.end())
        return FALSE;
    // A class whose count of windows is above zero stays registered, and the refused call changes
    // nothing.
    if (it->second->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    manager.classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out)
{
    if (!out)
        return FALSE;
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    // The caller receives a copy of the struct, but its name and menu pointers still lead into the
    // class entry and end with it.
    auto it = Named(manager, className, instance);
    if (it == manager.classes.end())
        return FALSE;
    *out = it->second->description;
    return TRUE;
}

int GetClassNameW(HWND handle, LPWSTR buffer, int size)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window || !buffer || size <= 0) {
        // An unknown window is reported first; a null buffer or a size of zero or less counts as a
        // buffer that is too small.
        SetLastError(window ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CopyText(window->windowClass->name, buffer, size);
}

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string key = Upper(name);
    // Every process of the device gives a name the same number.
    if (const std::optional<UINT> number = DeviceMessageNumber(key)) {
        // Zero means the device's table is full, and that answer is final. Only an absent number,
        // when the table cannot be used, leads on to the process's own table below.
        if (*number == 0)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return *number;
    }
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    // Numbers given from here on are known to this process alone, and they draw on the same
    // counter as class atoms.
    auto it = manager.messageNames.find(key);
    if (it != manager.messageNames.end())
        return it->second;
    if (manager.nextAtom == 0) { // all 16384 numbers taken
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const UINT number = manager.nextAtom++;
    manager.messageNames.emplace(key, number);
    return number;
}
