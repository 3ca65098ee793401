// Pixel-exact drawing of the GDI primitives on a canvas.
#pragma once

#include <cstdint>

#include "GdiObjects.h"

typedef struct _cairo cairo_t;

namespace gdi {

// Whether the rectangle lies wholly in the other.
bool Inside(const RECT& inner, const RECT& outer);

// A cairo context on a canvas: clipped to it, no anti-aliasing. Given where
// the drawing falls, it sets no clip when that lies inside the canvas: a clip
// costs a text about as much as drawing it.
class CairoContext {
public:
    explicit CairoContext(const Canvas& canvas, const RECT* drawn = nullptr);
    ~CairoContext();
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;
    cairo_t* get() const { return cr_; }
    void SetColour(COLORREF colour) const;

private:
    const Canvas& canvas_;
    cairo_t* cr_;
};

// Strokes paths with a pen: one-pixel lines by Bresenham, wide ones by cairo.
class PenPainter {
public:
    PenPainter(const Canvas& canvas, const DeviceContext& dc);
    bool Visible() const { return visible_; }
    // The points joined in order, each segment without its last pixel.
    void Path(const POINT* points, int count, bool closed);

private:
    void Segment(POINT from, POINT to);
    void Pixel(int x, int y);
    void WidePath(const POINT* points, int count, bool closed);

    const Canvas& canvas_;
    const DeviceContext& dc_;
    bool visible_;
    bool dashed_;
    int width_;
    std::uint32_t colour_;
    int phase_ = 0;
};

void FillRectangle(const Canvas& canvas, const RECT& rect, std::uint32_t pixel);
void DrawRectangle(const Canvas& canvas, const DeviceContext& dc, RECT rect);
void DrawEllipse(const Canvas& canvas, const DeviceContext& dc, RECT rect);
void DrawPolygon(const Canvas& canvas, const DeviceContext& dc, const POINT* points, int count);

} // namespace gdi
