// Text output, measurement and font enumeration of device contexts.
#include <cairo.h>

#include <algorithm>
#include <utility>

#include "FontFace.h"
#include "GdiObjects.h"
#include "Raster.h"
#include "platform/strings.h"

using namespace gdi;

namespace {

constexpr char16_t SymbolFace[] = u"VornCE";

int Total(const std::vector<int>& advances)
{
    int total = 0;
    for (int advance : advances)
        total += advance;
    return total;
}

// The least and greatest pen positions of the text: a caller's advances may
// go backwards.
std::pair<int, int> PenSpan(const int* advances, int count)
{
    int pen = 0;
    // Starting at zero keeps the text's origin in the span. Advances of 10, -15 and 3 put the pen
    // at 10, -5 and -2, which gives {-5, 10}.
    std::pair<int, int> span{0, 0};
    for (int i = 0; i < count; ++i) {
        pen += advances[i];
        span = {std::min(span.first, pen), std::max(span.second, pen)};
    }
    return span;
}

// Draws one run of text with its origin at x, y. The ink bounds are worked out first because they
// decide whether any clip is needed: neither the canvas nor the caller's rectangle is set as a
// clip when the ink already lies inside it.
void DrawLine(DeviceContext& dc, FontFace& face, int x, int y, const WCHAR* text, int count, const int* advances,
              const RECT* clip)
{
    Canvas canvas(dc);
    face.Select(canvas.bitmap.Context());
    const RECT ink = face.InkBounds(x, y, PenSpan(advances, count));
    CairoContext context(canvas, &ink);
    cairo_t* cr = context.get();
    if (clip && !Inside(ink, *clip)) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    // A null background colour stands for transparent mode.
    face.Draw(cr, x, y, text, count, advances, dc.textColor, dc.bkMode == OPAQUE ? &dc.bkColor : nullptr);
}

} // namespace

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    DeviceContext* dc = FindDc(handle);
    // The length is passed on as an int, so a count above its range is refused.
    if (!dc || (count > 0 && !text) || count > 0x7FFFFFFF)
        return FALSE;
    const RECT* clip = nullptr;
    RECT ordered{};
    if (rect) {
        // An ordered copy, so a rectangle with swapped edges still fills and clips. It is declared
        // outside this block because clip may point to it until the text is drawn.
        ordered = Ordered(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE) {
            Canvas canvas(*dc);
            FillRectangle(canvas, ordered, ToPixel(dc->bkColor));
        }
        if (options & ETO_CLIPPED)
            clip = &ordered;
    }
    // Checked after the fill, so a call with ETO_OPAQUE and no text still paints the rectangle.
    if (count == 0)
        return TRUE;
    FontFace& face = FaceOf(*dc->font, *dc);
    const int length = static_cast<int>(count);
    // The caller's advances, when given, replace the font's own.
    DrawLine(*dc, face, x, y, text, length, dx ? dx : face.Advances(text, length).data(), clip);
    return TRUE;
}

// Adds up the advances one character at a time. With advances of 8, 8 and 8 and a maxExtent of 20,
// the partial extents are 8, 16 and 24, fit is 2 and the width is 24.
BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, INT* fit, INT* partialExtents, SIZE* size)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || count < 0 || (count > 0 && !text) || !size)
        return FALSE;
    FontFace& face = FaceOf(*dc->font, *dc);
    const std::vector<int>& advances = face.Advances(text, count);
    int total = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        total += advances[static_cast<std::size_t>(i)];
        if (partialExtents)
            partialExtents[i] = total;
        // The loop goes on past the limit, since size and partialExtents cover the whole text.
        if (total <= maxExtent)
            fitting = i + 1;
    }
    if (fit)
        *fit = fitting;
    size->cx = total;
    size->cy = face.Height();
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    // The limit of 0 has no effect, as no fit is asked for.
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* out)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || !out)
        return FALSE;
    FaceOf(*dc->font, *dc).Metrics(*out);
    return TRUE;
}

int DrawTextW(HDC handle, LPCWSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc || !rect || (count != 0 && !text))
        return 0;
    // A negative count means the text ends at its null character.
    if (count < 0)
        count = static_cast<int>(lstrlenW(text));
    FontFace& face = FaceOf(*dc->font, *dc);
    const std::vector<int>& advances = face.Advances(text, count);
    const int width = Total(advances);
    const int height = face.Height();
    // Measuring only moves the right and bottom edges and returns before anything is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    // Centring wins over right alignment when both are set. In a rectangle from 10 to 110, a text
    // 40 wide starts at 40; one 120 wide starts at 0, left of the rectangle, and is cut on both
    // sides unless DT_NOCLIP is set.
    int x = rect->left;
    if (format & DT_CENTER)
        x = rect->left + (rect->right - rect->left - width) / 2;
    else if (format & DT_RIGHT)
        x = rect->right - width;
    int y = rect->top;
    if (format & DT_VCENTER)
        y = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (format & DT_BOTTOM)
        y = rect->bottom - height;
    const RECT clip = Ordered(rect->left, rect->top, rect->right, rect->bottom);
    DrawLine(*dc, face, x, y, text, count, advances.data(), (format & DT_NOCLIP) ? nullptr : &clip);
    return height;
}

// Returns what the last callback returned, 1 when no family matched, and 0 for a bad context or a
// missing callback.
int EnumFontFamiliesW(HDC handle, LPCWSTR family, FONTENUMPROCW callback, LPARAM data)
{
    const DeviceContext* dc = FindDc(handle);
    if (!dc || !callback)
        return 0;
    int result = 1;
    for (const std::u16string& name : FontFamilies()) {
        if (family && CompareNoCase(name, family) != 0)
            continue;
        LOGFONTW font{};
        // Ten points in pixels, rounded down: 13 at 96 dpi, 26 at 192. The minus sign marks a
        // character height rather than a cell height.
        font.lfHeight = -(10 * dc->dpi / 72);
        font.lfWeight = FW_NORMAL;
        const bool symbol = CompareNoCase(name, SymbolFace) == 0;
        font.lfCharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
        // A longer name is cut; the zeroed structure supplies the terminating null.
        name.copy(font.lfFaceName, LF_FACESIZE - 1);
        TEXTMETRICW metrics{};
        metrics.tmWeight = FW_NORMAL;
        metrics.tmCharSet = font.lfCharSet;
        result = callback(&font, &metrics, TRUETYPE_FONTTYPE, data);
        if (result == 0)
            break;
    }
    return result;
}
