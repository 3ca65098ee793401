// The message queues: sending, posting, retrieving and dispatching, timers
// and the quit request.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "Endpoints.h"
#include "Probe.h"
#include "WindowState.h"
#include "platform/errors.h"
#include "platform/time.h"

using namespace window;

namespace {

// What a retrieval asks for. A null window takes messages of all windows, and a range of 0 to 0
// takes all numbers; otherwise both ends are included. The handle must match exactly, so a
// parent's filter does not take its children's messages.
struct Filter {
    HWND window;
    UINT min;
    UINT max;

    bool Takes(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }
    bool Takes(const MSG& message) const { return (!window || message.hwnd == window) && Takes(message.message); }
};

std::uint64_t Now() { return CurrentClock().Milliseconds(); }

// Serves the messages other threads sent to this one; the lock is held on
// entry and on return.
void ServeSent(ThreadQueue& queue, Lock& lock)
{
    WindowManager& manager = WindowManager::Instance();
    // The queue is checked afresh each round: while a procedure runs unlocked, new sends may
    // arrive, and a nested call may serve some of them.
    while (!queue.sent.empty()) {
        SentMessage* sent = queue.sent.front();
        // Taken off before the lock is released, or a nested ServeSent would serve the same send
        // again.
        queue.sent.pop_front();
        // Shared ownership keeps the window object alive through the call, even if its procedure
        // destroys the window.
        std::shared_ptr<Window> window = manager.Share(sent->window);
        lock.unlock();
        std::optional<LRESULT> result;
        // A send from another process is offered to ServeRequest first; an empty result passes it
        // on to the window procedure.
        if (window && sent->senderProcess)
            result = ServeRequest(sent->window, sent->message, sent->wParam);
        // A window destroyed since the send still gets its sender a reply, 0, so that the sender
        // does not wait forever.
        if (!result)
            result = window ? CallProcedure(window, sent->message, sent->wParam, sent->lParam, sent->senderProcess) : 0;
        lock.lock();
        // For a send within the process, sent lies on the sender's stack and may be gone once the
        // lock is released after this. It must not be touched later.
        Reply(*sent, *result);
    }
}

// Updates the thread's own key state as input is removed from the queue, which keeps GetKeyState
// in step with the messages handled.
void NoteKey(ThreadQueue& queue, const MSG& message)
{
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!down && !up)
        return;
    BYTE& state = queue.keys[message.wParam & 0xFF];
    // The toggle bit flips on the first press only, not on repeats. From 0x00: down 0x81, up 0x01,
    // down 0x80, up 0x00.
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = down ? static_cast<BYTE>(state | 0x80) : static_cast<BYTE>(state & ~0x80);
}

// Keys go to the window that has the focus (else the active one) when they
// are taken, not when they were typed: keys typed ahead reach the dialog
// that opened meanwhile. The stylus keeps the window it came to.
MSG Delivered(const WindowManager& manager, const ThreadQueue& queue, const Posted& posted)
{
    MSG message = posted.message;
    // Only real input is redirected. A key message posted with PostMessageW stays with the window
    // it was posted to.
    if (posted.input && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        const HWND target = queue.focus ? queue.focus : queue.active;
        if (target && manager.Find(target))
            message.hwnd = target;
    }
    return message;
}

bool TakePosted(const WindowManager& manager, ThreadQueue& queue, const Filter& filter, MSG* out, bool remove)
{
    // The filter tests the window a message would go to now, not the stored one; otherwise a
    // filter on the focus window would miss keys typed ahead.
    auto it = std::find_if(queue.posted.begin(), queue.posted.end(),
                           [&](const Posted& posted) { return filter.Takes(Delivered(manager, queue, posted)); });
    if (it == queue.posted.end())
        return false;
    *out = Delivered(manager, queue, *it);
    if (remove) {
        // Read before the erase, which invalidates the iterator.
        const bool input = it->input;
        queue.posted.erase(it);
        // A peek that leaves the key in the queue leaves the key state alone as well, so the key
        // is counted once.
        if (input)
            NoteKey(queue, *out);
    }
    return true;
}

bool TakePaint(const WindowManager& manager, const ThreadQueue& queue, const Filter& filter, MSG* out)
{
    if (!filter.Takes(WM_PAINT))
        return false;
    // The entry stays in needPaint whether or not the caller removes messages, so WM_PAINT comes
    // again until the window leaves the set. Windows not visible are passed over but stay in it.
    for (HWND handle : queue.needPaint) {
        const Window* window = manager.Find(handle);
        if (!window || !manager.Visible(*window) || (filter.window && filter.window != handle))
            continue;
        *out = Stamped(manager, handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool TakeTimer(const WindowManager& manager, ThreadQueue& queue, const Filter& filter, MSG* out, bool remove)
{
    if (!filter.Takes(WM_TIMER) || queue.timers.empty())
        return false;
    const std::uint64_t now = Now();
    Timer* due = nullptr;
    // The timer longest overdue goes first; on a tie the earlier entry in the list wins.
    for (Timer& timer : queue.timers)
        if (timer.due <= now && (!filter.window || filter.window == timer.window) && (!due || timer.due < due->due))
            due = &timer;
    if (!due)
        return false;
    *out = Stamped(manager, due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure));
    // Counted from now, so missed ticks merge into one: with an interval of 100, a timer due at
    // 1000 but taken at 1350 comes next at 1450.
    if (remove)
        due->due = now + due->interval;
    return true;
}

// The first message the filter takes, in retrieval order.
bool Take(WindowManager& manager, ThreadQueue& queue, const Filter& filter, MSG* out, bool remove)
{
    // Posted messages come before the quit request, then painting, then timers. Paints and timers
    // thus wait until no posted message passes the filter.
    if (TakePosted(manager, queue, filter, out, remove))
        return true;
    // The quit request is a flag, not a queue entry, so messages posted even after PostQuitMessage
    // are still delivered before it.
    if (queue.quit && filter.Takes(WM_QUIT)) {
        *out = Stamped(manager, nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (remove)
            queue.quit = false;
        return true;
    }
    return TakePaint(manager, queue, filter, out) || TakeTimer(manager, queue, filter, out, remove);
}

// One look at the queue. A message removed is the one the thread now
// handles: GetMessagePos tells where it came from.
bool Retrieve(ThreadQueue& queue, Lock& lock, const Filter& filter, MSG* out, bool remove)
{
    WindowManager& manager = WindowManager::Instance();
    // Sends from other threads are served on every look, even a mere peek or one that finds
    // nothing. Window procedures may therefore run in here with the lock released.
    ServeSent(queue, lock);
    if (!Take(manager, queue, filter, out, remove))
        return false;
    // A peek must not change this, as the thread is still handling the earlier message.
    if (remove)
        queue.messagePoint = out->pt;
    return true;
}

// Milliseconds until the next timer comes due; none without timers.
std::optional<std::uint64_t> TimeToNextTimer(const ThreadQueue& queue)
{
    if (queue.timers.empty())
        return std::nullopt;
    std::uint64_t next = UINT64_MAX;
    for (const Timer& timer : queue.timers)
        next = std::min(next, timer.due);
    const std::uint64_t now = Now();
    // The comparison keeps the unsigned subtraction from wrapping for an overdue timer, which
    // gives 0. With now at 450 and timers due at 500 and 800, the wait is 50.
    std::uint64_t wait = next > now ? next - now : 0;
    // A virtual clock moves on another thread's say-so: look again soon.
    if (!dynamic_cast<SystemClock*>(&CurrentClock()))
        wait = std::min<std::uint64_t>(wait, 10);
    return wait;
}

// Waits for something to arrive or a timer to come due; on the display's
// thread the display waits, feeding its input in meanwhile.
void Wait(ThreadQueue& queue, Lock& lock)
{
    const std::optional<std::uint64_t> wait = TimeToNextTimer(queue);
    // A copy, since it is used after the lock is released.
    const WaitHook hook = WindowManager::Instance().waitHook;
    if (hook.wait && hook.thread == queue.thread) {
        // The hook feeds in input, and the injecting functions take the lock themselves.
        lock.unlock();
        // Without timers the hook gets -1. Longer waits are cut to what an int holds; waking early
        // is harmless because the callers look at the queue again.
        hook.wait(wait ? static_cast<int>(std::min<std::uint64_t>(*wait, INT32_MAX)) : -1);
        lock.lock();
    } else if (wait) {
        queue.wake.wait_for(lock, std::chrono::milliseconds(*wait));
    } else {
        queue.wake.wait(lock);
    }
}

// Takes the display's pending events without waiting; false when the
// display is not on this thread.
bool PollDisplay(const ThreadQueue& queue, Lock& lock)
{
    const WaitHook hook = WindowManager::Instance().waitHook;
    if (!hook.wait || hook.thread != queue.thread)
        return false;
    lock.unlock();
    hook.wait(0);
    lock.lock();
    return true;
}

// Serves the messages sent to this thread until the reply comes: calls nest.
LRESULT WaitForReply(ThreadQueue& self, Lock& lock, const SentMessage& sent);

bool OwnedByCaller(const WindowManager& manager, HWND handle)
{
    const Window* window = manager.Find(handle);
    return window && window->thread == CurrentThread();
}

BOOL Post(ThreadQueue* queue, HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool input = false,
          InputPlace place = InputPlace::Last)
{
    WindowManager& manager = WindowManager::Instance();
    // Stamped with the time and stylus position of the post, not of the later retrieval.
    const Posted posted{Stamped(manager, handle, message, wParam, lParam), input};
    // Messages put first one after another end up in reverse order, so the caller must post them
    // back to front.
    if (place == InputPlace::First)
        queue->posted.push_front(posted);
    else
        queue->posted.push_back(posted);
    Wake(manager, *queue);
    return TRUE;
}

} // namespace

namespace window {

// The lock must be held, since the stylus position is shared. Paint, timer and quit messages are
// made on retrieval and so carry that moment's time and position.
MSG Stamped(const WindowManager& manager, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{handle, message, wParam, lParam, GetTickCount(), manager.stylus};
}

void Wake(WindowManager& manager, ThreadQueue& queue)
{
    // Reaches a thread waiting in Wait or in WaitForReply, which share this condition.
    queue.wake.notify_all();
    // The display's thread waits in its hook rather than on the condition, so it needs this second
    // call. When it is the caller itself, it isn't waiting.
    if (manager.waitHook.wake && manager.waitHook.thread == queue.thread && queue.thread != CurrentThread())
        manager.waitHook.wake();
}

void NoteScreenChange(WindowManager& manager)
{
    ++manager.screenChanges;
    if (manager.waitHook.wake && manager.waitHook.thread != CurrentThread())
        manager.waitHook.wake();
}

// Clears the thread's references to a window without sending it anything. Posted messages stay
// queued, but DispatchMessageW drops them once the window can't be found.
void ForgetWindow(ThreadQueue& queue, HWND handle)
{
    std::erase_if(queue.timers, [handle](const Timer& timer) { return timer.window == handle; });
    queue.needPaint.erase(handle);
    if (queue.focus == handle)
        queue.focus = nullptr;
    if (queue.active == handle)
        queue.active = nullptr;
    if (queue.capture == handle)
        queue.capture = nullptr;
}

// Posts at the front of the queue (a translated character).
void PostFirst(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadQueue& queue = CurrentQueue();
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    // Not marked as input, so the character stays with the window of its key instead of following
    // the focus. No wake is needed: the queue belongs to the calling thread, which is running.
    queue.posted.push_front(Posted{Stamped(manager, handle, message, wParam, lParam), false});
}

// The caller holds the lock. Marking the message as input lets a key follow the focus and update
// the key state when taken. False when the window or its thread's queue can't be found.
bool PostInput(WindowManager& manager, HWND handle, UINT message, WPARAM wParam, LPARAM lParam, InputPlace place)
{
    const Window* window = manager.Find(handle);
    ThreadQueue* queue = window ? manager.QueueOf(window->thread) : nullptr;
    return queue && Post(queue, handle, message, wParam, lParam, true, place);
}

} // namespace window

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& self = CurrentQueue();
    Lock lock(manager.mutex);
    std::shared_ptr<Window> window = manager.Share(handle);
    // Lives on this stack frame while other threads point to it, so the function must not return
    // before the reply once it is queued.
    SentMessage sent{handle, message, wParam, lParam, 0, false, &self};
    if (!window) {
        // A handle unknown here may belong to another process, and the search for it is made
        // without the lock.
        lock.unlock();
        const std::optional<DeviceWindow> remote = FindDeviceWindow(handle);
        lock.lock();
        if (!remote) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!StartRemoteSend(lock, *remote, sent))
            return 0;
        return WaitForReply(self, lock, sent);
    }
    // The thread's own windows, and those with thread 0, are called directly on this thread, ahead
    // of anything queued. The lock is released first because the procedure may call any of these
    // functions.
    if (window->thread == self.thread || window->thread == 0) {
        lock.unlock();
        return CallProcedure(window, message, wParam, lParam);
    }
    ThreadQueue* target = manager.QueueOf(window->thread);
    if (!target)
        return 0;
    // Waking the target is what gets the send served if that thread is idle. It runs there, in
    // ServeSent, before the next posted message is taken.
    target->sent.push_back(&sent);
    Wake(manager, *target);
    return WaitForReply(self, lock, sent);
}

namespace {

LRESULT WaitForReply(ThreadQueue& self, Lock& lock, const SentMessage& sent)
{
    // Sends to this thread are served while it waits; otherwise two threads sending to each other
    // would both wait forever. Posted messages are left alone until the reply is in.
    while (!sent.done) {
        ServeSent(self, lock);
        // Checked again because the reply may have come while ServeSent had the lock released. Its
        // wake-up is then already past, and waiting now could hang.
        if (!sent.done)
            self.wake.wait(lock);
    }
    return sent.result;
}

} // namespace

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Instance();
    // Without a window the message goes to the calling thread's own queue.
    if (!handle)
        return PostThreadMessageW(CurrentThread(), message, wParam, lParam);
    CurrentQueue();
    Lock lock(manager.mutex);
    const Window* window = manager.Find(handle);
    ThreadQueue* queue = window ? manager.QueueOf(window->thread) : nullptr;
    if (!queue) {
        lock.unlock();
        // The pointer is only tested for null here, as the lock no longer protects the window. A
        // window of this process without a queue is not searched for elsewhere and ends in the
        // error.
        std::optional<DeviceWindow> remote = window ? std::nullopt : FindDeviceWindow(handle);
        if (remote && RemotePost(*remote, message, wParam, lParam))
            return TRUE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Post(queue, handle, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Instance();
    if (threadId == CurrentThread())
        CurrentQueue();
    Lock lock(manager.mutex);
    ThreadQueue* queue = manager.QueueOf(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // The message carries a null window, so a filter on a window never takes it.
    return Post(queue, nullptr, message, wParam, lParam);
}

BOOL GetMessageW(MSG* message, HWND handle, UINT min, UINT max)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    Lock lock(manager.mutex);
    // The result -1 is neither TRUE nor FALSE, so a loop that tests only for nonzero goes on after
    // this error.
    if (!message || (handle && !OwnedByCaller(manager, handle))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    const Filter filter{handle, min, max};
    // Only an unfiltered wait that finds nothing means the thread is idle. With a filter, other
    // messages may still be queued, so no snapshot is taken.
    const bool any = !handle && min == 0 && max == 0;
    bool polled = false;
    while (!Retrieve(queue, lock, filter, message, true)) {
        // A snapshot shows the display's input already queued and what it
        // presented of the latest screen: the display is polled once first.
        if (any && !polled && SnapshotsPending() && PollDisplay(queue, lock))
            polled = true;
        else if (!any || !TakeIdleSnapshots(lock))
            Wait(queue, lock);
    }
    // Goes by the message number, so a WM_QUIT posted as an ordinary message ends the loop too.
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* message, HWND handle, UINT min, UINT max, UINT remove)
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    Lock lock(manager.mutex);
    if (!message)
        return FALSE;
    // Never waits. Of the flags only PM_REMOVE counts, and without it the message is found again
    // by the next call.
    return Retrieve(queue, lock, Filter{handle, min, max}, message, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

DWORD GetMessagePos()
{
    const ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    const POINT point = queue.messagePoint;
    // Packs x low and y high as 16-bit words, with negative values wrapping: (-1, 20) gives
    // 0x0014FFFF.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

BOOL WaitMessage()
{
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    Lock lock(manager.mutex);
    MSG message;
    // Looks without removing, so a message that is already queued ends the wait at once and is
    // still there for the next retrieval.
    while (!Retrieve(queue, lock, Filter{nullptr, 0, 0}, &message, false))
        Wait(queue, lock);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (!message || DispatchProbe(*message))
        return 0;
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    std::shared_ptr<Window> window;
    {
        Lock lock(manager.mutex);
        if (message->message == WM_TIMER && message->lParam) {
            const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
            // The procedure is called only if this thread still has a timer with the same window,
            // id and procedure. A timer killed after its message was taken therefore does not
            // fire.
            const bool live = std::any_of(queue.timers.begin(), queue.timers.end(), [&](const Timer& t) {
                return t.window == message->hwnd && t.id == message->wParam && t.procedure == procedure;
            });
            // Released first because the procedure may well call SetTimer or KillTimer, which take
            // the lock.
            lock.unlock();
            if (live)
                procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
            return 0;
        }
        window = manager.Share(message->hwnd);
        // Messages for a window that is gone, or that belongs to another thread, are dropped: a
        // procedure runs on its window's thread.
        if (!window || window->thread != queue.thread)
            return 0;
    }
    return CallProcedure(window, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    // Two calls before the retrieval give one WM_QUIT, with the later exit code.
    queue.quit = true;
    queue.quitCode = exitCode;
    queue.wake.notify_all();
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapseMs, TIMERPROC procedure)
{
    // Shorter intervals would keep a loop busy for nothing.
    constexpr UINT MinimumMs = 10;
    WindowManager& manager = WindowManager::Instance();
    ThreadQueue& queue = CurrentQueue();
    Lock lock(manager.mutex);
    if (handle && !OwnedByCaller(manager, handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                           [&](const Timer& t) { return t.window == handle && t.id == id; });
    // A timer without a window gets a fresh id unless the given one names an existing windowless
    // timer, which is then replaced. Callers must keep the returned id to kill it.
    if (!handle && it == queue.timers.end())
        id = queue.nextTimerId++;
    const UINT interval = std::max(elapseMs, MinimumMs);
    const Timer timer{handle, id, interval, Now() + interval, procedure};
    // Setting an existing timer again replaces its interval and procedure and starts its period
    // anew.
    if (it != queue.timers.end())
        *it = timer;
    else
        queue.timers.push_back(timer);
    queue.wake.notify_all();
    // A window's timer with id 0 returns 1, because 0 would mean failure. KillTimer still needs
    // the id 0 for it.
    return handle && id == 0 ? 1 : id;
}

// Window and id must both match, so equal ids on different windows are separate timers. FALSE when
// the calling thread has no such timer.
BOOL KillTimer(HWND handle, UINT_PTR id)
{
    ThreadQueue& queue = CurrentQueue();
    Lock lock(WindowManager::Instance().mutex);
    const auto removed =
        std::erase_if(queue.timers, [&](const Timer& t) { return t.window == handle && t.id == id; });
    return removed ? TRUE : FALSE;
}
