// Focus, activation, the foreground window and capture.
#include "DeviceWindows.h"
#include "WindowState.h"
#include "platform/errors.h"

using namespace window;

namespace {

// The caller holds the lock. A handle the manager can't find counts as not on this thread, so one
// test covers both refusals.
bool OnThisThread(const WindowManager& manager, HWND handle)
{
    const Window* window = manager.Find(handle);
    return window && window->thread == CurrentThread();
}

// Packs the WM_ACTIVATE wParam: the state in the low word, 1 in the high word for a minimized
// window. WA_ACTIVE (1) for a minimized window gives 0x00010001.
WPARAM ActivateParam(WORD state, HWND handle)
{
    return MAKEWPARAM(state, IsIconic(handle) ? 1 : 0);
}

} // namespace

// Activates the window's root first if needed, then moves the thread's focus between WM_KILLFOCUS
// and WM_SETFOCUS. The lock is taken in short stretches, because the messages run window
// procedures that call back into these functions.
HWND SetFocus(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    HWND root = nullptr;
    {
        Lock lock(manager.mutex);
        if (handle && !OnThisThread(manager, handle)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (queue.focus == handle)
            return handle;
        root = handle ? RootOf(manager, handle) : nullptr;
        // A null root means that no activation is needed: its root is active already, or it is the
        // desktop, or the focus is only being cleared.
        if (root == queue.active || root == manager.desktop)
            root = nullptr;
    }
    if (root)
        SetActiveWindow(root);
    HWND previous;
    {
        Lock lock(manager.mutex);
        // Read again, since the procedures that ran during activation may have moved the focus,
        // even to this very window.
        previous = queue.focus;
    }
    if (previous == handle)
        return previous;
    if (previous)
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    {
        Lock lock(manager.mutex);
        // The WM_KILLFOCUS handler may have destroyed the window; the focus is then left empty
        // rather than on a dead handle.
        queue.focus = handle && manager.Find(handle) ? handle : nullptr;
    }
    if (handle)
        SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    return queue.focus;
}

// Takes a window of the calling thread without WS_CHILD, or null to leave the thread with no
// active window. The return value is the window that was active before, and null also stands for a
// refusal.
HWND SetActiveWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    HWND previous;
    {
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (handle && (!window || window->thread != CurrentThread() || (window->style & WS_CHILD))) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        previous = queue.active;
        // Nothing is sent when nothing changes, which also ends the recursion when a WM_ACTIVATE
        // handler activates the same window again.
        if (previous == handle)
            return previous;
        // Set before any message goes out, so that handlers asking for the active or foreground
        // window see the new one.
        queue.active = handle;
        manager.foreground = handle;
        if (window) {
            Reorder(manager, *window, HWND_TOP);
            // The window and its owner both remember it. SetForegroundWindow uses this to bring a
            // dialog forward when asked for its owner.
            window->lastActivePopup = handle;
            if (Window* owner = manager.Find(window->owner))
                owner->lastActivePopup = handle;
        }
    }
    NoteShellChange();
    // The old window hears of the change before the new one does, and each message names the other
    // window in lParam.
    if (previous)
        SendMessageW(previous, WM_ACTIVATE, ActivateParam(WA_INACTIVE, previous), reinterpret_cast<LPARAM>(handle));
    if (handle)
        SendMessageW(handle, WM_ACTIVATE, ActivateParam(WA_ACTIVE, handle), reinterpret_cast<LPARAM>(previous));
    else
        SetFocus(nullptr);
    return previous;
}

HWND GetActiveWindow()
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    return queue.active;
}

BOOL SetForegroundWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    // The lowest bit is a flag, not part of the handle: 0x1235 means window 0x1234, with its last
    // active popup preferred.
    const auto bits = reinterpret_cast<std::uintptr_t>(handle);
    HWND target = reinterpret_cast<HWND>(bits & ~std::uintptr_t{1});
    bool local;
    HWND hidden = nullptr; // the window the desktop hides, to be restored
    {
        Lock lock(manager.mutex);
        Window* window = manager.Find(target);
        if (!window && target) {
            // Another process's window comes forward on its own thread.
            lock.unlock();
            // The flag travels as wParam, so the other process can make the same choice of popup.
            // A reply of 0 counts as failure.
            return FindDeviceWindow(target) && SendMessageW(target, WM_REQUEST_FOREGROUND, bits & 1, 0) ? TRUE : FALSE;
        }
        if (!window || target == manager.desktop)
            return FALSE;
        // Noted before the popup may take the window's place: the window asked for is the one
        // restored, even when its popup gets activated.
        if ((window->style & WS_MINIMIZE) || manager.BehindDesktop(target))
            hidden = target;
        // A popup that is gone or not visible is passed over, and the window itself comes forward.
        if (bits & 1)
            if (const Window* popup = manager.Find(window->lastActivePopup); popup && manager.Visible(*popup))
                window = manager.Find(window->lastActivePopup);
        target = ToHandle(window->id);
        local = window->thread == CurrentThread();
        if (!local) {
            // The owning thread learns of it when it next activates a window.
            manager.foreground = target;
            Reorder(manager, *window, HWND_TOP);
        }
    }
    // On the device a window comes forward from behind the desktop restored.
    if (local && hidden)
        ShowWindow(hidden, SW_RESTORE);
    // Runs after the lock is released, since SetActiveWindow takes it and sends messages. The
    // other branch calls NoteShellChange itself because SetActiveWindow is not run there.
    if (local)
        SetActiveWindow(target);
    else
        NoteShellChange();
    return TRUE;
}

HWND GetForegroundWindow()
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    return manager.foreground;
}

// Capture is kept per thread and only for the thread's own windows. The new holder is stored
// before the old one gets WM_CAPTURECHANGED, so its handler already sees the change.
HWND SetCapture(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    HWND previous;
    {
        Lock lock(manager.mutex);
        if (!OnThisThread(manager, handle))
            return nullptr;
        previous = queue.capture;
        queue.capture = handle;
    }
    if (previous && previous != handle)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previous;
}

// Succeeds even when nothing was captured; a message goes out only if a window really lost the
// capture, with a null lParam for no successor.
BOOL ReleaseCapture()
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    HWND previous;
    {
        Lock lock(manager.mutex);
        previous = queue.capture;
        queue.capture = nullptr;
    }
    if (previous)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    return queue.capture;
}

// Picks the successor of a lost window: its owner if that can be activated, else the first
// suitable top-level window in list order, else none.
void window::ActivateAfterLoss(HWND lost, HWND owner)
{
    WindowManager& manager = WindowManager::Instance();
    HWND next = nullptr;
    {
        Lock lock(manager.mutex);
        // Other threads' windows are excluded because SetActiveWindow would refuse them.
        const auto candidate = [&](HWND handle) {
            const Window* window = manager.Find(handle);
            return window && handle != lost && !manager.BehindDesktop(handle) && handle != manager.desktop &&
                   window->thread == CurrentThread() &&
                   (window->style & WS_VISIBLE) && !(window->style & (WS_DISABLED | WS_MINIMIZE)) &&
                   !(window->exStyle & WS_EX_NOACTIVATE);
        };
        if (const Window* window = manager.Find(lost); window && !owner)
            owner = window->owner;
        if (candidate(owner))
            next = owner;
        for (auto it = manager.topLevel.begin(); !next && it != manager.topLevel.end(); ++it)
            if (candidate(*it))
                next = *it;
        // Cleared here because SetActiveWindow returns early, without touching the foreground,
        // when the thread's active window is already the one passed, such as null.
        if (manager.foreground == lost)
            manager.foreground = nullptr;
    }
    NoteShellChange();
    SetActiveWindow(next);
}
