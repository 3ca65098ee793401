/*
 * Checks how the world screen turns page units into pixels, limits zoom and panning, keeps scroll
 * positions, makes stock styles and sizes page frames. A typical test gives a screen a surface
 * size and a page, fits the view with ZoomToFrame, then acts on it and compares numbers worked out
 * by hand. Zoom is page units per pixel, so a smaller value is a closer view and the fitted zoom
 * is the upper limit. Drawing is checked through the calls the recording screen notes, and once
 * through the pixels of a real bitmap.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "data/PageForms.h"
#include "tests/shell/RecordingScreen.h"

namespace {

// Keeps the reports of the screen in the order they arrive, so a test can check both the last one
// and how many there were.
class Listener : public ScrollBarUpdate, public ZoomStateUpdate {
public:
    bool UpdateScrollBars(bool show) override
    {
        bars.push_back(show);
        return false;
    }
    void UpdateScrollPositions() override { ++positions; }
    void OnZoomStateChanged(const bool* zoomed) override { zoomStates.push_back(*zoomed); }
    std::vector<bool> bars;
    std::vector<bool> zoomStates;
    int positions = 0;
};

// A letter page (8.5 by 11 inches) at scale 10 in a 240 x 268 view.
struct LetterPage {
    // The height decides the fit: 110 / 268 is 0.410 units per pixel and 85 / 240 is 0.354. The
    // larger value is taken, so the page fills the view from top to bottom with a margin at both
    // sides.
    LetterPage() : screen(240, 268)
    {
        screen.pages[1] = {10, 110, 0, 0, 85};
        screen.ZoomToFrame();
    }
    RecordingScreen screen;
};

TEST(Renderer, FitsTheFrameAndConvertsBothWays)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    EXPECT_DOUBLE_EQ(s.BaseZoom(), 110.0 / 268);
    Point2D centre;
    s.GetViewCenter(centre);
    EXPECT_DOUBLE_EQ(centre.x, 42.5);
    EXPECT_DOUBLE_EQ(centre.y, 55);

    POINT p{};
    ASSERT_TRUE(s.WorldToScreenPoint(p, centre));
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 134);
    Point2D back;
    ASSERT_TRUE(s.ScreenToWorldPoint(back, p));
    EXPECT_DOUBLE_EQ(back.x, 42.5);
    EXPECT_DOUBLE_EQ(back.y, 55);

    // y grows downwards on the screen; the vector forms agree.
    const std::vector<Point2D> world{{0, 0}, {85, 110}, {10.3, 47.9}};
    std::vector<POINT> screen{{-1, -1}};
    s.WorldToScreenPoints(screen, world);
    ASSERT_EQ(screen.size(), 4u) << "appends";
    for (std::size_t i = 0; i < world.size(); ++i) {
        ASSERT_TRUE(s.WorldToScreenPoint(p, world[i]));
        EXPECT_EQ(screen[i + 1].x, p.x);
        EXPECT_EQ(screen[i + 1].y, p.y);
    }
    EXPECT_GT(screen[1].y, screen[2].y);

    RecordingScreen unfitted;
    EXPECT_FALSE(unfitted.WorldToScreenPoint(p, {1, 1})) << "no view before the first fit";
    unfitted.SetSurface(nullptr);
    EXPECT_FALSE(unfitted.ScreenToWorldPoint(back, {1, 1})) << "no drawing target";
}

TEST(Renderer, ZoomIsCappedAtTheFittedZoomAndClampedToThePage)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    Listener listener;
    s.SetScrollBarListener(&listener);
    s.SetZoomStateListener(&listener);

    // The call succeeds although the value is four times too large: it is cut to the fitted zoom,
    // not refused.
    EXPECT_TRUE(s.SetZoom(s.BaseZoom() * 4));
    double zoom;
    s.GetZoom(zoom);
    EXPECT_EQ(zoom, s.BaseZoom());
    EXPECT_FALSE(s.IsZoomed());
    ASSERT_FALSE(listener.bars.empty());
    EXPECT_FALSE(listener.bars.back()) << "the bars disappear at the fitted zoom";
    EXPECT_EQ(listener.zoomStates, std::vector<bool>{false});

    // The view is wider (in page terms) than the page: no sideways panning.
    s.PanBy({5, 0});
    Point2D centre;
    s.GetViewCenter(centre);
    // 240 pixels at 0.410 show 98.5 units, more than the 85 of the page, so the centre stays at 85
    // / 2.
    EXPECT_DOUBLE_EQ(centre.x, 42.5);

    EXPECT_TRUE(s.ZoomBy(0.5));
    EXPECT_TRUE(s.IsZoomed());
    EXPECT_TRUE(listener.zoomStates.back());
    // Half the fitted zoom shows about 49 by 55 units, so the view could move both ways. A centre
    // far outside is pulled back until the view touches the left edge and the top edge.
    s.SetViewCenter({-100, 1000});
    s.GetViewCenter(centre);
    WorldRect view;
    s.GetViewRect(view);
    EXPECT_DOUBLE_EQ(view.left, 0) << "clamped to the page's left edge";
    EXPECT_DOUBLE_EQ(view.top, 110);
    EXPECT_TRUE(s.UnZoom());
    EXPECT_FALSE(s.IsZoomed());
}

TEST(Renderer, ZoomWindowFitsTheRelativelyShorterSide)
{
    RecordingScreen s(100, 100);
    s.pages[1] = {10, 1000, 0, 0, 1000};
    s.ZoomToFrame();
    // The rectangle is 20 wide and 10 high. The width would need 0.2 units per pixel and the
    // height 0.1; the smaller is taken, so the height fills the view and 5 units are cut off at
    // each side.
    ASSERT_TRUE(s.ZoomToRect({510, 400, 500, 420}));
    double zoom;
    s.GetZoom(zoom);
    EXPECT_DOUBLE_EQ(zoom, 0.1);
    Point2D centre;
    s.GetViewCenter(centre);
    EXPECT_DOUBLE_EQ(centre.x, 410);
    EXPECT_DOUBLE_EQ(centre.y, 505);
}

TEST(Renderer, FontHeightsInTheWorld)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    // The font height does not depend on the zoom. Three font units make one page unit, so 1.5
    // gives 4.5, which rounds to 5; a negative value is the Windows way to give a character
    // height.
    for (const double zoom : {0.41, 0.05, 0.2}) {
        s.SetZoom(zoom);
        std::int32_t height = 0;
        s.WorldToFontHeight(height, u"", {0, 1.5});
        EXPECT_EQ(height, -5) << zoom;
    }
    WorldSize size;
    FontRecord font;
    font.height = -6;
    // The result is false, yet the height is filled in. It follows the fitted zoom, not the 0.2
    // left by the loop.
    EXPECT_FALSE(s.FontHeightToWorld(size, u"", font));
    EXPECT_DOUBLE_EQ(size.h, 6 * s.BaseZoom());
    std::int32_t height = 0;
    s.WorldToBaseFontHeight(height, u"", size);
    EXPECT_EQ(height, -6);

    // The fitted zoom of this tiny view is 110 / 27, about 4.07, so 6 / (4.07 * 3) is 0.49 pixels
    // and rounds to 0. The width is set to 1 beforehand to show that it comes back as 0.
    RecordingScreen small(24, 27);
    small.pages[1] = {10, 110, 0, 0, 85};
    small.ZoomToFrame();
    small.PreparePage();
    size = {1, 1};
    EXPECT_FALSE(small.MeasureWorldText(size, u"Den", font)) << "under a pixel high at this zoom";
    EXPECT_EQ(size.w, 0);

    s.ResetZoom();
    s.PreparePage();
    double zoom;
    s.GetZoom(zoom);
    font.height = -30;
    ASSERT_TRUE(s.MeasureWorldText(size, u"Den", font));
    // Pixels are rounded before they go back to page units. At the fitted zoom 30 / (0.410 * 3) is
    // 24.4, thus 24 pixels and 9.85 units instead of 10.
    const double pixels = std::round(30 / (zoom * 3));
    EXPECT_DOUBLE_EQ(size.w, 30 * zoom);
    EXPECT_DOUBLE_EQ(size.h, pixels * zoom);
}

TEST(Renderer, WorldDrawingHelpers)
{
    RecordingScreen s(200, 200);
    s.pages[1] = {10, 20, 0, 0, 20};
    s.ZoomToFrame(); // 0.1 units per pixel, centre (10, 10) at (100, 100)
    PenStyle pen;
    BrushStyle brush;

    // Two pixels on each side of the centre make 5, from 98 to 102; right and bottom lie one past
    // the last pixel, as in Windows rectangles.
    s.DrawMarker({10, 10}, pen, brush, 2);
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_EQ(s.rectangles[0].left, 98);
    EXPECT_EQ(s.rectangles[0].top, 98);
    EXPECT_EQ(s.rectangles[0].right, 103);
    EXPECT_EQ(s.rectangles[0].bottom, 103);
    WorldRect covered;
    // The area includes that extra pixel: 98 to 103 across is 9.8 to 10.3, and the same pixels
    // downwards are 10.2 to 9.7.
    s.MarkerWorldRect(covered, {10, 10}, 2);
    EXPECT_NEAR(covered.left, 9.8, 1e-9);
    EXPECT_NEAR(covered.right, 10.3, 1e-9);
    EXPECT_NEAR(covered.top, 10.2, 1e-9);
    EXPECT_NEAR(covered.bottom, 9.7, 1e-9);

    s.DrawWorldCircle({{10, 10}, 1}, pen, brush);
    ASSERT_EQ(s.ellipses.size(), 1u);
    EXPECT_EQ(s.ellipses[0].left, 110) << "the corners come out swapped";
    EXPECT_EQ(s.ellipses[0].right, 90);

    // Half a turn from x 12 to x 8 is drawn as 31 short lines, so there are 32 points with both
    // ends included.
    EXPECT_TRUE(s.DrawWorldArc({{12, 10}, {8, 10}, 3.141592653589793, 1, 0}, pen));
    ASSERT_EQ(s.polylines.size(), 1u);
    EXPECT_EQ(s.polylines[0].size(), 32u);
    EXPECT_EQ(s.polylines[0].front().x, 120);
    EXPECT_EQ(s.polylines[0].back().x, 80);

    s.DrawWorldLine({{0, 0}, {20, 20}}, pen);
    ASSERT_EQ(s.polylines.size(), 2u);
    EXPECT_EQ(s.polylines[1][0].y, 200);
    EXPECT_EQ(s.polylines[1][1].y, 0);

    const Point2D quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(s.DrawWorldQuad(quad, pen, brush));
    EXPECT_FALSE(s.DrawWorldPolygon({}, pen, brush));
    EXPECT_FALSE(s.DrawWorldPolyline({}, pen));
    ASSERT_EQ(s.polygons.size(), 1u);
    EXPECT_EQ(s.polygons[0].size(), 4u);
}

TEST(Renderer, StockStyles)
{
    RecordingScreen s;
    const std::pair<std::int32_t, std::pair<COLORREF, std::int32_t>> pens[] = {
        {0, {RGB(0, 0, 0), 0}}, {1, {RGB(255, 0, 0), 0}}, {2, {RGB(0, 255, 255), 0}},
        {3, {RGB(0, 0, 0), 1}}, {4, {RGB(0, 0, 0), 2}},
    };
    for (const auto& [kind, expected] : pens) {
        PenStyle pen;
        pen.width = 9;
        s.MakeStockPen(pen, kind);
        EXPECT_EQ(pen.Colour(), expected.first) << kind;
        EXPECT_EQ(pen.style, expected.second) << kind;
        EXPECT_EQ(pen.width, 0);
    }

    const COLORREF fills[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 127, 0), RGB(255, 255, 0),
        RGB(255, 0, 127), RGB(255, 0, 255), RGB(0, 255, 127), RGB(0, 255, 255), RGB(255, 255, 255)};
    BrushStyle brush;
    s.MakeStockBrush(brush, 0);
    EXPECT_EQ(brush.filled, 0);
    EXPECT_EQ(brush.Colour(), 0u);
    for (std::int32_t kind = 1; kind <= 10; ++kind) {
        s.MakeStockBrush(brush, kind);
        EXPECT_EQ(brush.Colour(), fills[kind - 1]) << kind;
        EXPECT_NE(brush.filled, 0);
    }
    s.MakeStockBrush(brush, 3);
    s.MakeStockBrush(brush, 0);
    EXPECT_EQ(brush.filled, 0);
    EXPECT_EQ(brush.Colour(), RGB(0, 0, 255)) << "hollow keeps the previous colour";
    // This brush has not been filled in before, so its values come from the last stock brush,
    // which the screen remembers. The raw bytes are compared, so each field has to agree.
    BrushStyle again;
    s.MakeStockBrush(again, 42);
    EXPECT_EQ(std::memcmp(&again, &brush, sizeof brush), 0) << "an unknown kind repeats the last";

    // With a device context the stock font starts from the font selected there: italic is taken
    // over, but the weight is set to 0 and does not stay at 700.
    s.AttachDC();
    s.hasFont = true;
    s.selectedFont.italic = 1;
    s.selectedFont.weight = 700;
    FontRecord font;
    s.MakeStockFont(font, 1);
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.weight, 0);
    EXPECT_EQ(font.italic, 1) << "style bytes of the selected font stay";
    EXPECT_EQ(std::u16string(font.faceName), u"Tahoma");
    EXPECT_EQ(font.Colour(), RGB(0, 0, 255));
    s.MakeStockFont(font, 4);
    EXPECT_EQ(std::u16string(font.faceName), u"VornCE");
    EXPECT_EQ(font.height, 0);
    EXPECT_EQ(font.charSet, SYMBOL_CHARSET);
    s.DetachDC();
    s.hasFont = false;
    s.MakeStockFont(font, 2);
    EXPECT_EQ(font.height, 0) << "no device context: the platform's default size";
    EXPECT_EQ(font.italic, 1) << "starts from the previous stock font";
    EXPECT_EQ(font.Colour(), RGB(255, 0, 0));
}

TEST(Renderer, PreparingThePageDrawsItWhiteAndClipsToIt)
{
    RecordingScreen s(200, 200);
    // The height decides the fit here, so the 100 pixels of page width are centred in the 200 of
    // the view, from 50 to 150.
    s.pages[1] = {10, 20, 0, 0, 10};
    s.ZoomToFrame(); // 0.1 units per pixel: the page is 100 x 200 pixels
    s.PreparePage();
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_EQ(s.rectangles[0].left, 50);
    EXPECT_EQ(s.rectangles[0].right, 150);
    EXPECT_EQ(s.rectangles[0].top, 0);
    EXPECT_EQ(s.rectangles[0].bottom, 200);
}

} // namespace

namespace {

TEST(Renderer, MarkerPixelsOnABitmap)
{
    // The bitmap is declared before the screen, which holds a pointer to it, so it is destroyed
    // after the screen.
    BitmapSurface bitmap(40, 40, RGB(255, 255, 255));
    bitmap.Clear();
    WORLDSCREEN screen;
    screen.SetSurface(&bitmap);
    screen.pages[1] = {10, 4, 0, 0, 4};
    screen.ZoomToFrame(); // 0.1 units per pixel
    screen.AttachDC();
    PenStyle pen;
    BrushStyle brush;
    screen.MakeStockPen(pen, StockPen::Black);
    screen.MakeStockBrush(brush, StockBrush::Blue);
    screen.DrawMarker({2, 2}, pen, brush, 2);
    screen.DetachDC();

    const HDC dc = bitmap.GetDC();
    // The centre (2, 2) is pixel (20, 20), so the outline lies on 18 and 22 with the fill between,
    // and 17 and 23 keep the background.
    EXPECT_EQ(GetPixel(dc, 18, 18), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 22, 22), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 23, 20), RGB(255, 255, 255)) << "5 by 5 pixels";
    EXPECT_EQ(GetPixel(dc, 17, 20), RGB(255, 255, 255));
}

} // namespace

namespace {

TEST(Renderer, ScrollBarsOnlyWhereThePageExceedsTheView)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    std::int32_t hRange = -1, vRange = -1, hPos = -7, vPos = -7;
    EXPECT_FALSE(s.GetScrollState(hRange, vRange, hPos, vPos));
    EXPECT_EQ(hRange, 0);
    EXPECT_EQ(vRange, 0);
    EXPECT_EQ(hPos, -7) << "positions are written only where a bar shows";

    // Zoomed so that only the page's height exceeds the view.
    s.SetZoom(85.0 / 240);
    EXPECT_TRUE(s.GetScrollState(hRange, vRange, hPos, vPos));
    EXPECT_EQ(hRange, 0);
    EXPECT_EQ(vRange, 110);
    WorldRect view;
    s.GetViewRect(view);
    // The view is 268 * 85 / 240, or 94.9 units high, which leaves 15 hidden. A centred view has
    // half of that above it, rounded up: (15 + 1) / 2 is 8.
    const std::int32_t slack = static_cast<std::int32_t>(std::lround(110 - (view.top - view.bottom)));
    EXPECT_EQ(vPos, (slack + 1) / 2);

    Listener listener;
    // The listener joins after the zoom, so it hears just what setting the position causes.
    s.SetScrollBarListener(&listener);
    s.SetVertScrollPos(0);
    s.GetViewRect(view);
    EXPECT_NEAR(view.top, 110, 0.5) << "position 0 shows the page's top edge";
    EXPECT_EQ(listener.positions, 0) << "the bar moved the view, not the other way";
    std::int32_t pos = -1;
    s.GetVertScrollPos(pos);
    EXPECT_EQ(pos, 0);
}

} // namespace

namespace {

TEST(Renderer, PageFramesFromThePaperForm)
{
    RecordingScreen screen;
    Listener listener;
    screen.SetScrollBarListener(&listener);
    // A new renderer has page 1 of form 256 at scale 10, which stays.
    const PageFrame first = MakePageFrame(256, 10.0);
    EXPECT_EQ(screen.pages.size(), 1u);
    EXPECT_EQ(screen.pages[1].top, first.top);
    EXPECT_EQ(screen.pages[1].right, first.right);
    // New settings do not touch a page that exists: InitPageFrame leaves page 1 alone. Once the
    // pages are cleared below, it builds one of 10 * 12 by 8 * 12 units.
    screen.SetPaperForm(260);
    screen.SetPageScale(12.0);
    screen.InitPageFrame();
    EXPECT_EQ(screen.pages[1].top, first.top);

    screen.pages.clear();
    screen.InitPageFrame();
    WorldRect frame;
    screen.GetFrameRect(frame);
    EXPECT_EQ(frame.top, 120.0);
    EXPECT_EQ(frame.right, 96.0);
    EXPECT_EQ(frame.left, 0.0);
    EXPECT_EQ(frame.bottom, 0.0);

    screen.pages[2] = {};
    ASSERT_TRUE(screen.SetCurrentFrame(2));
    screen.SetPaperForm(256);
    screen.UpdatePageFrame();
    EXPECT_DOUBLE_EQ(screen.pages[2].top, 6.2 * 12.0);
    EXPECT_EQ(screen.pages[1].top, 120.0) << "only the current frame changes";
    EXPECT_EQ(listener.bars, std::vector<bool>{true});
    std::int32_t form = 0;
    screen.GetPaperForm(form);
    EXPECT_EQ(form, 256);
}

} // namespace

TEST(Renderer, ExpandsThePageToAWholeScaleOnlyWhenTheDrawingDoesNotFit)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    const PageFrame atTen = MakePageFrame(256, 10);
    s.pages[1] = atTen;
    const double fw = atTen.right - atTen.left;
    const double fh = atTen.top - atTen.bottom;

    EXPECT_FALSE(s.ExpandFrameToFit({fh, 0, 0, fw})) << "fits exactly";
    EXPECT_FALSE(s.ExpandFrameToFit({1, 0, 0, 1}));
    EXPECT_EQ(s.pages[1].right, atTen.right);

    // 1.45 times as wide: scale 10 x 1.45, rounded up to 15.
    EXPECT_TRUE(s.ExpandFrameToFit({fh, 0, 0, fw * 1.45}));
    EXPECT_EQ(s.pages[1].scale, 15);
    EXPECT_DOUBLE_EQ(s.pages[1].right, MakePageFrame(256, 15).right);
    // A little more: the scale rounds up.
    EXPECT_TRUE(s.ExpandFrameToFit({fh * 1.51, 0, 0, 1}));
    // The height needs 10 * 1.51, that is 15.1, so 15 is just too small; the narrow width has no
    // say.
    EXPECT_EQ(s.pages[1].scale, 16);
    EXPECT_DOUBLE_EQ(s.BaseZoom(), std::max((s.pages[1].right) / 240, s.pages[1].top / 268)) << "the view fits";
}

TEST(Renderer, ScalesThePageDownToASmallDrawingAndLeavesAPageWithoutSize)
{
    LetterPage page;
    WORLDSCREEN& s = page.screen;
    s.pages[1] = MakePageFrame(256, 10);
    const double fw = s.pages[1].right;
    const double fh = s.pages[1].top;
    EXPECT_FALSE(s.ScaleFrameToFit({fh, 0, 0, fw}));
    // The drawing takes a quarter of the height and a fifth of the width. The larger share counts,
    // as the smaller one would make the page too low.
    EXPECT_TRUE(s.ScaleFrameToFit({fh * 0.25, 0, 0, fw * 0.2}));
    EXPECT_EQ(s.pages[1].scale, 3) << "10 x 0.25, rounded up";

    // A drawing of no height, or a page of no size, only fits the view.
    EXPECT_TRUE(s.ScaleFrameToFit({0, 0, 0, 1000}));
    EXPECT_EQ(s.pages[1].scale, 3);
    s.pages[1] = {10, 0, 0, 0, 0};
    EXPECT_TRUE(s.ExpandFrameToFit({50, 0, 0, 50}));
    // Dividing by a page size of 0 would give an infinite scale, so the frame has to stay finite
    // and keep its scale.
    EXPECT_TRUE(std::isfinite(s.pages[1].right));
    EXPECT_EQ(s.pages[1].scale, 10);
}
