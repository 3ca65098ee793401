/*
 * Checks how text is measured, drawn, clipped and enumerated through the GDI calls, by reading
 * metrics and single pixels back. Font builds a description, Measure turns it into a text size,
 * and Inked reduces a drawn picture to the box of its non-white pixels. The drawing tests combine
 * them: the measured size predicts the cell, and the pixels must agree with it. Inked and the
 * pixel checks rely on a picture starting out white, so a test that draws in colour or with a
 * filled background must allow for that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GdiPicture.h"

namespace {

// The height is negative in all the tests, which asks GDI for a character height without internal
// leading instead of a cell height. Escapement is in tenths of a degree counterclockwise, so 900
// is a quarter turn upwards.
LOGFONTW Font(const char16_t* face, LONG height, LONG escapement = 0)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfEscapement = escapement;
    // Orientation follows escapement so that the glyphs turn together with their baseline.
    font.lfOrientation = escapement;
    font.lfWeight = FW_NORMAL;
    // At most LF_FACESIZE - 1 units are copied into a zeroed array, so the last one stays zero and
    // ends the name even when a long face is cut.
    std::u16string(face).copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

SIZE Measure(HDC dc, const LOGFONTW& logFont, const std::u16string& text)
{
    Selected font(dc, CreateFontIndirectW(&logFont));
    SIZE size{};
    // With no fit pointer the width limit of 0 is ignored and the whole text is measured.
    // EXPECT_TRUE lets the function go on after a failure and return whatever size holds, zeros if
    // it was left untouched.
    EXPECT_TRUE(GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size));
    return size;
}

// The bounding box of the pixels that are not white.
RECT Inked(const GdiPicture& picture, int width, int height)
{
    // The box starts inside out, so the first inked pixel sets all four sides. A blank picture
    // keeps these values, which makes right less than left and bottom less than top.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(picture.dc(), x, y) != RGB(255, 255, 255)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom are exclusive, as usual for a RECT: a single pixel at (10, 12)
                // gives {10, 12, 11, 13}, one wide and one high.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

} // namespace

TEST(GdiText, MeasurementIsStableAndGrowsWithHeight)
{
    GdiPicture picture(1, 1);
    const SIZE first = Measure(picture.dc(), Font(u"Tahoma", -13), u"Living room 12.5");
    const SIZE again = Measure(picture.dc(), Font(u"Tahoma", -13), u"Living room 12.5");
    EXPECT_EQ(first.cx, again.cx);
    EXPECT_EQ(first.cy, again.cy);
    EXPECT_GT(first.cx, 0);
    // The requested 13 leaves out internal leading while cy is the full cell height, so cy may be
    // larger but not smaller.
    EXPECT_GE(first.cy, 13);
    const SIZE larger = Measure(picture.dc(), Font(u"Tahoma", -26), u"Living room 12.5");
    EXPECT_GT(larger.cx, first.cx);
    EXPECT_GT(larger.cy, first.cy);
    const SIZE dejaVu = Measure(picture.dc(), Font(u"DejaVu Sans", -13), u"Living room 12.5");
    EXPECT_EQ(dejaVu.cx, first.cx) << "Tahoma draws with DejaVu Sans";
}

TEST(GdiText, PartialExtentsAndFit)
{
    GdiPicture picture(1, 1);
    LOGFONTW logFont = Font(u"Tahoma", -13);
    Selected font(picture.dc(), CreateFontIndirectW(&logFont));
    INT extents[3] = {};
    INT fit = -1;
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(picture.dc(), u"abc", 3, 0, &fit, extents, &size));
    // The extents are running totals from the start of the text, so the last equals the full
    // width. They are expected for all three characters even though the limit is 0.
    EXPECT_EQ(extents[2], size.cx);
    EXPECT_LT(extents[0], extents[1]);
    // The limit of 0 affects only the fit count: no character is narrow enough for it. The initial
    // -1 shows that the call really wrote the 0.
    EXPECT_EQ(fit, 0);
    // The limit is exactly where the second character ends, and a character that ends on the limit
    // still counts, hence 2. The extents pointer may be null while the fit is asked for.
    GetTextExtentExPointW(picture.dc(), u"abc", 3, extents[1], &fit, nullptr, &size);
    EXPECT_EQ(fit, 2);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(picture.dc(), &metrics));
    EXPECT_EQ(metrics.tmHeight, size.cy);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
}

TEST(GdiText, TextIsDrawnInsideItsCellAndTurnsWithTheEscapement)
{
    GdiPicture picture(80, 80);
    LOGFONTW logFont = Font(u"Tahoma", -13);
    // Measured once with the level font. The same size bounds both pictures, with width and height
    // changing places for the turned one.
    const SIZE size = Measure(picture.dc(), logFont, u"Hall");
    {
        Selected font(picture.dc(), CreateFontIndirectW(&logFont));
        SetBkMode(picture.dc(), TRANSPARENT);
        ASSERT_TRUE(ExtTextOutW(picture.dc(), 10, 10, 0, nullptr, u"Hall", 4, nullptr));
    }
    // The reference point is the top left of the cell, so ink must lie from 10 up to 10 + cx
    // across and 10 + cy down. The exclusive right and bottom of the box may equal those limits.
    RECT box = Inked(picture, 80, 80);
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.right, 10 + size.cx);
    EXPECT_LE(box.bottom, 10 + size.cy);

    GdiPicture turned(80, 80);
    // At 900 the text climbs from its reference point (10, 70): its width now runs up from y 70 to
    // 70 - cx, and its height runs right from x 10 to 10 + cy.
    LOGFONTW upward = Font(u"Tahoma", -13, 900);
    {
        Selected font(turned.dc(), CreateFontIndirectW(&upward));
        SetBkMode(turned.dc(), TRANSPARENT);
        ExtTextOutW(turned.dc(), 10, 70, 0, nullptr, u"Hall", 4, nullptr);
    }
    box = Inked(turned, 80, 80);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + size.cy);
    EXPECT_LE(box.bottom, 70);
    EXPECT_GE(box.top, 70 - size.cx);
    // This also catches a picture with no ink: the untouched box {80, 80, -1, -1} gives -81 on
    // both sides, and the comparison fails.
    EXPECT_GT(box.bottom - box.top, box.right - box.left) << "the text runs upwards";
}

TEST(GdiText, OpaqueBackgroundFillsTheCell)
{
    GdiPicture picture(60, 30);
    LOGFONTW logFont = Font(u"Tahoma", -13);
    const SIZE size = Measure(picture.dc(), logFont, u"ab");
    Selected font(picture.dc(), CreateFontIndirectW(&logFont));
    // The background mode is not set here, so the default opaque mode applies and the whole cell
    // is painted in this colour behind the glyphs.
    SetBkColor(picture.dc(), RGB(255, 255, 0));
    ExtTextOutW(picture.dc(), 5, 5, 0, nullptr, u"ab", 2, nullptr);
    EXPECT_EQ(GetPixel(picture.dc(), 5, 5), RGB(255, 255, 0));
    // The filled cell is half open: column 5 + cx - 1 is the last yellow one, and column 5 + cx is
    // still white.
    EXPECT_EQ(GetPixel(picture.dc(), 5 + size.cx - 1, 5 + size.cy - 1), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(picture.dc(), 5 + size.cx, 5), RGB(255, 255, 255));
}

TEST(GdiText, SymbolFontDrawsArrows)
{
    LOGFONTW logFont = Font(u"VornCE", -16);
    logFont.lfCharSet = SYMBOL_CHARSET;
    GdiPicture right(20, 20);
    GdiPicture left(20, 20);
    // Both glyphs are drawn at the same point in pictures of the same size, so that columns can be
    // compared between them.
    for (auto* picture : {&right, &left}) {
        Selected font(picture->dc(), CreateFontIndirectW(&logFont));
        SetBkMode(picture->dc(), TRANSPARENT);
        ExtTextOutW(picture->dc(), 2, 2, 0, nullptr, picture == &right ? u"b" : u"a", 1, nullptr);
    }
    const RECT box = Inked(right, 20, 20);
    EXPECT_GT(box.right - box.left, 8) << "an arrow is drawn";
    EXPECT_GT(box.right - box.left, box.bottom - box.top) << "and it lies flat";
    // The arrow head is the taller end: right of centre for 'b', left for 'a'.
    const auto columnInk = [](const GdiPicture& picture, int x) {
        int ink = 0;
        for (int y = 0; y < 20; ++y)
            ink += GetPixel(picture.dc(), x, y) != RGB(255, 255, 255);
        return ink;
    };
    // The centre comes from the right arrow and is used for the left one too. The box is more than
    // 8 wide, so three columns either way stay inside it: from 2 to 11 the centre is 6, and
    // columns 3 and 9 are read.
    const int centre = (box.left + box.right) / 2;
    EXPECT_GT(columnInk(right, centre + 3), columnInk(right, centre - 3));
    EXPECT_GT(columnInk(left, centre - 3), columnInk(left, centre + 3));
}

TEST(GdiText, DrawTextAlignsAndMeasures)
{
    GdiPicture picture(100, 40);
    LOGFONTW logFont = Font(u"Tahoma", -13);
    Selected font(picture.dc(), CreateFontIndirectW(&logFont));
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only adjusts the rectangle and draws nothing, and -1 makes the call find the
    // terminating zero itself. The rectangle starts at 0, so its bottom equals the returned
    // height.
    const int height = DrawTextW(picture.dc(), u"Page 1", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(measured.bottom, height);
    SIZE size{};
    GetTextExtentPoint32W(picture.dc(), u"Page 1", 6, &size);
    EXPECT_EQ(measured.right, size.cx);
}

TEST(GdiText, FamiliesIncludeTheProgramsFaces)
{
    HDC screen = GetDC(nullptr);
    std::vector<std::u16string> names;
    // The lambda captures nothing, so that it converts to the plain callback pointer; the vector
    // travels through the LPARAM instead. Returning 1 keeps the enumeration going, where 0 would
    // stop it.
    const auto collect = [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
        reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(font->lfFaceName);
        return 1;
    };
    EnumFontFamiliesW(screen, nullptr, collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_NE(std::find(names.begin(), names.end(), u"Tahoma"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"VornCE"), names.end());
    names.clear();
    // The lower-case name must still find the family, and exactly once. Clearing the list first
    // keeps the names of the full enumeration out of the count.
    EnumFontFamiliesW(screen, u"tahoma", collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names.size(), 1u);
    ReleaseDC(nullptr, screen);
}

// Text drawn against a clip, by the context's clip region or by the clip
// rectangle of the call, is the unclipped text cut at the clip: wherever it
// falls, whether it lies well inside, crosses an edge, or is turned.
TEST(GdiText, ClippedTextIsTheUnclippedTextCutAtTheClip)
{
    constexpr int Side = 200;
    // Leaves a margin of 10 columns left and right and 12 rows above and below, where text
    // crossing an edge would show if it were not cut.
    const RECT clip{10, 12, 190, 188};
    struct Case {
        int x, y;
        LONG escapement;
        // True clips through the context's region, false through ETO_CLIPPED and the call's own
        // rectangle.
        bool byRegion;
    };
    const Case cases[] = {
        // Well inside the clip.
        {70, 80, 0, true}, {70, 80, 0, false}, {90, 140, 900, true}, {80, 110, 450, false}, {110, 60, 2700, true},
        // Across each edge.
        {-5, 90, 0, true}, {155, 90, 0, false}, {70, 3, 0, true}, {70, 180, 0, false}, {90, 210, 900, true},
        {175, 120, 900, false}, {5, 110, 450, true}, {110, 160, 2700, false},
    };
    for (const Case& c : cases) {
        const LOGFONTW logFont = Font(u"Tahoma", -13, c.escapement);
        // Draws the same text for both pictures with only the clip differing, so a differing pixel
        // can be put down to clipping.
        const auto draw = [&](const GdiPicture& picture, bool clipped) {
            Selected font(picture.dc(), CreateFontIndirectW(&logFont));
            SetBkMode(picture.dc(), TRANSPARENT);
            SetTextColor(picture.dc(), RGB(0, 0, 255));
            if (clipped && c.byRegion) {
                HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
                // The context takes a copy of the region, so the handle can be deleted straight
                // away.
                SelectClipRgn(picture.dc(), region);
                DeleteObject(region);
            }
            const bool byRect = clipped && !c.byRegion;
            ExtTextOutW(picture.dc(), c.x, c.y, byRect ? ETO_CLIPPED : 0, byRect ? &clip : nullptr, u"Wjg 12.5'", 9,
                        nullptr);
            // Lifting the clip matters for the comparison: GetPixel reports CLR_INVALID outside
            // the clip region, not the white that is expected there.
            SelectClipRgn(picture.dc(), nullptr);
        };
        GdiPicture whole(Side, Side);
        GdiPicture clipped(Side, Side);
        draw(whole, false);
        draw(clipped, true);
        int inked = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // Right and bottom are exclusive, so columns 10 to 189 and rows 12 to 187 count as
                // inside.
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const COLORREF expected = inside ? GetPixel(whole.dc(), x, y) : RGB(255, 255, 255);
                // ASSERT stops at the first wrong pixel, where EXPECT could report up to 40000 of
                // them for one case.
                ASSERT_EQ(GetPixel(clipped.dc(), x, y), expected)
                    << "text at " << c.x << "," << c.y << " turned " << c.escapement << ", pixel " << x << "," << y;
                inked += expected != RGB(255, 255, 255);
            }
        }
        // Without ink inside the clip, two blank pictures would match and the case would prove
        // nothing.
        EXPECT_GT(inked, 0) << "text at " << c.x << "," << c.y << " shows inside the clip";
    }
}
