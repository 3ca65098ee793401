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
    // Only bits 16 to 23 select the operation; the other bits of the code are ignored. The four
    // common cases skip the loop.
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
        // Each set bit adds the pixel bits where the three operands have exactly that combination.
        // For code 0x66, bits 1, 2, 5 and 6 are set, which leaves source XOR destination whatever
        // the pattern.
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? target : ~target);
    }
    // The complements above set the top byte, which is not part of the colour.
    return result & 0xFFFFFF;
}

// The high four bits of the code are the results for pattern 1, the low four those for pattern 0.
// If they agree, the pattern has no influence: 0xCC has C and C, 0xF0 has F and 0.
bool UsesPattern(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// Compares the results for source 1 (bits 2, 3, 6, 7) with those for source 0 (bits 0, 1, 4, 5).
// For 0xCC this is 0x33 against 0, so the source is read; for 0xF0 both are 0x30, so it is not.
bool UsesSource(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// Compares the odd bits, destination 1, with the even ones, destination 0. 0xCC gives 0x44 twice
// and does not read the destination; 0x66 gives 0x11 against 0x44 and does.
bool UsesTarget(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    return ((code >> 1) & 0x55) != (code & 0x55);
}

// One axis of a rectangle with its direction taken out: length is not negative, start is the
// lowest coordinate, and mirrored records that the caller's length was negative.
struct Extent {
    int start;
    int length;
    bool mirrored;
};

Extent Normalise(int start, int length)
{
    // Kept far beyond any bitmap, so that nothing overflows.
    static constexpr long long Far = 1 << 30;
    // Worked in 64 bits, since negating the smallest int does not fit an int.
    long long first = start;
    long long size = length;
    const bool mirrored = size < 0;
    if (mirrored) {
        // A negative length runs down from the start pixel and includes it: start 10 with length
        // -4 covers 7 to 10, so first becomes 7 and size 4.
        first += size + 1;
        size = -size;
    }
    first = std::clamp(first, -Far, Far);
    size = std::min(size, Far);
    return {static_cast<int>(first), static_cast<int>(size), mirrored};
}

// The indices of an extent that fall within [low, high), counted from its
// start.
struct Visible {
    // An extent from -3 of length 10 within [0, 5) gives first 3 and end 8: indices 3 to 7 land on
    // pixels 0 to 4. Outside the range end can be below first, even negative, which Empty covers.
    Visible(const Extent& extent, LONG low, LONG high)
        : first(std::max(0, static_cast<int>(low) - extent.start)),
          end(std::min(extent.length, static_cast<int>(high) - extent.start))
    {
    }
    bool Empty() const { return first >= end; }
    int first;
    int end;
};

// The source index a target index samples: the one under its centre,
// counted from the far end when mirrored.
int Sample(int index, const Extent& source, const Extent& target, bool mirrored)
{
    // Doubling keeps the half pixel of the centre in whole numbers. Stretching 2 pixels to 4
    // samples 0, 0, 1, 1, mirrored 1, 1, 0, 0; shrinking 4 to 2 samples 1 and 3. Equal lengths
    // give the index itself. The target length must not be 0, which Transfer sees to.
    const int sample = static_cast<int>((2LL * index + 1) * source.length / (2LL * target.length));
    return mirrored ? source.length - 1 - sample : sample;
}

// The source pixels a transfer reads, copied first since source and target
// may be one bitmap; only the part inside the source bitmap is kept, the
// rest reads as black.
class SourceBlock {
public:
    SourceBlock(DeviceContext& dc, const Extent& columns, const Extent& rows)
    {
        // The canvas lasts only for this constructor, so it is gone before Transfer opens one on
        // the target, which may be the same context.
        Canvas canvas(dc);
        const Bitmap& bitmap = canvas.bitmap;
        // The part kept is cut to the bitmap, not to the canvas bounds. Columns from -2 of length
        // 10 on a bitmap 5 wide give left_ 0, width_ 5 and offsetX_ 2, so columns 2 to 6 of the
        // rectangle hold pixels.
        left_ = std::max(columns.start, 0);
        top_ = std::max(rows.start, 0);
        width_ = std::max(0, std::min(columns.start + columns.length, bitmap.width) - left_);
        height_ = std::max(0, std::min(rows.start + rows.length, bitmap.height) - top_);
        offsetX_ = left_ - columns.start;
        offsetY_ = top_ - rows.start;
        pixels_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* line = bitmap.Row(top_ + y) + left_;
            pixels_.insert(pixels_.end(), line, line + width_);
        }
    }
    // A pixel by its place in the source rectangle.
    std::uint32_t At(int column, int row) const
    {
        const int x = column - offsetX_;
        const std::uint32_t* line = Line(row);
        return line && x >= 0 && x < width_ ? line[x] & 0xFFFFFF : 0;
    }
    // Pixels column .. column + count - 1 of a row of the source rectangle.
    void CopyRow(int column, int row, int count, std::uint32_t* out) const
    {
        const std::uint32_t* line = Line(row);
        if (!line) {
            std::fill(out, out + count, 0u);
            return;
        }
        // Splits the run into black, copied and black parts. With offsetX_ 2, width_ 5, column 0
        // and count 10, inside is 2 and after is 7, so out[2] to out[6] are copied. The clamps
        // keep a run wholly to one side of the bitmap black.
        const int inside = std::clamp(offsetX_ - column, 0, count);
        const int after = std::clamp(offsetX_ + width_ - column, inside, count);
        std::fill(out, out + inside, 0u);
        if (after > inside) {
            const std::uint32_t* from = line + (column + inside - offsetX_);
            for (int i = inside; i < after; ++i, ++from)
                out[i] = *from & 0xFFFFFF;
        }
        std::fill(out + after, out + count, 0u);
    }

private:
    // The copied row of the source rectangle's row; null outside the bitmap.
    const std::uint32_t* Line(int row) const
    {
        const int y = row - offsetY_;
        if (y < 0 || y >= height_)
            return nullptr;
        return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    }

    // Place and size of the kept part in the bitmap, then its distance from the corner of the
    // source rectangle, which turns rectangle indices into indices of pixels_.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, offsetX_ = 0, offsetY_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// One block transfer onto a target, row by row: a fill when neither source
// nor target is read, rows copied when the source is neither stretched nor
// turned, and otherwise the raster operation pixel by pixel.
class Blit {
public:
    // The block is borrowed and must outlive the Blit; null means that the operation reads no
    // source. Only a difference in direction mirrors the picture, so two negative widths cancel
    // out.
    Blit(DWORD rop, std::uint32_t pattern, const Extent& tx, const Extent& ty, const Extent& sx, const Extent& sy,
         const SourceBlock* block)
        : rop_(rop), pattern_(pattern), tx_(tx), ty_(ty), sx_(sx), sy_(sy), block_(block),
          mirrorX_(tx.mirrored != sx.mirrored), mirrorY_(ty.mirrored != sy.mirrored)
    {
    }

    // Whether it sets every pixel of the bitmap without reading one there.
    bool ReplacesAll(const DeviceContext& target) const
    {
        // Every condition counts: one pixel left outside the rectangle or the clip, or an
        // operation that reads the destination, means the old contents still matter.
        const Bitmap& bitmap = *target.bitmap;
        const RECT whole{0, 0, bitmap.width, bitmap.height};
        return !UsesTarget(rop_) && tx_.start <= 0 && ty_.start <= 0 && tx_.start + tx_.length >= bitmap.width &&
               ty_.start + ty_.length >= bitmap.height && (!target.clip || Inside(whole, *target.clip));
    }

    void Onto(const Canvas& canvas) const
    {
        const RECT& b = canvas.bounds;
        const Visible columns(tx_, b.left, b.right), rows(ty_, b.top, b.bottom);
        // Needed before the sizes below are worked out: a negative column count would turn into a
        // huge vector size in SampleColumns.
        if (columns.Empty())
            return;
        // The column mapping is the same for every row, so it is worked out once; a plain copy or
        // a fill does not need it.
        const std::vector<int> samples = block_ && !Copies() ? SampleColumns(columns) : std::vector<int>{};
        if (!block_ && !UsesTarget(rop_)) {
            // Neither source nor destination affects this operation, so zeros can stand for them
            // and one colour serves the whole rectangle.
            canvas.Fill(RECT{tx_.start + columns.first, ty_.start + rows.first, tx_.start + columns.end,
                             ty_.start + rows.end},
                        Rop3(pattern_, 0, 0, rop_));
            return;
        }
        const int count = columns.end - columns.first;
        for (int row = rows.first; row < rows.end; ++row) {
            std::uint32_t* line = canvas.Row(ty_.start + row);
            std::uint32_t* const first = line + (tx_.start + columns.first);
            // Vertical stretching and mirroring happen here, by choosing which source row to use;
            // this works for copied rows as well as mixed ones.
            const int sampleRow = block_ ? Sample(row, sy_, ty_, mirrorY_) : 0;
            if (Copies())
                block_->CopyRow(columns.first, sampleRow, count, first);
            else
                Mix(line, columns, samples, sampleRow);
        }
    }

private:
    bool Copies() const
    {
        // Concerns the columns only. With equal lengths and no mirroring, a target column is also
        // the source column, so CopyRow can start at columns.first.
        return block_ && ((rop_ >> 16) & 0xFF) == 0xCC && sx_.length == tx_.length && !mirrorX_;
    }

    std::vector<int> SampleColumns(const Visible& columns) const
    {
        std::vector<int> samples(static_cast<std::size_t>(columns.end - columns.first));
        for (int column = columns.first; column < columns.end; ++column)
            samples[static_cast<std::size_t>(column - columns.first)] = Sample(column, sx_, tx_, mirrorX_);
        return samples;
    }

    void Mix(std::uint32_t* line, const Visible& columns, const std::vector<int>& samples, int sampleRow) const
    {
        for (int column = columns.first; column < columns.end; ++column) {
            const std::size_t i = static_cast<std::size_t>(column - columns.first);
            const std::uint32_t source = block_ ? block_->At(samples[i], sampleRow) : 0;
            // The column index counts from the start of the target rectangle, so its start is
            // added to get the bitmap column. Only visible columns arrive here, which keeps the
            // access inside the row.
            std::uint32_t& pixel = line[tx_.start + column];
            pixel = Rop3(pattern_, source, pixel & 0xFFFFFF, rop_);
        }
    }

    DWORD rop_;
    std::uint32_t pattern_;
    Extent tx_, ty_, sx_, sy_;
    const SourceBlock* block_;
    bool mirrorX_, mirrorY_;
};

// The common path of the three block transfers: look up the contexts, straighten the rectangles,
// copy the source, then draw. Having nothing to draw is a success; a handle that is needed but not
// found is a failure.
BOOL Transfer(HDC targetHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD rop)
{
    DeviceContext* target = FindDc(targetHandle);
    if (!target)
        return FALSE;
    const bool needsSource = UsesSource(rop);
    // The source handle is not looked at unless the operation reads it, so PatBlt can pass null.
    DeviceContext* source = needsSource ? FindDc(sourceHandle) : nullptr;
    if (needsSource && !source)
        return FALSE;
    // An invisible brush leaves the target as it is, but only where the operation uses the
    // pattern; a plain source copy goes ahead.
    if (UsesPattern(rop) && !target->brush->Visible())
        return TRUE;
    const Extent tx = Normalise(x, width), ty = Normalise(y, height);
    const Extent sx = Normalise(sourceX, sourceWidth), sy = Normalise(sourceY, sourceHeight);
    // Also protects Sample from dividing by a target length of 0.
    if (tx.length == 0 || ty.length == 0 || (needsSource && (sx.length == 0 || sy.length == 0)))
        return TRUE;
    // Filled before the target canvas is opened and written, so an overlapping move within one
    // bitmap reads the old pixels.
    std::optional<SourceBlock> block;
    if (needsSource)
        block.emplace(*source, sx, sy);
    const Blit blit(rop, ToPixel(target->brush->logBrush.lbColor), tx, ty, sx, sy, block ? &*block : nullptr);
    // The blit is made first because it decides how the canvas is opened.
    const Canvas canvas(*target, blit.ReplacesAll(*target) ? CanvasUse::ReplaceAll : CanvasUse::Draw);
    blit.Onto(canvas);
    return TRUE;
}

} // namespace

COLORREF GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDc(handle);
    if (!dc)
        return CLR_INVALID;
    Canvas canvas(*dc);
    // The right and bottom bounds are exclusive, and a pixel outside them has no colour to report.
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
    // Returns the colour asked for without its top byte; it is not read back from the bitmap.
    return colour & 0xFFFFFF;
}

namespace {

// Finds the context and keeps one canvas open for the whole drawing; draw is not called when the
// handle has no context. A shape call reports success once it has been drawn, even if nothing of
// it was visible.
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
    // Refused before the context is looked up, so the drawing code receives at least one point.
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
    // Uses the brush passed in, not the one selected into the context, and needs a real brush
    // object.
    const Brush* brush = FindAs<Brush>(reinterpret_cast<HGDIOBJ>(brushHandle), OBJ_BRUSH);
    if (!dc || !rect || !brush)
        return 0;
    // An invisible brush draws nothing, yet the call still counts as done and returns 1.
    if (brush->Visible()) {
        Canvas canvas(*dc);
        FillRectangle(canvas, Ordered(rect->left, rect->top, rect->right, rect->bottom), ToPixel(brush->logBrush.lbColor));
    }
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    // There is no source context here, so an operation that reads one, such as 0xCC, is refused.
    if (UsesSource(rop))
        return FALSE;
    return Transfer(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // Passing the same size for both sides rules out stretching, and a negative width or height
    // turns both alike, so the picture is not mirrored.
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop)
{
    // Sizes of opposite sign mirror the picture: width -4 with sourceWidth 4 swaps left and right.
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}
