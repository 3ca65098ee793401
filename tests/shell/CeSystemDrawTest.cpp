/*
 * Checks the GDI drawer: which pixels its shapes cover, which pens, brushes and fonts stay
 * selected, and when it takes and gives back a device context. Most tests draw into a small bitmap
 * and compare it with rows of letters, one letter a pixel. The drawer may be attached for a whole
 * paint, locked for a group of calls, or left to acquire a context for a single call. When it lets
 * go of a context, the objects that were selected at first go back into it.
 */
#include "shell/CeSystemDraw.h"

#include <gtest/gtest.h>

#include "DrawTestSurfaces.h"
#include "tests/platform/GdiPicture.h"

using Rows = std::vector<std::string>;

namespace {

const LOGPEN BlackPen{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
const LOGPEN NullPen{PS_NULL, {0, 0}, RGB(0, 0, 0)};
const LOGBRUSH RedBrush{BS_SOLID, RGB(255, 0, 0), 0};
const LOGBRUSH Hollow{BS_NULL, RGB(255, 0, 0), 0};

LOGFONTW Tahoma(LONG height)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    std::u16string(u"Tahoma").copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

// A drawer attached to a bitmap for a whole paint, as the renderer does.
class AttachedDrawer : public testing::Test {
protected:
    // The surface has to be set before AttachDC, which takes the context from it. Clearing makes
    // the picture start as eight rows of dots.
    AttachedDrawer() : surface(9, 8, RGB(255, 255, 255))
    {
        surface.Clear();
        draw.SetSurface(&surface);
        draw.AttachDC();
    }
    ~AttachedDrawer() override { draw.DetachDC(); }
    Rows Picture() { return PixelRows(surface.GetDC(), 9, 8); }

    BitmapSurface surface;
    // Declared after the surface it points to, so it is destroyed first.
    CE_SYSTEM_DRAW draw;
};

} // namespace

// Rectangles are given as top, left, bottom, right, and the right and bottom edges are not drawn.
// {2, 0, 5, 3} thus fills rows 2 to 4 and columns 0 to 2. A line leaves out its last point, so 0
// to 4 colours four pixels. The quad does include its corner points: columns 4 to 8 in rows 6 and
// 7, all outline, with no room for the red fill.
TEST_F(AttachedDrawer, ShapesFollowThePixelRules)
{
    const POINT line[2] = {{0, 0}, {4, 0}};
    EXPECT_TRUE(draw.LineWithLogPen(line, BlackPen));
    // A marker square of half size 1 with an invisible pen: 3 x 3.
    EXPECT_TRUE(draw.RectangleWithLogStyle(ScreenRect{2, 0, 5, 3}, NullPen, RedBrush));
    // Swapped corners: the circle path passes left > right.
    EXPECT_TRUE(draw.EllipseWithLogStyle(ScreenRect{1, 9, 6, 4}, BlackPen, Hollow));
    const POINT quad[4] = {{4, 6}, {8, 6}, {8, 7}, {4, 7}};
    EXPECT_TRUE(draw.QuadWithLogStyle(quad, BlackPen, RedBrush));
    EXPECT_EQ(Picture(), (Rows{
                             "####.....",
                             ".....###.",
                             "rrr.#...#",
                             "rrr.#...#",
                             "rrr.#...#",
                             ".....###.",
                             "....#####",
                             "....#####",
                         }));
}

// A styled call selects its pen and brush and leaves them there, so a plain Rectangle afterwards
// draws with them. With the invisible pen even its corner pixel is red.
TEST_F(AttachedDrawer, StyledPrimitivesLeaveTheirStyleSelected)
{
    draw.RectangleWithLogStyle(ScreenRect{0, 0, 2, 2}, NullPen, RedBrush);
    EXPECT_TRUE(draw.Rectangle(ScreenRect{4, 4, 6, 6}));
    EXPECT_EQ(GetPixel(surface.GetDC(), 4, 4), RGB(255, 0, 0));
    LOGPEN pen{};
    ASSERT_TRUE(draw.GetLogPen(pen));
    EXPECT_EQ(pen.lopnStyle, PS_NULL);
    LOGBRUSH brush{};
    ASSERT_TRUE(draw.GetLogBrush(brush));
    EXPECT_EQ(brush.lbColor, RGB(255, 0, 0));
}

// Empty point lists and empty strings are turned away before anything is drawn. The styled
// variants must agree with the plain ones on this.
TEST_F(AttachedDrawer, EmptyInputsReturnFalseAndDrawNothing)
{
    const std::vector<POINT> none;
    EXPECT_FALSE(draw.Polyline(none));
    EXPECT_FALSE(draw.Polygon(none));
    EXPECT_FALSE(draw.PolylineWithLogPen(none, BlackPen));
    EXPECT_FALSE(draw.PolygonWithLogStyle(none, BlackPen, RedBrush));
    EXPECT_FALSE(draw.TextOut(u"", TextOutParams{}));
    EXPECT_FALSE(draw.TextOutWithLogFont(u"", TextOutParams{}, Tahoma(-13), RGB(0, 0, 0)));
    EXPECT_EQ(Picture(), Rows(8, std::string(9, '.')));
    EXPECT_TRUE(draw.Polyline(std::vector<POINT>{{1, 1}})) << "one point goes to the platform";
}

TEST_F(AttachedDrawer, DetachPutsTheInitialObjectsBack)
{
    HDC dc = surface.GetDC();
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    draw.SelectLogPen(BlackPen);
    draw.SelectLogBrush(RedBrush);
    draw.SelectLogFont(Tahoma(-13));
    // Makes sure the selection took effect; otherwise the checks after detaching would pass
    // without anything being restored.
    EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), brush);
    draw.DetachDC();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    // Detaching must also forget the last description. If it were remembered, the equal red brush
    // would be skipped and the context would keep its initial one.
    draw.AttachDC();
    draw.SelectLogBrush(RedBrush);
    EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), brush) << "selected again although equal to the last one";
}

TEST_F(AttachedDrawer, TextColourIsSetBackAfterStyledText)
{
    SetTextColor(surface.GetDC(), RGB(0, 0, 255));
    TextOutParams params;
    // Moves the text up, since a 13-pixel font is taller than the eight rows of the surface and
    // the glyph sits below the top of its cell.
    params.y = -2;
    // The text is drawn in red, but the blue set beforehand must be the context's colour again
    // afterwards.
    EXPECT_TRUE(draw.TextOutWithLogFont(u"W", params, Tahoma(-13), RGB(255, 0, 0)));
    EXPECT_EQ(GetTextColor(surface.GetDC()), RGB(0, 0, 255));
    bool red = false;
    for (const std::string& row : Picture())
        red = red || row.find('r') != std::string::npos;
    EXPECT_TRUE(red);
}

TEST_F(AttachedDrawer, ClipAndBackgroundState)
{
    // Two rows by three columns, so 6 pixels of the much larger rectangle are left.
    draw.SetClipRect(ScreenRect{0, 0, 2, 3});
    draw.RectangleWithLogStyle(ScreenRect{0, 0, 8, 9}, NullPen, RedBrush);
    int red = 0;
    for (const std::string& row : Picture())
        red += static_cast<int>(std::count(row.begin(), row.end(), 'r'));
    EXPECT_EQ(red, 6);

    std::int32_t mode = 0;
    EXPECT_TRUE(draw.SetBkMode(OPAQUE));
    EXPECT_TRUE(draw.GetBkMode(mode));
    EXPECT_EQ(mode, OPAQUE);
    COLORREF colour = 0;
    EXPECT_TRUE(draw.SetBkColor(RGB(1, 2, 3)));
    EXPECT_TRUE(draw.GetBkColor(colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
}

TEST_F(AttachedDrawer, PointsAndPixels)
{
    struct Case {
        std::int32_t points;
        std::int32_t pixels;
    } toPixels[] = {{10, -13}, {0, 0}, {7, -9}, {-10, -13}};
    for (const Case& c : toPixels) {
        std::int32_t out = 99;
        draw.PointsToPixels(out, c.points);
        EXPECT_EQ(out, c.pixels) << c.points;
    }
    std::int32_t huge = 0;
    // The smallest 32-bit number has no positive counterpart, so a simple change of sign would
    // overflow. It is spelled as a subtraction because 2147483648 does not fit an int before the
    // minus applies.
    draw.PointsToPixels(huge, -2147483647 - 1);
    EXPECT_LT(huge, 0) << "no unsigned wrap-around";

    struct {
        std::int32_t pixels;
        std::int32_t points;
    } toPoints[] = {{-13, 10}, {13, 10}, {-26, 20}, {0, 0}, {-2, 2}};
    for (const auto& c : toPoints) {
        std::int32_t out = 99;
        draw.PixelsToPoints(out, c.pixels);
        EXPECT_EQ(out, c.points) << c.pixels;
    }
}

// Without a paint or a lock, a call acquires the context itself and releases it at its end. The
// styled call contains a plain one, which must use the context already held and not acquire a
// second.
TEST(CeSystemDraw, EachPrimitiveAcquiresAndReleasesOutsideAPaint)
{
    AcquiringSurface surface(6, 4);
    CE_SYSTEM_DRAW draw;
    const POINT line[2] = {{0, 1}, {3, 1}};
    EXPECT_FALSE(draw.Line(line)) << "no target";
    draw.SetSurface(&surface);
    EXPECT_TRUE(draw.LineWithLogPen(line, LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 255)}));
    EXPECT_EQ(surface.acquired, 1) << "one acquisition for the styled call and the line inside it";
    EXPECT_EQ(surface.released, 1);
    // Read through PixelDC, which reaches the bitmap even after the release, when GetDC gives
    // null.
    EXPECT_EQ(PixelRows(surface.PixelDC(), 6, 4)[1], "bbb...");
    EXPECT_EQ(GetCurrentObject(surface.PixelDC(), OBJ_PEN), GetStockObject(BLACK_PEN))
        << "the initial pen is back when the context is released";
}

TEST(CeSystemDraw, NestedOperationsKeepTheContextUntilTheOuterOneEnds)
{
    AcquiringSurface surface(6, 4);
    CE_SYSTEM_DRAW draw;
    draw.SetSurface(&surface);
    // Holds the context until Unlock. The brush chosen next stays selected across the calls, which
    // it would not if each of them released the context.
    ASSERT_TRUE(draw.Lock());
    EXPECT_TRUE(draw.SelectLogBrush(RedBrush));
    EXPECT_TRUE(draw.Rectangle(ScreenRect{0, 0, 2, 2}));
    EXPECT_TRUE(draw.Rectangle(ScreenRect{0, 3, 2, 5}));
    EXPECT_EQ(surface.acquired, 1);
    EXPECT_EQ(surface.released, 0);
    EXPECT_TRUE(draw.Unlock());
    EXPECT_EQ(surface.released, 1);
    // The second rectangle covers columns 3 and 4 of rows 0 and 1. At two by two pixels it is all
    // outline.
    EXPECT_EQ(GetPixel(surface.PixelDC(), 4, 1), RGB(0, 0, 0)) << "the outline of the second rectangle";
    EXPECT_EQ(GetPixel(surface.PixelDC(), 0, 0), RGB(0, 0, 0));
}

TEST(CeSystemDraw, NoContextIsKeptFromATargetThatIsGoneOrDoneWithIt)
{
    const POINT line[2] = {{0, 1}, {3, 1}};
    BitmapSurface first(6, 4, RGB(255, 255, 255));
    first.Clear();
    CE_SYSTEM_DRAW draw;
    draw.SetSurface(&first);
    draw.AttachDC();
    ASSERT_TRUE(draw.SelectLogPen(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 255)}));
    // Changing the target while attached must detach first, or the blue pen would stay selected in
    // the old bitmap's context.
    draw.SetSurface(nullptr);
    EXPECT_EQ(GetCurrentObject(first.GetDC(), OBJ_PEN), GetStockObject(BLACK_PEN)) << "detached from the old";
    EXPECT_FALSE(draw.Lock()) << "no target";
    EXPECT_FALSE(draw.Line(line));
    EXPECT_EQ(PixelRows(first.GetDC(), 6, 4)[1], "......");

    // A target painting has a context of its own until its paint ends.
    AcquiringSurface painting(6, 4);
    draw.SetSurface(&painting);
    // The target acquires its own context here, as a window does when its paint begins. The styled
    // line uses that one, so the count stays at one until the paint is over. If the drawer had
    // kept the handle, the later plain line would draw through a released context.
    painting.AcquireDC();
    EXPECT_TRUE(draw.LineWithLogPen(line, BlackPen));
    painting.ReleaseDC();
    EXPECT_TRUE(draw.Line(line));
    EXPECT_EQ(painting.acquired, 2) << "the line after the paint acquires a context again";
    EXPECT_EQ(painting.released, 2);

    BitmapSurface second(6, 4, RGB(255, 255, 255));
    second.Clear();
    draw.SetSurface(&second);
    EXPECT_TRUE(draw.LineWithLogPen(line, BlackPen));
    EXPECT_EQ(PixelRows(second.GetDC(), 6, 4)[1], "###...");
}

// With no target, text is measured on a screen context, so layouts can be worked out before
// anything is attached. A larger font must give a larger size, and repeated calls the same one.
TEST(CeSystemDraw, MeasuringWithoutAContextUsesTheScreen)
{
    CE_SYSTEM_DRAW draw;
    SIZE size{-1, -1};
    ASSERT_TRUE(draw.MeasureText(size, u"Bedroom", Tahoma(-13)));
    EXPECT_GT(size.cx, 0);
    SIZE again{};
    draw.MeasureText(again, u"Bedroom", Tahoma(-13));
    EXPECT_EQ(again.cx, size.cx);
    EXPECT_EQ(again.cy, size.cy);
    SIZE larger{};
    draw.MeasureText(larger, u"Bedroom", Tahoma(-20));
    EXPECT_GT(larger.cx, size.cx);
    EXPECT_GT(larger.cy, size.cy);

    BitmapSurface surface(2, 2, RGB(255, 255, 255));
    draw.SetSurface(&surface);
    draw.AttachDC();
    HGDIOBJ font = GetCurrentObject(surface.GetDC(), OBJ_FONT);
    SIZE attached{};
    ASSERT_TRUE(draw.MeasureText(attached, u"Bedroom", Tahoma(-13)));
    EXPECT_EQ(attached.cx, size.cx) << "the same size on the screen and on a bitmap";
    EXPECT_NE(GetCurrentObject(surface.GetDC(), OBJ_FONT), font) << "with a context the font goes through the cache";
    // The surface was declared after the drawer and is destroyed before it, so the context has to
    // be given up while it still exists.
    draw.DetachDC();
}

TEST(CeSystemDraw, FontsAreEnumerated)
{
    BitmapSurface surface(2, 2, RGB(255, 255, 255));
    CE_SYSTEM_DRAW draw;
    std::list<LOGFONTW> fonts;
    // Without a target there is no context to list fonts from. Once a surface is set, the call
    // works without AttachDC.
    EXPECT_FALSE(draw.EnumerateFonts(fonts));
    draw.SetSurface(&surface);
    ASSERT_TRUE(draw.EnumerateFonts(fonts));
    EXPECT_NE(std::find_if(fonts.begin(), fonts.end(),
                           [](const LOGFONTW& f) { return std::u16string(f.lfFaceName) == u"Tahoma"; }),
              fonts.end());
}

// Capacity starts at 16 and doubles until the request fits: 17 gives 32, and 100 passes 64 to
// reach 128. A smaller request leaves it alone.
TEST(PointBuffer, GrowsByDoubling)
{
    PointBuffer buffer;
    EXPECT_EQ(buffer.capacity, 16);
    EXPECT_TRUE(buffer.Reserve(10));
    EXPECT_EQ(buffer.capacity, 16);
    EXPECT_TRUE(buffer.Reserve(17));
    EXPECT_EQ(buffer.capacity, 32);
    EXPECT_TRUE(buffer.Reserve(100));
    EXPECT_EQ(buffer.capacity, 128);
}
