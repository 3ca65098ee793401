/*
 * Keeps the registries of live GDI objects and device contexts, the stock objects, and bitmaps
 * with the canvas that writes their pixels. Handles are plain pointers, looked up in a set before
 * they are used. RegisterDc and DestroyDc add and remove a context's share in the selection counts
 * of its pen, brush, font and bitmap. A bitmap with section bits holds its pixels twice: a Canvas
 * opened for drawing imports them into the cairo surface, and its destructor writes the surface
 * back.
 */
#include "GdiObjects.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

#include <cairo.h>

#include "FontFace.h"

namespace gdi {

namespace {

// A static inside the function exists from the first call on, so objects may also be registered
// while other statics are being initialised.
std::unordered_set<GdiObject*>& Objects()
{
    static std::unordered_set<GdiObject*> objects;
    return objects;
}

std::unordered_set<DeviceContext*>& Contexts()
{
    static std::unordered_set<DeviceContext*> contexts;
    return contexts;
}

template <typename T, typename... Args>
T* MakeStock(Args&&... args)
{
    // Stock objects live as long as the process.
    T* object = new T(std::forward<Args>(args)...);
    object->stock = true;
    // Registered so that Find accepts a stock handle like any other.
    Register(object);
    return object;
}

Brush* MakeStockBrush(UINT style, COLORREF colour) { return MakeStock<Brush>(LOGBRUSH{style, colour, 0}); }
Pen* MakeStockPen(UINT style, COLORREF colour) { return MakeStock<Pen>(LOGPEN{style, {0, 0}, colour}); }

} // namespace

// Corners may come in any order: (50, 10, 20, 40) gives left 20, top 10, right 50, bottom 40. With
// each edge held within 2^29, a width is at most 2^30 and fits an int.
RECT Ordered(int left, int top, int right, int bottom)
{
    // Far beyond any bitmap, so that sizes and edges never overflow.
    static constexpr int Far = 1 << 29;
    const auto limit = [](int v) { return std::clamp(v, -Far, Far); };
    return RECT{limit(std::min(left, right)), limit(std::min(top, bottom)), limit(std::max(left, right)),
                limit(std::max(top, bottom))};
}

void Register(GdiObject* object) { Objects().insert(object); }
void Unregister(GdiObject* object) { Objects().erase(object); }

GdiObject* Find(HGDIOBJ handle)
{
    // The cast pointer is only compared until the set is known to hold it, so an unregistered
    // handle gives null without being read.
    auto* object = reinterpret_cast<GdiObject*>(handle);
    return Objects().count(object) ? object : nullptr;
}

DeviceContext* FindDc(HDC handle)
{
    auto* dc = reinterpret_cast<DeviceContext*>(handle);
    return Contexts().count(dc) ? dc : nullptr;
}

// Takes ownership: from here on the context is held by raw pointer and DestroyDc must free it. The
// bitmap may be null; one that is already set is counted here with the default objects.
HDC RegisterDc(std::unique_ptr<DeviceContext> dc)
{
    DeviceContext* raw = dc.release();
    raw->pen = StockPen(BLACK_PEN);
    raw->brush = StockBrush(WHITE_BRUSH);
    raw->font = StockFont();
    ++raw->pen->selections;
    ++raw->brush->selections;
    ++raw->font->selections;
    if (raw->bitmap)
        ++raw->bitmap->selections;
    Contexts().insert(raw);
    return reinterpret_cast<HDC>(raw);
}

// Lowers the counts of whatever is selected now, so code that changes a selection must move the
// count along with it. The selected objects themselves are not deleted.
void DestroyDc(DeviceContext* dc)
{
    Contexts().erase(dc);
    --dc->pen->selections;
    --dc->brush->selections;
    --dc->font->selections;
    if (dc->bitmap) {
        --dc->bitmap->selections;
        // The bitmap may name another context by now, whose claim must stay.
        if (dc->bitmap->selectedInto == dc)
            dc->bitmap->selectedInto = nullptr;
    }
    delete dc;
}

Pen* StockPen(int which)
{
    static Pen* white = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    static Pen* black = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    static Pen* null = MakeStockPen(PS_NULL, RGB(0, 0, 0));
    switch (which) {
    case WHITE_PEN: return white;
    case BLACK_PEN: return black;
    case NULL_PEN: return null;
    default: return nullptr;
    }
}

Brush* StockBrush(int which)
{
    // Indexed directly by the stock number, so the order must follow the constants from
    // WHITE_BRUSH, 0, to NULL_BRUSH, 5.
    static Brush* brushes[] = {
        MakeStockBrush(BS_SOLID, RGB(255, 255, 255)), MakeStockBrush(BS_SOLID, RGB(192, 192, 192)),
        MakeStockBrush(BS_SOLID, RGB(128, 128, 128)), MakeStockBrush(BS_SOLID, RGB(64, 64, 64)),
        MakeStockBrush(BS_SOLID, RGB(0, 0, 0)),       MakeStockBrush(BS_NULL, RGB(0, 0, 0)),
    };
    return which >= 0 && which <= NULL_BRUSH ? brushes[which] : nullptr;
}

Font* StockFont()
{
    static Font* font = [] {
        LOGFONTW logFont{};
        logFont.lfWeight = FW_NORMAL;
        // The size includes the terminator, seven units in all; the rest of the name is already
        // zero.
        std::memcpy(logFont.lfFaceName, u"Tahoma", sizeof u"Tahoma");
        return MakeStock<Font>(logFont);
    }();
    return font;
}

Bitmap* StockBitmap()
{
    static Bitmap* bitmap = MakeStock<Bitmap>(1, 1);
    return bitmap;
}

Font::Font(const LOGFONTW& description) : GdiObject(OBJ_FONT), logFont(description)
{
    // Nothing behind the face name's terminator survives, so that reading
    // the font back gives the same bytes for the same font.
    bool ended = false;
    for (WCHAR& unit : logFont.lfFaceName) {
        if (ended)
            unit = 0;
        else if (unit == 0)
            ended = true;
    }
    // A name that fills the array loses its last unit, so that a terminator is always there.
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}

// Defined where FontFace is a complete type, as destroying the faces the font owns requires.
Font::~Font() = default;

Bitmap::Bitmap(int w, int h) : GdiObject(OBJ_BITMAP), width(w), height(h)
{
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // A failed surface or one without area has no pixels to clear. Cairo returns an error surface
    // rather than null, so the destructor can release it all the same.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0) {
        // Fresh GDI bitmaps are black.
        cairo_surface_flush(surface);
        std::memset(cairo_image_surface_get_data(surface), 0,
                    static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * static_cast<std::size_t>(h));
        cairo_surface_mark_dirty(surface);
    }
}

Bitmap::~Bitmap()
{
    if (context_)
        cairo_destroy(context_);
    cairo_surface_destroy(surface);
}

cairo_t* Bitmap::Context()
{
    // A cairo context that has met an error stays in it and ignores further drawing, so it is
    // replaced. The bitmap keeps ownership of the context returned, and state left in it is seen
    // by the next caller.
    if (context_ && cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context_);
        context_ = nullptr;
    }
    if (!context_)
        context_ = cairo_create(surface);
    return context_;
}

// Does not check y. Direct access needs a flush of the surface beforehand and, after writing, a
// call to mark it dirty.
std::uint32_t* Bitmap::Row(int y) const
{
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

// Rows are padded to whole groups of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) &
// ~3 gives 16.
int Bitmap::DibStride() const { return (width * dibBitsPerPixel / 8 + 3) & ~3; }

namespace {

std::uint8_t* DibRow(Bitmap& bitmap, int y)
{
    // With ten rows stored bottom-up, y = 0 is found in row 9.
    const int row = bitmap.dibBottomUp ? bitmap.height - 1 - y : y;
    return bitmap.dibBits.data() + static_cast<std::ptrdiff_t>(row) * bitmap.DibStride();
}

// The top bits are repeated at the bottom so that the full range is reached: 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// Rows of section bits as pixels and back, one loop per layout: a section
// as large as a page image is converted twice on every drawing call.
void ImportRow32(const std::uint8_t* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4)
        out[x] = (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
}

void ImportRow24(const std::uint8_t* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x, in += 3)
        out[x] = (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
}

void ImportRow16(const std::uint8_t* in, std::uint32_t* out, int width, bool is565)
{
    for (int x = 0; x < width; ++x, in += 2) {
        const std::uint32_t v = in[0] | (std::uint32_t{in[1]} << 8);
        // Green has six bits here: 0x07E0 yields 63, expanded to 255, hence the pixel 0x00FF00. In
        // the other layout the masks drop the unused top bit.
        if (is565)
            out[x] = (Expand5(v >> 11) << 16) | (Expand6((v >> 5) & 0x3F) << 8) | Expand5(v & 0x1F);
        else
            out[x] = (Expand5((v >> 10) & 0x1F) << 16) | (Expand5((v >> 5) & 0x1F) << 8) | Expand5(v & 0x1F);
    }
}

// The pixel's bytes in memory are the section's blue, green, red: only the
// fourth is cleared.
void ExportRow32(const std::uint32_t* in, std::uint8_t* out, int width)
{
    // The plain copy below is right only if the lowest byte, blue, comes first in memory.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    for (int x = 0; x < width; ++x)
        out[4 * x + 3] = 0;
}

void ExportRow24(const std::uint32_t* in, std::uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = static_cast<std::uint8_t>(in[x]);
        out[1] = static_cast<std::uint8_t>(in[x] >> 8);
        out[2] = static_cast<std::uint8_t>(in[x] >> 16);
    }
}

void ExportRow16(const std::uint32_t* in, std::uint8_t* out, int width, bool is565)
{
    for (int x = 0; x < width; ++x, out += 2) {
        const std::uint32_t r = (in[x] >> 16) & 0xFF, g = (in[x] >> 8) & 0xFF, b = in[x] & 0xFF;
        // Dropping the low bits exactly undoes the expansion: 16 was imported as 132, and 132 >> 3
        // is 16 again. Colours nobody drew over thus survive repeated conversions.
        const std::uint32_t v = is565 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                      : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
    }
}

} // namespace

void Bitmap::ImportDib()
{
    if (dibBits.empty())
        return;
    // The flush lets cairo finish pending drawing before its pixels are written directly; the
    // dirty mark at the end tells it they have changed.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = DibRow(*this, y);
        switch (dibBitsPerPixel) {
        case 32: ImportRow32(in, Row(y), width); break;
        case 24: ImportRow24(in, Row(y), width); break;
        default: ImportRow16(in, Row(y), width, dib565);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void Bitmap::ExportDib()
{
    if (dibBits.empty())
        return;
    // The surface is only read here, so a flush is enough and nothing is marked dirty.
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = DibRow(*this, y);
        switch (dibBitsPerPixel) {
        case 32: ExportRow32(Row(y), out, width); break;
        case 24: ExportRow24(Row(y), out, width); break;
        default: ExportRow16(Row(y), out, width, dib565);
        }
    }
}

// The context must have a bitmap. Only CanvasUse::Draw imports the section; for another use the
// surface is taken as it stands, yet the destructor still exports all of it, so pixels not written
// must already be current.
Canvas::Canvas(DeviceContext& dc, CanvasUse use) : bitmap(*dc.bitmap)
{
    if (use == CanvasUse::Draw)
        bitmap.ImportDib();
    cairo_surface_flush(bitmap.surface);
    firstRow_ = bitmap.Row(0);
    // Cairo's stride is in bytes, while rows are stepped in pixels: 400 bytes make 100.
    rowPixels_ = cairo_image_surface_get_stride(bitmap.surface) / static_cast<int>(sizeof(std::uint32_t));
    bounds = RECT{0, 0, bitmap.width, bitmap.height};
    // The clip can leave bounds empty or reversed; Span and Fill then write nothing.
    if (dc.clip) {
        bounds.left = std::max(bounds.left, dc.clip->left);
        bounds.top = std::max(bounds.top, dc.clip->top);
        bounds.right = std::min(bounds.right, dc.clip->right);
        bounds.bottom = std::min(bounds.bottom, dc.clip->bottom);
    }
}

Canvas::~Canvas()
{
    // Marked before the export, so that cairo knows of the direct writes when ExportDib flushes
    // the surface.
    cairo_surface_mark_dirty(bitmap.surface);
    bitmap.ExportDib();
}

// The right end is excluded: with bounds from 0 to 100, a span from -5 to 3 writes pixels 0, 1 and
// 2. The pixel is in the surface's layout, red in bits 16 to 23, unlike a COLORREF.
void Canvas::Span(int left, int right, int y, std::uint32_t pixel) const
{
    if (y < bounds.top || y >= bounds.bottom)
        return;
    left = std::max(left, static_cast<int>(bounds.left));
    right = std::min(right, static_cast<int>(bounds.right));
    if (left < right)
        std::fill(Row(y) + left, Row(y) + right, pixel);
}

void Canvas::Fill(const RECT& rect, std::uint32_t pixel) const
{
    const LONG left = std::max(rect.left, bounds.left), right = std::min(rect.right, bounds.right);
    const LONG top = std::max(rect.top, bounds.top), bottom = std::min(rect.bottom, bounds.bottom);
    // Tested before any row address is formed, since an empty intersection may lie outside the
    // bitmap.
    if (left >= right || top >= bottom)
        return;
    // The rows after the first are copied from it: a block copy is much
    // faster than a fill in an unoptimised build.
    std::uint32_t* const first = Row(top) + left;
    std::fill(first, first + (right - left), pixel);
    for (LONG y = top + 1; y < bottom; ++y)
        std::copy(first, first + (right - left), Row(y) + left);
}

} // namespace gdi
