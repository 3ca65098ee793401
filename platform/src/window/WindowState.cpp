/*
 * Keeps the process's one window manager: its window table, class table and per-thread message
 * queues, with the lookups that the rest of the window code builds on. Handles are turned into
 * table entries under the manager's mutex, and a window that is no longer alive is treated as
 * absent. A thread gets its queue on first use, and a thread-local holder takes that queue and the
 * thread's windows away when the thread ends. CallProcedure picks the window procedure under the
 * lock and runs it after letting go. Fork handlers hold the lock across a fork and then reduce the
 * child's state to the desktop and the forking thread's queue.
 */
#include "WindowState.h"

#include <pthread.h>

#include <algorithm>

#include "../gdi/GdiObjects.h"
#include "Endpoints.h"
#include "ScrollBars.h"
#include "platform/sync.h"

namespace window {

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete types of ScrollBars and the bitmap.
Window::Window() = default;
Window::~Window() = default;

WindowManager& WindowManager::Instance()
{
    // Lives as long as the process: threads may still end after exit began.
    static WindowManager* manager = new WindowManager;
    return *manager;
}

WindowManager::WindowManager()
{
    // The desktop: the bottom-most top-level window, painted by nobody and
    // served on whatever thread addresses it.
    auto desktopClass = std::make_shared<WindowClass>();
    desktopClass->name = u"Desktop";
    desktopClass->description.lpfnWndProc = DefWindowProcW;
    // The description points into the name's own storage, so the name must not change while the
    // class is in use.
    desktopClass->description.lpszClassName = desktopClass->name.c_str();
    auto window = std::make_shared<Window>();
    // The desktop takes the first number, 0x00010000, which leaves nextId at 0x00010004. Its
    // thread stays 0.
    window->id = nextId;
    nextId += 4;
    window->windowClass = desktopClass;
    window->text = u"Desktop";
    window->style = WS_VISIBLE | WS_POPUP;
    window->procedure = DefWindowProcW;
    const SIZE screen = ScreenSize();
    window->place = RECT{0, 0, screen.cx, screen.cy};
    desktop = ToHandle(window->id);
    windows.emplace(window->id, std::move(window));
    topLevel.push_back(desktop);
    WatchForks();
}

SIZE ScreenSize()
{
    // Integer division keeps the scale whole: 96 and 144 DPI both give 1, 192 gives 2 and so 480 x
    // 640 in portrait or 640 x 480 in landscape.
    const int scale = GetScreenDpi() / 96;
    const SIZE portrait{240 * scale, 320 * scale};
    return GetScreenOrientation() == SCREEN_LANDSCAPE ? SIZE{portrait.cy, portrait.cx} : portrait;
}

WindowManager::ClassTable::iterator WindowManager::FindClass(const std::u16string& key, HINSTANCE instance)
{
    const auto [first, last] = classes.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second->description.hInstance == instance)
            return it;
    // Without an exact instance match, a name registered once is still accepted. With two or more
    // registrations the choice would be ambiguous, so none is returned.
    return first != last && std::next(first) == last ? first : classes.end();
}

Window* WindowManager::Find(HWND handle) const
{
    auto it = windows.find(ToId(handle));
    return it != windows.end() && it->second->alive ? it->second.get() : nullptr;
}

std::shared_ptr<Window> WindowManager::Share(HWND handle) const
{
    auto it = windows.find(ToId(handle));
    return it != windows.end() && it->second->alive ? it->second : nullptr;
}

// Returns the list itself, not a copy, so callers insert and erase through it. The result depends
// on window.parent: look it up again after changing the parent. A parent that is no longer found
// leads to the top-level list.
std::vector<HWND>& WindowManager::Siblings(const Window& window)
{
    if (window.parent)
        if (Window* parent = Find(window.parent))
            return parent->children;
    return topLevel;
}

ThreadQueue* WindowManager::QueueOf(DWORD thread) const
{
    auto it = queues.find(thread);
    return it != queues.end() ? it->second : nullptr;
}

RECT WindowManager::ScreenRect(const Window& window) const
{
    RECT rect = window.place;
    // Each ancestor's origin is added until a top-level window ends the chain. A child at (10, 20)
    // in a parent at (100, 50) comes out with its corner at (110, 70), its size unchanged.
    for (const Window* parent = Find(window.parent); parent; parent = Find(parent->parent)) {
        rect.left += parent->place.left;
        rect.right += parent->place.left;
        rect.top += parent->place.top;
        rect.bottom += parent->place.top;
    }
    return rect;
}

bool WindowManager::Visible(const Window& window) const
{
    for (const Window* w = &window; w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

// Climbs from the handle through its parents; a window is not its own descendant, and owners do
// not count.
bool WindowManager::IsDescendant(HWND ancestor, HWND handle) const
{
    for (const Window* w = Find(handle); w && w->parent; w = Find(w->parent))
        if (w->parent == ancestor)
            return true;
    return false;
}

bool WindowManager::BehindDesktop(HWND handle) const
{
    const auto at = std::find(topLevel.begin(), topLevel.end(), desktop);
    // The list runs front to back, so searching from the desktop's position onward finds just the
    // windows behind it.
    return handle != desktop && std::find(at, topLevel.end(), handle) != topLevel.end();
}

HWND RootOf(const WindowManager& manager, HWND handle)
{
    const Window* window = manager.Find(handle);
    while (window && window->parent)
        window = manager.Find(window->parent);
    return window ? ToHandle(window->id) : nullptr;
}

// Changes ASCII letters only and ignores the locale, so the keys of the class table come out the
// same on every call.
std::u16string Upper(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& c : result)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return result;
}

int CopyText(std::u16string_view text, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One place is kept for the terminator: "Desktop" into a buffer of 5 gives "Desk" and a return
    // value of 4.
    const int count = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

DWORD CurrentThread() { return GetCurrentThreadId(); }

namespace {

// Removes the thread's queue when the thread ends; senders still waiting
// for it get 0.
struct QueueHolder {
    ThreadQueue* queue = nullptr;
    ~QueueHolder()
    {
        if (!queue)
            return;
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        // The windows go while the queue is still registered, because Remove looks it up to clear
        // focus, capture and timers. The queue leaves the table before it is deleted, so no later
        // lookup can return a dangling pointer.
        RemoveThreadWindows(manager, queue->thread);
        CloseEndpoint(*queue);
        manager.queues.erase(queue->thread);
        for (SentMessage* sent : queue->sent)
            Reply(*sent, 0);
        delete queue;
    }
};

thread_local QueueHolder holder;

// A forked child is a new process of the device with one thread: it keeps
// its classes and registered messages, none of its parent's windows, sockets
// or other threads' queues, and the thread's queue starts empty.
void StartAfterFork()
{
    WindowManager& manager = WindowManager::Instance();
    ForgetEndpoints();
    ForgetReservedIds();
    // Erased directly instead of through Remove, which would also withdraw the published entries
    // that belong to the parent process.
    std::erase_if(manager.windows, [&](const auto& entry) { return ToHandle(entry.first) != manager.desktop; });
    manager.topLevel.assign(1, manager.desktop);
    manager.foreground = nullptr;
    for (auto& [name, windowClass] : manager.classes)
        windowClass->windows = 0;
    manager.queues.clear();
    if (holder.queue) {
        ThreadQueue* queue = holder.queue;
        // Rebuilt at the same address, so the holder's pointer stays valid. The thread number is
        // read again because the child's thread can have another one.
        queue->~ThreadQueue();
        new (queue) ThreadQueue;
        queue->thread = CurrentThread();
        manager.queues[queue->thread] = queue;
    }
}

// Holding the mutex during the fork means no other thread is halfway through a change when the
// child's copy of the state is taken. Parent and child then each unlock their own copy.
void PrepareFork() { WindowManager::Instance().mutex.lock(); }
void ParentAfterFork() { WindowManager::Instance().mutex.unlock(); }
void ChildAfterFork()
{
    WindowManager::Instance().mutex.unlock();
    StartAfterFork();
}

} // namespace

void WatchForks()
{
    // The static makes registration happen once. A second set of handlers would lock the same
    // mutex twice in one fork and hang.
    static const int registered = pthread_atfork(PrepareFork, ParentAfterFork, ChildAfterFork);
    (void)registered;
}

ThreadQueue& CurrentQueue()
{
    // First use takes the manager's lock, so a thread without a queue must not call this while
    // holding it. Later calls need no lock, as the pointer is thread-local.
    if (!holder.queue) {
        WindowManager& manager = WindowManager::Instance();
        auto* queue = new ThreadQueue;
        queue->thread = CurrentThread();
        Lock lock(manager.mutex);
        manager.queues[queue->thread] = queue;
        holder.queue = queue;
    }
    return *holder.queue;
}

namespace {

// The other process whose message this thread's innermost procedure call
// handles; 0 for this process.
thread_local DWORD handledSender = 0;

} // namespace

LRESULT CallProcedure(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam,
                      DWORD senderProcess)
{
    WNDPROC procedure = nullptr;
    {
        // The lock covers only the reading of the procedure, since procedures call back into
        // functions that take it. The shared pointer keeps the window's memory valid even if the
        // procedure destroys the window.
        Lock lock(WindowManager::Instance().mutex);
        if (window && window->alive)
            procedure = window->procedure;
    }
    if (!procedure)
        return 0;
    // Calls nest: a local send made while handling another process's message sets 0 for its
    // duration, then the outer sender is restored.
    const DWORD outer = handledSender;
    handledSender = senderProcess;
    const LRESULT result = procedure(ToHandle(window->id), message, wParam, lParam);
    handledSender = outer;
    return result;
}

DWORD HandledSenderProcess() { return handledSender; }

void NoteShellChange()
{
    if (void (*notice)() = WindowManager::Instance().shellNotice.load())
        notice();
}

void UpdatePaintState(WindowManager& manager, Window& window)
{
    ThreadQueue* queue = manager.QueueOf(window.thread);
    // A window whose thread has no queue, such as the desktop, is never marked for painting.
    if (!queue)
        return;
    const HWND handle = ToHandle(window.id);
    if (window.update && window.alive) {
        queue->needPaint.insert(handle);
        Wake(manager, *queue);
    } else {
        queue->needPaint.erase(handle);
    }
}

} // namespace window
