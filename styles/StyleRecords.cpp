/*
 * Converts the stored pen, brush and font records to the platform's drawing structures, and
 * logical fonts back to records. The platform structures start zeroed, so fields not set here are
 * 0. Face names are always terminated and zero-filled, which the byte-wise comparison of font
 * records relies on.
 */
#include "styles/StyleRecords.h"

namespace {

// Only the three colour bytes change; the top byte of the COLORREF is dropped and the padding left
// alone.
template <typename Style>
void SetRgb(Style& style, COLORREF colour)
{
    style.red = GetRValue(colour);
    style.green = GetGValue(colour);
    style.blue = GetBValue(colour);
}

// Copies at most capacity - 1 units and zero-fills the rest of the target.
void CopyFace(char16_t* target, const char16_t* source, std::size_t capacity)
{
    std::size_t i = 0;
    // The bound is tested before the source is read, so with a capacity of 32 at most units 0 to
    // 30 are looked at, even when no terminator follows.
    for (; i + 1 < capacity && source[i]; ++i)
        target[i] = source[i];
    // Starts at the first unit not copied, so it writes the terminator too and wipes what a longer
    // earlier name left behind.
    for (; i < capacity; ++i)
        target[i] = 0;
}

std::uint8_t Flag(BYTE value) { return value ? 1 : 0; }

} // namespace

void PenStyle::SetColour(COLORREF colour) { SetRgb(*this, colour); }
void BrushStyle::SetColour(COLORREF colour) { SetRgb(*this, colour); }
void FontRecord::SetColour(COLORREF colour) { SetRgb(*this, colour); }

void FontRecord::SetFaceName(const char16_t* face)
{
    // A null face gives an empty name.
    CopyFace(faceName, face ? face : u"", 32);
}

LOGPEN PenStyle::ToLogPen() const
{
    LOGPEN pen{};
    // Whatever is neither 0 nor 2 becomes a dash, so a desktop line type such as 1005 needs no
    // case of its own.
    pen.lopnStyle = style == Solid ? PS_SOLID : (style == Invisible ? PS_NULL : PS_DASH);
    pen.lopnWidth.x = width;
    pen.lopnColor = Colour();
    return pen;
}

LOGBRUSH BrushStyle::ToLogBrush() const
{
    LOGBRUSH brush{};
    brush.lbStyle = filled ? BS_SOLID : BS_NULL;
    brush.lbColor = Colour();
    return brush;
}

LOGFONTW ToLogFont(const FontRecord& font)
{
    LOGFONTW logFont{};
    logFont.lfHeight = font.height;
    logFont.lfWidth = font.width;
    logFont.lfEscapement = font.escapement;
    logFont.lfOrientation = font.escapement;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfStrikeOut = font.strikeOut;
    logFont.lfCharSet = font.charSet;
    logFont.lfOutPrecision = font.outPrecision;
    logFont.lfClipPrecision = 0;
    logFont.lfQuality = font.quality;
    logFont.lfPitchAndFamily = font.pitchAndFamily;
    CopyFace(logFont.lfFaceName, font.faceName, LF_FACESIZE);
    return logFont;
}

FontRecord FromLogFont(const LOGFONTW& logFont)
{
    FontRecord font;
    font.height = logFont.lfHeight;
    font.width = logFont.lfWidth;
    // ToLogFont writes the same angle to both fields, so a record's escapement survives the round
    // trip.
    font.escapement = logFont.lfEscapement != 0 ? logFont.lfEscapement : logFont.lfOrientation;
    font.weight = logFont.lfWeight;
    // Any nonzero value becomes 1; otherwise an italic flag of 255 and one of 1 would make the
    // same font compare unequal. The colour does not pass through a LOGFONTW, so the caller has to
    // set it again.
    font.italic = Flag(logFont.lfItalic);
    font.underline = Flag(logFont.lfUnderline);
    font.strikeOut = Flag(logFont.lfStrikeOut);
    font.charSet = logFont.lfCharSet;
    font.outPrecision = logFont.lfOutPrecision;
    font.quality = logFont.lfQuality;
    font.pitchAndFamily = logFont.lfPitchAndFamily;
    CopyFace(font.faceName, logFont.lfFaceName, 32);
    return font;
}
