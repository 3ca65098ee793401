/*
 * Drives scroll bars and trackbars with injected stylus and key input, then checks the messages,
 * positions, client sizes and pixels that result. Stylus and Tap pump the queue after an event, so
 * its effects land in the fixture's shared log before the next step; Scrolls takes one sender's
 * codes out and empties that log. Auto-repeat runs on a virtual clock that Wait moves on. Tests
 * that set values first clear the log before the input they judge.
 */
#include <utility>

#include "WindowCapture.h"
#include "WindowFixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/time.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Face = RGB(212, 208, 200);

// Turns corner coordinates into a position and size: RECT{80, 0, 93, 78} gives a control 13 wide
// and 78 high. The menu argument is a child's id, 5 for each control, so senders are told apart by
// handle.
HWND Control(HWND parent, LPCWSTR className, DWORD style, RECT place)
{
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(5)), nullptr, nullptr);
}

// The mask decides which values count: Info(SIF_POS, 0, 0, 0, 40) moves the position to 40 and
// leaves range and page as they were, despite the zeros in their places.
SCROLLINFO Info(UINT mask, int min = 0, int max = 0, UINT page = 0, int pos = 0)
{
    return SCROLLINFO{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
}

// Paints a window's whole surface in one colour.
std::optional<LRESULT> PaintIn(COLORREF colour, HWND window, UINT message)
{
    if (message != WM_PAINT)
        return std::nullopt;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(colour);
    // Starts above and left of the client origin and reaches far past the window, so a fill not
    // clipped to the client area would cover the scroll bar and fail the pixel checks.
    const RECT everything{-1000, -1000, 1000, 1000};
    FillRect(dc, &everything, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

} // namespace

class ScrollBarsTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        SetClock(&clock);
        InitControls();
    }
    void TearDown() override
    {
        // The base teardown still runs on the virtual clock. The pointer is taken back afterwards
        // because clock is a member and ends with the fixture.
        WindowFixture::TearDown();
        SetClock(nullptr);
    }

    void Stylus(UINT message, int x, int y)
    {
        ASSERT_TRUE(InjectStylus(message, x, y));
        Pump();
    }
    void Tap(int x, int y)
    {
        Stylus(WM_LBUTTONDOWN, x, y);
        Stylus(WM_LBUTTONUP, x, y);
    }
    void Wait(std::uint64_t ms)
    {
        clock.Advance(ms);
        Pump();
    }

    // The codes (and signed positions) of the scroll messages from one sender,
    // taken out of the log.
    std::vector<std::pair<WORD, int>> Scrolls(UINT message, LPARAM from)
    {
        // The low word of wParam is the code, the high word the position. Going through short
        // keeps the sign: 0xFFEC reads as -20, not 65516.
        std::vector<std::pair<WORD, int>> codes;
        for (const Received& r : Of(message))
            if (r.lParam == from)
                codes.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
        // The whole log goes, messages of other kinds and senders included, so read whatever else
        // is wanted from it before calling this.
        log.clear();
        return codes;
    }

    // Width is in the low word and height in the high word of the newest WM_SIZE. Without one the
    // result is -1 by -1, which matches no real client size.
    SIZE LastSize() const
    {
        const std::vector<Received> sizes = Of(WM_SIZE);
        if (sizes.empty())
            return SIZE{-1, -1};
        const auto value = static_cast<std::uintptr_t>(sizes.back().lParam);
        return SIZE{LOWORD(value), HIWORD(value)};
    }

    // A vertical bar 13 x 78 at the right of its parent: its arrows at y 0 to
    // 13 and 65 to 78, the thumb at the top of the track; 0..100, page 10.
    HWND VerticalBar()
    {
        // Kept in the fixture so that a test can attach a handler to the parent. With page 10 the
        // last position is 100 - 10 + 1 = 91, the end that the drag and paging tests expect.
        parent = Top(u"Parent");
        HWND bar = Control(parent, WC_SCROLLBAR, SBS_VERT, RECT{80, 0, 93, 78});
        const SCROLLINFO values = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0);
        SetScrollInfo(bar, SB_CTL, &values, TRUE);
        log.clear();
        return bar;
    }

    VirtualClock clock;
    HWND parent = nullptr;
};

using Codes = std::vector<std::pair<WORD, int>>;

// Sets each row on a fresh bar and reads everything back. With a page the last position is max -
// page + 1, without one it is max: a page of 30 in 0..100 pulls the position from 80 down to 71. A
// page is cut to the number of values in the range, so 500 becomes 101 and leaves 0 as the one
// position.
TEST_F(ScrollBarsTest, ValuesAreClampedToTheRangeLessThePage)
{
    struct Case {
        const char* what;
        SCROLLINFO set;
        int min, max;
        UINT page;
        int pos;
    };
    // Each starts from 0..100, no page, position 80.
    const Case cases[] = {
        {"a position within the range stays", Info(SIF_POS, 0, 0, 0, 40), 0, 100, 0, 40},
        {"above the range", Info(SIF_POS, 0, 0, 0, 150), 0, 100, 0, 100},
        {"below the range", Info(SIF_POS, 0, 0, 0, -5), 0, 100, 0, 0},
        {"a page lowers the last position", Info(SIF_PAGE, 0, 0, 30), 0, 100, 30, 71},
        {"a page and a position together", Info(SIF_PAGE | SIF_POS, 0, 0, 10, 95), 0, 100, 10, 91},
        {"a page wider than the range", Info(SIF_PAGE, 0, 0, 500), 0, 100, 101, 0},
        {"a shrinking range takes the position along", Info(SIF_RANGE, 0, 50), 0, 50, 0, 50},
        {"a range away from 0", Info(SIF_RANGE | SIF_POS, -20, -10, 0, 0), -20, -10, 0, -10},
        {"an inverted range is empty at its minimum", Info(SIF_RANGE, 10, 5), 10, 10, 0, 10},
        {"a range narrower than the page", Info(SIF_ALL, 0, 9, 20, 5), 0, 9, 10, 0},
    };
    parent = Top(u"Parent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND bar = Control(parent, WC_SCROLLBAR, SBS_VERT, RECT{0, 0, 13, 80});
        const SCROLLINFO start = Info(SIF_RANGE | SIF_POS, 0, 100, 0, 80);
        SetScrollInfo(bar, SB_CTL, &start, TRUE);
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &c.set, TRUE), c.pos);
        SCROLLINFO got = Info(SIF_ALL);
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
        EXPECT_EQ(got.nPage, c.page);
        EXPECT_EQ(got.nPos, c.pos);
        EXPECT_EQ(got.nTrackPos, c.pos);
        DestroyWindow(bar);
    }
}

TEST_F(ScrollBarsTest, TheSmallerCallsAndTheirRefusals)
{
    parent = Top(u"Parent");
    HWND bar = Control(parent, WC_SCROLLBAR, SBS_HORZ, RECT{0, 0, 80, 13});
    int min = -1, max = -1;
    ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(0, 0)); // a control starts empty
    // The new range carries the position from 0 to 10. SetScrollPos returns the position before
    // the call, unlike SetScrollInfo, so asking for 99 gives 15 and leaves 20.
    ASSERT_TRUE(SetScrollRange(bar, SB_CTL, 10, 20, TRUE));
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, TRUE), 10);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 15);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);

    SCROLLINFO nothing = Info(0);
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &nothing));
    SCROLLINFO shortRecord = Info(SIF_ALL);
    shortRecord.cbSize = sizeof(SCROLLINFO) - 4;
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &shortRecord));
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &shortRecord, TRUE), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);

    // A window's bars start at 0..100; a window that never had one has none.
    HWND window = Top(u"Bars", WS_VISIBLE | WS_VSCROLL);
    ASSERT_TRUE(GetScrollRange(window, SB_VERT, &min, &max));
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(0, 100));
    SCROLLINFO any = Info(SIF_ALL);
    EXPECT_FALSE(GetScrollInfo(parent, SB_VERT, &any));
}

// Heights 5 and 72 hit the arrows, and 45 is track below the thumb. The bar just reports, so its
// position stays 0 until the test sets 91; then the thumb is at the bottom and 20 lies above it, a
// page up.
TEST_F(ScrollBarsTest, TapsOnTheArrowsAndTheTrackSendTheirCodesAndTheBarStaysPut)
{
    HWND bar = VerticalBar();
    const auto from = reinterpret_cast<LPARAM>(bar);

    Tap(86, 5);
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
    Tap(86, 72);
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), (Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    Tap(86, 45);
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    SetScrollPos(bar, SB_CTL, 91, TRUE);
    log.clear();
    Tap(86, 20);
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), (Codes{{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}));

    // An empty range, or both arrows disabled, takes no taps.
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
    Tap(86, 5);
    EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH);
    SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    Tap(86, 72);
    EXPECT_TRUE(Scrolls(WM_VSCROLL, from).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

// During a drag nTrackPos follows the thumb while nPos stays put. Moving from y 15 to 38 covers 23
// of the track's 52 pixels, so the value falls between 0 and 91; it is read back, not fixed, and
// expected in the first SB_THUMBTRACK.
TEST_F(ScrollBarsTest, DraggingTheThumbTracksItAndReportsWhereItWasLeft)
{
    HWND bar = VerticalBar();
    const auto from = reinterpret_cast<LPARAM>(bar);

    Stylus(WM_LBUTTONDOWN, 86, 15); // the thumb, at the top of the track
    Stylus(WM_MOUSEMOVE, 86, 38);
    SCROLLINFO during = Info(SIF_POS | SIF_TRACKPOS);
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &during));
    EXPECT_EQ(during.nPos, 0);
    EXPECT_GT(during.nTrackPos, 0);
    EXPECT_LT(during.nTrackPos, 91);
    Stylus(WM_MOUSEMOVE, 40, 300); // held beyond the end, outside the bar
    Stylus(WM_LBUTTONUP, 40, 300);
    const Codes expected{{SB_THUMBTRACK, during.nTrackPos}, {SB_THUMBTRACK, 91}, {SB_THUMBPOSITION, 91}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), expected);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0); // the owner moves it, not the bar
    EXPECT_EQ(GetCapture(), nullptr);
}

// The press sends one SB_LINEDOWN, the complete first delay a second and one repeat interval a
// third. Moving to y 45 leaves the arrow, so the next interval adds none, and the release closes
// the run with SB_ENDSCROLL.
TEST_F(ScrollBarsTest, HoldingRepeatsWhileTheStylusStaysOnThePart)
{
    HWND bar = VerticalBar();
    const auto from = reinterpret_cast<LPARAM>(bar);

    Stylus(WM_LBUTTONDOWN, 86, 72);
    Wait(SCROLL_FIRST_REPEAT_MS - 1);
    Wait(1);
    Wait(SCROLL_REPEAT_MS);
    Stylus(WM_MOUSEMOVE, 86, 45); // off the arrow: no more
    Wait(SCROLL_REPEAT_MS);
    Stylus(WM_LBUTTONUP, 86, 45);
    EXPECT_EQ(Scrolls(WM_VSCROLL, from), (Codes{{SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));

    // On the track, paging stops once the owner has moved the thumb under the stylus.
    handlers[parent] = [bar](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_PAGEDOWN)
            SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) + 10, TRUE);
        return std::nullopt;
    };
    Stylus(WM_LBUTTONDOWN, 86, 45);
    Wait(SCROLL_FIRST_REPEAT_MS);
    // The press, the first repeat and these 20 intervals leave time for 22 pages, while ten would
    // reach 91 from 0. Ending below 91 therefore shows that paging stopped by itself.
    for (int i = 0; i < 20; ++i)
        Wait(SCROLL_REPEAT_MS);
    Stylus(WM_LBUTTONUP, 86, 45);
    const Codes codes = Scrolls(WM_VSCROLL, from);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_LT(GetScrollPos(bar, SB_CTL), 91); // stopped short of the end, under the stylus
    EXPECT_EQ(codes.back(), std::make_pair(SB_ENDSCROLL, 0));
}

// WS_VSCROLL takes the bar's thickness from the client width and leaves the height alone. A
// window's own bar sends 0 as lParam instead of a control handle, hence the 0 given to Scrolls.
TEST_F(ScrollBarsTest, AWindowsOwnBarLiesOutsideItsClientAreaAndScrollsTheWindow)
{
    HWND window = Top(u"Bars", WS_VISIBLE | WS_VSCROLL);
    const int t = SCROLLBAR_THICKNESS;
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 100 - t);
    EXPECT_EQ(client.bottom, 80);
    EXPECT_EQ(LastSize().cx, 100 - t);
    HWND child = Child(window, 3, RECT{60, 10, 100, 40}); // reaches under the bar
    handlers[window] = [](HWND w, UINT m, WPARAM, LPARAM) { return PaintIn(Red, w, m); };
    handlers[child] = [](HWND w, UINT m, WPARAM, LPARAM) { return PaintIn(Blue, w, m); };
    const SCROLLINFO values = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 0);
    SetScrollInfo(window, SB_VERT, &values, TRUE);
    UpdateWindow(window);
    UpdateWindow(child);
    log.clear();

    // This point is inside the child's rectangle too, yet the window is found, because its bar
    // lies above its children.
    EXPECT_EQ(WindowFromPoint(POINT{100 - t + 3, 30}), window);
    Tap(100 - t + 6, 75); // the down arrow
    Tap(100 - t + 6, 30); // the track below the thumb, over the child
    EXPECT_EQ(Scrolls(WM_VSCROLL, 0), (Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());

    {
        const Capture shot(window);
        EXPECT_EQ(shot.At(40, 30), Red);
        EXPECT_EQ(shot.At(100 - t - 1, 30), Blue);
        EXPECT_EQ(shot.At(100 - t, 30), Black);     // the bar's edge
        EXPECT_EQ(shot.At(100 - t + 6, 30), White); // its track, over the child
        EXPECT_EQ(shot.At(100 - t + 2, 3), Face);   // its up arrow
    }
    ComposeScreen();
    RECT place{};
    GetWindowRect(window, &place);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, place.left + 100 - t + 2, place.top + 3), Face);
    ReleaseDC(nullptr, screen);

    // A drag keeps the stylus on the bar even over the client area.
    Stylus(WM_LBUTTONDOWN, 100 - t + 6, 16);
    Stylus(WM_MOUSEMOVE, 30, 200);
    Stylus(WM_LBUTTONUP, 30, 200);
    EXPECT_EQ(Scrolls(WM_VSCROLL, 0), (Codes{{SB_THUMBTRACK, 81}, {SB_THUMBPOSITION, 81}, {SB_ENDSCROLL, 0}}));
    EXPECT_TRUE(Of(WM_LBUTTONUP).empty());
}

TEST_F(ScrollBarsTest, AWindowsBarComesAndGoesWithItsRangeAndFollowsTheWindowsSize)
{
    HWND window = Top(u"Bars", WS_VISIBLE | WS_VSCROLL);
    const int t = SCROLLBAR_THICKNESS;
    const auto clientWidth = [window] {
        RECT client{};
        GetClientRect(window, &client);
        return client.right;
    };
    // Ten values with a page of ten leave 9 - 10 + 1 = 0 as the one position, so there is nothing
    // to scroll. The bar goes, WS_VSCROLL with it, and WM_SIZE announces the regained width.
    const SCROLLINFO fits = Info(SIF_RANGE | SIF_PAGE, 0, 9, 10);
    SetScrollInfo(window, SB_VERT, &fits, TRUE);
    EXPECT_EQ(clientWidth(), 100);
    EXPECT_EQ(LastSize().cx, 100);
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);

    // SIF_DISABLENOSCROLL keeps a bar that has nothing to scroll, but disabled, so the client area
    // gives up the width again.
    const SCROLLINFO kept = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10);
    SetScrollInfo(window, SB_VERT, &kept, TRUE);
    EXPECT_EQ(clientWidth(), 100 - t);
    EXPECT_EQ(LastSize().cx, 100 - t);
    log.clear();
    Tap(100 - t + 6, 75); // disabled: nothing
    EXPECT_TRUE(Scrolls(WM_VSCROLL, 0).empty());

    MoveWindow(window, 0, 0, 120, 60, TRUE);
    EXPECT_EQ(LastSize().cx, 120 - t);
    EXPECT_EQ(LastSize().cy, 60);
    ShowScrollBar(window, SB_HORZ, TRUE);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 120 - t);
    EXPECT_EQ(client.bottom, 60 - t);
    EXPECT_EQ(LastSize().cy, 60 - t);
    const Capture shot(window);
    EXPECT_EQ(shot.At(5, 60 - t + 3), Face);   // the horizontal bar's left arrow
    EXPECT_EQ(shot.At(120 - 3, 60 - 3), Face); // the corner between the bars
    log.clear();
    // The horizontal bar ends at 120 - t, where the vertical one begins. It was given no range,
    // but a window's bar starts with 0..100 and so takes the tap.
    Tap(120 - t - 5, 60 - 5); // its right arrow
    EXPECT_EQ(Scrolls(WM_HSCROLL, 0), (Codes{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarsTest, ABarIsAsThickAsTheScreenIsFine)
{
    const int previous = GetScreenDpi();
    for (int dpi : {96, 192}) {
        ASSERT_TRUE(SetScreenDpi(dpi));
        HWND window = Top(u"Bars", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 100 - SCROLLBAR_THICKNESS * dpi / 96) << dpi;
        EXPECT_EQ(client.bottom, 80 - SCROLLBAR_THICKNESS * dpi / 96) << dpi;
        DestroyWindow(window);
    }
    // The dpi belongs to the screen, not to these windows, and other tests use SCROLLBAR_THICKNESS
    // unscaled, so the old value goes back.
    SetScreenDpi(previous);
}

// Values set by message are clamped at once, and raising the minimum to 60 carries 55 along. None
// of it sends WM_HSCROLL.
TEST_F(ScrollBarsTest, ATrackbarKeepsItsPositionInRangeAndSetsItQuietly)
{
    parent = Top(u"Parent");
    HWND trackbar = Control(parent, TRACKBAR_CLASS, TBS_HORZ | TBS_AUTOTICKS, RECT{10, 10, 110, 40});
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(50, 100));
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETRANGEMIN, 0, 0), 50);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 50);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, 150);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 100);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, 55);
    SendMessageW(trackbar, TBM_SETRANGEMIN, TRUE, 60);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 60);
    // The page follows the range, so the minimum goes back first: a fifth of 50 is 10, where
    // 60..100 would give 8.
    SendMessageW(trackbar, TBM_SETRANGEMIN, TRUE, 50);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPAGESIZE, 0, 0), 10); // a fifth of the range
    EXPECT_EQ(SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 7), 10);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPAGESIZE, 0, 0), 7);
    EXPECT_TRUE(Of(WM_HSCROLL).empty());
}

TEST_F(ScrollBarsTest, ATrackbarMovesOnKeysAndTheStylusAndTellsItsParentEachTime)
{
    parent = Top(u"Parent");
    HWND trackbar = Control(parent, TRACKBAR_CLASS, TBS_HORZ, RECT{10, 10, 110, 40});
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(50, 100));
    const auto from = reinterpret_cast<LPARAM>(trackbar);
    const auto position = [trackbar] { return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0)); };

    Tap(95, 20); // the channel right of the thumb: a page
    EXPECT_EQ(GetFocus(), trackbar);
    EXPECT_EQ(position(), 60);
    EXPECT_EQ(Scrolls(WM_HSCROLL, from), (Codes{{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}));

    struct Key {
        BYTE key;
        WORD code;
        int position;
    };
    // The rows build on each other, starting from 60 after the tap. VK_LEFT comes at the minimum:
    // the position stays 50 and the message is sent all the same.
    for (const Key& k : {Key{VK_RIGHT, TB_LINEDOWN, 61}, Key{VK_UP, TB_LINEUP, 60}, Key{VK_NEXT, TB_PAGEDOWN, 70},
                         Key{VK_HOME, TB_TOP, 50}, Key{VK_LEFT, TB_LINEUP, 50}, Key{VK_END, TB_BOTTOM, 100}}) {
        InjectKey(k.key, TRUE);
        InjectKey(k.key, FALSE);
        Pump();
        EXPECT_EQ(position(), k.position) << int(k.key);
        EXPECT_EQ(Scrolls(WM_HSCROLL, from), (Codes{{k.code, 0}, {TB_ENDTRACK, 0}})) << int(k.key);
    }

    SendMessageW(trackbar, TBM_SETPOS, TRUE, 60);
    RECT place{};
    GetWindowRect(trackbar, &place);
    // Positions spread over 85 pixels starting 7 in from the left edge. Position 60 is 10 of 50
    // along, 85 * 10 / 50 = 17, so the centre is 24 from the edge.
    const int thumb = place.left + 7 + (85 * 10) / 50; // its centre at 60
    Stylus(WM_LBUTTONDOWN, thumb, 20);
    Stylus(WM_MOUSEMOVE, thumb + 17, 20);
    const int middle = position();
    EXPECT_GT(middle, 60);
    Stylus(WM_MOUSEMOVE, 300, 20);
    Stylus(WM_LBUTTONUP, 300, 20);
    EXPECT_EQ(position(), 100);
    EXPECT_EQ(Scrolls(WM_HSCROLL, from),
              (Codes{{TB_THUMBTRACK, middle}, {TB_THUMBTRACK, 100}, {TB_THUMBPOSITION, 100}, {TB_ENDTRACK, 0}}));
}
