/*
 * Checks how WCE_ABSTRACT_DRAW turns its own pen, brush, font and colour records into GDI
 * structures and back, and how it draws with them. The conversion tests use a bare object with no
 * device context. The drawing tests share a fixture that attaches the object to a white 120 by 120
 * bitmap, then look at pixels, at the state of the context, or at the text runs that a recording
 * subclass notes before passing them on. The order matters there: the surface is set first, then
 * the context attached, and detached again before either object goes away.
 */
#include "shell/WceAbstractDraw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/BitmapSurface.h"
#include "tests/platform/GdiPicture.h"

namespace {

// The height goes into the record unchanged. The tests pass negative values, which GDI reads as
// character height rather than cell height. Escapement is in tenths of a degree.
FontRecord Record(std::int32_t height, std::int32_t escapement = 0, COLORREF colour = RGB(0, 0, 0))
{
    FontRecord font;
    font.height = height;
    font.escapement = escapement;
    font.weight = FW_NORMAL;
    font.SetFaceName(u"Tahoma");
    font.SetColour(colour);
    return font;
}

struct DrawnRun {
    std::u16string text;
    std::int32_t x;
    std::int32_t y;
    COLORREF colour;
};

// Records every text output on its way to the platform.
class RecordingDraw : public WCE_ABSTRACT_DRAW {
public:
    bool TextOut(const std::u16string& text, const TextOutParams& params) override
    {
        // The colour is taken at the moment of output because DrawText puts the previous text
        // colour back afterwards, so a later look at the context would miss it.
        runs.push_back(DrawnRun{text, params.x, params.y, GetTextColor(dc)});
        return WCE_ABSTRACT_DRAW::TextOut(text, params);
    }
    std::vector<DrawnRun> runs;
};

class WceDrawTest : public testing::Test {
protected:
    // The surface member is declared before draw and so is destroyed after it, which keeps the
    // pointer handed over here valid for as long as draw exists.
    WceDrawTest() : surface(120, 120, RGB(255, 255, 255))
    {
        surface.Clear();
        draw.SetSurface(&surface);
        draw.AttachDC();
    }
    ~WceDrawTest() override { draw.DetachDC(); }

    BitmapSurface surface;
    RecordingDraw draw;
};

} // namespace

TEST(WceAbstractDraw, PenAndBrushConversions)
{
    WCE_ABSTRACT_DRAW draw;
    // Style 7 lies outside the codes 0 to 2 and is expected to come out dashed. The other
    // direction falls back differently: PS_DOT becomes 0, the solid style.
    struct {
        std::int32_t style;
        UINT platform;
    } toPlatform[] = {{0, PS_SOLID}, {1, PS_DASH}, {2, PS_NULL}, {7, PS_DASH}};
    for (const auto& c : toPlatform) {
        PenStyle pen;
        pen.style = c.style;
        pen.width = 3;
        LOGPEN out;
        // Filling the structure with junk shows up a field that ToLogPen forgets to write;
        // lopnWidth.y must be set to 0 explicitly to pass.
        std::memset(&out, 0xAB, sizeof out);
        draw.ToLogPen(out, pen);
        EXPECT_EQ(out.lopnStyle, c.platform) << c.style;
        EXPECT_EQ(out.lopnWidth.x, 3);
        EXPECT_EQ(out.lopnWidth.y, 0);
    }
    struct {
        UINT platform;
        std::int32_t style;
    } fromPlatform[] = {{PS_SOLID, 0}, {PS_DASH, 1}, {PS_NULL, 2}, {PS_DOT, 0}};
    for (const auto& c : fromPlatform) {
        PenStyle out;
        // The record has a single width, taken from x. The different y of 9 would reveal a mix-up.
        draw.FromLogPen(out, LOGPEN{c.platform, {4, 9}, RGB(1, 2, 3)});
        EXPECT_EQ(out.style, c.style) << c.platform;
        EXPECT_EQ(out.width, 4);
        EXPECT_EQ(out.Colour(), RGB(1, 2, 3));
    }
    BrushStyle brush;
    // Only a solid brush counts as filled, so the hatched one gives 0. The hatch value 2 is
    // dropped on the way, and ToLogBrush must write lbHatch as 0 itself.
    draw.FromLogBrush(brush, LOGBRUSH{BS_HATCHED, RGB(5, 6, 7), 2});
    EXPECT_EQ(brush.filled, 0);
    draw.FromLogBrush(brush, LOGBRUSH{BS_SOLID, RGB(5, 6, 7), 2});
    EXPECT_EQ(brush.filled, 1);
    LOGBRUSH logBrush;
    draw.ToLogBrush(logBrush, brush);
    EXPECT_EQ(logBrush.lbStyle, BS_SOLID);
    EXPECT_EQ(logBrush.lbHatch, 0);

    COLORREF colour = 0;
    draw.ToColorRef(colour, RgbBytes{255, 127, 0});
    // COLORREF keeps red in the lowest byte and green in the next: 255 is 0xFF, 127 is 0x7F
    // shifted up by eight bits, and blue adds nothing, giving 0x7FFF.
    EXPECT_EQ(colour, 0x7FFFu);
    RgbBytes bytes;
    draw.FromColorRef(bytes, RGB(10, 20, 30));
    EXPECT_EQ(bytes.red, 10);
    EXPECT_EQ(bytes.blue, 30);
}

TEST(WceAbstractDraw, FontRecordsRoundTripNormalised)
{
    WCE_ABSTRACT_DRAW draw;
    FontRecord font = Record(-12, 450, RGB(9, 8, 7));
    font.italic = 5;
    font.padding = 3; // the eighth style byte
    // "Tahoma" ends at index 6, so this character lies behind the terminator. It must not survive
    // the trip, or equal fonts would compare as different.
    font.faceName[20] = u'z';
    LOGFONTW logFont;
    draw.ToLogFont(logFont, font);
    EXPECT_EQ(logFont.lfOrientation, 450);
    FontRecord back;
    draw.FromLogFont(back, logFont);
    FontRecord expected = font;
    // A round trip normalises the record: any nonzero italic becomes 1, while the padding and the
    // characters after the name become 0. The colour is lost because LOGFONTW has no field for it.
    expected.italic = 1;
    expected.padding = 0;
    expected.faceName[20] = 0;
    expected.SetColour(0);
    EXPECT_EQ(back, expected);

    LOGFONTW orientationOnly{};
    // Escapement stays 0 here, so the 900 read back can only come from the orientation.
    orientationOnly.lfOrientation = 900;
    draw.FromLogFont(back, orientationOnly);
    EXPECT_EQ(back.escapement, 900);
}

TEST_F(WceDrawTest, StyleRecordsDrawAndReadBack)
{
    PenStyle pen;
    pen.style = PenStyle::Invisible;
    BrushStyle brush;
    brush.SetColour(RGB(0, 0, 255));
    brush.filled = 1000; // a fill pattern code: drawn solid
    EXPECT_TRUE(draw.DrawRectangle(ScreenRect{10, 10, 15, 15}, pen, brush));
    // Right and bottom are exclusive: for a rectangle from 10 to 15, pixel 14 is the last one
    // filled and 15 stays white.
    EXPECT_EQ(GetPixel(surface.GetDC(), 14, 14), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(surface.GetDC(), 15, 14), RGB(255, 255, 255));

    PenStyle current;
    ASSERT_TRUE(draw.GetPen(current));
    EXPECT_EQ(current.style, PenStyle::Invisible);
    BrushStyle currentBrush;
    ASSERT_TRUE(draw.GetBrush(currentBrush));
    // The code 1000 is not kept. What comes back describes the solid brush in the context, hence
    // 1.
    EXPECT_EQ(currentBrush.filled, 1);
    EXPECT_TRUE(draw.PlainRectangle(ScreenRect{20, 20, 22, 22})) << "plain primitives draw with them";
    EXPECT_EQ(GetPixel(surface.GetDC(), 20, 20), RGB(0, 0, 255));

    const FontRecord font = Record(-13, 0, RGB(255, 0, 0));
    draw.SetFont(font);
    EXPECT_EQ(GetTextColor(surface.GetDC()), RGB(255, 0, 0)) << "the font's colour stays set";
    FontRecord read;
    ASSERT_TRUE(draw.GetFont(read));
    FontRecord expected = font;
    expected.SetColour(0);
    EXPECT_EQ(read, expected);

    EXPECT_TRUE(draw.SetBackgroundColor(RgbBytes{12, 34, 56}));
    RgbBytes background;
    ASSERT_TRUE(draw.GetBackgroundColor(background));
    EXPECT_EQ(background.red, 12);
    EXPECT_EQ(background.green, 34);
    EXPECT_EQ(background.blue, 56);
}

TEST(WceAbstractDraw, GettersFailWithoutAContext)
{
    WCE_ABSTRACT_DRAW draw;
    PenStyle pen;
    // A recognisable value shows that a failing getter leaves its output alone.
    pen.width = 77;
    EXPECT_FALSE(draw.GetPen(pen));
    EXPECT_EQ(pen.width, 77);
    RgbBytes colour{1, 2, 3};
    EXPECT_FALSE(draw.GetBackgroundColor(colour));
    EXPECT_EQ(colour.green, 2);
}

TEST_F(WceDrawTest, MultiFontRunsFollowEachRunsEscapement)
{
    // The second run must start where the first ends, measured along the text direction. At 900
    // the text runs straight up, so y shrinks by the first run's width. At 905 a 30-pixel run
    // would end only about 0.26 pixel sideways, so the same whole-pixel position is expected.
    struct Case {
        std::int32_t escapement;
        int dx; // the second run's offset in units of the first run's width
        int dy;
    } cases[] = {{0, 1, 0}, {900, 0, -1}, {905, 0, -1}};
    for (const Case& c : cases) {
        // The recorder belongs to the fixture and keeps adding runs, so each case has to start
        // with an empty list.
        draw.runs.clear();
        MULTIFONT_UNICODE2D text;
        text.x = 40;
        text.y = 80;
        const FontRecord first = Record(-13, c.escapement, RGB(255, 0, 0));
        const FontRecord second = Record(-20, c.escapement, RGB(0, 0, 255));
        text.AppendText(&first, u"12.5").AppendText(&second, u"ft");
        SIZE width{};
        ASSERT_TRUE(draw.MeasureTextWithFont(width, u"12.5", first));

        ASSERT_TRUE(draw.DrawMultiFontText(text));
        ASSERT_EQ(draw.runs.size(), 2u);
        EXPECT_EQ(draw.runs[0].text, u"12.5");
        EXPECT_EQ(draw.runs[0].x, 40);
        EXPECT_EQ(draw.runs[0].y, 80);
        EXPECT_EQ(draw.runs[0].colour, RGB(255, 0, 0));
        EXPECT_EQ(draw.runs[1].text, u"ft");
        EXPECT_EQ(draw.runs[1].x, 40 + c.dx * width.cx) << c.escapement;
        EXPECT_EQ(draw.runs[1].y, 80 + c.dy * width.cx) << c.escapement;
        EXPECT_EQ(draw.runs[1].colour, RGB(0, 0, 255));
    }
}

TEST_F(WceDrawTest, MultiFontMeasureSumsWidthsAndTakesTheTallestRun)
{
    MULTIFONT_UNICODE2D text;
    SIZE size{-5, -5};
    EXPECT_FALSE(draw.MeasureMultiFontText(size, text));
    EXPECT_EQ(size.cx, -5) << "untouched without runs";
    EXPECT_FALSE(draw.DrawMultiFontText(text));

    const FontRecord small = Record(-11);
    const FontRecord large = Record(-22);
    text.AppendText(&small, u"Area ").AppendText(&large, u"42");
    SIZE a{}, b{};
    draw.MeasureTextWithFont(a, u"Area ", small);
    draw.MeasureTextWithFont(b, u"42", large);
    ASSERT_TRUE(draw.MeasureMultiFontText(size, text));
    // The trailing space of "Area " counts towards the width; without it "42" would be drawn too
    // close.
    EXPECT_EQ(size.cx, a.cx + b.cx);
    EXPECT_EQ(size.cy, std::max(a.cy, b.cy));
}

TEST_F(WceDrawTest, PlainTextAndRecordText)
{
    UNICODE2D text;
    text.text = u"Porch";
    text.x = 5;
    text.y = 5;
    // Green differs from the record's red, so the checks can tell a colour that was restored from
    // one that was left behind. DrawUnicodeText takes no record and draws in whatever the context
    // holds.
    SetTextColor(surface.GetDC(), RGB(0, 255, 0));
    EXPECT_TRUE(draw.DrawText(text, Record(-13, 0, RGB(255, 0, 0))));
    EXPECT_EQ(GetTextColor(surface.GetDC()), RGB(0, 255, 0)) << "restored after the record's colour";
    EXPECT_EQ(draw.runs.back().colour, RGB(255, 0, 0));
    EXPECT_TRUE(draw.DrawUnicodeText(text));
    EXPECT_EQ(draw.runs.back().colour, RGB(0, 255, 0));
    text.text.clear();
    EXPECT_FALSE(draw.DrawUnicodeText(text));
}

TEST_F(WceDrawTest, FontRecordsAreEnumerated)
{
    std::list<FontRecord> fonts;
    ASSERT_TRUE(draw.EnumerateFontRecords(fonts));
    EXPECT_NE(std::find_if(fonts.begin(), fonts.end(),
                           [](const FontRecord& f) {
                               // Only this one entry is looked for, so other fonts and their order
                               // do not matter, but its character set must have reached the
                               // record.
                               return std::u16string(f.faceName) == u"VornCE" && f.charSet == SYMBOL_CHARSET;
                           }),
              fonts.end());
}
