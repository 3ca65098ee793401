// Tap-and-hold: whether the pen stays down, and still, long enough.
#include <algorithm>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/shell.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/src/window/WindowState.h"
#include "platform/time.h"

namespace {

enum class Input { None, Swallowed, EndsGesture };

// Whether a pen message lies within the slop of the pen-down's screen point.
bool Near(const MSG& message, POINT down)
{
    POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(message.lParam))),
             static_cast<short>(HIWORD(static_cast<std::uintptr_t>(message.lParam)))};
    ClientToScreen(message.hwnd, &at);
    const int slop = controls::Scaled(GESTURE_SLOP);
    return std::abs(at.x - down.x) <= slop && std::abs(at.y - down.y) <= slop;
}

// Looks at the waiting input: the pen's small moves are taken; anything else
// ends the gesture and stays queued for the caller.
Input LookAtInput(POINT down)
{
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE))
        return Input::EndsGesture;
    if (!PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE))
        return Input::None;
    if (message.message != WM_MOUSEMOVE || !Near(message, down))
        return Input::EndsGesture;
    PeekMessageW(&message, message.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
    return Input::Swallowed;
}

// Dispatches one message that is not input, or waits for the next message;
// false on WM_QUIT, which is posted again for the loop outside.
bool PumpOtherThanInput()
{
    MSG message;
    const bool got = PeekMessageW(&message, nullptr, 0, WM_KEYFIRST - 1, PM_REMOVE) ||
                     PeekMessageW(&message, nullptr, WM_KEYLAST + 1, WM_MOUSEFIRST - 1, PM_REMOVE) ||
                     PeekMessageW(&message, nullptr, WM_MOUSELAST + 1, 0xFFFFFFFF, PM_REMOVE);
    if (!got) {
        WaitMessage();
        return true;
    }
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    DispatchMessageW(&message);
    return true;
}

} // namespace

DWORD SHRecognizeGesture(SHRGINFO* info)
{
    if (!info || info->cbSize < sizeof(SHRGINFO) || info->dwFlags != SHRG_RETURNCMD || !IsWindow(info->hwndClient)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    POINT down = info->ptDown;
    ClientToScreen(info->hwndClient, &down);
    const std::uint64_t held = std::min(window::PenDownTime(), CurrentClock().Milliseconds()) + GESTURE_HOLD_MS;
    UINT_PTR wakeUp = 0;
    DWORD result = 0;
    for (;;) {
        const Input input = LookAtInput(down);
        if (input == Input::EndsGesture || (input == Input::None && GetAsyncKeyState(VK_LBUTTON) >= 0))
            break;
        if (input == Input::Swallowed)
            continue;
        const std::uint64_t now = CurrentClock().Milliseconds();
        if (now >= held) {
            result = GN_CONTEXTMENU;
            break;
        }
        if (!wakeUp)
            wakeUp = SetTimer(nullptr, 0, static_cast<UINT>(held - now), nullptr);
        if (!PumpOtherThanInput())
            break;
    }
    if (wakeUp)
        KillTimer(nullptr, wakeUp);
    return result;
}
