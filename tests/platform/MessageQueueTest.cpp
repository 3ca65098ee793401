/*
 * Posts, sends and retrieves messages on the test thread and checks the order, filtering and
 * results. What reached the window procedure is read from the fixture's log or Of(), and a test
 * changes the answers through anyWindow or the per-window handlers. Several tests call Pump()
 * first, because creating a window leaves a paint that would mix with the messages under test. The
 * timer tests install a VirtualClock, so timers come due when a test advances it, not as real time
 * passes.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "WindowFixture.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/time.h"

using MessageQueueTest = WindowFixture;

TEST_F(MessageQueueTest, SentMessagesRunAtOncePostedOnesWaitForThePump)
{
    HWND window = Top();
    Pump();
    log.clear();
    ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 1, 0));
    // The posted message is older, yet it is logged second: a send goes straight to the window
    // procedure, while the posted one waits for Pump().
    EXPECT_EQ(SendMessageW(window, WM_USER + 2, 2, 0), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, WM_USER + 2u);
    Pump();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].message, WM_USER + 1u);
}

TEST_F(MessageQueueTest, SendMessageNestsAndReturnsEachResult)
{
    HWND window = Top();
    // With wParam 10 the sends nest down to 0 and give 10 + 9 + ... + 1 + 0 = 55, so each level
    // must get its own result back.
    anyWindow = [](HWND self, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_USER)
            return std::nullopt;
        // Sums wParam + (wParam - 1) + ... + 1 by sending to itself.
        return wParam == 0 ? 0 : static_cast<LRESULT>(wParam) + SendMessageW(self, WM_USER, wParam - 1, 0);
    };
    EXPECT_EQ(SendMessageW(window, WM_USER, 10, 0), 55);
    // For a live window the handler would answer 1; the 0 shows that a handle naming no window
    // runs no handler.
    EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(std::uintptr_t{0x7FFFFFF0}), WM_USER, 1, 0), 0);
}

TEST_F(MessageQueueTest, QuitEndsGetMessageWithItsCodeAfterPostedMessages)
{
    HWND window = Top();
    PostMessageW(window, WM_USER, 0, 0);
    PostQuitMessage(3);
    // Posted after the quit but retrieved before it, since WM_QUIT is held back until the posted
    // messages are gone.
    PostMessageW(window, WM_USER + 1, 0, 0);
    MSG message;
    std::vector<UINT> seen;
    BOOL result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0)
        seen.push_back(message.message);
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)); // taken once
}

TEST_F(MessageQueueTest, PeekFiltersAndLeavesOrTakes)
{
    HWND window = Top();
    Pump(); // creation's paint
    PostMessageW(window, WM_USER, 1, 0);
    PostMessageW(window, WM_CHAR, u'#', 0);
    MSG message;
    // The filter passes over the older WM_USER and leaves it queued. PM_NOREMOVE leaves the
    // character too, so the next peek finds it again and takes it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(u'#'));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, ThreadMessagesAndRegisteredNames)
{
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 9, 0));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, 9u);
    EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0, WM_APP, 0, 0));

    const UINT connect = RegisterWindowMessageW(u"ConnectID");
    EXPECT_GE(connect, WM_REGISTERED_FIRST);
    // Names match without regard to case, so two spellings share one message number.
    EXPECT_EQ(RegisterWindowMessageW(u"connectid"), connect);
    EXPECT_NE(RegisterWindowMessageW(u"DisconnectID"), connect);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreNotDispatched)
{
    HWND window = Top();
    PostMessageW(window, WM_USER, 0, 0);
    DestroyWindow(window);
    // Cleared after DestroyWindow, which sends the window messages of its own; what is logged from
    // here on could come only from the queue.
    log.clear();
    Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

TEST_F(MessageQueueTest, TranslatedCharacterComesBeforeOtherPostedMessages)
{
    HWND window = Top();
    Pump();
    PostMessageW(window, WM_KEYDOWN, 'A', 0);
    PostMessageW(window, WM_USER, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    // Translating puts the character ahead of WM_USER, although WM_USER was queued first.
    EXPECT_TRUE(TranslateMessage(&message));
    // The key-down's handler can still take the character back.
    MSG character;
    ASSERT_TRUE(PeekMessageW(&character, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(character.message, WM_CHAR);
    EXPECT_EQ(character.wParam, static_cast<WPARAM>(u'a'));

    const struct {
        BYTE key;
        char16_t expected;
    } keys[] = {{'7', u'7'}, {static_cast<BYTE>(VK_NUMPAD0 + 3), u'3'}, {VK_RETURN, u'\r'}, {VK_DECIMAL, u'.'}, {VK_SPACE, u' '}};
    for (const auto& key : keys) {
        // Empties the queue of the character and WM_USER left from above, so the peek below finds
        // the character of this key.
        Pump();
        MSG down{window, WM_KEYDOWN, key.key, 0, 0, {}};
        ASSERT_TRUE(TranslateMessage(&down));
        ASSERT_TRUE(PeekMessageW(&character, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
        EXPECT_EQ(character.wParam, static_cast<WPARAM>(key.expected));
    }
    for (BYTE key : {VK_LEFT, VK_F4, VK_SHIFT}) {
        MSG down{window, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_FALSE(TranslateMessage(&down));
    }
}

namespace {

// A second thread with a window of its own. The thread must be joined before the Worker goes,
// because destroying a joinable std::thread ends the program.
struct Worker {
    HWND window = nullptr;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread thread;
    ~Worker() { CloseHandle(ready); }
};

} // namespace

// The other thread's handler sends back to the waiting thread, which serves
// it before its own send returns.
TEST_F(MessageQueueTest, SendToAnotherThreadServesNestedSendsWhileWaiting)
{
    HWND mine = Top();
    std::atomic<int> nestedOnMainThread{0};
    const DWORD mainThread = GetCurrentThreadId();
    handlers[mine] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP)
            return std::nullopt;
        if (GetCurrentThreadId() == mainThread)
            ++nestedOnMainThread;
        return 7;
    };
    PostMessageW(mine, WM_USER + 5, 0, 0); // posted: not served during the send

    Worker worker;
    worker.thread = std::thread([&] {
        // Created on the worker thread because a window belongs to its creating thread, and
        // messages sent to it run there.
        worker.window = CreateWindowExW(0, ClassName, u"Worker", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetEvent(worker.ready);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    });
    // The worker stores its window before it sets the event, so worker.window can be read after
    // this wait.
    WaitForSingleObject(worker.ready, INFINITE);
    anyWindow = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == worker.window && message == WM_APP + 1)
            return SendMessageW(mine, WM_APP, 0, 0) + 1;
        return std::nullopt;
    };
    // The worker's handler sends WM_APP back, this thread answers 7 while it waits, and the worker
    // returns 7 + 1 = 8. If the wait did not serve sends, both threads would block.
    EXPECT_EQ(SendMessageW(worker.window, WM_APP + 1, 0, 0), 8);
    EXPECT_EQ(nestedOnMainThread.load(), 1);
    EXPECT_TRUE(Of(WM_USER + 5).empty());

    PostThreadMessageW(GetWindowThreadProcessId(worker.window, nullptr), WM_QUIT, 0, 0);
    worker.thread.join();
    EXPECT_FALSE(IsWindow(worker.window)); // ended with its thread
    EXPECT_EQ(SendMessageW(worker.window, WM_APP + 1, 0, 0), 0);
    anyWindow = nullptr;
    Pump();
    EXPECT_EQ(Of(WM_USER + 5).size(), 1u);
}

class TimerTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        SetClock(&clock);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        // The clock is a member of this fixture, so the platform must let go of it before the
        // fixture is destroyed.
        SetClock(nullptr);
    }
    VirtualClock clock;
};

TEST_F(TimerTest, TimersFireFromTheVirtualClockInsideNestedLoops)
{
    HWND view = Top();
    Pump();
    ASSERT_EQ(SetTimer(view, 1, 200, nullptr), 1u);
    int ticks = 0;
    bool firedInNestedLoop = false;
    handlers[view] = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER && wParam == 1)
            ++ticks;
        // By the inner loop 199 + 200 = 399 ms have passed, beyond the due time of 200, so
        // GetMessageW yields WM_TIMER. Dispatching it re-enters this handler, which raises ticks
        // before the loop kills the timer.
        if (message == WM_USER) {
            // A modal loop of its own, as a property sheet runs.
            clock.Advance(200);
            MSG inner;
            while (GetMessageW(&inner, nullptr, 0, 0) > 0) {
                DispatchMessageW(&inner);
                if (inner.message == WM_TIMER) {
                    firedInNestedLoop = true;
                    KillTimer(window, 1);
                    break;
                }
            }
            return 0;
        }
        return std::nullopt;
    };
    clock.Advance(199);
    Pump();
    EXPECT_EQ(ticks, 0);
    PostMessageW(view, WM_USER, 0, 0);
    Pump();
    EXPECT_TRUE(firedInNestedLoop);
    EXPECT_EQ(ticks, 1);
    clock.Advance(1000);
    Pump();
    EXPECT_EQ(ticks, 1); // killed
}

TEST_F(TimerTest, AWaitingLoopWakesWhenAnotherThreadMovesTheClock)
{
    HWND view = Top();
    Pump();
    SetTimer(view, 4, 50, nullptr);
    std::thread mover([this] {
        // A real pause, to let the main thread reach its wait in GetMessageW first. The result is
        // the same if the clock moves earlier.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        clock.Advance(50);
    });
    MSG message;
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    mover.join();
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wParam, 4u);
}

TEST_F(TimerTest, TimerFiresOncePerDueTimeNotOncePerMissedInterval)
{
    HWND view = Top();
    Pump();
    SetTimer(view, 3, 50, nullptr);
    // Ten intervals of 50 ms pass in one step, but one WM_TIMER comes of them; the next 50 ms
    // bring one more.
    clock.Advance(500);
    Pump();
    EXPECT_EQ(Of(WM_TIMER).size(), 1u);
    clock.Advance(50);
    Pump();
    EXPECT_EQ(Of(WM_TIMER).size(), 2u);
    EXPECT_TRUE(KillTimer(view, 3));
    EXPECT_FALSE(KillTimer(view, 3));
}

namespace {

// Global because a timer procedure is a plain function pointer and cannot capture the test's
// locals.
std::vector<UINT_PTR> threadTimerCalls;

void OnThreadTimer(HWND window, UINT message, UINT_PTR id, DWORD)
{
    if (!window && message == WM_TIMER)
        threadTimerCalls.push_back(id);
}

} // namespace

TEST_F(TimerTest, ThreadTimerCallsItsProcedure)
{
    threadTimerCalls.clear();
    // Without a window SetTimer chooses the id itself, so the returned one is needed to recognise
    // and kill the timer.
    const UINT_PTR id = SetTimer(nullptr, 0, 250, &OnThreadTimer);
    ASSERT_NE(id, 0u);
    clock.Advance(250);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(&OnThreadTimer));
    // There is no window to receive this, so the dispatch calls the procedure carried in lParam.
    DispatchMessageW(&message);
    EXPECT_EQ(threadTimerCalls, std::vector<UINT_PTR>{id});
    EXPECT_TRUE(KillTimer(nullptr, id));
}
