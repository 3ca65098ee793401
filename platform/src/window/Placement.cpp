// Where windows are: position, size, z-order, visibility and enabling.
#include <algorithm>
#include <utility>
#include <vector>

#include "DeviceWindows.h"
#include "WindowState.h"
#include "WindowSurfaces.h"
#include "platform/errors.h"
#include "platform/gdi.h"

using namespace window;

namespace {

// Replaces the old update area instead of joining it, since the whole client area is taken.
// Callers change the window's place first, so that ClientRect gives the new size.
void InvalidateWhole(WindowManager& manager, Window& window)
{
    window.update = ClientRect(window);
    window.erase = true;
    UpdatePaintState(manager, window);
}

// Each window keeps its own update area, so marking a parent does not mark its children. Hidden
// children are marked as well.
void InvalidateTree(WindowManager& manager, Window& window)
{
    InvalidateWhole(manager, window);
    for (HWND child : window.children)
        if (Window* c = manager.Find(child))
            InvalidateTree(manager, *c);
}

// Top-level windows stay in front of the desktop unless put behind it.
std::vector<HWND>::iterator Bottom(WindowManager& manager, std::vector<HWND>& siblings)
{
    // Comparing addresses tells the top-level list from a list of children. For [A, desktop, C]
    // the result points at the desktop, and inserting there puts a window between A and the
    // desktop.
    if (&siblings == &manager.topLevel)
        return std::find(siblings.begin(), siblings.end(), manager.desktop);
    return siblings.end();
}

} // namespace

// Moves a window within its siblings' list, which runs front to back. The caller holds the
// manager's lock. If insertAfter is the window itself or a handle that is not a sibling, nothing
// changes, not even the topmost style.
void window::Reorder(WindowManager& manager, Window& window, HWND insertAfter)
{
    const HWND handle = ToHandle(window.id);
    std::vector<HWND>& siblings = manager.Siblings(window);
    if (insertAfter == handle)
        return;
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST &&
        insertAfter != HWND_NOTOPMOST && std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
        return;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    NoteScreenChange(manager);
    if (insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST)
        window.exStyle &= ~WS_EX_TOPMOST;
    // The position is looked up only after the erase above, which would have invalidated an
    // earlier iterator.
    std::vector<HWND>::iterator at;
    if (insertAfter == HWND_BOTTOM)
        at = Bottom(manager, siblings);
    else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        at = siblings.begin();
    else
        at = std::find(siblings.begin(), siblings.end(), insertAfter) + 1;
    // Topmost windows stay in front of the others.
    if (!(window.exStyle & WS_EX_TOPMOST))
        while (at != siblings.end()) {
            // Walks past topmost windows at the chosen position. With T topmost in [T, A, B],
            // moving B to HWND_TOP first points at T, then steps over it and gives [T, B, A].
            const Window* front = manager.Find(*at);
            if (!front || !(front->exStyle & WS_EX_TOPMOST))
                break;
            ++at;
        }
    siblings.insert(at, handle);
    // Windows owned by this one must end up on the same side of the desktop. FollowOwner calls
    // Reorder again for each it moves, so windows owned by those follow too.
    if (&siblings == &manager.topLevel)
        FollowOwner(manager, handle);
}

// Moves owned windows that are on the other side of the desktop from their owner; topmost ones
// stay put. If Owner has gone behind in [D, A, desktop, Owner] and owns D, the result is [A,
// desktop, D, Owner].
void window::FollowOwner(WindowManager& manager, HWND owner)
{
    const bool hidden = manager.BehindDesktop(owner);
    // Collected first and moved afterwards, because Reorder changes the topLevel list this loop
    // walks.
    std::vector<Window*> owned;
    for (HWND handle : manager.topLevel)
        if (Window* w = manager.Find(handle);
            w && w->owner == owner && !(w->exStyle & WS_EX_TOPMOST) && manager.BehindDesktop(handle) != hidden)
            owned.push_back(w);
    for (Window* w : owned)
        Reorder(manager, *w, hidden ? manager.desktop : HWND_TOP);
}

namespace {

struct Change {
    // The shared pointer keeps the window object alive after the lock is released, even if a
    // message handler destroys the window.
    std::shared_ptr<Window> window;
    WINDOWPOS position{};
    bool topLevel = false;
};

// Makes the whole change under the lock but sends no message; the callers do that from the
// returned Change, once the lock is free. An unknown handle sets the last error and gives nullopt.
std::optional<Change> Apply(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    std::shared_ptr<Window> window = manager.Share(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    RECT place = window->place;
    if (!(flags & SWP_NOMOVE))
        place = RECT{x, y, x + window->Width(), y + window->Height()};
    if (!(flags & SWP_NOSIZE)) {
        // The size is laid out from the new left and top. {10,10,110,60} moved to (30,20) is
        // {30,20,130,70}, and a size of 50x40 then makes it {30,20,80,60}. Negative sizes become
        // 0.
        place.right = place.left + std::max(width, 0);
        place.bottom = place.top + std::max(height, 0);
    }
    // Both comparisons need the old place, so they come before it is overwritten.
    const bool moved = place.left != window->place.left || place.top != window->place.top;
    // A changed frame (shown or hidden scroll bars) changes the client area.
    const bool sized = place.right - place.left != window->Width() || place.bottom - place.top != window->Height() ||
                       (flags & SWP_FRAMECHANGED);
    window->place = place;
    NoteScreenChange(manager);
    if (!(flags & SWP_NOZORDER))
        Reorder(manager, *window, insertAfter);
    if (flags & SWP_SHOWWINDOW) {
        // Only a window that was hidden needs repainting in full. ShowWindow sets WS_VISIBLE and
        // invalidates before it calls SetWindowPos, so the tree is not invalidated again here.
        if (!(window->style & WS_VISIBLE))
            InvalidateTree(manager, *window);
        window->style |= WS_VISIBLE;
    }
    if (flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    if (sized) {
        // Needs the new place and style already stored, as the surface takes its size from
        // ClientRect. With SWP_NOREDRAW the pixels carried over stay and no update area is added.
        ResizeSurface(*window);
        if (!(flags & SWP_NOREDRAW))
            InvalidateWhole(manager, *window);
    }
    Change change;
    change.window = window;
    change.topLevel = !(window->style & WS_CHILD);
    // The message reports what really changed, not what was asked for. Moving a window to where it
    // already is adds SWP_NOMOVE, and SWP_FRAMECHANGED removes SWP_NOSIZE even if the caller
    // passed it.
    change.position = WINDOWPOS{handle, insertAfter, static_cast<int>(place.left), static_cast<int>(place.top),
                                window->Width(), window->Height(),
                                (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE)};
    return change;
}

} // namespace

void window::ScreenChanged()
{
    WindowManager& manager = WindowManager::Instance();
    const SIZE screen = ScreenSize();
    // The desktop gets its new size before anyone is told, so a handler that asks for its
    // rectangle sees the new one.
    SetWindowPos(manager.desktop, nullptr, 0, 0, screen.cx, screen.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Gathered under the lock and used after it, since handlers may create, destroy or reorder
    // windows while the messages go out.
    std::vector<std::pair<HWND, bool>> told; // each top-level window, and whether the caller's thread owns it
    {
        Lock lock(manager.mutex);
        for (HWND handle : manager.topLevel)
            if (const Window* window = manager.Find(handle); window && handle != manager.desktop)
                told.emplace_back(handle, window->thread == CurrentThread());
    }
    // Another thread's windows hear it when that thread next pumps: a send
    // could wait on a thread that is not pumping.
    for (const auto& [handle, own] : told)
        if (own)
            SendMessageW(handle, WM_SETTINGCHANGE, SETTINGCHANGE_SCREEN, 0);
        else
            PostMessageW(handle, WM_SETTINGCHANGE, SETTINGCHANGE_SCREEN, 0);
}

// Refits this thread's windows that spanned the full width just below the title bar, keeping their
// distance from the bottom. If top is 26 and the screen goes from 240x320 to 320x240, a window
// ending at 294 has 26 below it and becomes 320 wide and 240 - 26 - 26 = 188 high.
void window::ScreenTurned(SIZE before)
{
    WindowManager& manager = WindowManager::Instance();
    const int top = TITLE_BAR_HEIGHT * GetScreenDpi() / 96;
    std::vector<std::pair<HWND, LONG>> full; // each window, and its distance from the screen's bottom
    {
        Lock lock(manager.mutex);
        for (HWND handle : manager.topLevel) {
            const Window* window = manager.Find(handle);
            if (window && handle != manager.desktop && window->thread == CurrentThread() &&
                window->place.left == 0 && window->place.right == before.cx && window->place.top == top)
                full.emplace_back(handle, before.cy - window->place.bottom);
        }
    }
    // The windows are picked before this call because its message handlers may move them, after
    // which they would no longer match the old screen.
    ScreenChanged();
    const SIZE screen = ScreenSize();
    for (const auto& [handle, below] : full)
        SetWindowPos(handle, nullptr, 0, top, screen.cx, std::max<LONG>(screen.cy - below - top, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes only the order: the window keeps WS_VISIBLE, and WS_MINIMIZE is left to ShowWindow. For
// a child, Reorder refuses since the desktop is not among its siblings, and the function returns
// without a message.
void window::MoveBehindDesktop(HWND handle)
{
    std::optional<Change> change = Apply(handle, WindowManager::Instance().desktop, 0, 0, 0, 0,
                                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!change || !change->topLevel)
        return;
    // A window behind the desktop must not stay active, so activation is passed on before the
    // window hears of its new position.
    if (GetActiveWindow() == handle || GetForegroundWindow() == handle)
        ActivateAfterLoss(handle);
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&change->position));
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    std::optional<Change> change = Apply(handle, insertAfter, x, y, width, height, flags);
    if (!change)
        return FALSE;
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&change->position));
    // Activation goes with a change of order: SWP_NOZORDER prevents it just as SWP_NOACTIVATE
    // does. Only a visible top-level window of the calling thread is activated. Visibility is
    // asked anew because the handler above may have hidden or destroyed the window.
    if (change->topLevel && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && !(flags & SWP_NOZORDER) &&
        !(change->window->exStyle & WS_EX_NOACTIVATE) && change->window->thread == CurrentThread() &&
        IsWindowVisible(handle))
        SetActiveWindow(handle);
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    // The null insertAfter equals HWND_TOP, but SWP_NOZORDER keeps it from being used.
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Passes neither SWP_NOACTIVATE nor SWP_NOZORDER, so SetWindowPos may also activate the window.
BOOL BringWindowToTop(HWND handle) { return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    return rect && Inspect(handle, [rect](WindowManager& manager, Window& window) { *rect = manager.ScreenRect(window); });
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    return rect && Inspect(handle, [rect](WindowManager&, Window& window) {
               *rect = ClientRect(window);
           });
}

namespace {

// The client area starts at the window's own top-left corner, so one offset serves both
// directions. For a window at (30,40), sign 1 turns (5,5) into (35,45) and sign -1 turns it back.
BOOL Translate(HWND handle, POINT* point, int sign)
{
    return point && Inspect(handle, [point, sign](WindowManager& manager, Window& window) {
               const RECT rect = manager.ScreenRect(window);
               point->x += sign * rect.left;
               point->y += sign * rect.top;
           });
}

// The right and bottom edges lie outside, so of two windows that touch, only one contains a point
// on the shared edge.
bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

BOOL ClientToScreen(HWND handle, POINT* point) { return Translate(handle, point, 1); }
BOOL ScreenToClient(HWND handle, POINT* point) { return Translate(handle, point, -1); }

// Goes down one level per round, taking the frontmost visible window that contains the point. The
// lock is held throughout because level points into the windows' own lists.
HWND WindowFromPoint(POINT point)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const std::vector<HWND>* level = &manager.topLevel;
    HWND found = nullptr;
    POINT local = point;
    for (bool descended = true; descended;) {
        descended = false;
        for (HWND handle : *level) {
            const Window* window = manager.Find(handle);
            if (!window || !(window->style & WS_VISIBLE) || !Contains(window->place, local))
                continue;
            // A disabled child gives the point to its parent, while a disabled top-level window is
            // returned itself. Siblings behind it are not tried.
            if (window->style & WS_DISABLED)
                return found ? found : handle;
            found = handle;
            // Children's places are relative to their parent, so the point is made relative before
            // the next level is searched.
            local.x -= window->place.left;
            local.y -= window->place.top;
            // Children live in the client area, not under the scroll bars.
            if (!Contains(ClientRect(*window), local))
                return found;
            level = &window->children;
            descended = true;
            break;
        }
    }
    return found;
}

namespace {

// A window of another process is shown on its own thread.
BOOL ShowRemote(HWND handle, int command)
{
    if (!FindDeviceWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // In the owning process the request reaches ServeRequest, which calls ShowWindow there and
    // sends its result back.
    return SendMessageW(handle, WM_REQUEST_SHOWWINDOW, static_cast<WPARAM>(command), 0) ? TRUE : FALSE;
}

bool Minimizes(int command)
{
    return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
}

// SW_SHOW and SW_SHOWNA leave a minimised window as it is.
bool Restores(int command) { return command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOW; }

} // namespace

// Returns whether the window was visible before, not whether the call succeeded. State is read and
// changed under the lock in short blocks, and messages are sent between them.
BOOL ShowWindow(HWND handle, int command)
{
    WindowManager& manager = WindowManager::Instance();
    std::shared_ptr<Window> window;
    bool wasVisible;
    bool show;
    bool toFront = false;
    const bool minimize = Minimizes(command);
    {
        Lock lock(manager.mutex);
        window = manager.Share(handle);
        if (!window) {
            // The remote call sends a message and waits for its answer, which must not happen with
            // the lock held.
            lock.unlock();
            return ShowRemote(handle, command);
        }
        if (handle == manager.desktop)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        // SW_MINIMIZE leaves a hidden window hidden, though it still sets WS_MINIMIZE, whereas
        // SW_SHOWMINIMIZED shows it.
        show = command != SW_HIDE && (command != SW_MINIMIZE || wasVisible);
        const bool child = (window->style & WS_CHILD) != 0;
        if (minimize) {
            window->style |= WS_MINIMIZE;
            if (child)
                Reorder(manager, *window, HWND_BOTTOM);
        } else if (Restores(command)) {
            // A window the desktop hides comes back in front of it.
            toFront = !child && ((window->style & WS_MINIMIZE) || manager.BehindDesktop(handle));
            window->style &= ~WS_MINIMIZE;
        }
    }
    const bool topLevel = !(window->style & WS_CHILD);
    if (show != wasVisible) {
        // Sent before the style changes, so the handler still finds the old visibility.
        SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        {
            Lock lock(manager.mutex);
            if (show) {
                window->style |= WS_VISIBLE;
                InvalidateTree(manager, *window);
            } else {
                window->style &= ~WS_VISIBLE;
            }
        }
        // The style is already set; this call marks the screen as changed and sends
        // WM_WINDOWPOSCHANGED.
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (minimize) {
        // The device minimises a window by putting it behind the desktop.
        if (topLevel)
            MoveBehindDesktop(handle);
        SendMessageW(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if (!show) {
        if (topLevel && (GetActiveWindow() == handle || GetForegroundWindow() == handle))
            ActivateAfterLoss(handle);
    } else {
        // Moves without activating, so that the test below alone decides about activation:
        // SW_SHOWNOACTIVATE brings a minimised window to the front but leaves it inactive.
        if (toFront)
            SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A window left minimised stays behind the desktop, inactive.
        if (topLevel && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !IsIconic(handle) &&
            !(window->exStyle & WS_EX_NOACTIVATE) && window->thread == CurrentThread())
            SetActiveWindow(handle);
    }
    return wasVisible ? TRUE : FALSE;
}

// Returns nullopt for a message that is not a request, which sets it apart from a request answered
// with 0.
std::optional<LRESULT> window::ServeRequest(HWND handle, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_REQUEST_SHOWWINDOW: return ShowWindow(handle, static_cast<int>(wParam));
    case WM_REQUEST_FOREGROUND:
        // The low bit of wParam is passed on in the low bit of the handle, so 0x10 with wParam 1
        // becomes 0x11.
        return SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(handle) | (wParam & 1)));
    default: return std::nullopt;
    }
}

// Asks the manager instead of reading the window's own WS_VISIBLE. For an unknown handle the
// result stays false.
BOOL IsWindowVisible(HWND handle)
{
    bool visible = false;
    Inspect(handle, [&visible](WindowManager& manager, Window& window) { visible = manager.Visible(window); });
    return visible;
}

BOOL IsIconic(HWND handle) { return (GetWindowLongW(handle, GWL_STYLE) & WS_MINIMIZE) != 0; }

// Returns whether the window was disabled before, so FALSE can also mean an unknown handle. If the
// state is already as asked, no message is sent.
BOOL EnableWindow(HWND handle, BOOL enable)
{
    WindowManager& manager = WindowManager::Instance();
    std::shared_ptr<Window> window;
    bool wasDisabled;
    bool holdsFocus = false;
    {
        Lock lock(manager.mutex);
        window = manager.Share(handle);
        if (!window)
            return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            // Focus on a descendant counts too, as it lies inside the window being disabled.
            if (ThreadQueue* queue = manager.QueueOf(window->thread))
                holdsFocus = queue->focus == handle || manager.IsDescendant(handle, queue->focus);
        }
    }
    // Done after the lock is released and before WM_ENABLE, and only for a window of the calling
    // thread.
    if (holdsFocus && window->thread == CurrentThread())
        SetFocus(nullptr);
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    bool enabled = false;
    // Looks only at the window's own style; a disabled parent makes no difference here.
    Inspect(handle, [&enabled](WindowManager&, Window& window) { enabled = !(window.style & WS_DISABLED); });
    return enabled;
}
