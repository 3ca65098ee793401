// The window manager's state: the window table, classes and the message
// queues of the threads.
//
// The table is keyed by 32-bit window numbers and holds the owning thread
// of each window; the top-level windows are also published to the device's
// other processes (DeviceWindows.h), which reach a thread through its
// endpoint (Endpoints.h). One lock guards all of it; window
// procedures are always called with the lock released.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/window.h"

namespace gdi {
struct Bitmap;
}

namespace window {

struct ScrollBars; // ScrollBars.h

using Lock = std::unique_lock<std::mutex>;

struct WindowClass {
    WNDCLASSW description{};
    std::u16string name;
    std::u16string menuName;
    ATOM atom = 0;
    int windows = 0;
};

struct Window {
    DWORD id = 0;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> windowClass;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // front to back
    LONG_PTR controlId = 0;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    RECT place{}; // in the parent's client coordinates (screen for top-level)
    std::optional<RECT> update;
    bool erase = false;
    HWND lastActivePopup = nullptr;
    bool destroying = false;
    bool alive = true;
    std::filesystem::path published; // its entry in the device's window table
    // Painting; owned by the paint code.
    std::unique_ptr<gdi::Bitmap> surface;
    std::vector<HDC> contexts;
    // The values of its own scroll bars, once it has any.
    std::unique_ptr<ScrollBars> scrollBars;

    Window();
    ~Window();
    int Width() const { return place.right - place.left; }
    int Height() const { return place.bottom - place.top; }
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    std::uint64_t due;
    TIMERPROC procedure;
};

struct ThreadQueue;

// A message sent from another thread, waiting for its reply.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    ThreadQueue* sender; // null for another process's send
    DWORD senderProcess = 0; // another process's send: that process
};

// A posted message; input (keys and stylus as a person gives them) also
// moves the thread's key state when it is retrieved.
struct Posted {
    MSG message;
    bool input;
};

struct ThreadQueue {
    DWORD thread = 0;
    std::deque<Posted> posted;
    std::deque<SentMessage*> sent;
    std::condition_variable wake;
    bool quit = false;
    int quitCode = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::set<HWND> needPaint; // creation order: parents before children
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 0x7FFF0000;
    BYTE keys[256] = {};
    POINT messagePoint{}; // where the stylus was when the last message retrieved was posted
    // The thread's endpoint for the device's other processes.
    int listener = -1;
    std::filesystem::path endpoint;
};

// A display backend's share in the waits of its thread: wait(ms) waits at
// most ms milliseconds (-1: without end) for the backend's own events and
// feeds them in as input; wake() ends such a wait from any thread. Called
// with the lock released (wait) or held (wake).
struct WaitHook {
    DWORD thread = 0;
    void (*wait)(int ms) = nullptr;
    void (*wake)() = nullptr;
};

class WindowManager {
public:
    using ClassTable = std::multimap<std::u16string, std::shared_ptr<WindowClass>>;

    static WindowManager& Instance();
    WindowManager();

    // The class of that upper-case name registered by the instance; failing
    // that, the only class of that name. classes.end() otherwise (lock held).
    ClassTable::iterator FindClass(const std::u16string& key, HINSTANCE instance);

    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevel; // front to back
    // By upper-case name. A name may be registered once per instance, so
    // that two modules each holding a copy of the same code keep their own
    // class and procedure.
    ClassTable classes;
    std::unordered_map<DWORD, ThreadQueue*> queues;
    HWND foreground = nullptr;
    HWND desktop = nullptr;
    DWORD nextId = 0x00010000;
    ATOM nextAtom = 0xC000;
    std::map<std::u16string, UINT> messageNames; // by upper-case name
    BYTE asyncKeys[256] = {};
    WaitHook waitHook;
    // Counts what changes the composed screen (drawing on a window, moving,
    // showing, hiding, reordering, destroying).
    std::atomic<std::uint64_t> screenChanges{0};
    // The shell's title bar follows the foreground window and its text.
    std::atomic<void (*)()> shellNotice{nullptr};
    // When the pen last went down, in the platform clock's milliseconds.
    std::uint64_t penDownTime = 0;
    POINT stylus{}; // the stylus's last screen position

    // With the lock held.
    Window* Find(HWND handle) const;
    std::shared_ptr<Window> Share(HWND handle) const;
    std::vector<HWND>& Siblings(const Window& window);
    ThreadQueue* QueueOf(DWORD thread) const;
    RECT ScreenRect(const Window& window) const;
    bool Visible(const Window& window) const;
    bool IsDescendant(HWND ancestor, HWND window) const;
    // A top-level window the desktop hides: moved behind it or minimised.
    bool BehindDesktop(HWND window) const;
};

// Runs read(manager, window) under the lock for a live window; false for
// any other handle.
template <typename Read>
bool Inspect(HWND handle, Read&& read)
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    Window* window = manager.Find(handle);
    if (!window)
        return false;
    read(manager, *window);
    return true;
}

inline HWND ToHandle(DWORD id) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }
inline DWORD ToId(HWND handle) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(handle)); }

// Keeps a forked child's window manager its own.
void WatchForks();

// Completes a send that came from another process or was left unserved.
void Reply(SentMessage& sent, LRESULT result);

// The emulated screen's size in pixels.
SIZE ScreenSize();

std::u16string Upper(std::u16string_view text);
// Copies at most size - 1 characters and a terminator; returns the count.
int CopyText(std::u16string_view text, LPWSTR buffer, int size);

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
DWORD CurrentThread();

// Calls a window procedure; null for a window that is gone.
// senderProcess: the other process whose send is handled, 0 for this one's
// (GetMessageSenderProcessId).
LRESULT CallProcedure(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam,
                      DWORD senderProcess = 0);
// The senderProcess of the thread's innermost procedure call.
DWORD HandledSenderProcess();
// Marks a window as needing WM_PAINT or not (lock held).
void UpdatePaintState(WindowManager& manager, Window& window);

// Hooks between the parts of the window manager.
void DropSurface(Window& window);     // paint: on destruction (lock held)
void ResizeSurface(Window& window);   // paint: after a size change (lock held)
void ForgetWindow(ThreadQueue& queue, HWND window); // focus, capture, timers (lock held)
// Focus: a shown and active window went away; its owner (given when the
// window is already gone) comes first.
void ActivateAfterLoss(HWND lost, HWND owner = nullptr);
// Takes a window out of the table for good (lock held).
void Remove(WindowManager& manager, Window& window);
// A thread that ends takes its windows with it, without messages (lock held).
void RemoveThreadWindows(WindowManager& manager, DWORD thread);
// Moves a window in its siblings' z-order (lock held).
void Reorder(WindowManager& manager, Window& window, HWND insertAfter);
// The windows a top-level window owns (its menu bar, its dialogs) go behind
// the desktop with it and come back in front with it (lock held).
void FollowOwner(WindowManager& manager, HWND owner);
// Puts a top-level window right behind the desktop, as the device's shell
// hides one: the activation passes on, then the window hears
// WM_WINDOWPOSCHANGED with the desktop as hwndInsertAfter.
void MoveBehindDesktop(HWND window);

// What another process asks of a window of this one, served on the
// window's thread as the call itself: ShowWindow (wParam the command) and
// SetForegroundWindow (wParam 1 for the last active popup).
constexpr UINT WM_REQUEST_SHOWWINDOW = 0x03A0;
constexpr UINT WM_REQUEST_FOREGROUND = 0x03A1;
// The request's result; none for any other message.
std::optional<LRESULT> ServeRequest(HWND window, UINT message, WPARAM wParam);
// A message as posted now: stamped with the tick count and the stylus
// position (lock held).
MSG Stamped(const WindowManager& manager, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts ahead of every other posted message of the calling thread.
void PostFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Wakes a thread waiting for messages (lock held).
void Wake(WindowManager& manager, ThreadQueue& queue);
// Something shown on the screen changed (lock held).
void NoteScreenChange(WindowManager& manager);
// The foreground window or a top-level window's text may have changed: tells
// the shell (lock released).
void NoteShellChange();
// Where input joins its thread's queue: behind what is there, or ahead of
// it, in the place of the test probe's request that stands for it.
enum class InputPlace { Last, First };
// Posts input to a window's thread (lock held); false when it has none.
bool PostInput(WindowManager& manager, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
               InputPlace place = InputPlace::Last);
// When the pen last went down, in the platform clock's milliseconds.
std::uint64_t PenDownTime();
// The top-level window a window belongs to (lock held).
HWND RootOf(const WindowManager& manager, HWND window);

// The non-client part: a window's own scroll bars along its right and
// bottom edges (ScrollBars.cpp). All with the lock held.
// The client rectangle: the window's less its scroll bars, at 0, 0.
RECT ClientRect(const Window& window);
// The part at a point in the window's coordinates: HTCLIENT, HTVSCROLL,
// HTHSCROLL or HTNOWHERE.
WORD HitTest(const Window& window, POINT point);
// The bar the stylus holds (HTVSCROLL, HTHSCROLL), HTNOWHERE for none.
WORD PressedBar(const Window& window);
// Draws the window's scroll bars onto a bitmap with the window at (x, y).
void PaintScrollBars(Window& window, gdi::Bitmap& target, int x, int y);
// DefWindowProcW's share: the stylus on the bars, and losing the capture.
// With the lock released.
LRESULT ScrollBarInput(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// A key from an input method: posted to the focus window like InjectKey,
// then its characters as WM_CHAR. A typed key-down carries TypedKeyFlag, so
// that TranslateMessage adds no second character for it.
constexpr DWORD TypedKeyFlag = 1u << 25;
BOOL InjectTypedKey(BYTE virtualKey, bool down, std::u16string_view characters, bool typed,
                    InputPlace place = InputPlace::Last);
// InjectStylus, the message joining the queue at the place given.
BOOL InjectStylusAt(UINT message, int screenX, int screenY, InputPlace place);

} // namespace window
