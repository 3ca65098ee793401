// Input as a person gives it: keys to the focus window, the stylus to the
// window under it or the capture window.
#include "WindowState.h"
#include "platform/controls.h"
#include "platform/time.h"

using namespace window;

namespace {

// The thread that input goes to: the foreground window's, else the caller's.
ThreadQueue* InputQueue(WindowManager& manager)
{
    if (const Window* foreground = manager.Find(manager.foreground))
        if (ThreadQueue* queue = manager.QueueOf(foreground->thread))
            return queue;
    return manager.QueueOf(CurrentThread());
}

// Where the stylus is on the window: its client area or a scroll bar (the
// one it holds while captured by a press on it).
WORD Part(HWND target, bool captured, POINT screen)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(target);
    if (!window)
        return HTCLIENT;
    if (captured) {
        const WORD bar = PressedBar(*window);
        return bar != HTNOWHERE ? bar : HTCLIENT;
    }
    const RECT place = manager.ScreenRect(*window);
    return HitTest(*window, POINT{screen.x - place.left, screen.y - place.top});
}

// The stylus outside the client area: WM_NC... with the part and the
// screen point.
BOOL PostNonClient(HWND target, WORD hit, UINT message, int screenX, int screenY, InputPlace place)
{
    UINT nonClient;
    switch (message) {
    case WM_MOUSEMOVE: nonClient = WM_NCMOUSEMOVE; break;
    case WM_LBUTTONDOWN: nonClient = WM_NCLBUTTONDOWN; break;
    case WM_LBUTTONUP: nonClient = WM_NCLBUTTONUP; break;
    default: return FALSE;
    }
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const LPARAM point = MAKELPARAM(static_cast<WORD>(screenX), static_cast<WORD>(screenY));
    return PostInput(manager, target, nonClient, hit, point, place) ? TRUE : FALSE;
}

} // namespace

std::uint64_t window::PenDownTime()
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    return manager.penDownTime;
}

BOOL window::InjectTypedKey(BYTE virtualKey, bool down, std::u16string_view characters, bool typed,
                            InputPlace place)
{
    WindowManager& manager = WindowManager::Instance();
    CurrentQueue();
    Lock lock(manager.mutex);
    BYTE& state = manager.asyncKeys[virtualKey];
    const bool wasDown = (state & 0x80) != 0;
    if (down && !wasDown)
        state ^= 0x01;
    state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
    ThreadQueue* queue = InputQueue(manager);
    if (!queue)
        return FALSE;
    HWND target = queue->focus ? queue->focus : queue->active;
    if (!target)
        return FALSE;
    // Repeat count 1; bit 30 the previous state; bit 31 set on release.
    const DWORD flags = 1u | (wasDown ? 1u << 30 : 0u) | (down ? 0u : 1u << 31) | (typed ? TypedKeyFlag : 0u);
    const auto lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
    // Put first, the characters go in back to front: the key leads them.
    if (place == InputPlace::First)
        for (auto it = characters.rbegin(); it != characters.rend(); ++it)
            PostInput(manager, target, WM_CHAR, *it, lParam, place);
    if (!PostInput(manager, target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, lParam, place))
        return FALSE;
    if (place == InputPlace::Last)
        for (char16_t character : characters)
            PostInput(manager, target, WM_CHAR, character, lParam, place);
    return TRUE;
}

BOOL InjectKey(BYTE virtualKey, BOOL down)
{
    return InjectTypedKey(virtualKey, down != FALSE, {}, false);
}

BOOL InjectStylus(UINT message, int screenX, int screenY)
{
    return InjectStylusAt(message, screenX, screenY, InputPlace::Last);
}

BOOL window::InjectStylusAt(UINT message, int screenX, int screenY, InputPlace place)
{
    WindowManager& manager = WindowManager::Instance();
    CurrentQueue();
    HWND target = nullptr;
    {
        Lock lock(manager.mutex);
        if (ThreadQueue* queue = InputQueue(manager))
            target = queue->capture;
        manager.stylus = POINT{screenX, screenY};
        BYTE& left = manager.asyncKeys[VK_LBUTTON];
        if (message == WM_LBUTTONDOWN) {
            left |= 0x80;
            manager.penDownTime = CurrentClock().Milliseconds();
        }
        if (message == WM_LBUTTONUP)
            left &= static_cast<BYTE>(~0x80);
    }
    const bool captured = target != nullptr;
    if (!target)
        target = WindowFromPoint(POINT{screenX, screenY});
    if (!target || target == GetDesktopWindow())
        return FALSE;
    const WORD hit = Part(target, captured, POINT{screenX, screenY});
    if (!captured)
        SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, static_cast<WORD>(message)));
    if (hit != HTCLIENT)
        return PostNonClient(target, hit, message, screenX, screenY, place);
    POINT point{screenX, screenY};
    ScreenToClient(target, &point);
    Lock lock(manager.mutex);
    const bool penDown = (manager.asyncKeys[VK_LBUTTON] & 0x80) != 0;
    const WPARAM keys = (penDown ? MK_LBUTTON : 0) | (message == WM_RBUTTONDOWN ? MK_RBUTTON : 0);
    // Negative client coordinates wrap, as the receivers expect.
    const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    return PostInput(manager, target, message, keys, position, place) ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    *point = manager.stylus;
    return TRUE;
}
