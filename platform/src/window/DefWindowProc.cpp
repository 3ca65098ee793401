// The default handling of messages, and calling a kept procedure.
#include "DeviceWindows.h"
#include "WindowState.h"
#include "platform/controls.h"
#include "platform/gdi.h"

using namespace window;

namespace {

// Null is stored as empty text. A window that is already published has its device entry rewritten
// under the same lock, so other processes find the new text. The style is copied out as a bool
// because the window pointer must not be used after the lock is released, and NoteShellChange runs
// unlocked.
LRESULT SetText(HWND handle, LPCWSTR text)
{
    WindowManager& manager = WindowManager::Instance();
    bool topLevel;
    {
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (!window)
            return FALSE;
        window->text = text ? text : u"";
        if (!window->published.empty())
            PublishWindow(manager, *window);
        topLevel = !(window->style & WS_CHILD);
    }
    if (topLevel)
        NoteShellChange();
    return TRUE;
}

LRESULT GetText(HWND handle, LPWSTR buffer, int size, bool lengthOnly)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window)
        return 0;
    // The length is in UTF-16 units without a terminator. That path never touches the buffer, so
    // WM_GETTEXTLENGTH can pass null.
    return lengthOnly ? static_cast<LRESULT>(window->text.size()) : CopyText(window->text, buffer, size);
}

WNDCLASSW ClassOf(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    // Returned by value so that callers can go on without the lock. An unknown window gives a
    // zeroed struct, whose null brush and cursor make EraseBackground and WM_SETCURSOR report that
    // they did nothing.
    return window ? window->windowClass->description : WNDCLASSW{};
}

LRESULT EraseBackground(HWND handle, HDC dc)
{
    const WNDCLASSW description = ClassOf(handle);
    if (!description.hbrBackground)
        return 0;
    RECT client;
    GetClientRect(handle, &client);
    FillRect(dc, &client, description.hbrBackground);
    return 1;
}

void Paint(HWND handle)
{
    // Nothing is drawn, but the pair still matters: in the Win32 model BeginPaint validates the
    // update region, and without that the same WM_PAINT would keep coming back.
    PAINTSTRUCT paint;
    if (BeginPaint(handle, &paint))
        EndPaint(handle, &paint);
}

void Activate(HWND handle, WPARAM wParam)
{
    // A nonzero high word means the window is minimized, and then it takes no focus. Otherwise
    // focus moves only if it lies outside the window, so an edit field inside it that already has
    // the focus keeps it.
    if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam))
        return;
    const HWND focus = GetFocus();
    if (focus != handle && !IsChild(handle, focus))
        SetFocus(handle);
}

void PositionChanged(HWND handle, const WINDOWPOS* position)
{
    if (!position)
        return;
    // WM_MOVE and WM_SIZE are born here, so a procedure that handles WM_WINDOWPOSCHANGED without
    // passing it on gets neither from this path. The WORD casts keep a negative coordinate within
    // its half of lParam: x = -8 becomes 0xFFF8 and does not spill into y. The size sent is that
    // of the client area, not the cx and cy of the WINDOWPOS.
    if (!(position->flags & SWP_NOMOVE))
        SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(position->x), static_cast<WORD>(position->y)));
    if (!(position->flags & SWP_NOSIZE)) {
        RECT client{};
        GetClientRect(handle, &client);
        SendMessageW(handle, WM_SIZE, IsIconic(handle) ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
}

// A child asks its parent first.
LRESULT ToParent(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A parent that also falls back to the default handling asks its own parent in turn, so the
    // message climbs until someone answers or a window without WS_CHILD is reached.
    const LONG_PTR style = GetWindowLongW(handle, GWL_STYLE);
    if (!(style & WS_CHILD))
        return 0;
    return SendMessageW(GetParent(handle), message, wParam, lParam);
}

} // namespace

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SETTEXT: return SetText(handle, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return GetText(handle, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam), false);
    case WM_GETTEXTLENGTH: return GetText(handle, nullptr, 0, true);
    case WM_PAINT: Paint(handle); return 0;
    case WM_ERASEBKGND: return EraseBackground(handle, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE: Activate(handle, wParam); return 0;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: PositionChanged(handle, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_SETCURSOR: {
        if (ToParent(handle, message, wParam, lParam))
            return TRUE;
        const HCURSOR cursor = ClassOf(handle).hCursor;
        // The low word of lParam is the hit-test code. The class cursor applies to the client area
        // alone, and only after the parent has declined with zero.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT || !cursor)
            return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    case WM_HELP: return ToParent(handle, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_CAPTURECHANGED: return ScrollBarInput(handle, message, wParam, lParam);
    default: return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}
