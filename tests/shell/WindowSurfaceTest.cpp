/*
 * Checks a surface that paints a window through an off-screen bitmap: BeginPaint prepares the
 * bitmap with the background, drawing goes to its context, and EndPaint copies the update
 * rectangle to the window. Outside a paint the surface can hand out a window context instead, and
 * the two uses exclude each other. The fixture creates small 6 by 4 windows, with or without a
 * class brush, and points one shared surface at the latest of them.
 */
#include "shell/WindowSurface.h"

#include <gtest/gtest.h>

#include "tests/platform/MessagePump.h"
#include "tests/platform/WindowCapture.h"

namespace {

// Classes are found by name and instance together, so registering, creating and unregistering must
// use the same handle.
const HINSTANCE Module = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x10000));

class WindowSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        yellow = CreateSolidBrush(RGB(255, 255, 0));
        Register(u"SurfaceYellow", yellow);
        Register(u"SurfacePlain", nullptr);
    }
    void TearDown() override
    {
        // Windows go first, since a class cannot be unregistered while one of its windows exists.
        for (HWND w : windows)
            DestroyWindow(w);
        UnregisterClassW(u"SurfaceYellow", Module);
        UnregisterClassW(u"SurfacePlain", Module);
        DeleteObject(yellow);
        PumpMessages();
    }
    static void Register(const char16_t* name, HBRUSH brush)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = Module;
        windowClass.hbrBackground = brush;
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    HWND Make(const char16_t* className)
    {
        HWND w = CreateWindowExW(0, className, u"", WS_VISIBLE, 0, 30, 6, 4, nullptr, nullptr, Module, nullptr);
        windows.push_back(w);
        // Pumping before the surface is connected lets the default procedure handle the first
        // paint. Tests then start with the class background showing and nothing left to update.
        PumpMessages();
        surface.SetWindow(w);
        surface.SetInstance(Module);
        return w;
    }
    // Paints the whole off-screen bitmap black.
    void PaintBlack()
    {
        surface.BeginPaint();
        ASSERT_TRUE(surface.IsPainting());
        // The whole bitmap is blackened on purpose: any limit seen in the window then comes from
        // the surface and not from the drawing.
        PatBlt(surface.GetDC(), 0, 0, surface.GetWidth(), surface.GetHeight(), BLACKNESS);
        surface.EndPaint();
        EXPECT_FALSE(surface.IsPainting());
        EXPECT_EQ(surface.GetDC(), nullptr);
    }

    HBRUSH yellow = nullptr;
    std::vector<HWND> windows;
    WindowSurface surface;
};

TEST_F(WindowSurfaceTest, OnlyTheUpdateRectangleReachesTheWindow)
{
    HWND w = Make(u"SurfaceYellow");
    // Right and bottom are exclusive, so this covers x 1 and 2 in row 1 only, the two # in the
    // expected rows.
    const RECT part{1, 1, 3, 2};
    InvalidateRect(w, &part, FALSE);
    PaintBlack();
    EXPECT_EQ(CapturedRows(w, 6, 4), (std::vector<std::string>{"yyyyyy", "y##yyy", "yyyyyy", "yyyyyy"}));
    RECT left{};
    EXPECT_FALSE(GetUpdateRect(w, &left, FALSE)) << "the paint validated the region";

    // With nothing pending the whole client area is painted.
    PaintBlack();
    EXPECT_EQ(CapturedRows(w, 6, 4), std::vector<std::string>(4, "######"));
}

TEST_F(WindowSurfaceTest, BackgroundIsTheClassBrushOrWhiteWhereItPaints)
{
    HWND w = Make(u"SurfaceYellow");
    surface.BeginPaint();
    // No update is pending after Make, so the background fill covers the full client area.
    EXPECT_EQ(PixelRows(surface.GetDC(), 6, 4), std::vector<std::string>(4, "yyyyyy"));
    EXPECT_EQ(GetBkMode(surface.GetDC()), TRANSPARENT);
    EXPECT_EQ(surface.AcquireDC(), surface.GetDC()) << "no window context while painting";
    surface.EndPaint();

    HWND plain = Make(u"SurfacePlain");
    const RECT part{0, 0, 2, 1};
    InvalidateRect(plain, &part, FALSE);
    surface.BeginPaint();
    // This class has no brush, so the fill is white. Only the invalidated 2 by 1 part is compared,
    // because nothing is promised outside it.
    EXPECT_EQ(PixelRows(surface.GetDC(), 2, 1), (std::vector<std::string>{".."}));
    surface.EndPaint();
    (void)w;
}

TEST_F(WindowSurfaceTest, SizeFollowsTheWindowAndAcquiringIsTransparent)
{
    HWND w = Make(u"SurfacePlain");
    EXPECT_EQ(surface.GetWidth(), 6);
    MoveWindow(w, 0, 30, 9, 5, FALSE);
    // The new size shows up without another call to SetWindow.
    EXPECT_EQ(surface.GetWidth(), 9);
    EXPECT_EQ(surface.GetRect()->bottom, 5);

    HDC dc = surface.AcquireDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(surface.AcquireDC(), dc) << "one context at a time";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    surface.BeginPaint();
    EXPECT_FALSE(surface.IsPainting()) << "no paint while a context is held";
    // Acquiring is not counted: one release ends the hold although AcquireDC was called twice.
    surface.ReleaseDC();
    EXPECT_EQ(surface.GetDC(), nullptr);
}

TEST_F(WindowSurfaceTest, NothingPaintsWithoutWindowOrInstance)
{
    WindowSurface bare;
    bare.BeginPaint();
    EXPECT_FALSE(bare.IsPainting());
    EXPECT_EQ(bare.AcquireDC(), nullptr);
    // Callers pair the two calls without checking for success, so EndPaint must cope with a paint
    // that never began.
    bare.EndPaint();

    Make(u"SurfacePlain");
    surface.SetInstance(nullptr);
    surface.BeginPaint();
    EXPECT_FALSE(surface.IsPainting());
}

} // namespace
