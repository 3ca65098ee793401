// The lowest drawing layer: primitives in device pixels on a GDISurface,
// with pens, brushes and fonts cached by description for the drawer's life.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "shell/GDISurface.h"
#include "shell/GdiObjectCache.h"
#include "shell/PointBuffer.h"
#include "shell/ScreenRect.h"

// The arguments of one text output besides the text.
struct TextOutParams {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t options = 0;      // ExtTextOutW options
    const RECT* clip = nullptr;     // may be null
    const std::int32_t* dx = nullptr; // character advances, may be null
};

// Operations marked "locked" obtain a device context for their duration
// (Lock ... Unlock) unless one is attached; without one they do nothing and
// return false. Owners that paint a whole frame bracket it with AttachDC and
// DetachDC, so that primitives neither acquire nor release anything.
class CE_SYSTEM_DRAW {
public:
    CE_SYSTEM_DRAW();
    CE_SYSTEM_DRAW(const CE_SYSTEM_DRAW&) = delete;
    CE_SYSTEM_DRAW& operator=(const CE_SYSTEM_DRAW&) = delete;
    virtual ~CE_SYSTEM_DRAW();

    // The target is not owned. A new target ends what the drawer held of
    // the old one's device context (detached, released).
    virtual void SetSurface(GDISurface* surface);
    virtual GDISurface* GetSurface();
    virtual void AttachDC();
    // Puts the objects the device context held before back into it.
    virtual void DetachDC();
    virtual bool BeginDraw();
    virtual bool EndDraw();
    virtual bool Lock();
    virtual bool Unlock();

    // Locked; report no status (false).
    virtual bool SetClipRect(const ScreenRect& rect);
    virtual bool PixelsToPoints(std::int32_t& out, std::int32_t pixels);
    // The negative character height of a font of that many points at 96 dots
    // per inch; a negative size counts as its magnitude.
    virtual bool PointsToPixels(std::int32_t& out, std::int32_t fontPoints);

    // Without a device context, measures on the screen's, leaving this
    // drawer's selection state as it was.
    virtual bool MeasureText(SIZE& out, const std::u16string& text, const LOGFONTW& font);
    virtual bool EnumerateFonts(std::list<LOGFONTW>& out);
    virtual bool GetBkMode(std::int32_t& out);
    virtual bool SetBkMode(std::int32_t mode);
    virtual bool GetBkColor(COLORREF& out);
    virtual bool SetBkColor(const COLORREF& colour);
    virtual bool GetLogPen(LOGPEN& out);
    virtual bool SelectLogPen(const LOGPEN& pen);
    virtual bool GetLogBrush(LOGBRUSH& out);
    virtual bool SelectLogBrush(const LOGBRUSH& brush);
    virtual bool GetLogFont(LOGFONTW& out);
    virtual bool SelectLogFont(const LOGFONTW& font);

    // Primitives with the selected pen, brush and font. Empty point lists
    // and texts return false without drawing.
    virtual bool Line(const POINT points[2]);
    virtual bool Polyline(const std::vector<POINT>& points);
    virtual bool Rectangle(const ScreenRect& rect);
    virtual bool Quad(const POINT points[4]);
    virtual bool Ellipse(const ScreenRect& rect);
    virtual bool Polygon(const std::vector<POINT>& points);
    virtual bool TextOut(const std::u16string& text, const TextOutParams& params);

    // The same with a style selected first; it stays selected.
    virtual bool LineWithLogPen(const POINT points[2], const LOGPEN& pen);
    virtual bool PolylineWithLogPen(const std::vector<POINT>& points, const LOGPEN& pen);
    virtual bool RectangleWithLogStyle(const ScreenRect& rect, const LOGPEN& pen, const LOGBRUSH& brush);
    virtual bool QuadWithLogStyle(const POINT points[4], const LOGPEN& pen, const LOGBRUSH& brush);
    virtual bool EllipseWithLogStyle(const ScreenRect& rect, const LOGPEN& pen, const LOGBRUSH& brush);
    virtual bool PolygonWithLogStyle(const std::vector<POINT>& points, const LOGPEN& pen, const LOGBRUSH& brush);
    // The text colour is set back afterwards.
    virtual bool TextOutWithLogFont(const std::u16string& text, const TextOutParams& params, const LOGFONTW& font,
                                    COLORREF textColour);

protected:
    // Runs work between Lock and Unlock; false when no device context.
    template <typename Work>
    bool Locked(Work work)
    {
        if (!Lock())
            return false;
        const bool result = work();
        Unlock();
        return result;
    }
    bool DrawPoints(const POINT* points, std::int32_t count, bool closed);
    // Locked: selects the pen and brush, then draws.
    bool WithStyle(const LOGPEN& pen, const LOGBRUSH& brush, const std::function<bool()>& draw);

    HDC dc = nullptr;
    // The screen's context that texts are measured on without a context of
    // our own: got once, not per measure.
    HDC measureDc = nullptr;
    PointBuffer points;
    GdiObjectMaps maps;
    GdiObjectCache cache;
    GDISurface* surface = nullptr;
    bool acquiredByBeginDraw = false;
    bool attached = false;
    std::int32_t lockCount = 0;
};
