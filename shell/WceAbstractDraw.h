// Drawing with the program's own style records: conversions between them
// and the platform's pens, brushes, fonts and colours, primitives that take
// them, and texts whose runs have their own fonts.
#pragma once

#include <cstdint>
#include <list>

#include "shell/CeSystemDraw.h"
#include "styles/StyleRecords.h"
#include "styles/Unicode2D.h"

// A colour as the records hold it: three bytes.
struct RgbBytes {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

class WCE_ABSTRACT_DRAW : public CE_SYSTEM_DRAW {
public:
    // Style 0 is solid, 2 invisible, every other value dashed.
    virtual void ToLogPen(LOGPEN& out, const PenStyle& pen);
    // PS_DASH gives 1, PS_NULL 2, every other style 0.
    virtual void FromLogPen(PenStyle& out, const LOGPEN& pen);
    virtual void ToLogBrush(LOGBRUSH& out, const BrushStyle& brush);
    virtual void FromLogBrush(BrushStyle& out, const LOGBRUSH& brush);
    virtual void ToLogFont(LOGFONTW& out, const FontRecord& font);
    virtual void FromLogFont(FontRecord& out, const LOGFONTW& font);
    virtual void ToColorRef(COLORREF& out, const RgbBytes& colour);
    virtual void FromColorRef(RgbBytes& out, const COLORREF& colour);

    virtual bool MeasureTextWithFont(SIZE& out, const std::u16string& text, const FontRecord& font);
    // The sum of the runs' widths and the largest run height; false, and
    // out untouched, without runs; false when a run cannot be measured.
    virtual bool MeasureMultiFontText(SIZE& out, MULTIFONT_UNICODE2D& text);
    virtual bool EnumerateFontRecords(std::list<FontRecord>& out);

    // Getters leave out untouched when they fail.
    virtual bool GetBackgroundColor(RgbBytes& out);
    virtual bool SetBackgroundColor(const RgbBytes& colour);
    virtual bool GetPen(PenStyle& out);
    virtual bool SetPen(const PenStyle& pen);
    virtual bool GetBrush(BrushStyle& out);
    virtual bool SetBrush(const BrushStyle& brush);
    // The colour bytes stay 0.
    virtual bool GetFont(FontRecord& out);
    // Also sets the text colour to the record's, which stays set; reports
    // no status (false).
    virtual bool SetFont(const FontRecord& font);

    virtual bool PlainLine(const POINT points[2]);
    virtual bool PlainPolyline(const std::vector<POINT>& points);
    virtual bool PlainRectangle(const ScreenRect& rect);
    virtual bool PlainQuad(const POINT points[4]);
    virtual bool PlainEllipse(const ScreenRect& rect);
    virtual bool PlainPolygon(const std::vector<POINT>& points);
    virtual bool DrawUnicodeText(const UNICODE2D& text);

    // The converted styles stay selected for later plain primitives.
    virtual bool DrawLine(const POINT points[2], const PenStyle& pen);
    virtual bool DrawPolyline(const std::vector<POINT>& points, const PenStyle& pen);
    virtual bool DrawQuad(const POINT points[4], const PenStyle& pen, const BrushStyle& brush);
    virtual bool DrawRectangle(const ScreenRect& rect, const PenStyle& pen, const BrushStyle& brush);
    virtual bool DrawEllipse(const ScreenRect& rect, const PenStyle& pen, const BrushStyle& brush);
    virtual bool DrawPolygon(const std::vector<POINT>& points, const PenStyle& pen, const BrushStyle& brush);
    // In the record's font and colour; the previous text colour is restored.
    virtual bool DrawText(const UNICODE2D& text, const FontRecord& font);
    // Each run in its own font and colour on one baseline that follows each
    // run's escapement: the next run starts where the previous one ended.
    virtual bool DrawMultiFontText(MULTIFONT_UNICODE2D& text);
};
