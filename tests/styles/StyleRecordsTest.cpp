/*
 * Checks that pen, brush and font records turn into the platform's logical objects, and that a
 * font record survives the way there and back. The tests set fields directly, convert, and compare
 * field by field. Byte layout and equality are checked as well, over the whole record rather than
 * its visible values.
 */
#include "styles/StyleRecords.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(StyleRecords, PenStylesMapToPlatformPens)
{
    // Codes 1 and 1005 both give a dashed pen, so different stored codes may share one platform
    // style.
    struct Case {
        std::int32_t style;
        UINT platformStyle;
    } cases[] = {{0, PS_SOLID}, {1, PS_DASH}, {2, PS_NULL}, {1005, PS_DASH}};
    for (const Case& c : cases) {
        PenStyle pen;
        pen.SetColour(RGB(10, 20, 30));
        pen.width = 3;
        pen.style = c.style;
        const LOGPEN logPen = pen.ToLogPen();
        EXPECT_EQ(logPen.lopnStyle, c.platformStyle) << c.style;
        EXPECT_EQ(logPen.lopnWidth.x, 3);
        EXPECT_EQ(logPen.lopnColor, RGB(10, 20, 30));
    }
}

TEST(StyleRecords, BrushesAreSolidWhenFilledWhateverTheCode)
{
    BrushStyle brush;
    brush.SetColour(RGB(200, 100, 50));
    // A brush that nobody filled draws nothing, even though its colour is set.
    EXPECT_EQ(brush.ToLogBrush().lbStyle, BS_NULL);
    brush.filled = 1003;
    EXPECT_EQ(brush.ToLogBrush().lbStyle, BS_SOLID);
    EXPECT_EQ(brush.ToLogBrush().lbColor, RGB(200, 100, 50));
}

TEST(StyleRecords, RecordBytesAreInStoredOrder)
{
    PenStyle pen;
    pen.SetColour(RGB(1, 2, 3));
    pen.width = 0x01020304;
    pen.style = 1;
    unsigned char bytes[12];
    std::memcpy(bytes, &pen, sizeof bytes);
    // Red, green, blue and a zero byte come first, then width and style with the low byte first:
    // 0x01020304 is stored as 4, 3, 2, 1.
    const unsigned char expected[12] = {1, 2, 3, 0, 4, 3, 2, 1, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

TEST(StyleRecords, FontRoundTripsThroughLogicalFont)
{
    FontRecord font;
    font.height = -13;
    font.width = 5;
    font.escapement = 450;
    font.weight = FW_BOLD;
    font.italic = 1;
    font.charSet = SYMBOL_CHARSET;
    font.SetFaceName(u"Tahoma");
    font.SetColour(RGB(255, 0, 0));

    const LOGFONTW logFont = ToLogFont(font);
    EXPECT_EQ(logFont.lfEscapement, 450);
    // The record holds one angle, which goes into both escapement and orientation.
    EXPECT_EQ(logFont.lfOrientation, 450);
    EXPECT_EQ(logFont.lfClipPrecision, 0);
    EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Tahoma");

    FontRecord back = FromLogFont(logFont);
    EXPECT_EQ(back.red, 0) << "the colour is not part of a logical font";
    back.SetColour(font.Colour());
    EXPECT_EQ(back, font);
}

TEST(StyleRecords, EscapementFallsBackToOrientationAndFlagsBecomeBits)
{
    LOGFONTW logFont{};
    logFont.lfOrientation = 900;
    logFont.lfItalic = 0xFF;
    logFont.lfUnderline = 2;
    logFont.lfClipPrecision = 7;
    const FontRecord font = FromLogFont(logFont);
    EXPECT_EQ(font.escapement, 900);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.underline, 1);
    EXPECT_EQ(font.strikeOut, 0);
    EXPECT_EQ(font.padding, 0);
}

TEST(StyleRecords, EqualityCoversBytesBehindTheFaceName)
{
    FontRecord a;
    FontRecord b;
    a.SetFaceName(u"Tahoma");
    b.SetFaceName(u"Tahoma");
    EXPECT_EQ(a, b);
    // The name fills units 0 to 5 and its terminator unit 6, so unit 20 is invisible to a reader
    // of the name but still counts in the comparison.
    b.faceName[20] = u'x';
    EXPECT_NE(a, b);
    b.SetFaceName(u"Tahoma");
    EXPECT_EQ(a, b) << "setting the name clears what stood behind it";
}

TEST(StyleRecords, UnterminatedFaceNameIsCutNotOverrun)
{
    FontRecord font;
    for (auto& unit : font.faceName)
        unit = u'W';
    const LOGFONTW logFont = ToLogFont(font);
    // The platform's array has 32 units. The last is needed for the terminator, so 31 of the 32
    // letters remain.
    EXPECT_EQ(std::u16string(logFont.lfFaceName), std::u16string(31, u'W'));
}
