/*
 * Draws pen lines and filled shapes onto a Canvas, writing simple pixels directly and leaving
 * polygon fills and wide lines to cairo. The shape functions paint with the brush and outline with
 * the pen, and PenPainter chooses between its own line walk and a cairo stroke. CairoContext
 * borrows the one context that a bitmap keeps, so it must go out of scope before pixels are
 * written directly again. Far-off coordinates are cut back first, which bounds the work and keeps
 * numbers within cairo's range.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include <cairo.h>

namespace gdi {

namespace {

// Dashes of one-pixel lines and ellipse outlines: 18 pixels on and 6 off in each period of 24.
// PS_DASH and PS_DOT share the pattern.
constexpr int DashOn = 18;
constexpr int DashPeriod = 24;

// Pulls a far-off end point of a segment back towards the visible area, so
// that a line from a huge coordinate does not walk billions of pixels.
bool ClipFar(const RECT& bounds, POINT& a, POINT& b)
{
    // For bounds of 240 by 320 the margin is 2 * 560 + 64 = 1184, so x may run from -1184 to 1424.
    // Cut ends are rounded to whole pixels, and cutting this far out keeps the effect on the
    // visible slope small.
    const double margin = 2.0 * ((bounds.right - bounds.left) + (bounds.bottom - bounds.top)) + 64;
    const double minX = bounds.left - margin, maxX = bounds.right + margin;
    const double minY = bounds.top - margin, maxY = bounds.bottom + margin;
    const auto inside = [&](const POINT& p) { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; };
    if (inside(a) && inside(b))
        return true;
    // Liang-Barsky on the enlarged rectangle.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // The kept part of the line runs from t0 to t1. Sides it enters through raise t0, sides it
    // leaves through lower t1. With minX -1184, a line from x = -10000 to 0 gets t0 = 8816 / 10000
    // and starts at -1184.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - minX, maxX - a.x, a.y - minY, maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so it is either wholly beyond it or not limited by
        // it; dividing would be by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // Both new ends are computed from the old a, so neither may be overwritten before the two are
    // ready.
    const POINT from{static_cast<LONG>(std::lround(a.x + t0 * dx)), static_cast<LONG>(std::lround(a.y + t0 * dy))};
    const POINT to{static_cast<LONG>(std::lround(a.x + t1 * dx)), static_cast<LONG>(std::lround(a.y + t1 * dy))};
    a = from;
    b = to;
    return true;
}

struct Span {
    int left = 0;
    int right = -1; // inclusive; empty when right < left
    bool Contains(int x) const { return x >= left && x <= right; }
};

// Pixels of rows first..last-1 whose centres lie in the ellipse inscribed
// in rect (shrunk by shrink on every side). Spans are cut a pixel beyond
// the visible columns.
std::vector<Span> EllipseSpans(const RECT& rect, double shrink, int first, int last, const RECT& visible)
{
    // One entry per row, each empty until it is filled. Rows the ellipse misses, and a shrink that
    // uses up a radius, leave them so.
    std::vector<Span> spans(static_cast<std::size_t>(std::max(0, last - first)));
    const double cx = (static_cast<double>(rect.left) + rect.right) / 2.0;
    const double cy = (static_cast<double>(rect.top) + rect.bottom) / 2.0;
    const double rx = (static_cast<double>(rect.right) - rect.left) / 2.0 - shrink;
    const double ry = (static_cast<double>(rect.bottom) - rect.top) / 2.0 - shrink;
    if (rx <= 0 || ry <= 0)
        return spans;
    const double minX = visible.left - 1.0, maxX = visible.right + 1.0;
    for (int y = first; y < last; ++y) {
        // Rows and columns are tested at pixel centres. In a 4 by 4 box, row 0 has v = -0.75 and
        // half = 1.32, which gives pixels 1 to 2; row 1 has half = 1.94 and gives 0 to 3.
        const double v = (y + 0.5 - cy) / ry;
        if (std::abs(v) > 1)
            continue;
        const double half = rx * std::sqrt(1 - v * v);
        Span& span = spans[static_cast<std::size_t>(y - first)];
        // The two limits differ by one so that a span wholly beyond either side comes out with
        // right < left, thus empty. Clamping before the cast also keeps huge values within int.
        span.left = static_cast<int>(std::clamp(std::ceil(cx - half - 0.5), minX, maxX + 1));
        span.right = static_cast<int>(std::clamp(std::floor(cx + half - 0.5), minX - 1, maxX));
    }
    return spans;
}

// Sutherland-Hodgman: the part of a polygon inside a rectangle, which keeps
// every visible edge where it was.
std::vector<std::pair<double, double>> ClipPolygon(const POINT* points, int count, const RECT& bounds)
{
    // The cut adds new edges along the enlarged rectangle; the margin keeps them out of sight.
    const double margin = 16;
    const double edges[4] = {bounds.left - margin, bounds.top - margin, bounds.right + margin, bounds.bottom + margin};
    std::vector<std::pair<double, double>> polygon;
    for (int i = 0; i < count; ++i)
        polygon.emplace_back(points[i].x, points[i].y);
    // Each pass cuts the polygon at one side and hands its result to the next. A polygon that lies
    // wholly outside ends up with no points.
    for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
        const auto inside = [&](const std::pair<double, double>& p) {
            switch (edge) {
            case 0: return p.first >= edges[0];
            case 1: return p.second >= edges[1];
            case 2: return p.first <= edges[2];
            default: return p.second <= edges[3];
            }
        };
        const auto crossing = [&](const std::pair<double, double>& a, const std::pair<double, double>& b) {
            const bool vertical = edge == 0 || edge == 2;
            const double at = edges[edge];
            // Called only when one point is inside and the other is not, so they differ in this
            // coordinate and the divisor is not zero.
            const double t = vertical ? (at - a.first) / (b.first - a.first) : (at - a.second) / (b.second - a.second);
            return vertical ? std::make_pair(at, a.second + t * (b.second - a.second))
                            : std::make_pair(a.first + t * (b.first - a.first), at);
        };
        std::vector<std::pair<double, double>> output;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const auto& current = polygon[i];
            // The first point's predecessor is the last one, which brings in the closing edge.
            const auto& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
            if (inside(current)) {
                // On the way in, the crossing goes before the point itself, or the outline would
                // run in the wrong order.
                if (!inside(previous))
                    output.push_back(crossing(previous, current));
                output.push_back(current);
            } else if (inside(previous)) {
                output.push_back(crossing(previous, current));
            }
        }
        polygon = std::move(output);
    }
    return polygon;
}

// The smallest rectangle that holds the points: a fill of them sets no pixel
// outside it.
RECT PointBounds(const POINT* points, int count)
{
    // Reads the first point unchecked, so count must be at least 1.
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}

// These overloads let TraceClosed take both the caller's points and the pairs that ClipPolygon
// returns.
double X(const POINT& p) { return p.x; }
double Y(const POINT& p) { return p.y; }
double X(const std::pair<double, double>& p) { return p.first; }
double Y(const std::pair<double, double>& p) { return p.second; }

// With no points it adds nothing to the path: cairo ignores a close without a current point.
template <typename Point>
void TraceClosed(cairo_t* cr, const Point* points, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0)
            cairo_move_to(cr, X(points[i]), Y(points[i]));
        else
            cairo_line_to(cr, X(points[i]), Y(points[i]));
    }
    cairo_close_path(cr);
}

} // namespace

// Shared edges count as inside.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The caller may pass the area it will draw in; when that lies within the bounds, no clip is set.
// Drawing outside the area passed would then escape the canvas's clip.
CairoContext::CairoContext(const Canvas& canvas, const RECT* drawn) : canvas_(canvas), cr_(canvas.bitmap.Context())
{
    // As a new context would be, also inside another user's.
    cairo_save(cr_);
    // The save above lets the destructor bring back the clip and matrix of an outer user. A path
    // left over from earlier would be drawn along with the new one, so it is dropped.
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    // Pixels may have been written straight to memory, and cairo has to be told before it draws on
    // them.
    cairo_surface_mark_dirty(canvas.bitmap.surface);
    const RECT& b = canvas.bounds;
    // The surface clips to itself: a clip of all of it would only cost.
    const bool whole = b.left <= 0 && b.top <= 0 && b.right >= canvas.bitmap.width && b.bottom >= canvas.bitmap.height;
    if (!whole && !(drawn && Inside(*drawn, b))) {
        // Empty bounds may be inverted. A negative width would open the rectangle to the other
        // side, while zero clips everything away.
        cairo_rectangle(cr_, b.left, b.top, std::max(0L, static_cast<long>(b.right - b.left)),
                        std::max(0L, static_cast<long>(b.bottom - b.top)));
        cairo_clip(cr_);
    }
    // Each pixel is either set in full or left alone, as with the directly written ones.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

// The flush finishes cairo's drawing in memory, so that code reading or writing rows afterwards
// sees it.
CairoContext::~CairoContext()
{
    cairo_restore(cr_);
    cairo_surface_flush(canvas_.bitmap.surface);
}

void CairoContext::SetColour(COLORREF colour) const
{
    cairo_set_source_rgb(cr_, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// Style, width and colour are taken once, but canvas and dc are kept by reference and must outlive
// the painter.
PenPainter::PenPainter(const Canvas& canvas, const DeviceContext& dc)
    : canvas_(canvas), dc_(dc), visible_(dc.pen->Visible()), dashed_(dc.pen->logPen.lopnStyle == PS_DASH ||
                                                                       dc.pen->logPen.lopnStyle == PS_DOT),
      width_(dc.pen->Width()), colour_(ToPixel(dc.pen->logPen.lopnColor))
{
}

void PenPainter::Pixel(int x, int y)
{
    if (!dashed_) {
        canvas_.Put(x, y, colour_);
        return;
    }
    // Phases 0 to 17 draw the pen and 18 to 23 are the gap, which an opaque background fills and a
    // transparent one leaves alone. The phase advances for pixels outside the bounds too, and runs
    // on from one segment to the next.
    const bool on = phase_ < DashOn;
    phase_ = (phase_ + 1) % DashPeriod;
    if (on)
        canvas_.Put(x, y, colour_);
    else if (dc_.bkMode == OPAQUE)
        canvas_.Put(x, y, ToPixel(dc_.bkColor));
}

// A Bresenham walk that leaves out the end point, so the joint of two segments is drawn once and
// uses one dash step. From 0,0 to 3,1 it sets 0,0, then 1,0, then 2,1. A segment of no length
// draws nothing.
void PenPainter::Segment(POINT from, POINT to)
{
    if (!ClipFar(canvas_.bounds, from, to))
        return;
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        Pixel(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void PenPainter::WidePath(const POINT* points, int count, bool closed)
{
    CairoContext context(canvas_);
    cairo_t* cr = context.get();
    context.SetColour(dc_.pen->logPen.lopnColor);
    cairo_set_line_width(cr, width_);
    if (dashed_) {
        // The dash keeps the 3 to 1 ratio but grows with the pen: width 3 gives 9 on and 3 off.
        // Butt caps are needed because round ones would reach into the gaps.
        const double dashes[] = {3.0 * width_, 1.0 * width_};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i + 1 < count; ++i) {
        POINT a = points[i], b = points[i + 1];
        if (!ClipFar(canvas_.bounds, a, b))
            continue;
        // A new piece starts only where the cut moved the start. An unmoved start is the end of
        // the line before it, and carrying on from there gives a rounded join instead of two loose
        // ends.
        if (i == 0 || a.x != points[i].x || a.y != points[i].y)
            cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        // The half puts the line on pixel centres, as cairo's whole coordinates lie between
        // pixels.
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    }
    if (closed)
        cairo_close_path(cr);
    cairo_stroke(cr);
}

// One-pixel pens take the direct walk, wider ones cairo. Closing adds the segment back to the
// first point, which also draws the last point that the walk would leave out.
void PenPainter::Path(const POINT* points, int count, bool closed)
{
    if (!visible_ || count < 2)
        return;
    if (width_ > 1) {
        WidePath(points, count, closed);
        return;
    }
    for (int i = 0; i + 1 < count; ++i)
        Segment(points[i], points[i + 1]);
    if (closed && count > 1)
        Segment(points[count - 1], points[0]);
}

void FillRectangle(const Canvas& canvas, const RECT& rect, std::uint32_t pixel)
{
    canvas.Fill(rect, pixel);
}

void DrawRectangle(const Canvas& canvas, const DeviceContext& dc, RECT r)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    PenPainter pen(canvas, dc);
    // The brush stays inside a visible outline: a box from 0 to 10 is filled over pixels 1 to 8,
    // with the pen on 0 and 9. Without a pen the fill covers the whole box.
    const int inset = pen.Visible() ? 1 : 0;
    if (dc.brush->Visible())
        FillRectangle(canvas, RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset},
                      ToPixel(dc.brush->logBrush.lbColor));
    if (!pen.Visible())
        return;
    // The common pen needs no line walk: four thin fills make the frame, meeting at the corners in
    // the same colour.
    if (dc.pen->Width() == 1 && dc.pen->logPen.lopnStyle == PS_SOLID) {
        const std::uint32_t colour = ToPixel(dc.pen->logPen.lopnColor);
        FillRectangle(canvas, RECT{r.left, r.top, r.right, r.top + 1}, colour);
        FillRectangle(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
        FillRectangle(canvas, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
        FillRectangle(canvas, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
        return;
    }
    // Right and bottom are exclusive, so the last column and row lie one before them.
    const POINT corners[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    pen.Path(corners, 4, true);
}

void DrawEllipse(const Canvas& canvas, const DeviceContext& dc, RECT r)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    // Only the visible rows, and one more on each side for the outline.
    const int first = std::max(r.top, canvas.bounds.top - 1), last = std::min(r.bottom, canvas.bounds.bottom + 1);
    if (first >= last)
        return;
    const bool penVisible = dc.pen->Visible();
    const int width = dc.pen->Width();
    const std::vector<Span> outer = EllipseSpans(r, 0, first, last, canvas.bounds);
    // Only a wide pen needs the shrunken ellipse; otherwise the list stays empty and is not read.
    const std::vector<Span> inner =
        width > 1 ? EllipseSpans(r, width, first, last, canvas.bounds) : std::vector<Span>{};
    const bool dashed = dc.pen->logPen.lopnStyle == PS_DASH || dc.pen->logPen.lopnStyle == PS_DOT;
    const std::uint32_t penColour = ToPixel(dc.pen->logPen.lopnColor);
    const std::uint32_t brushColour = ToPixel(dc.brush->logBrush.lbColor);
    const double cx = (static_cast<double>(r.left) + r.right) / 2.0, cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
    const double meanRadius = ((static_cast<double>(r.right) - r.left) + (static_cast<double>(r.bottom) - r.top)) / 4.0;
    const auto outline = [&](int x, int y) {
        if (dashed) {
            // Adding pi makes the angle run from 0 to 2 pi, so the remainder below is not
            // negative. Multiplied by the mean radius it gives the distance along the outline: a
            // 100 by 100 circle has radius 50, thus about 13 periods.
            const double angle = std::atan2(cy - (y + 0.5), (x + 0.5) - cx) + std::numbers::pi;
            const double along = angle * meanRadius;
            if (std::fmod(along, DashPeriod) >= DashOn) {
                if (dc.bkMode == OPAQUE)
                    canvas.Put(x, y, ToPixel(dc.bkColor));
                return;
            }
        }
        canvas.Put(x, y, penColour);
    };
    const Span none;
    for (std::size_t row = 0; row < outer.size(); ++row) {
        const Span& span = outer[row];
        if (span.right < span.left)
            continue;
        const int y = first + static_cast<int>(row);
        // Without an outline the brush fills the row's whole span.
        if (!penVisible) {
            if (dc.brush->Visible())
                canvas.Span(span.left, span.right + 1, y, brushColour);
            continue;
        }
        // Interior: pixels whose four neighbours are in the ellipse too (and,
        // for a wide pen, inside the ellipse shrunk by the width).
        // Rows outside the ellipse's box count as outside; beyond the rows
        // computed (which reach past the canvas) the row itself stands in.
        const Span& above = row > 0 ? outer[row - 1] : (y > r.top ? span : none);
        const Span& below = row + 1 < outer.size() ? outer[row + 1] : (y + 1 < r.bottom ? span : none);
        // In a 4 by 4 ellipse, row 1 spans 0 to 3 below a row of 1 to 2, so its interior is 1 to 2
        // and the outline is 0 and 3. Row 0 has nothing above it, gets no interior and is all
        // outline.
        Span interior{std::max({span.left + 1, above.left, below.left}), std::min({span.right - 1, above.right, below.right})};
        if (width > 1) {
            interior.left = std::max(interior.left, inner[row].left);
            interior.right = std::min(interior.right, inner[row].right);
        }
        // An empty interior is moved just past the span, so the fill draws nothing and the loop
        // finds no pixels to skip.
        if (interior.right < interior.left)
            interior = Span{span.right + 1, span.right};
        if (dc.brush->Visible())
            canvas.Span(interior.left, interior.right + 1, y, brushColour);
        // The walk jumps over the interior, so the outline is not painted on top of the brush.
        for (int x = span.left; x <= span.right; ++x) {
            if (x == interior.left && interior.right >= interior.left)
                x = interior.right + 1;
            if (x <= span.right)
                outline(x, y);
        }
    }
}

void DrawPolygon(const Canvas& canvas, const DeviceContext& dc, const POINT* points, int count)
{
    // The block ends the cairo context before the pen starts, since the pen may write pixels
    // directly. Fewer than three points enclose nothing to fill.
    if (dc.brush->Visible() && count > 2) {
        const RECT drawn = PointBounds(points, count);
        CairoContext context(canvas, &drawn);
        cairo_t* cr = context.get();
        context.SetColour(dc.brush->logBrush.lbColor);
        // Areas enclosed twice stay open, such as the middle of a five-pointed star drawn in one
        // stroke.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (Inside(drawn, canvas.bounds)) {
            TraceClosed(cr, points, static_cast<std::size_t>(count));
        } else {
            // cairo's fixed point holds about +-8 million: the far parts go.
            const auto clipped = ClipPolygon(points, count, canvas.bounds);
            TraceClosed(cr, clipped.data(), clipped.size());
        }
        cairo_fill(cr);
    }
    // The outline comes after the fill and covers its rim. It takes the original points, as the
    // painter cuts far-off segments itself.
    PenPainter pen(canvas, dc);
    pen.Path(points, count, true);
}

} // namespace gdi
