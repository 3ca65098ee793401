// The drawing calls of device contexts: shapes, pixels and block transfers.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "GdiObjects.h"
#include "Raster.h"

using namespace gdi;

namespace {

// The ternary raster operation: bit i of the code is the result for
// pattern = bit 2 of i, source = bit 1, destination = bit 0.
std::uint32_t Rop3(std::uint32_t pattern, std::uint32_t source, std::uint32_t target, DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    switch (code) {
    case 0xCC: return source;
    case 0xF0: return pattern;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    default: break;
    }
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i)))
            continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? target : ~target);
    }
    return result & 0xFFFFFF;
}

bool UsesPattern(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

bool UsesSource(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 2) & 0x33) != (code & 0x33);
}

struct Extent {
    int start;
    int length;
    bool mirrored;
};

Extent Normalise(int start, int length)
{
    // Kept far beyond any bitmap, so that nothing overflows.
    static constexpr long long Far = 1 << 30;
    long long first = start;
    long long size = length;
    const bool mirrored = size < 0;
    if (mirrored) {
        first += size + 1;
        size = -size;
    }
    first = std::clamp(first, -Far, Far);
    size = std::min(size, Far);
    return {static_cast<int>(first), static_cast<int>(size), mirrored};
}

// The source pixels a transfer reads, copied first since source and target
// may be one bitmap; only the part inside the source bitmap is kept, the
// rest reads as black.
class SourceBlock {
public:
    SourceBlock(DeviceContext& dc, const Extent& columns, const Extent& rows)
    {
        Canvas canvas(dc);
        const Bitmap& bitmap = canvas.bitmap;
        left_ = std::max(columns.start, 0);
        top_ = std::max(rows.start, 0);
        width_ = std::max(0, std::min(columns.start + columns.length, bitmap.width) - left_);
        height_ = std::max(0, std::min(rows.start + rows.length, bitmap.height) - top_);
        offsetX_ = left_ - columns.start;
        offsetY_ = top_ - rows.start;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* line = bitmap.Row(top_ + y) + left_;
            std::copy(line, line + width_, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
        }
    }
    // A pixel by its place in the source rectangle.
    std::uint32_t At(int column, int row) const
    {
        const int x = column - offsetX_, y = row - offsetY_;
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0;
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] &
               0xFFFFFF;
    }

private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, offsetX_ = 0, offsetY_ = 0;
    std::vector<std::uint32_t> pixels_;
};

BOOL Transfer(HDC targetHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD rop)
{
    DeviceContext* target = FindDc(targetHandle);
    if (!target)
        return FALSE;
    const bool needsSource = UsesSource(rop);
    DeviceContext* source = needsSource ? FindDc(sourceHandle) : nullptr;
    if (needsSource && !source)
        return FALSE;
    if (UsesPattern(rop) && !target->brush->Visible())
        return TRUE;
    const Extent tx = Normalise(x, width), ty = Normalise(y, height);
    const Extent sx = Normalise(sourceX, sourceWidth), sy = Normalise(sourceY, sourceHeight);
    if (tx.length == 0 || ty.length == 0 || (needsSource && (sx.length == 0 || sy.length == 0)))
        return TRUE;
    std::optional<SourceBlock> block;
    if (needsSource)
        block.emplace(*source, sx, sy);
    const bool mirrorX = tx.mirrored != sx.mirrored, mirrorY = ty.mirrored != sy.mirrored;
    const std::uint32_t pattern = ToPixel(target->brush->logBrush.lbColor);
    Canvas canvas(*target);
    const RECT& b = canvas.bounds;
    for (int row = std::max(0, static_cast<int>(b.top) - ty.start); row < ty.length && ty.start + row < b.bottom; ++row) {
        std::uint32_t* line = canvas.Row(ty.start + row);
        int sampleRow = 0;
        if (needsSource) {
            sampleRow = static_cast<int>((2LL * row + 1) * sy.length / (2LL * ty.length));
            if (mirrorY)
                sampleRow = sy.length - 1 - sampleRow;
        }
        for (int column = std::max(0, static_cast<int>(b.left) - tx.start); column < tx.length && tx.start + column < b.right;
             ++column) {
            std::uint32_t sourcePixel = 0;
            if (needsSource) {
                int sampleColumn = static_cast<int>((2LL * column + 1) * sx.length / (2LL * tx.length));
                if (mirrorX)
                    sampleColumn = sx.length - 1 - sampleColumn;
                sourcePixel = block->At(sampleColumn, sampleRow);
            }
            std::uint32_t& pixel = line[tx.start + column];
            pixel = Rop3(pattern, sourcePixel, pixel & 0xFFFFFF, rop);
        }
    }
    return TRUE;
}

} // namespace

COLORREF GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas(*dc);
    if (x < canvas.bounds.left || x >= canvas.bounds.right || y < canvas.bounds.top || y >= canvas.bounds.bottom)
        return CLR_INVALID;
    return FromPixel(canvas.Row(y)[x]);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas(*dc);
    if (x < canvas.bounds.left || x >= canvas.bounds.right || y < canvas.bounds.top || y >= canvas.bounds.bottom)
        return CLR_INVALID;
    canvas.Put(x, y, ToPixel(colour));
    return colour & 0xFFFFFF;
}

namespace {

template <typename Draw>
BOOL DrawOn(HDC handle, Draw draw)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return FALSE;
    Canvas canvas(*dc);
    draw(canvas, *dc);
    return TRUE;
}

} // namespace

BOOL Polyline(HDC handle, const POINT* points, int count)
{
    if (!points || count < 1)
        return FALSE;
    return DrawOn(handle, [&](Canvas& canvas, DeviceContext& dc) { PenPainter(canvas, dc).Path(points, count, false); });
}

BOOL Polygon(HDC handle, const POINT* points, int count)
{
    if (!points || count < 1)
        return FALSE;
    return DrawOn(handle, [&](Canvas& canvas, DeviceContext& dc) { DrawPolygon(canvas, dc, points, count); });
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    return DrawOn(handle, [&](Canvas& canvas, DeviceContext& dc) {
        DrawRectangle(canvas, dc, Ordered(left, top, right, bottom));
    });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom)
{
    return DrawOn(handle,
                  [&](Canvas& canvas, DeviceContext& dc) { DrawEllipse(canvas, dc, Ordered(left, top, right, bottom)); });
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDc(handle);
    const Brush* brush = FindAs<Brush>(reinterpret_cast<HGDIOBJ>(brushHandle), OBJ_BRUSH);
    if (!dc || !rect || !brush)
        return 0;
    if (brush->Visible()) {
        Canvas canvas(*dc);
        FillRectangle(canvas, Ordered(rect->left, rect->top, rect->right, rect->bottom), ToPixel(brush->logBrush.lbColor));
    }
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    if (UsesSource(rop))
        return FALSE;
    return Transfer(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop)
{
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}
