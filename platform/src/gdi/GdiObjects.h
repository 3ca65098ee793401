// The objects behind the GDI handles, and the registry that validates them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gdi {

struct DeviceContext;

struct GdiObject {
    explicit GdiObject(UINT kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    UINT kind;
    bool stock = false;
    int selections = 0; // device contexts holding it
};

struct Pen : GdiObject {
    explicit Pen(const LOGPEN& description) : GdiObject(OBJ_PEN), logPen(description) {}
    LOGPEN logPen;
    int Width() const { return logPen.lopnWidth.x > 1 ? logPen.lopnWidth.x : 1; }
    bool Visible() const { return logPen.lopnStyle != PS_NULL; }
};

struct Brush : GdiObject {
    explicit Brush(const LOGBRUSH& description) : GdiObject(OBJ_BRUSH), logBrush(description) {}
    LOGBRUSH logBrush;
    bool Visible() const { return logBrush.lbStyle == BS_SOLID; }
};

class FontFace;

struct Font : GdiObject {
    explicit Font(const LOGFONTW& description);
    ~Font() override;
    LOGFONTW logFont;
    // Realised faces per pixel size of an unspecified height (which follows
    // the device's resolution).
    std::map<int, std::unique_ptr<FontFace>> faces;
};

struct Region : GdiObject {
    explicit Region(const RECT& bounds) : GdiObject(OBJ_REGION), rect(bounds) {}
    RECT rect;
};

// Pixels live in a cairo image surface (0x00RRGGBB, top-down). A DIB
// section keeps its caller-visible bits in its own layout beside it and is
// synchronised around every drawing call.
struct Bitmap : GdiObject {
    Bitmap(int width, int height);
    ~Bitmap() override;

    int width;
    int height;
    cairo_surface_t* surface = nullptr;
    DeviceContext* selectedInto = nullptr;

    // DIB section layout; empty for compatible bitmaps.
    std::vector<std::uint8_t> dibBits;
    int dibBitsPerPixel = 0;
    bool dib565 = false;
    bool dibBottomUp = true;

    std::uint32_t* Row(int y) const;
    int DibStride() const;
    // A cairo context on the surface, made once (again after an error):
    // every text drawn would otherwise make and free one. Its users save
    // and restore its state.
    cairo_t* Context();
    void ImportDib();
    void ExportDib();

private:
    cairo_t* context_ = nullptr;
};

// A window context draws on the window's own surface.
enum class DcKind { Screen, Memory, Window };

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    Bitmap* bitmap = nullptr;
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    std::optional<RECT> clip;
    int dpi = 96;
    HWND window = nullptr;
};

// Registry of live handles; lookups of anything else give null.
void Register(GdiObject* object);
void Unregister(GdiObject* object);
GdiObject* Find(HGDIOBJ handle);
template <typename T>
T* FindAs(HGDIOBJ handle, UINT kind)
{
    GdiObject* object = Find(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline HGDIOBJ Handle(GdiObject* object) { return reinterpret_cast<HGDIOBJ>(object); }

DeviceContext* FindDc(HDC handle);
HDC RegisterDc(std::unique_ptr<DeviceContext> dc);
void DestroyDc(DeviceContext* dc);

Pen* StockPen(int which);
Brush* StockBrush(int which);
Font* StockFont();
Bitmap* StockBitmap();
Bitmap* ScreenBitmap();
int ScreenDpi();
// The screen is turned: wider than high.
bool ScreenLandscape();

// What a canvas's user does with the pixels there: a section's bits need
// not be read in for a user that replaces every one of them.
enum class CanvasUse { Draw, ReplaceAll };

// The visible pixels of a device context: its bitmap's bounds and clip.
struct Canvas {
    explicit Canvas(DeviceContext& dc, CanvasUse use = CanvasUse::Draw);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Bitmap& bitmap;
    RECT bounds; // clip within the bitmap
    bool Empty() const { return bounds.left >= bounds.right || bounds.top >= bounds.bottom; }
    void Put(int x, int y, std::uint32_t pixel) const
    {
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            Row(y)[x] = pixel;
    }
    // The bitmap's row, without asking cairo for every pixel of a line.
    std::uint32_t* Row(int y) const { return firstRow_ + static_cast<std::ptrdiff_t>(y) * rowPixels_; }
    // Pixels left..right-1 of row y.
    void Span(int left, int right, int y, std::uint32_t pixel) const;
    // The pixels of the rectangle that are visible.
    void Fill(const RECT& rect, std::uint32_t pixel) const;

private:
    std::uint32_t* firstRow_;
    std::ptrdiff_t rowPixels_;
};

constexpr std::uint32_t ToPixel(COLORREF colour)
{
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}
constexpr COLORREF FromPixel(std::uint32_t pixel)
{
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

RECT Ordered(int left, int top, int right, int bottom);

} // namespace gdi
