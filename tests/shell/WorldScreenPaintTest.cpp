// The renderer's paint cycle on a real (headless) window: a page 50 wide and
// 100 high in a 100 x 100 view, with a red area and a black text on it.
#include <gtest/gtest.h>

#include "shell/WorldScreen.h"
#include "sketch/SketchWindow.h"
#include "tests/platform/MessagePump.h"
#include "tests/platform/WindowCapture.h"

namespace {

const HINSTANCE Module = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(0x10000));
constexpr COLORREF Gray = RGB(128, 128, 128);
constexpr int Size = 100;

class PaintedView;
// The window procedure is static and reaches its object through this pointer, so only one
// PaintedView may exist at a time.
PaintedView* current = nullptr;

// Owns a window whose WM_PAINT is answered by the renderer under test. A test changes the renderer
// or the brushes, invalidates if needed, pumps messages so that Proc runs Draw, and then reads
// pixels from a capture of the window.
class PaintedView {
public:
    PaintedView()
    {
        background = CreateSolidBrush(Gray);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = Module;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = u"RendererView";
        RegisterClassW(&windowClass);
        current = this;
        window = CreateWindowExW(0, u"RendererView", u"", WS_VISIBLE, 0, 0, Size, Size, nullptr, nullptr, Module,
                                 nullptr);
        screen.GetWindowSurface().SetWindow(window);
        screen.GetWindowSurface().SetInstance(Module);
        screen.pages[1] = {10, 100, 0, 0, 50};
        // Fitting needs the view's size, so the window and the page have to be in place first.
        // With 100 units on 100 pixels the scale is one pixel per unit.
        screen.ZoomToFrame();
        screen.MakeStockPen(areaPen, StockPen::Invisible);
        screen.MakeStockBrush(areaBrush, StockBrush::Red);
        screen.MakeStockFont(font, StockFont::Black);
        font.height = -30; // 10 world units high
        text.SetText(u"HH");
        text.SetPosition({5, 70});
        // The first paint happens here, once the pens, brushes, font and text it uses are ready.
        PumpMessages();
    }
    ~PaintedView()
    {
        DestroyWindow(window);
        PumpMessages();
        // Cleared only after the window is gone and its messages are handled; from then on Proc
        // would use the default handling.
        current = nullptr;
        UnregisterClassW(u"RendererView", Module);
        DeleteObject(background);
    }

    void Draw()
    {
        ++paints;
        const Point2D corners[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
        screen.DrawWorldQuad(corners, areaPen, areaBrush);
        // A band running off both sides of the page.
        const std::vector<Point2D> band{{-20, 92}, {70, 92}, {70, 96}, {-20, 96}};
        BrushStyle blue;
        screen.MakeStockBrush(blue, StockBrush::Blue);
        // World y points up, so at the fitted zoom 92 to 96 lands on pixel rows 4 to 8. Unclipped,
        // the band would reach from pixel 5 to 95 across, past the page's 25 to 75.
        screen.DrawWorldPolygon(band, areaPen, blue);
        screen.DrawWorldText(text, font);
        screen.MakeStockBrush(blue, StockBrush::Red);
    }
    static LRESULT Proc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT || !current)
            return DefWindowProcW(w, message, wParam, lParam);
        current->screen.BeginPaint();
        current->Draw();
        // The update region has to be validated by the end of the paint, since WM_PAINT keeps
        // coming while anything is pending and the message pump would never run dry.
        current->screen.EndPaint();
        return 0;
    }

    // Each call captures the window afresh, so pending paints must be pumped before their result
    // can be seen here.
    COLORREF Pixel(int x, int y)
    {
        return ReadCaptured(window, [&](HDC dc) { return GetPixel(dc, x, y); });
    }
    // The black pixels' bounding box; empty when there are none.
    RECT BlackBox()
    {
        return ReadCaptured(window, [&](HDC dc) {
            // The box starts inside out so that the first black pixel sets all four sides: one at
            // (30, 20) gives 30, 20, 31, 21. Without any, left stays 100 and right 0, which is how
            // the tests recognise missing text.
            RECT box{Size, Size, 0, 0};
            for (int y = 0; y < Size; ++y)
                for (int x = 0; x < Size; ++x)
                    if (GetPixel(dc, x, y) == RGB(0, 0, 0))
                        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                               std::max<LONG>(box.bottom, y + 1)};
            return box;
        });
    }

    HBRUSH background = nullptr;
    HWND window = nullptr;
    WORLDSCREEN screen;
    PenStyle areaPen;
    BrushStyle areaBrush;
    FontRecord font;
    dUNICODE2D text;
    int paints = 0;
};

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

TEST(RendererPaint, FittedPageIsWhiteOnTheBackgroundAndClipsWhatLeavesIt)
{
    PaintedView view;
    // Without this check a paint that never ran would only show up as a list of wrong colours.
    ASSERT_GT(view.paints, 0);
    // Page from x 25 to 75, the full height; the area's centre (25, 25) at (50, 75).
    struct Case {
        int x, y;
        COLORREF colour;
    };
    // Pixel x is world x plus 25 and pixel y is 100 minus world y, so the red area covers 35 to 65
    // across and 60 to 90 down. (36, 61) is just inside it and (66, 91) just outside. In row 6 the
    // band is blue at 26, on the page, but must be cut off at 20 and 80.
    for (const Case& c : {Case{10, 50, Gray}, Case{90, 50, Gray}, Case{30, 50, White}, Case{50, 75, Red},
                          Case{36, 61, Red}, Case{66, 91, White}, Case{50, 6, Blue}, Case{26, 6, Blue},
                          Case{20, 6, Gray}, Case{80, 6, Gray}}) {
        EXPECT_EQ(view.Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
    // The text: 10 pixels high at this zoom, on the page below the band.
    const RECT text = view.BlackBox();
    ASSERT_LT(text.left, text.right);
    EXPECT_GE(text.left, 25);
    EXPECT_LE(text.right, 75);
    // Row 8 is where the band ends, so the text has to start below it. The height limit of 12
    // leaves two pixels of slack over the nominal 10.
    EXPECT_GT(text.top, 8);
    EXPECT_LE(text.bottom - text.top, 12);
}

TEST(RendererPaint, ZoomedAndScrolledViewShowsItsPartOfThePage)
{
    PaintedView view;
    // Measured before zooming, as the reference for the size check at the end.
    const RECT fitted = view.BlackBox();
    ASSERT_TRUE(view.screen.SetZoom(0.5));
    // The page fills the width; scrolled down to world y 25 the area covers 20..80.
    view.screen.SetVertScrollPos(50);
    // At two pixels per unit the view is 50 units high, so a centre at y 25 shows world y 0 to 50.
    // The area's top edge at 40 then falls on row (50 - 40) * 2 = 20 and its bottom edge at 10 on
    // row 80.
    Point2D centre;
    view.screen.GetViewCenter(centre);
    EXPECT_DOUBLE_EQ(centre.y, 25);
    PumpMessages();
    EXPECT_EQ(view.Pixel(50, 50), Red);
    EXPECT_EQ(view.Pixel(21, 21), Red);
    EXPECT_EQ(view.Pixel(15, 50), White);
    EXPECT_EQ(view.Pixel(85, 85), White);
    EXPECT_EQ(view.Pixel(2, 2), White) << "the page fills the view";
    EXPECT_EQ(view.BlackBox().right, 0) << "the text is above the view";

    // Scrolled to the top, the text shows twice as large as fitted.
    view.screen.SetVertScrollPos(0);
    PumpMessages();
    const RECT zoomed = view.BlackBox();
    ASSERT_LT(zoomed.left, zoomed.right);
    // The two pixels allow for rounding of the glyphs: a fitted height of 8 asks for at least 14.
    EXPECT_GE(zoomed.bottom - zoomed.top, 2 * (fitted.bottom - fitted.top) - 2);
    EXPECT_EQ(view.Pixel(50, 12), Blue) << "world y 94, 6 below the top edge";
}

TEST(RendererPaint, OnlyTheInvalidatedPartIsRepaintedAndRedrawTakesAll)
{
    PaintedView view;
    // Changing the brush alone repaints nothing. Draw will paint the whole area blue, so any red
    // left shows where the copy to the window was limited.
    view.screen.MakeStockBrush(view.areaBrush, StockBrush::Blue);
    const RECT part{40, 70, 60, 80};
    InvalidateRect(view.window, &part, FALSE);
    PumpMessages();
    EXPECT_EQ(view.Pixel(50, 75), Blue);
    EXPECT_EQ(view.Pixel(40, 70), Blue);
    EXPECT_EQ(view.Pixel(39, 75), Red) << "outside the invalidated part";
    EXPECT_EQ(view.Pixel(50, 85), Red);

    view.screen.Redraw();
    // Redraw only invalidates, so the full update rectangle can be inspected before the pump
    // carries out the paint.
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(view.window, &update, FALSE));
    EXPECT_EQ(update.right - update.left, Size);
    EXPECT_EQ(update.bottom - update.top, Size);
    PumpMessages();
    EXPECT_EQ(view.Pixel(39, 75), Blue);
}

TEST(RendererPaint, DeepZoomStillPaintsTheAreaUnderTheCentre)
{
    PaintedView view;
    view.screen.SetViewCenter({25, 25});
    // Sixteen steps of 0.4 already pass a factor of one millionth, so eighty run well into the
    // limit and the zoom must stop there.
    for (int i = 0; i < 80; ++i)
        view.screen.ZoomBy(0.4);
    // Set again so that the pixels below do not depend on what the zoom steps did to the centre.
    view.screen.SetViewCenter({25, 25});
    double zoom = 0;
    view.screen.GetZoom(zoom);
    EXPECT_DOUBLE_EQ(zoom, view.screen.BaseZoom() * 1e-6) << "the deepest zoom";
    EXPECT_TRUE(view.screen.IsZoomed());
    PumpMessages();
    EXPECT_EQ(view.Pixel(50, 50), Red);
    // The view now spans about 0.0001 world units, far less than the 30-unit area, so even a
    // corner pixel is red.
    EXPECT_EQ(view.Pixel(1, 98), Red);
}

TEST(RendererPaint, NoWindowMeansNoPaintAndNoBaseFontHeight)
{
    WORLDSCREEN screen;
    screen.Redraw();
    screen.BeginPaint();
    EXPECT_FALSE(screen.GetWindowSurface().IsPainting());
    screen.EndPaint();
    // Starting from -1 proves that the 0 is written and not just left over.
    std::int32_t height = -1;
    screen.WorldToBaseFontHeight(height, u"", {0, 5});
    EXPECT_EQ(height, 0) << "never fitted";
}

// A window layer that supplies only the capture.
class CaptureOnly : public SketchWindow {
public:
    // The handle is merely remembered in a field; the real mouse capture is not touched.
    void SetCapture(HWND window) override { capture = window; }
    HWND GetCapture() override { return capture; }
    void ReleaseCapture() override { capture = nullptr; }
    HWND capture = nullptr;
};

TEST(RendererPaint, TheWindowLayerHandsTheViewAndItsPaintsToTheRenderer)
{
    PaintedView view;
    WORLDSCREEN other;
    CaptureOnly layer;
    layer.ShowRendererIn(other, view.window, Module);
    EXPECT_EQ(other.GetWindowSurface().GetWindow(), view.window);
    EXPECT_EQ(other.GetSurface(), &other.GetWindowSurface());
    other.pages[1] = {10, 100, 0, 0, 50};
    other.ZoomToFrame();
    // With nothing pending, the next paint covers the whole client area, so the other renderer
    // replaces everything the view had drawn.
    ValidateRect(view.window, nullptr);
    layer.BeginPaint(other);
    EXPECT_TRUE(other.GetWindowSurface().IsPainting());
    layer.EndPaint(other);
    EXPECT_FALSE(other.GetWindowSurface().IsPainting());
    EXPECT_EQ(view.Pixel(50, 75), White) << "the other renderer's page has no area";
    EXPECT_EQ(view.Pixel(10, 50), Gray);
}

} // namespace
