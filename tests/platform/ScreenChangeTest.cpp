// A change of the screen's resolution or orientation: the desktop, the
// shell's bars and the work area follow it, and the process's top-level
// windows hear of it.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "tests/platform/WindowFixture.h"

namespace {

// The resolution and orientation outlast a test, so they are put back to portrait at 96 dpi, which
// is 240 by 320. Without that, the next test would start on whatever screen this one left.
class ScreenChangeTest : public WindowFixture {
public:
    void TearDown() override
    {
        WindowFixture::TearDown();
        SetScreenOrientation(SCREEN_PORTRAIT);
        SetScreenDpi(96);
    }
};

// Gives the rectangle as one value, so a single comparison covers all four edges. If the call
// fails, the failure is recorded and the edges are all 0.
std::tuple<LONG, LONG, LONG, LONG> Place(HWND window)
{
    RECT r{};
    EXPECT_TRUE(GetWindowRect(window, &r));
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST_F(ScreenChangeTest, TheDesktopAndTheShellFollowAndEveryTopLevelWindowHears)
{
    // Both directions are tried, as growing and shrinking could go wrong separately.
    struct Case {
        int from;
        int to;
    };
    for (const Case c : {Case{96, 192}, Case{192, 96}}) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(SetScreenDpi(c.from));
        HWND frame = Top(u"Frame");
        HWND other = Top(u"Other");
        SHACTIVATEINFO activate{};
        activate.cbSize = sizeof activate;
        ASSERT_TRUE(SHHandleWMSettingChange(frame, 0, 0, &activate)); // the title bar
        // Creating the bar fills in hwndMB, which is used below to find where the bar stands.
        SHMENUBARINFO bar{sizeof bar, frame, 0, 101, GetModuleHandleW(nullptr), 0, 0, nullptr, 0};
        ASSERT_TRUE(SHCreateMenuBar(&bar));
        // What the frame sees of the screen when it hears of the change.
        std::tuple<LONG, LONG, LONG, LONG> seen{};
        // Measures the desktop during the message, not after it, to prove that the desktop has its
        // new size before windows are told. Returning nullopt leaves the message to its usual
        // handling.
        handlers[frame] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_SETTINGCHANGE)
                seen = Place(GetDesktopWindow());
            return std::nullopt;
        };
        // Drops the messages caused by the set-up, so that only those of the change are counted.
        log.clear();

        ASSERT_TRUE(SetScreenDpi(c.to));
        // 96 gives 1 and 192 gives 2. At 2 the screen is 480 by 640 and each bar is 52 high.
        const LONG scale = c.to / 96;
        const LONG width = 240 * scale;
        const LONG height = 320 * scale;
        const LONG band = 26 * scale;
        EXPECT_EQ(Place(GetDesktopWindow()), std::make_tuple(0, 0, width, height));
        EXPECT_EQ(seen, std::make_tuple(0, 0, width, height));
        EXPECT_EQ(Place(FindWindowW(TITLE_BAR_CLASS, nullptr)), std::make_tuple(0, 0, width, band));
        EXPECT_EQ(Place(bar.hwndMB), std::make_tuple(0, height - band, width, height));
        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
        // The work area is what the two bars leave free: at scale 2 it runs from 52 down to 588.
        const RECT& work = sip.rcVisibleDesktop;
        EXPECT_EQ(std::make_tuple(work.left, work.top, work.right, work.bottom),
                  std::make_tuple(0, band, width, height - band));

        // Setting the screen it already has is no change.
        ASSERT_TRUE(SetScreenDpi(c.to));
        const std::vector<Received> heard = Of(WM_SETTINGCHANGE);
        ASSERT_EQ(heard.size(), 2u);
        for (const Received& r : heard) {
            EXPECT_EQ(r.wParam, SETTINGCHANGE_SCREEN);
            EXPECT_EQ(r.lParam, 0);
        }
        // A count of two could also be one window hearing twice, so each window is looked for by
        // itself.
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Received& r) { return r.window == frame; }));
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Received& r) { return r.window == other; }));
        // The handler refers to variables of this pass of the loop, so it must be gone before they
        // are.
        handlers.clear();
        DestroyWindow(frame);
        DestroyWindow(other);
    }
}

TEST_F(ScreenChangeTest, TurnedFullScreenWindowsTakeTheNewWidthAndTheDeviceCapsFollow)
{
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        ASSERT_TRUE(SetScreenDpi(dpi));
        const LONG scale = dpi / 96;
        const LONG band = 26 * scale;
        // Full screen above the menu bar, and a window of its own size.
        HWND frame = CreateWindowExW(0, ClassName, u"Frame", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        created.push_back(frame);
        // Fills the space between the bars exactly: at scale 1 it is 240 by 268, from 26 to 294.
        // That is what makes it a full-screen window to be resized on a turn.
        ASSERT_TRUE(MoveWindow(frame, 0, band, 240 * scale, 320 * scale - 2 * band, FALSE));
        HWND small = Top(u"Small");
        SHMENUBARINFO bar{sizeof bar, frame, 0, 101, GetModuleHandleW(nullptr), 0, 0, nullptr, 0};
        ASSERT_TRUE(SHCreateMenuBar(&bar));
        // Starts as a window that is not the expected answer, so a message that never arrives
        // cannot pass for HWND_TOP.
        HWND insertAfter = small;
        // The WINDOWPOS belongs to the sender and is valid only during the message, so the one
        // field needed is copied out.
        handlers[frame] = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_WINDOWPOSCHANGED)
                insertAfter = reinterpret_cast<const WINDOWPOS*>(lParam)->hwndInsertAfter;
            return std::nullopt;
        };
        log.clear();

        // Width and height are those at 96 dpi and are scaled in the loop.
        struct Turn {
            int orientation;
            LONG width;
            LONG height;
        };
        // The screen starts in portrait, so landscape comes first and both steps are real changes.
        for (const Turn t : {Turn{SCREEN_LANDSCAPE, 320, 240}, Turn{SCREEN_PORTRAIT, 240, 320}}) {
            SCOPED_TRACE(t.orientation);
            insertAfter = small;
            ASSERT_TRUE(SetScreenOrientation(t.orientation));
            EXPECT_EQ(GetScreenOrientation(), t.orientation);
            const LONG width = t.width * scale;
            const LONG height = t.height * scale;
            // The screen's own device context must report the new size too, as drawing code may
            // ask it instead of the desktop window.
            HDC screen = GetDC(nullptr);
            EXPECT_EQ(GetDeviceCaps(screen, HORZRES), width);
            EXPECT_EQ(GetDeviceCaps(screen, VERTRES), height);
            ReleaseDC(nullptr, screen);
            EXPECT_EQ(Place(GetDesktopWindow()), std::make_tuple(0, 0, width, height));
            EXPECT_EQ(Place(bar.hwndMB), std::make_tuple(0, height - band, width, height));
            // In landscape at scale 1 the frame becomes 320 wide and runs from 26 to 214, again
            // just between the bars.
            EXPECT_EQ(Place(frame), std::make_tuple(0, band, width, height - band));
            // A window that does not fill the work area keeps its place and size, at either scale.
            EXPECT_EQ(Place(small), std::make_tuple(0, 0, 100, 80));
            // The frame heard the screen change, then its new place.
            std::vector<UINT> heard;
            // Other messages are left out, but these three must come once each and in this order.
            // A repeated or early one makes the lists differ.
            for (const Received& r : log)
                if (r.window == frame &&
                    (r.message == WM_SETTINGCHANGE || r.message == WM_WINDOWPOSCHANGED || r.message == WM_SIZE))
                    heard.push_back(r.message);
            EXPECT_EQ(heard, (std::vector<UINT>{WM_SETTINGCHANGE, WM_WINDOWPOSCHANGED, WM_SIZE}));
            EXPECT_EQ(insertAfter, HWND_TOP);
            // Clears the log for the next turn, and after the last turn for the check that a
            // repeated orientation sends nothing.
            log.clear();
        }
        // Turned the way it is, nobody hears of it.
        ASSERT_TRUE(SetScreenOrientation(SCREEN_PORTRAIT));
        EXPECT_TRUE(log.empty());
        // A value that is not an accepted orientation is reported as a failure.
        EXPECT_FALSE(SetScreenOrientation(2));
        handlers.clear();
        DestroyWindow(frame);
        DestroyWindow(small);
    }
}
