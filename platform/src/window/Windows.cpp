// Creating and destroying windows, the window tree, texts and window data.
#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "DeviceWindows.h"
#include "WindowState.h"
#include "platform/errors.h"
#include "platform/gdi.h"

using namespace window;

namespace {

// Finds a class by atom or by name, with the lock held. The atom search goes through the whole
// table and ignores the instance; the name search prefers the class registered by that instance.
std::shared_ptr<WindowClass> FindClass(WindowManager& manager, LPCWSTR className, HINSTANCE instance)
{
    if (!className)
        return nullptr;
    // A class name argument may carry an atom in place of a pointer, so it must be told apart
    // before the value is read as text.
    if (IS_INTRESOURCE(className)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className));
        for (const auto& [key, entry] : manager.classes)
            if (entry->atom == atom)
                return entry;
        return nullptr;
    }
    auto it = manager.FindClass(Upper(className), instance);
    return it != manager.classes.end() ? it->second : nullptr;
}

// Where a window goes when the caller leaves it to the window manager.
RECT Placement(bool child, int x, int y, int width, int height)
{
    if (!child) {
        const SIZE screen = ScreenSize();
        const int titleBar = TITLE_BAR_HEIGHT * GetScreenDpi() / 96;
        // For a top-level window a default x also replaces y, and a default width also replaces
        // height, whatever the caller gave for the second value. At 96 DPI in portrait, a fully
        // defaulted window starts below the title bar, is 240 wide and reaches the bottom of the
        // 320 pixel screen.
        if (x == CW_USEDEFAULT) {
            x = 0;
            y = titleBar;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.cx;
            height = screen.cy - titleBar;
        }
    } else {
        // A child has no such default area: it lands at the parent's origin with an empty size
        // until it is moved.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    // Negative sizes become 0, so the rectangle never has its right edge left of its left edge or
    // its bottom above its top.
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, x + width, y + height};
}

// Builds the window and enters it in the table and its siblings' list. The lock must be held, and
// the caller has already checked the class and the parent.
std::shared_ptr<Window> MakeWindow(WindowManager& manager, std::shared_ptr<WindowClass> windowClass, DWORD exStyle,
                                   LPCWSTR name, DWORD style, HWND parent, HMENU menu, HINSTANCE instance, RECT place)
{
    auto window = std::make_shared<Window>();
    window->id = NewWindowId(manager);
    window->thread = CurrentThread();
    window->windowClass = std::move(windowClass);
    window->text = name ? name : u"";
    window->style = style & ~WS_VISIBLE; // shown once created
    window->exStyle = exStyle;
    window->instance = instance;
    window->procedure = window->windowClass->description.lpfnWndProc;
    // The extra bytes start as zeros, so a procedure can read an unset slot as null.
    window->extra.assign(static_cast<std::size_t>(window->windowClass->description.cbWndExtra), 0);
    window->place = place;
    // For a child, the menu argument carries the control's number and the parent is kept as given.
    // Otherwise the parent argument names an owner, raised to its top-level window: a dialog
    // created with a button as parent is owned by the window that holds the button.
    if (style & WS_CHILD) {
        window->parent = parent;
        window->controlId = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
    } else {
        window->owner = RootOf(manager, parent);
    }
    // Counted here and taken back in Remove, so each window must pass through Remove just once.
    ++window->windowClass->windows;
    manager.windows.emplace(window->id, window);
    std::vector<HWND>& siblings = manager.Siblings(*window);
    // New windows enter at the front of the z-order, ahead of their older siblings.
    siblings.insert(siblings.begin(), ToHandle(window->id));
    // Children are not published to the device's other processes; only top-level windows are.
    if (!(style & WS_CHILD))
        PublishWindow(manager, *window);
    return window;
}

} // namespace

// Takes a destroyed window out of the table; its handle is never used again.
void window::Remove(WindowManager& manager, Window& window)
{
    const HWND handle = ToHandle(window.id);
    std::vector<HWND>& siblings = manager.Siblings(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    // From here on Find and Share no longer return the window, although its memory may live on
    // through shared pointers.
    window.alive = false;
    WithdrawWindow(window);
    --window.windowClass->windows;
    if (ThreadQueue* queue = manager.QueueOf(window.thread))
        ForgetWindow(*queue, handle);
    if (manager.foreground == handle)
        manager.foreground = nullptr;
    // Windows that still name this one as owner are released from it, so they do not keep a handle
    // that leads nowhere.
    for (HWND topLevel : manager.topLevel)
        if (Window* other = manager.Find(topLevel); other && other->owner == handle)
            other->owner = nullptr;
    DropSurface(window);
    // Last, because this may free the window: the reference is valid afterwards only if the caller
    // holds a shared pointer to it.
    manager.windows.erase(window.id);
}

void window::RemoveThreadWindows(WindowManager& manager, DWORD thread)
{
    // Collected first, since Remove erases from the table being walked and would upset the
    // iteration. The shared pointers keep each window valid until its removal is done.
    std::vector<std::shared_ptr<Window>> owned;
    for (const auto& [id, window] : manager.windows)
        if (window->thread == thread)
            owned.push_back(window);
    for (const std::shared_ptr<Window>& window : owned)
        Remove(manager, *window);
}

namespace {

// WM_DESTROY first, then the children, then WM_NCDESTROY.
void DestroyTree(const std::shared_ptr<Window>& window)
{
    WindowManager& manager = WindowManager::Instance();
    // The caller has already set destroying. The lock is not held here, so the procedure may call
    // any window function, including ones that change the tree.
    CallProcedure(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Lock lock(manager.mutex);
        // A copy, because the procedures run below may add, move or destroy children. Each handle
        // is therefore looked up again before use.
        children = window->children;
    }
    for (HWND child : children) {
        std::shared_ptr<Window> shared;
        {
            Lock lock(manager.mutex);
            shared = manager.Share(child);
            if (!shared || shared->destroying)
                continue;
            // Set under the lock before the child's procedure hears anything, so that a
            // DestroyWindow call on the child from within it returns at once instead of starting a
            // second round.
            shared->destroying = true;
        }
        DestroyTree(shared);
    }
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    Lock lock(manager.mutex);
    // A procedure may have caused the removal already, for example by ending up in another path
    // that removes the window; a second Remove would lower the class's window count twice.
    if (window->alive)
        Remove(manager, *window);
}

// Takes focus and capture away from a window about to go.
void Release(HWND handle)
{
    ThreadQueue& queue = CurrentQueue();
    WindowManager& manager = WindowManager::Instance();
    HWND focus;
    HWND capture;
    {
        Lock lock(manager.mutex);
        // Focus or capture on any descendant counts too, as the whole subtree is going. Both are
        // decided under the lock, but SetFocus and ReleaseCapture are called after it is released.
        focus = queue.focus == handle || manager.IsDescendant(handle, queue.focus) ? queue.focus : nullptr;
        capture = queue.capture == handle || manager.IsDescendant(handle, queue.capture) ? queue.capture : nullptr;
    }
    if (focus)
        SetFocus(nullptr);
    if (capture)
        ReleaseCapture();
}

// Where index addresses a pointer-sized value of the window's extra bytes.
std::optional<std::size_t> Extra(const Window& window, int index)
{
    // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, index 8 is the last
    // accepted, as 9 + 8 exceeds 16. Negative indexes are refused first, since converted to an
    // unsigned size they could wrap round in the sum and appear to fit.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window.extra.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

} // namespace

// Creates the window hidden, then takes it through WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE
// before showing it if asked. The table already holds the window during these messages, so a
// procedure can use its own handle from the first one.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowManager& manager = WindowManager::Instance();
    // Makes the thread's queue before the lock is taken; on first use it takes the same lock and
    // would deadlock below.
    CurrentQueue();
    std::shared_ptr<Window> window;
    {
        Lock lock(manager.mutex);
        std::shared_ptr<WindowClass> windowClass = FindClass(manager, className, instance);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // Checked for owners as well as parents: a handle that is not a live window of this
        // process's table fails the call.
        if (parent && !manager.Find(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) && !parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        const RECT place = Placement((style & WS_CHILD) != 0, x, y, width, height);
        window = MakeWindow(manager, std::move(windowClass), exStyle, windowName, style, parent, menu, instance, place);
    }
    const HWND handle = ToHandle(window->id);
    // The fields go in the structure's own order: height before width, and y before x. Position
    // and size are those worked out by Placement, so the procedure never sees CW_USEDEFAULT. The
    // style is the caller's, still with WS_VISIBLE if it was given, although the window itself is
    // not visible yet.
    CREATESTRUCTW create{param,
                         instance,
                         menu,
                         parent,
                         window->Height(),
                         window->Width(),
                         static_cast<int>(window->place.top),
                         static_cast<int>(window->place.left),
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A refusal here gets WM_NCDESTROY but no WM_DESTROY, since WM_CREATE was never sent. Setting
    // destroying first makes a DestroyWindow call from that last message harmless.
    if (!CallProcedure(window, WM_NCCREATE, 0, createParam)) {
        window->destroying = true;
        CallProcedure(window, WM_NCDESTROY, 0, 0);
        Lock lock(manager.mutex);
        if (window->alive)
            Remove(manager, *window);
        return nullptr;
    }
    // After a refused WM_CREATE the window goes the full way through DestroyWindow, so children
    // made during the message are destroyed with it.
    if (CallProcedure(window, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    RECT client{};
    // The client size leaves out the window's own scroll bars, so it can be smaller than the size
    // in the creation structure.
    GetClientRect(handle, &client);
    CallProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    CallProcedure(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(window->place.left), static_cast<WORD>(window->place.top)));
    // Any of the messages may have destroyed the window, so its existence is checked before
    // showing it. WS_EX_NOACTIVATE shows it without making it active.
    if ((style & WS_VISIBLE) && IsWindow(handle))
        ShowWindow(handle, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    // Checked once more because showing also runs the procedure; the caller gets null rather than
    // a handle already gone.
    return IsWindow(handle) ? handle : nullptr;
}

// Destroys owned windows first, then the window with its children, and finally passes on the
// activation. Only the thread that created the window may do this, as its procedures run directly
// on the calling thread.
BOOL DestroyWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    std::shared_ptr<Window> window;
    std::vector<HWND> owned;
    bool wasActive;
    HWND owner;
    {
        Lock lock(manager.mutex);
        window = manager.Share(handle);
        if (!window || handle == manager.desktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->thread != CurrentThread()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A repeated call from a handler during destruction reports success and leaves the work to
        // the call already running.
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        // Owner, owned windows and activation are noted now, because the removal further down
        // clears or discards them.
        owner = window->owner;
        for (HWND topLevel : manager.topLevel)
            if (const Window* other = manager.Find(topLevel); other && other->owner == handle)
                owned.push_back(topLevel);
        ThreadQueue* queue = manager.QueueOf(window->thread);
        wasActive = (queue && queue->active == handle) || manager.foreground == handle;
    }
    // Runs without the lock, as each call takes it and sends messages. A popup that has gone in
    // the meantime just fails its own lookup.
    for (HWND popup : owned)
        DestroyWindow(popup);
    // Done while the window is still in the table, so that focus and capture leave a window that
    // can still be found.
    Release(handle);
    {
        Lock lock(manager.mutex);
        // Cleared before WM_DESTROY, so Visible is already false for the window and its children
        // while they are torn down.
        window->style &= ~WS_VISIBLE;
    }
    DestroyTree(window);
    // The window is out of the table by now and can no longer name its owner, so the saved one is
    // handed over.
    if (wasActive)
        ActivateAfterLoss(handle, owner);
    return TRUE;
}

// A handle counts as a window if it is in this process's table or published by another process.
// Success therefore does not mean that Find will return it.
BOOL IsWindow(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    {
        Lock lock(manager.mutex);
        if (manager.Find(handle))
            return TRUE;
    }
    return FindDeviceWindow(handle) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    return manager.Find(parent) && manager.IsDescendant(parent, handle);
}

HWND GetParent(HWND handle)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window)
        return nullptr;
    // A child reports its parent and a popup its owner. A window with neither style gives null
    // even when it has an owner, which GetWindow with GW_OWNER still returns.
    if (window->style & WS_CHILD)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND SetParent(HWND handle, HWND parent)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    // A window cannot go under itself or one of its descendants. That would close the parent chain
    // into a loop, and the walks in ScreenRect, Visible and IsDescendant would never end.
    if (!window || handle == manager.desktop || (parent && (!manager.Find(parent) || parent == handle ||
                                                            manager.IsDescendant(handle, parent)))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A top-level window has a null parent inside the table, but callers are told the desktop.
    const HWND previous = window->parent ? window->parent : manager.desktop;
    // The position stays the same relative to the (new) parent.
    std::vector<HWND>& oldSiblings = manager.Siblings(*window);
    // The old list has to be cleaned before the parent changes, since Siblings follows
    // window->parent and would afterwards return the new list.
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), handle), oldSiblings.end());
    // The desktop as parent is stored as null, the mark of a top-level window. The window then
    // joins the front of its new siblings.
    window->parent = parent == manager.desktop ? nullptr : parent;
    std::vector<HWND>& siblings = manager.Siblings(*window);
    siblings.insert(siblings.begin(), handle);
    return previous;
}

HWND GetWindow(HWND handle, UINT relation)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window)
        return nullptr;
    // Owner and first child come from the window itself, so these two are answered before the
    // sibling list is searched.
    switch (relation) {
    case GW_OWNER: return window->owner;
    case GW_CHILD: return window->children.empty() ? nullptr : window->children.front();
    default: break;
    }
    const std::vector<HWND>& siblings = manager.Siblings(*window);
    auto it = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Next means further back and previous means nearer the front. Among siblings A, B, C from the
    // front, B has C as next and A as previous; at either end the answer is null.
    case GW_HWNDNEXT: return it + 1 != siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != siblings.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    // Class names are compared without regard to ASCII case, window texts exactly. A null argument
    // leaves that test out.
    const std::u16string classKey = className && !IS_INTRESOURCE(className) ? Upper(className) : std::u16string();
    // Walking front to back makes the frontmost match win, and this process's windows come before
    // those of others.
    for (HWND handle : manager.topLevel) {
        const Window* window = manager.Find(handle);
        if (!window)
            continue;
        if (className && Upper(window->windowClass->name) != classKey)
            continue;
        if (windowName && window->text != windowName)
            continue;
        return handle;
    }
    // The lock is released before the other processes' windows are listed, so this process's
    // threads do not wait for that.
    lock.unlock();
    for (const DeviceWindow& window : OtherProcessWindows()) {
        if (className && Upper(window.className) != classKey)
            continue;
        if (windowName && window.text != windowName)
            continue;
        return ToHandle(window.id);
    }
    return nullptr;
}

HWND GetDesktopWindow()
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    return manager.desktop;
}

// Answers from this process's table first and from the device's published windows second. For an
// unknown handle both the return value and the process number are 0.
DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    if (const Window* window = manager.Find(handle)) {
        if (processId)
            *processId = static_cast<DWORD>(::getpid());
        return window->thread;
    }
    lock.unlock();
    const std::optional<DeviceWindow> remote = FindDeviceWindow(handle);
    if (processId)
        *processId = remote ? static_cast<DWORD>(remote->process) : 0;
    return remote ? remote->thread : 0;
}

DWORD GetMessageSenderProcessId()
{
    const DWORD sender = HandledSenderProcess();
    // A stored 0 means the message came from within this process, or that no procedure call is
    // running, so the own process number is given.
    return sender ? sender : static_cast<DWORD>(::getpid());
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through WM_SETTEXT so that the window's procedure can take part, and null becomes an
    // empty text. The lock must be free here, since the send runs a procedure.
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

namespace {

// The text another process published for its window: a pointer cannot
// travel in WM_GETTEXT.
std::optional<std::u16string> RemoteText(HWND handle)
{
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        // No result stands for two cases, a window of this process and an unknown handle. In both,
        // the callers go on with the ordinary message.
        if (manager.Find(handle))
            return std::nullopt;
    }
    const std::optional<DeviceWindow> remote = FindDeviceWindow(handle);
    return remote ? std::optional<std::u16string>(remote->text) : std::nullopt;
}

} // namespace

int GetWindowTextW(HWND handle, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Ended at once, so the caller holds a valid empty string even if the message that follows
    // writes nothing.
    buffer[0] = u'\0';
    if (const std::optional<std::u16string> remote = RemoteText(handle))
        return CopyText(*remote, buffer, size);
    return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND handle)
{
    if (const std::optional<std::u16string> remote = RemoteText(handle))
        return static_cast<int>(remote->size());
    // A local window's own procedure answers, so the length can differ from the stored text if the
    // procedure handles the message itself.
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongW(HWND handle, int index)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The named indexes select fields of the window; anything else is tried as a byte offset into
    // the extra bytes.
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    // One index serves both relations: the parent if there is one, otherwise the owner.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWL_ID: return window->controlId;
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWL_USERDATA: return window->userData;
    default: break;
    }
    const std::optional<std::size_t> at = Extra(*window, index);
    LONG_PTR value = 0;
    // Copied bytewise because an offset need not be aligned for a LONG_PTR. For a bad offset the
    // value stays 0, and Extra has set the error.
    if (at)
        std::memcpy(&value, window->extra.data() + *at, sizeof value);
    return value;
}

LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Stores the value and returns the old one for the integer fields; style and exStyle keep just
    // what fits in a DWORD. Pointer fields are handled separately because static_cast does not
    // turn an integer into a pointer.
    const auto swap = [value](auto& slot) {
        const auto previous = slot;
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(value);
        return static_cast<LONG_PTR>(previous);
    };
    switch (index) {
    case GWL_WNDPROC: {
        // A null procedure is refused and the present one stays, since CallProcedure takes null to
        // mean that the window is gone.
        if (!value)
            return 0;
        const WNDPROC previous = window->procedure;
        // Takes effect with the next message, because CallProcedure reads the field for each call.
        // The returned procedure lets a replacement pass messages on to the one before it.
        window->procedure = reinterpret_cast<WNDPROC>(value);
        return reinterpret_cast<LONG_PTR>(previous);
    }
    case GWL_HINSTANCE: {
        const HINSTANCE previous = window->instance;
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return reinterpret_cast<LONG_PTR>(previous);
    }
    case GWL_HWNDPARENT: {
        // A child's place in the tree is left alone here; SetParent is what moves a window between
        // sibling lists.
        if (window->style & WS_CHILD)
            return 0;
        const HWND previous = window->owner;
        window->owner = reinterpret_cast<HWND>(value);
        return reinterpret_cast<LONG_PTR>(previous);
    }
    case GWL_ID: return swap(window->controlId);
    // Only the stored bits change: nothing is shown, hidden, repainted or sent to the window by
    // this call.
    case GWL_STYLE: return swap(window->style);
    case GWL_EXSTYLE: return swap(window->exStyle);
    case GWL_USERDATA: return swap(window->userData);
    default: break;
    }
    const std::optional<std::size_t> at = Extra(*window, index);
    LONG_PTR previous = 0;
    // The old bytes are read before the new ones overwrite them. With a bad offset nothing is
    // written and 0 is returned.
    if (at) {
        std::memcpy(&previous, window->extra.data() + *at, sizeof previous);
        std::memcpy(window->extra.data() + *at, &value, sizeof value);
    }
    return previous;
}

int GetDlgCtrlID(HWND handle) { return static_cast<int>(GetWindowLongW(handle, GWL_ID)); }

HWND GetDlgItem(HWND parent, int id)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(parent);
    if (!window)
        return nullptr;
    // Looks at direct children only, from front to back. If two share a number, the one nearer the
    // front is found, which is the newer one unless they were reordered.
    for (HWND child : window->children)
        if (const Window* c = manager.Find(child); c && c->controlId == id)
            return child;
    return nullptr;
}
