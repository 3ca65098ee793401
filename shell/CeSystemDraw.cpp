/*
 * Draws GDI primitives on a surface, holding a device context only as long as an operation needs
 * one. Locked brackets the work with Lock and Unlock, which go through BeginDraw and EndDraw when
 * dc is empty and leave a context already in dc alone. Pens, brushes and fonts reach the context
 * through the cache, which acts only while a context is attached. The variants that take a style
 * hold an outer lock, select, then call the plain primitive, whose own lock nests inside. Text
 * measuring takes no lock and can fall back to a screen context kept until destruction.
 */
#include "shell/CeSystemDraw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "geometry/Numeric.h"

namespace {

constexpr int ScreenDpi = 96;
constexpr int PointsPerInch = 72;

// EnumFontFamiliesW calls this before it returns, so data can point at the caller's list. The
// nonzero result keeps the enumeration going.
int AppendFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data)
{
    reinterpret_cast<std::list<LOGFONTW>*>(data)->push_back(*font);
    return 1;
}

template <typename Structure>
bool ReadCurrent(HDC dc, UINT kind, Structure& out)
{
    // GetObjectW returns the number of bytes stored, so 0 means failure. The answer describes what
    // the context itself has selected, not the cache's last description.
    return GetObjectW(GetCurrentObject(dc, kind), sizeof(Structure), &out) != 0;
}

} // namespace

CE_SYSTEM_DRAW::CE_SYSTEM_DRAW() { cache.maps = &maps; }

CE_SYSTEM_DRAW::~CE_SYSTEM_DRAW()
{
    // Objects still selected in a context could not be deleted.
    if (acquiredByBeginDraw)
        CE_SYSTEM_DRAW::EndDraw();
    CE_SYSTEM_DRAW::DetachDC();
    if (measureDc)
        ::ReleaseDC(nullptr, measureDc);
    // Comes last, because cached objects may stay selected until DetachDC has put the earlier ones
    // back.
    maps.Clear();
}

void CE_SYSTEM_DRAW::SetSurface(GDISurface* target)
{
    if (target == surface)
        return;
    // A context of the old target is never drawn on once it is replaced.
    if (acquiredByBeginDraw)
        EndDraw();
    DetachDC();
    // DetachDC returns early for a context that BeginDraw merely borrowed, so dc has to be cleared
    // here as well.
    dc = nullptr;
    surface = target;
}

GDISurface* CE_SYSTEM_DRAW::GetSurface() { return surface; }

void CE_SYSTEM_DRAW::AttachDC()
{
    // Repeating the call changes nothing while attached. Nothing is acquired here: the surface
    // must already offer a context.
    if (!surface || attached)
        return;
    HDC surfaceDc = surface->GetDC();
    if (!surfaceDc)
        return;
    dc = surfaceDc;
    cache.dc = surfaceDc;
    attached = true;
}

void CE_SYSTEM_DRAW::DetachDC()
{
    if (!attached)
        return;
    dc = nullptr;
    // Must run while cache.dc is still set, since the cache restores nothing without a context.
    cache.RestoreInitialObjects();
    cache.dc = nullptr;
    attached = false;
}

bool CE_SYSTEM_DRAW::BeginDraw()
{
    if (!surface)
        return dc != nullptr;
    if (HDC surfaceDc = surface->GetDC()) {
        // Drawn on as it is; styles take effect once attached.
        dc = surfaceDc;
    } else {
        surface->AcquireDC();
        // Success is judged by GetDC, which AttachDC reads too. The flag makes EndDraw give back
        // just what was acquired here.
        if (surface->GetDC()) {
            acquiredByBeginDraw = true;
            AttachDC();
        }
    }
    return dc != nullptr;
}

bool CE_SYSTEM_DRAW::EndDraw()
{
    if (!acquiredByBeginDraw) {
        // A context borrowed from a painting target ends with the drawing:
        // the paint that owns it may end next.
        if (!attached)
            dc = nullptr;
        return false;
    }
    // The original objects go back while the context is still valid, so this precedes ReleaseDC.
    DetachDC();
    acquiredByBeginDraw = false;
    surface->ReleaseDC();
    dc = nullptr;
    return true;
}

bool CE_SYSTEM_DRAW::Lock()
{
    // Nested locks count too, so that an inner Unlock never releases the
    // context an outer operation is still drawing with.
    if (lockCount > 0) {
        // Tested before dc, which the outer lock has already filled. LineWithLogPen on an
        // unattached drawer counts 1, DrawPoints raises it to 2 and drops it to 1, and the last
        // Unlock reaches 0 and ends the drawing.
        ++lockCount;
        return true;
    }
    // A context from AttachDC or an explicit BeginDraw is used uncounted, so the matching Unlock
    // finds 0 and leaves it in place.
    if (dc)
        return true;
    if (!BeginDraw())
        return false;
    ++lockCount;
    return true;
}

bool CE_SYSTEM_DRAW::Unlock()
{
    if (lockCount == 0)
        return dc != nullptr;
    if (--lockCount == 0)
        return EndDraw();
    return false;
}

bool CE_SYSTEM_DRAW::SetClipRect(const ScreenRect& rect)
{
    Locked([&] {
        HRGN region = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
        SelectClipRgn(dc, region);
        // SelectClipRgn works with a copy of the region, so the handle can go at once.
        DeleteObject(region);
        return true;
    });
    return false;
}

bool CE_SYSTEM_DRAW::PixelsToPoints(std::int32_t& out, std::int32_t pixels)
{
    Locked([&] {
        const double magnitude = std::abs(static_cast<double>(pixels));
        // The sign is dropped, so a height of 16 or -16 pixels gives 16 * 72 / 96 = 12 points.
        out = RoundToInt(magnitude * PointsPerInch * (1.0 / ScreenDpi));
        return true;
    });
    return false;
}

bool CE_SYSTEM_DRAW::PointsToPixels(std::int32_t& out, std::int32_t fontPoints)
{
    Locked([&] {
        // Widened first, because the magnitude of the lowest 32-bit value does not fit in 32 bits.
        const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(fontPoints));
        const std::int64_t pixels = magnitude * ScreenDpi / PointsPerInch;
        // The division truncates: 10 points give 960 / 72 = 13, stored as -13. The cap keeps huge
        // sizes within range before the sign is turned.
        out = static_cast<std::int32_t>(-std::min<std::int64_t>(pixels, std::numeric_limits<std::int32_t>::max()));
        return true;
    });
    return false;
}

bool CE_SYSTEM_DRAW::MeasureText(SIZE& out, const std::u16string& text, const LOGFONTW& font)
{
    SIZE size{};
    BOOL measured = FALSE;
    const int length = static_cast<int>(text.size());
    if (dc) {
        cache.SelectFont(font);
        measured = GetTextExtentExPointW(dc, text.c_str(), length, 0, nullptr, nullptr, &size);
    } else {
        if (!measureDc)
            measureDc = ::GetDC(nullptr);
        if (!measureDc)
            return false;
        // Put back at once: the font may be deleted while the context is kept.
        HGDIOBJ previous = SelectObject(measureDc, maps.FindOrCreateFont(font));
        measured = GetTextExtentExPointW(measureDc, text.c_str(), length, 0, nullptr, nullptr, &size);
        SelectObject(measureDc, previous);
    }
    // On failure the caller's size stays untouched.
    if (measured == TRUE)
        out = size;
    return measured == TRUE;
}

bool CE_SYSTEM_DRAW::EnumerateFonts(std::list<LOGFONTW>& out)
{
    return Locked([&] {
        // A null family name lists one font per family. Results are appended, so whatever the list
        // already holds stays.
        EnumFontFamiliesW(dc, nullptr, AppendFont, reinterpret_cast<LPARAM>(&out));
        return true;
    });
}

bool CE_SYSTEM_DRAW::GetBkMode(std::int32_t& out)
{
    return Locked([&] {
        const int mode = ::GetBkMode(dc);
        // Zero is GDI's failure value here, and out is then left as it was.
        if (mode == 0)
            return false;
        out = mode;
        return true;
    });
}

bool CE_SYSTEM_DRAW::SetBkMode(std::int32_t mode)
{
    return Locked([&] { return ::SetBkMode(dc, mode) != 0; });
}

bool CE_SYSTEM_DRAW::GetBkColor(COLORREF& out)
{
    return Locked([&] {
        const COLORREF colour = ::GetBkColor(dc);
        if (colour == CLR_INVALID)
            return false;
        out = colour;
        return true;
    });
}

bool CE_SYSTEM_DRAW::SetBkColor(const COLORREF& colour)
{
    // GDI returns the previous colour, so only CLR_INVALID signals failure.
    return Locked([&] { return ::SetBkColor(dc, colour) != CLR_INVALID; });
}

bool CE_SYSTEM_DRAW::GetLogPen(LOGPEN& out)
{
    return Locked([&] { return ReadCurrent(dc, OBJ_PEN, out); });
}

bool CE_SYSTEM_DRAW::SelectLogPen(const LOGPEN& pen)
{
    // The pen outlasts this call only while a context stays attached. If the lock had to acquire
    // one, Unlock detaches it and the old pen returns.
    return Locked([&] {
        cache.SelectPen(pen);
        return true;
    });
}

bool CE_SYSTEM_DRAW::GetLogBrush(LOGBRUSH& out)
{
    return Locked([&] { return ReadCurrent(dc, OBJ_BRUSH, out); });
}

bool CE_SYSTEM_DRAW::SelectLogBrush(const LOGBRUSH& brush)
{
    return Locked([&] {
        cache.SelectBrush(brush);
        return true;
    });
}

bool CE_SYSTEM_DRAW::GetLogFont(LOGFONTW& out)
{
    return Locked([&] { return ReadCurrent(dc, OBJ_FONT, out); });
}

bool CE_SYSTEM_DRAW::SelectLogFont(const LOGFONTW& font)
{
    Locked([&] {
        cache.SelectFont(font);
        return true;
    });
    return false;
}

bool CE_SYSTEM_DRAW::WithStyle(const LOGPEN& pen, const LOGBRUSH& brush, const std::function<bool()>& draw)
{
    // One lock spans selection and drawing. With separate locks, an acquired context would be
    // released in between and the style lost.
    return Locked([&] {
        cache.SelectPen(pen);
        cache.SelectBrush(brush);
        return draw();
    });
}

bool CE_SYSTEM_DRAW::DrawPoints(const POINT* source, std::int32_t count, bool closed)
{
    return Locked([&] {
        if (!points.Reserve(count))
            return false;
        std::memcpy(points.items, source, static_cast<std::size_t>(count) * sizeof(POINT));
        // Polygon joins the last point to the first and fills with the current brush; Polyline
        // leaves the shape open and unfilled.
        return (closed ? ::Polygon(dc, points.items, count) : ::Polyline(dc, points.items, count)) == TRUE;
    });
}

bool CE_SYSTEM_DRAW::Line(const POINT ends[2]) { return DrawPoints(ends, 2, false); }

bool CE_SYSTEM_DRAW::Polyline(const std::vector<POINT>& line)
{
    if (line.empty())
        return false;
    return DrawPoints(line.data(), static_cast<std::int32_t>(line.size()), false);
}

bool CE_SYSTEM_DRAW::Rectangle(const ScreenRect& rect)
{
    // In GDI's default graphics mode the right and bottom edges are excluded: 0, 0, 10, 5 covers
    // columns 0 to 9 and rows 0 to 4.
    return Locked([&] { return ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom) == TRUE; });
}

// Corners must follow the outline in order, as the closing edge runs from the fourth to the first.
bool CE_SYSTEM_DRAW::Quad(const POINT corners[4]) { return DrawPoints(corners, 4, true); }

bool CE_SYSTEM_DRAW::Ellipse(const ScreenRect& rect)
{
    return Locked([&] { return ::Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom) == TRUE; });
}

bool CE_SYSTEM_DRAW::Polygon(const std::vector<POINT>& outline)
{
    if (outline.empty())
        return false;
    return DrawPoints(outline.data(), static_cast<std::int32_t>(outline.size()), true);
}

bool CE_SYSTEM_DRAW::TextOut(const std::u16string& text, const TextOutParams& params)
{
    if (text.empty())
        return false;
    return Locked([&] {
        // The length counts UTF-16 units, not characters. A null dx leaves the spacing to the
        // font.
        return ExtTextOutW(dc, params.x, params.y, params.options, params.clip, text.c_str(),
                           static_cast<UINT>(text.size()), params.dx) == TRUE;
    });
}

bool CE_SYSTEM_DRAW::LineWithLogPen(const POINT ends[2], const LOGPEN& pen)
{
    return Locked([&] {
        cache.SelectPen(pen);
        return Line(ends);
    });
}

bool CE_SYSTEM_DRAW::PolylineWithLogPen(const std::vector<POINT>& line, const LOGPEN& pen)
{
    if (line.empty())
        return false;
    return Locked([&] {
        cache.SelectPen(pen);
        return Polyline(line);
    });
}

bool CE_SYSTEM_DRAW::RectangleWithLogStyle(const ScreenRect& rect, const LOGPEN& pen, const LOGBRUSH& brush)
{
    return WithStyle(pen, brush, [&] { return Rectangle(rect); });
}

bool CE_SYSTEM_DRAW::QuadWithLogStyle(const POINT corners[4], const LOGPEN& pen, const LOGBRUSH& brush)
{
    return WithStyle(pen, brush, [&] { return Quad(corners); });
}

bool CE_SYSTEM_DRAW::EllipseWithLogStyle(const ScreenRect& rect, const LOGPEN& pen, const LOGBRUSH& brush)
{
    return WithStyle(pen, brush, [&] { return Ellipse(rect); });
}

bool CE_SYSTEM_DRAW::PolygonWithLogStyle(const std::vector<POINT>& outline, const LOGPEN& pen, const LOGBRUSH& brush)
{
    if (outline.empty())
        return false;
    return WithStyle(pen, brush, [&] { return Polygon(outline); });
}

bool CE_SYSTEM_DRAW::TextOutWithLogFont(const std::u16string& text, const TextOutParams& params, const LOGFONTW& font,
                                        COLORREF textColour)
{
    return Locked([&] {
        cache.SelectFont(font);
        // The cache does not track text colour, so it is saved and put back by hand, even when
        // TextOut fails. The font stays selected.
        const COLORREF previous = SetTextColor(dc, textColour);
        const bool drawn = TextOut(text, params);
        SetTextColor(dc, previous);
        return drawn;
    });
}
