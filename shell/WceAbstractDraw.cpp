/*
 * Converts the program's style records to GDI structures and colours, then hands the work to the
 * base class's measuring, selecting and drawing calls. A styled primitive builds its LOGPEN and
 * LOGBRUSH on the stack and passes them on in one call, while the plain ones use what is already
 * selected. Getters go the other way and convert after the fetch succeeded. Font colour travels
 * separately, because a LOGFONTW has no field for it. Multi-font texts are cut up by one walk
 * shared by measuring and drawing, so both agree on where a run begins and ends.
 */
#include "shell/WceAbstractDraw.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// Walks the runs of a multi-font text from the first, as its cursor.
template <typename Visit>
void ForEachRun(MULTIFONT_UNICODE2D& text, Visit visit)
{
    // Run starts are clamped to the text, so substr gets a valid position. With 10 characters and
    // starts 0 and 4 the pieces are 0 to 4 and 4 to 10; a start of 15 becomes 10 and gives an
    // empty piece.
    const std::int32_t length = text.Length();
    // The cursor lives in the text itself, so the text cannot be const and a visitor must not
    // start a second walk over it.
    for (text.runCursor = text.runs.begin(); text.runCursor != text.runs.end(); ++text.runCursor) {
        auto next = std::next(text.runCursor);
        const std::int32_t start = std::clamp(text.runCursor->first, 0, length);
        // The last run reaches to the end of the text. A next start before this one is raised to
        // it, which leaves this piece empty.
        const std::int32_t end = next == text.runs.end() ? length : std::clamp(next->first, start, length);
        const std::int32_t index = text.runCursor->second;
        // A run naming no font of the table has nothing to draw with.
        const FontRecord* font = index >= 0 && static_cast<std::size_t>(index) < text.fonts.size()
                                     ? &text.fonts[static_cast<std::size_t>(index)]
                                     : nullptr;
        visit(text.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), font);
    }
}

RgbBytes ColourOf(const FontRecord& font) { return RgbBytes{font.red, font.green, font.blue}; }

} // namespace

void WCE_ABSTRACT_DRAW::ToLogPen(LOGPEN& out, const PenStyle& pen) { out = pen.ToLogPen(); }

void WCE_ABSTRACT_DRAW::FromLogPen(PenStyle& out, const LOGPEN& pen)
{
    // Start from defaults, so that a field without a source in LOGPEN does not keep an old value.
    out = PenStyle{};
    RgbBytes colour;
    FromColorRef(colour, pen.lopnColor);
    out.red = colour.red;
    out.green = colour.green;
    out.blue = colour.blue;
    // A LOGPEN keeps its width in a POINT, of which GDI uses x and ignores y.
    out.width = pen.lopnWidth.x;
    out.style = pen.lopnStyle == PS_DASH ? PenStyle::Dashed : (pen.lopnStyle == PS_NULL ? PenStyle::Invisible : PenStyle::Solid);
}

void WCE_ABSTRACT_DRAW::ToLogBrush(LOGBRUSH& out, const BrushStyle& brush) { out = brush.ToLogBrush(); }

void WCE_ABSTRACT_DRAW::FromLogBrush(BrushStyle& out, const LOGBRUSH& brush)
{
    out = BrushStyle{};
    RgbBytes colour;
    FromColorRef(colour, brush.lbColor);
    out.red = colour.red;
    out.green = colour.green;
    out.blue = colour.blue;
    // Hatched, patterned and null brushes come back as unfilled.
    out.filled = brush.lbStyle == BS_SOLID ? 1 : 0;
}

// Without the leading :: the name would find this member, which hides the free function.
void WCE_ABSTRACT_DRAW::ToLogFont(LOGFONTW& out, const FontRecord& font) { out = ::ToLogFont(font); }

void WCE_ABSTRACT_DRAW::FromLogFont(FontRecord& out, const LOGFONTW& font) { out = ::FromLogFont(font); }

void WCE_ABSTRACT_DRAW::ToColorRef(COLORREF& out, const RgbBytes& colour) { out = RGB(colour.red, colour.green, colour.blue); }

void WCE_ABSTRACT_DRAW::FromColorRef(RgbBytes& out, const COLORREF& colour)
{
    // A COLORREF holds red in its lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    out = RgbBytes{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool WCE_ABSTRACT_DRAW::MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord& font)
{
    LOGFONTW logFont;
    ToLogFont(logFont, font);
    return MeasureText(out, text, logFont);
}

bool WCE_ABSTRACT_DRAW::MeasureMultiFontText(SIZE& out, MULTIFONT_UNICODE2D& text)
{
    if (text.runs.empty())
        return false;
    SIZE total{0, 0};
    bool result = true;
    // A failed run clears the result but the walk goes on, so out still gets the total of the runs
    // that could be measured. Pieces of 30 by 12 and 20 by 16 give 50 by 16.
    ForEachRun(text, [&](const std::u16string& piece, const FontRecord* font) {
        SIZE size{};
        if (!font || !MeasureTextWithFont(size, piece, *font)) {
            result = false;
            return;
        }
        total.cx += size.cx;
        total.cy = std::max(total.cy, size.cy);
    });
    out = total;
    return result;
}

bool WCE_ABSTRACT_DRAW::EnumerateFontRecords(std::list<FontRecord>& out)
{
    std::list<LOGFONTW> fonts;
    // New records are appended; what out already held stays in front of them.
    if (!EnumerateFonts(fonts))
        return false;
    for (const LOGFONTW& font : fonts) {
        FontRecord record;
        FromLogFont(record, font);
        out.push_back(record);
    }
    return true;
}

bool WCE_ABSTRACT_DRAW::GetBackgroundColor(RgbBytes& out)
{
    COLORREF colour = 0;
    if (!GetBkColor(colour))
        return false;
    FromColorRef(out, colour);
    return true;
}

bool WCE_ABSTRACT_DRAW::SetBackgroundColor(const RgbBytes& colour)
{
    COLORREF platform = 0;
    ToColorRef(platform, colour);
    return SetBkColor(platform);
}

bool WCE_ABSTRACT_DRAW::GetPen(PenStyle& out)
{
    LOGPEN pen;
    if (!GetLogPen(pen))
        return false;
    FromLogPen(out, pen);
    return true;
}

bool WCE_ABSTRACT_DRAW::SetPen(const PenStyle& pen)
{
    LOGPEN platform;
    ToLogPen(platform, pen);
    return SelectLogPen(platform);
}

bool WCE_ABSTRACT_DRAW::GetBrush(BrushStyle& out)
{
    LOGBRUSH brush;
    if (!GetLogBrush(brush))
        return false;
    FromLogBrush(out, brush);
    return true;
}

bool WCE_ABSTRACT_DRAW::SetBrush(const BrushStyle& brush)
{
    LOGBRUSH platform;
    ToLogBrush(platform, brush);
    return SelectLogBrush(platform);
}

bool WCE_ABSTRACT_DRAW::GetFont(FontRecord& out)
{
    LOGFONTW font;
    if (!GetLogFont(font))
        return false;
    FromLogFont(out, font);
    return true;
}

bool WCE_ABSTRACT_DRAW::SetFont(const FontRecord& font)
{
    Locked([&] {
        LOGFONTW logFont;
        ToLogFont(logFont, font);
        COLORREF colour = 0;
        ToColorRef(colour, ColourOf(font));
        SetTextColor(dc, colour);
        SelectLogFont(logFont);
        return true;
    });
    return false;
}

bool WCE_ABSTRACT_DRAW::PlainLine(const POINT ends[2]) { return Line(ends); }
bool WCE_ABSTRACT_DRAW::PlainPolyline(const std::vector<POINT>& line) { return Polyline(line); }
bool WCE_ABSTRACT_DRAW::PlainRectangle(const ScreenRect& rect) { return Rectangle(rect); }
bool WCE_ABSTRACT_DRAW::PlainQuad(const POINT corners[4]) { return Quad(corners); }
bool WCE_ABSTRACT_DRAW::PlainEllipse(const ScreenRect& rect) { return Ellipse(rect); }
bool WCE_ABSTRACT_DRAW::PlainPolygon(const std::vector<POINT>& outline) { return Polygon(outline); }

bool WCE_ABSTRACT_DRAW::DrawUnicodeText(const UNICODE2D& text)
{
    TextOutParams params;
    params.x = text.x;
    params.y = text.y;
    return TextOut(text.text, params);
}

bool WCE_ABSTRACT_DRAW::DrawLine(const POINT ends[2], const PenStyle& pen)
{
    LOGPEN logPen;
    ToLogPen(logPen, pen);
    return LineWithLogPen(ends, logPen);
}

bool WCE_ABSTRACT_DRAW::DrawPolyline(const std::vector<POINT>& line, const PenStyle& pen)
{
    LOGPEN logPen;
    ToLogPen(logPen, pen);
    return PolylineWithLogPen(line, logPen);
}

bool WCE_ABSTRACT_DRAW::DrawQuad(const POINT corners[4], const PenStyle& pen, const BrushStyle& brush)
{
    LOGPEN logPen;
    LOGBRUSH logBrush;
    ToLogPen(logPen, pen);
    ToLogBrush(logBrush, brush);
    return QuadWithLogStyle(corners, logPen, logBrush);
}

bool WCE_ABSTRACT_DRAW::DrawRectangle(const ScreenRect& rect, const PenStyle& pen, const BrushStyle& brush)
{
    LOGPEN logPen;
    LOGBRUSH logBrush;
    ToLogPen(logPen, pen);
    ToLogBrush(logBrush, brush);
    return RectangleWithLogStyle(rect, logPen, logBrush);
}

bool WCE_ABSTRACT_DRAW::DrawEllipse(const ScreenRect& rect, const PenStyle& pen, const BrushStyle& brush)
{
    LOGPEN logPen;
    LOGBRUSH logBrush;
    ToLogPen(logPen, pen);
    ToLogBrush(logBrush, brush);
    return EllipseWithLogStyle(rect, logPen, logBrush);
}

bool WCE_ABSTRACT_DRAW::DrawPolygon(const std::vector<POINT>& outline, const PenStyle& pen, const BrushStyle& brush)
{
    LOGPEN logPen;
    LOGBRUSH logBrush;
    ToLogPen(logPen, pen);
    ToLogBrush(logBrush, brush);
    return PolygonWithLogStyle(outline, logPen, logBrush);
}

bool WCE_ABSTRACT_DRAW::DrawText(const UNICODE2D& text, const FontRecord& font)
{
    LOGFONTW logFont;
    ToLogFont(logFont, font);
    COLORREF colour = 0;
    ToColorRef(colour, ColourOf(font));
    TextOutParams params;
    params.x = text.x;
    params.y = text.y;
    return TextOutWithLogFont(text.text, params, logFont, colour);
}

bool WCE_ABSTRACT_DRAW::DrawMultiFontText(MULTIFONT_UNICODE2D& text)
{
    // One Locked call spans all runs, since the body works on dc directly and each run needs the
    // position left by the one before. The lambda yields true when at least one run was drawn.
    return Locked([&] {
        bool drawn = false;
        TextOutParams params;
        params.x = text.x;
        params.y = text.y;
        ForEachRun(text, [&](const std::u16string& piece, const FontRecord* font) {
            // A run without a font takes no room: the next run starts at the same point.
            if (!font)
                return;
            COLORREF colour = 0;
            LOGFONTW logFont;
            ToColorRef(colour, ColourOf(*font));
            ToLogFont(logFont, *font);
            const COLORREF previous = SetTextColor(dc, colour);
            // Selected before the drawing and left selected, because the measurement below must
            // use the same font.
            cache.SelectFont(logFont);
            // TextOut stands left of ||, so an earlier success cannot short-circuit the call and
            // drop a run.
            drawn = TextOut(piece, params) || drawn;
            SIZE size{};
            // With no fit pointer the maximum extent of 0 is ignored, and size covers the whole
            // piece.
            const BOOL measured = GetTextExtentExPointW(dc, piece.c_str(), static_cast<int>(piece.size()), 0, nullptr,
                                                        nullptr, &size);
            SetTextColor(dc, previous);
            if (!measured)
                return;
            // Whole degrees: the tenths are dropped.
            const double angle = (font->escapement / 10) * std::numbers::pi / 180.0;
            // Moves the start along the baseline. Screen y grows downwards, hence the minus: a
            // piece 40 wide at escapement 900 moves the next start from (100, 100) to (100, 60).
            // The casts cut off fractions.
            params.x = static_cast<std::int32_t>(size.cx * std::cos(angle) + params.x);
            params.y = static_cast<std::int32_t>(params.y - size.cx * std::sin(angle));
        });
        return drawn;
    });
}
