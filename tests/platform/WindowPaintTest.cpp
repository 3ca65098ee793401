/*
 * Checks when windows are painted and what ends up in their pixels. Invalidation gathers an update
 * rectangle, Pump or UpdateWindow turns it into WM_PAINT, and drawing through BeginPaint is
 * clipped to that rectangle. Results are read back as rows of text through Captured and PixelRows,
 * where # is black, r red, y yellow and a dot white. Handlers answer WM_PAINT themselves where a
 * test needs known colours; elsewhere the default procedure does the work.
 */
#include "GdiPicture.h"
#include "WindowFixture.h"
#include "platform/gdi.h"

namespace {

// The pixels of a captured window, one character per pixel.
std::vector<std::string> Captured(HWND window, int width, int height)
{
    HBITMAP image = CaptureWindow(window);
    // An ASSERT macro returns without a value, so it cannot be used in a function that returns
    // rows.
    EXPECT_NE(image, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, image);
    std::vector<std::string> rows = PixelRows(dc, width, height);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(image);
    return rows;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

using WindowPaintTest = WindowFixture;

TEST_F(WindowPaintTest, OnlyInvalidatedWindowsArePaintedWithTheirUpdateRect)
{
    HWND first = Top(u"First");
    HWND second = Top(u"Second");
    HWND hidden = Top(u"Hidden", 0);
    Pump(); // the first paint of each shown window
    // Two, not three: the hidden window is not painted.
    EXPECT_EQ(Of(WM_PAINT).size(), 2u);

    std::vector<std::pair<HWND, RECT>> painted;
    // Installed after the first paints, so painted starts empty. BeginPaint both reports the
    // rectangle and validates the window, which ends the request.
    anyWindow = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        painted.emplace_back(window, paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    };
    const RECT a{5, 5, 10, 10};
    const RECT b{20, 30, 25, 35};
    InvalidateRect(second, &a, FALSE);
    InvalidateRect(second, &b, FALSE);
    InvalidateRect(hidden, nullptr, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(second, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(first, &update, FALSE));
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].first, second);
    // The two areas merge into the smallest rectangle around both: left and top 5, 5 come from a,
    // right and bottom 25, 35 from b. One paint covers them.
    EXPECT_TRUE(Same(painted[0].second, RECT{5, 5, 25, 35}));
    EXPECT_FALSE(GetUpdateRect(second, &update, FALSE));

    // Validated before the loop comes round: no paint.
    InvalidateRect(first, nullptr, FALSE);
    ValidateRect(first, nullptr);
    Pump();
    EXPECT_EQ(painted.size(), 1u);

    // UpdateWindow paints at once.
    InvalidateRect(first, &a, FALSE);
    // There is no Pump after this call, so the paint must have happened inside it.
    UpdateWindow(first);
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[1].first, first);
}

TEST_F(WindowPaintTest, PaintDrawsOnTheWindowClippedToTheUpdateRect)
{
    HWND window = Top();
    HWND child = Child(window, 1, {0, 0, 2, 2});
    handlers[window] = [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(self, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // Covers the whole window on purpose, so that any limit seen in the pixels comes from the
        // clipping and not from the drawing.
        const RECT all{0, 0, 100, 80};
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(self, &paint);
        return 0;
    };
    handlers[child] = [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(self, &paint);
        PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
        EndPaint(self, &paint);
        return 0;
    };
    Pump();
    // The child's black 2 by 2 square stays visible in the parent's capture, although the parent
    // fills its whole area with red.
    EXPECT_EQ(Captured(window, 4, 3), (std::vector<std::string>{"##rr", "##rr", "rrrr"}));

    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // One pixel, at 3, 1. Everything outside the child has just been turned white, so this pixel
    // alone comes back red, as the last character of the second row.
    const RECT part{3, 1, 4, 2};
    InvalidateRect(window, &part, FALSE);
    Pump();
    EXPECT_EQ(Captured(window, 4, 3), (std::vector<std::string>{"##..", "##.r", "...."}));

    ComposeScreen();
    // A null window gives the screen's context. The window lies at 0, 0, so the screen starts with
    // the same pixels.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(PixelRows(screen, 4, 2), (std::vector<std::string>{"##..", "##.r"}));
    ReleaseDC(nullptr, screen);
}

TEST_F(WindowPaintTest, EraseFillsWithTheClassBrushAndContextsEndWithTheWindow)
{
    WNDCLASSW yellow{};
    // With the default procedure nothing in the test draws, so the yellow can come only from the
    // class brush.
    yellow.lpfnWndProc = DefWindowProcW;
    yellow.hbrBackground = CreateSolidBrush(RGB(255, 255, 0));
    yellow.lpszClassName = u"ToolbarText";
    ASSERT_NE(RegisterClassW(&yellow), 0);
    HWND strip = CreateWindowExW(0, u"ToolbarText", u"", WS_VISIBLE, 0, 0, 3, 2, nullptr, nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(Captured(strip, 3, 2), (std::vector<std::string>{"yyy", "yyy"}));

    HDC dc = GetDC(strip);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // The strip is not in the created list, so the test cleans up itself: the window, then its
    // class, then the brush the class refers to.
    DestroyWindow(strip);
    EXPECT_EQ(ReleaseDC(strip, dc), 0); // ended with the window
    EXPECT_TRUE(UnregisterClassW(u"ToolbarText", nullptr));
    DeleteObject(yellow.hbrBackground);
}

TEST_F(WindowPaintTest, ResizingKeepsThePixelsAndRepaints)
{
    HWND window = Top();
    Pump();
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
    log.clear();
    // Grows from 100 by 80 to 120 by 90. Column 110 lies outside the old surface, so the pixel
    // drawn there proves that the open context now uses the new one.
    MoveWindow(window, 0, 0, 120, 90, FALSE);
    // The context follows the new surface.
    PatBlt(dc, 110, 0, 1, 1, BLACKNESS);
    ReleaseDC(window, dc);
    // A fresh context shows that both pixels are in the window itself: 1, 1 survived the resize
    // and 110, 0 was added after it.
    HDC check = GetDC(window);
    EXPECT_EQ(GetPixel(check, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(check, 110, 0), RGB(0, 0, 0));
    ReleaseDC(window, check);
    Pump();
    EXPECT_TRUE(Of(WM_PAINT).empty()); // no repaint asked for
    MoveWindow(window, 0, 0, 100, 80, TRUE);
    Pump();
    // The last argument of MoveWindow makes the difference: FALSE above gave no paint, TRUE gives
    // exactly one.
    EXPECT_EQ(Of(WM_PAINT).size(), 1u);
}
