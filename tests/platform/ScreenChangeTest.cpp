// A change of the screen's resolution: the desktop, the shell's bars and the
// work area follow it, and the process's top-level windows hear of it.
#include <algorithm>
#include <tuple>

#include "platform/process.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "tests/platform/WindowFixture.h"

namespace {

class ScreenChangeTest : public WindowFixture {
public:
    void TearDown() override
    {
        WindowFixture::TearDown();
        SetScreenDpi(96);
    }
};

std::tuple<LONG, LONG, LONG, LONG> Place(HWND window)
{
    RECT r{};
    EXPECT_TRUE(GetWindowRect(window, &r));
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST_F(ScreenChangeTest, TheDesktopAndTheShellFollowAndEveryTopLevelWindowHears)
{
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
        SHMENUBARINFO bar{sizeof bar, frame, 0, 101, GetModuleHandleW(nullptr), 0, 0, nullptr, 0};
        ASSERT_TRUE(SHCreateMenuBar(&bar));
        // What the frame sees of the screen when it hears of the change.
        std::tuple<LONG, LONG, LONG, LONG> seen{};
        handlers[frame] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_SETTINGCHANGE)
                seen = Place(GetDesktopWindow());
            return std::nullopt;
        };
        log.clear();

        ASSERT_TRUE(SetScreenDpi(c.to));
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
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Received& r) { return r.window == frame; }));
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Received& r) { return r.window == other; }));
        handlers.clear();
        DestroyWindow(frame);
        DestroyWindow(other);
    }
}
