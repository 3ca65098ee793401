// Tap-and-hold recognition on the platform's virtual clock.
#include <chrono>
#include <functional>
#include <thread>

#include "WindowFixture.h"
#include "platform/shell.h"
#include "platform/time.h"

namespace {

// The pen goes down here (screen), inside the window placed at (0, 40).
constexpr int DownX = 50, DownY = 80;

// Puts one visible window under the pen and replaces the platform's clock with a virtual one, so
// that holding the pen is a call to Advance and not a real wait.
class GestureTest : public WindowFixture {
public:
    void SetUp() override
    {
        SetClock(&clock);
        WindowFixture::SetUp();
        view = CreateWindowExW(0, ClassName, u"View", WS_VISIBLE, 0, 40, 200, 200, nullptr, nullptr, nullptr,
                               nullptr);
        created.push_back(view);
    }
    void TearDown() override
    {
        // The windows go first, while the virtual clock is still installed. The clock is then
        // uninstalled before this object, which owns it, is destroyed.
        WindowFixture::TearDown();
        SetClock(nullptr);
    }

    // The pen goes down and the view has taken the pen-down.
    void PenDown()
    {
        InjectStylus(WM_LBUTTONDOWN, DownX, DownY);
        Pump();
    }

    DWORD Recognise()
    {
        // The point is relative to the window, which starts at y 40: screen (50, 80) becomes (50,
        // 40). SHRG_RETURNCMD asks for the gesture as the return value.
        SHRGINFO info{sizeof(SHRGINFO), view, POINT{DownX, DownY - 40}, SHRG_RETURNCMD};
        return SHRecognizeGesture(&info);
    }

    // The stylus message waiting first, 0 when none.
    static UINT WaitingStylus()
    {
        MSG message;
        // PM_NOREMOVE leaves the message in the queue, so looking does not disturb what a later
        // Pump handles.
        return PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) ? message.message : 0;
    }

    VirtualClock clock;
    HWND view = nullptr;
};

} // namespace

TEST_F(GestureTest, AHeldPenIsAContextMenuAndALiftedOrMovedPenIsLeftForTheCaller)
{
    using Step = std::function<void(VirtualClock&)>;
    const Step nothing = [](VirtualClock&) {};
    const Step hold = [](VirtualClock& c) { c.Advance(GESTURE_HOLD_MS); };
    struct Case {
        const char* name;
        Step before;         // after the pen-down, before the call
        Step during;         // from another thread while the call waits
        DWORD result;
        UINT left;           // the stylus message left queued
    } const cases[] = {
        {"held before the call", hold, nothing, GN_CONTEXTMENU, 0},
        {"held during the call", nothing, hold, GN_CONTEXTMENU, 0},
        {"a small move, then held",
         [](VirtualClock& c) {
             // Exactly GESTURE_SLOP on both axes still counts as holding still; the "moved away"
             // case goes one pixel further and ends the gesture. The small move must also be taken
             // off the queue, as nothing may be left waiting.
             InjectStylus(WM_MOUSEMOVE, DownX + GESTURE_SLOP, DownY - GESTURE_SLOP);
             c.Advance(GESTURE_HOLD_MS);
         },
         nothing, GN_CONTEXTMENU, 0},
        {"lifted before the call", [](VirtualClock&) { InjectStylus(WM_LBUTTONUP, DownX, DownY); }, nothing, 0,
         WM_LBUTTONUP},
        {"lifted during the call", nothing, [](VirtualClock&) { InjectStylus(WM_LBUTTONUP, DownX, DownY); }, 0,
         WM_LBUTTONUP},
        {"moved away", [](VirtualClock&) { InjectStylus(WM_MOUSEMOVE, DownX + GESTURE_SLOP + 1, DownY); }, hold, 0,
         WM_MOUSEMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PenDown();
        c.before(clock);
        std::thread helper([&] {
            // The real pause gives Recognise time to start waiting before the step runs. The step
            // has to come from another thread because this one is blocked inside the call.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            c.during(clock);
        });
        EXPECT_EQ(Recognise(), c.result);
        // Joined before the queue is checked, since Recognise can return before the helper has run
        // its step. The helper also holds references to the case and the clock.
        helper.join();
        EXPECT_EQ(WaitingStylus(), c.left);
        // Lifts the pen after every case, even one that already lifted it, and empties the queue
        // so that the next pen-down starts afresh.
        InjectStylus(WM_LBUTTONUP, DownX, DownY);
        Pump();
    }
}

TEST_F(GestureTest, AKeyOrAnUpPenEndsItAndBadArgumentsAreRefused)
{
    PenDown();
    InjectKey(VK_ESCAPE, TRUE);
    EXPECT_EQ(Recognise(), 0u);
    MSG message;
    // The key ends the recognition but is only looked at: it must still be queued for the caller.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    InjectKey(VK_ESCAPE, FALSE);
    InjectStylus(WM_LBUTTONUP, DownX, DownY);
    Pump();

    clock.Advance(GESTURE_HOLD_MS);
    EXPECT_EQ(Recognise(), 0u); // the pen is up, with nothing queued

    PenDown();
    // The pen has been held long enough for a context menu, so the zeros below come from the
    // arguments alone: flags other than SHRG_RETURNCMD, a size one byte short, and a null pointer.
    clock.Advance(GESTURE_HOLD_MS);
    SHRGINFO notify{sizeof(SHRGINFO), view, POINT{DownX, DownY - 40}, 0x2};
    SHRGINFO small{sizeof(SHRGINFO) - 1, view, POINT{DownX, DownY - 40}, SHRG_RETURNCMD};
    EXPECT_EQ(SHRecognizeGesture(&notify), 0u);
    EXPECT_EQ(SHRecognizeGesture(&small), 0u);
    EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
    InjectStylus(WM_LBUTTONUP, DownX, DownY);
    Pump();
}
