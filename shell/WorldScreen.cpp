/*
 * Maps a page in world coordinates onto a surface in pixels and draws world shapes through that
 * mapping. zoom_ is world units per pixel, so a smaller value is closer; baseZoom_ fits the whole
 * frame and is the upper limit for SetZoom. A new zoom rebuilds view_, then panRange_, and then
 * clamps the centre. World y grows upwards and screen y downwards, so conversions flip it. Drawing
 * belongs between BeginPaint, which also prepares the page, its clipping and the text scale, and
 * EndPaint.
 */
#include "shell/WorldScreen.h"

#include <algorithm>
#include <cmath>

#include "data/PageForms.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Numeric.h"

namespace {

// Slack smaller than this counts as rounding left by a fit and does not make the page scrollable.
constexpr double PanSlack = 1e-7;
constexpr std::int32_t ArcPointCount = 32;
// Zooming in stops at a millionth of the fitted zoom: the page's pixel
// coordinates stay well inside 32 bits and the view keeps a size.
constexpr double DeepestZoomPart = 1e-6;
// Texts taller than this many pixels are far beyond any screen (deep zoom).
constexpr double LargestFontPixels = 32767.0;

double Width(const WorldRect& r) { return r.right - r.left; }
double Height(const WorldRect& r) { return r.top - r.bottom; }
Point2D Centre(const WorldRect& r) { return {(r.left + r.right) * 0.5, (r.top + r.bottom) * 0.5}; }

WorldRect AroundCentre(Point2D c, double halfWidth, double halfHeight)
{
    // The order is top, left, bottom, right: centre (10, 20) with halves 5 and 3 gives 23, 5, 17,
    // 15.
    return {c.y + halfHeight, c.x - halfWidth, c.y - halfHeight, c.x + halfWidth};
}

// A font height in pixels; 0 (nothing to draw or measure) under a pixel and
// beyond any screen.
std::int32_t PixelFontHeight(double height)
{
    // Written as a negated test so that NaN fails it too and gives 0.
    if (!(std::abs(height) <= LargestFontPixels))
        return 0;
    return RoundToInt(height);
}

} // namespace

WORLDSCREEN::WORLDSCREEN()
{
    // The page shows as a white rectangle without an outline.
    pagePen_.style = PenStyle::Invisible;
    pageBrush_.SetColour(RGB(255, 255, 255));
    pageBrush_.filled = 1;
    InitPageFrame();
    SetSurface(&windowSurface_);
}

WORLDSCREEN::~WORLDSCREEN()
{
    // The drawer outlives the surface member: let go of it first.
    DetachDC();
    windowSurface_.EndPaint();
    if (GetSurface() == &windowSurface_)
        SetSurface(nullptr);
}

void WORLDSCREEN::BeginPaint()
{
    windowSurface_.BeginPaint();
    // Without an off-screen paint the drawing would go straight to the window.
    if (GetSurface() == &windowSurface_ && !windowSurface_.IsPainting())
        return;
    // Order matters: the surface's paint supplies the context, AttachDC takes it up, and
    // PreparePage already draws.
    AttachDC();
    PreparePage();
}

void WORLDSCREEN::EndPaint()
{
    DetachDC();
    windowSurface_.EndPaint();
}

const PageFrame& WORLDSCREEN::Frame() const
{
    // Without a current page, callers get a frame of default values instead of a dangling
    // reference.
    static const PageFrame none{};
    const auto it = pages.find(currentPage_);
    return it == pages.end() ? none : it->second;
}

void WORLDSCREEN::InitPageFrame()
{
    pages.try_emplace(1, MakePageFrame(paperForm_, pageScale_));
    currentPage_ = pages.begin()->first;
}

void WORLDSCREEN::UpdatePageFrame()
{
    pages[currentPage_] = MakePageFrame(paperForm_, pageScale_);
    NotifyScrollBars(true);
    Redraw();
}

void WORLDSCREEN::SetFrameScale(const double& scale)
{
    // The scale is rounded up to a whole number, so 2.1 builds the frame with 3. pageScale_ is not
    // changed; ScaleFrameBy works from the frame's own scale.
    const PageFrame frame = MakePageFrame(paperForm_, std::ceil(scale));
    // A frame whose corners are not finite has no centre to put a drawing on.
    if (!std::isfinite(frame.top) || !std::isfinite(frame.right))
        return;
    pages[currentPage_] = frame;
    ZoomToFrame();
    NotifyScrollBars(true);
}

void WORLDSCREEN::ScaleFrameBy(const double& factor)
{
    SetFrameScale(Frame().scale * factor);
}

void WORLDSCREEN::FitFrameTo(double width, double height)
{
    WorldRect frame;
    GetFrameRect(frame);
    const double fw = Width(frame);
    const double fh = Height(frame);
    // A frame without a size cannot be scaled to anything.
    if (width == 0.0 || height == 0.0 || fw == 0.0 || fh == 0.0) {
        ZoomToFrame();
        return;
    }
    // The larger ratio makes both sides fit: a 200 by 100 frame asked to hold 300 by 300 has
    // ratios 1.5 and 3 and is scaled by 3.
    ScaleFrameBy(std::max(std::abs(width / fw), std::abs(height / fh)));
    // SetFrameScale has already fitted the view unless it refused the frame; this covers that
    // case.
    ZoomToFrame();
}

bool WORLDSCREEN::ExpandFrameToFit(const WorldRect& rect)
{
    WorldRect frame;
    GetFrameRect(frame);
    // Grows the frame but does not shrink it: one side that is too small is enough to trigger the
    // fit.
    if (Width(frame) >= Width(rect) && Height(frame) >= Height(rect))
        return false;
    FitFrameTo(Width(rect), Height(rect));
    return true;
}

bool WORLDSCREEN::ScaleFrameToFit(const WorldRect& rect)
{
    WorldRect frame;
    GetFrameRect(frame);
    // Unlike ExpandFrameToFit this also shrinks; since the scale is rounded up, the sizes need not
    // match afterwards.
    if (Width(frame) == Width(rect) && Height(frame) == Height(rect))
        return false;
    FitFrameTo(Width(rect), Height(rect));
    return true;
}

bool WORLDSCREEN::SetCurrentFrame(std::int32_t page)
{
    if (pages.find(page) == pages.end())
        return false;
    currentPage_ = page;
    return true;
}

void WORLDSCREEN::GetFrameRect(WorldRect& out) const
{
    const PageFrame& f = Frame();
    out = {f.top, f.left, f.bottom, f.right};
}

void WORLDSCREEN::GetFrameCenter(Point2D& out) const
{
    WorldRect frame;
    GetFrameRect(frame);
    out = Centre(frame);
}

void WORLDSCREEN::GetScreenRect(ScreenRect& out)
{
    GDISurface* target = GetSurface();
    // No surface gives an empty rectangle, which callers take as having no size.
    const RECT* r = target ? target->GetRect() : nullptr;
    out = r ? ScreenRect{r->top, r->left, r->bottom, r->right} : ScreenRect{};
}

void WORLDSCREEN::Redraw()
{
    if (HWND window = windowSurface_.GetWindow())
        InvalidateRect(window, nullptr, FALSE);
}

void WORLDSCREEN::PreparePage()
{
    WorldRect frame;
    GetFrameRect(frame);
    DrawWorldRect(frame, pagePen_, pageBrush_);
    POINT a{};
    POINT b{};
    if (WorldToScreenPoint(a, {frame.left, frame.top}) && WorldToScreenPoint(b, {frame.right, frame.bottom}))
        SetClipRect({a.y, a.x, b.y, b.x});
    // Pixels per unit of font height, held for the paint. At zoom_ 0.5 it is 1 / 1.5, so a height
    // of 30 becomes 20 pixels.
    textScale_ = 1 / (zoom_ * 3);
}

void WORLDSCREEN::NotifyScrollBars(bool show)
{
    if (scrollListener_)
        scrollListener_->UpdateScrollBars(show);
}

void WORLDSCREEN::UpdatePanRange()
{
    WorldRect frame;
    GetFrameRect(frame);
    const Point2D f = Centre(frame);
    // panRange_ holds the allowed view centres. For a frame from 0 to 100 and a view 40 wide the
    // slack is 60 and x may run from 20 to 80, where the view touches the frame's edges. An axis
    // without slack is locked to the frame's centre.
    const double slackX = Width(frame) - Width(view_);
    const double slackY = Height(frame) - Height(view_);
    if (slackX > PanSlack) {
        panRange_.left = f.x - slackX / 2;
        panRange_.right = f.x + slackX / 2;
    } else {
        panRange_.left = panRange_.right = f.x;
    }
    if (slackY > PanSlack) {
        panRange_.bottom = f.y - slackY / 2;
        panRange_.top = f.y + slackY / 2;
    } else {
        panRange_.bottom = panRange_.top = f.y;
    }
}

void WORLDSCREEN::ZoomToFrame()
{
    ScreenRect screen;
    GetScreenRect(screen);
    const std::int32_t w = screen.right - screen.left;
    const std::int32_t h = screen.bottom - screen.top;
    if (w == 0 || h == 0) {
        NotifyScrollBars(true);
        Redraw();
        return;
    }
    WorldRect frame;
    GetFrameRect(frame);
    // The larger ratio shows the whole frame: 200 by 300 on 100 by 100 pixels gives 2 and 3, so
    // zoom 3 and a view of 300 by 300.
    zoom_ = baseZoom_ = std::max(Width(frame) / w, Height(frame) / h);
    view_ = AroundCentre(Centre(frame), std::abs(w * 0.5 * zoom_), std::abs(h * 0.5 * zoom_));
    UpdatePanRange();
    if (scrollListener_) {
        if (notifyScrollPositions_)
            scrollListener_->UpdateScrollPositions();
        scrollListener_->UpdateScrollBars(true);
    }
    Redraw();
}

bool WORLDSCREEN::SetZoom(const double& zoom)
{
    const bool atBase = zoom >= baseZoom_;
    // With a base of 2, a request of 3 becomes 2, 1 stays 1, and 1e-9 becomes 2e-6.
    const double next = atBase ? baseZoom_ : std::max(zoom, baseZoom_ * DeepestZoomPart);
    zoomed_ = !atBase;
    if (zoomListener_)
        zoomListener_->OnZoomStateChanged(&zoomed_);
    // A zero zoom would collapse the view to a point, and the conversions divide by its size.
    if (next == 0.0)
        return false;
    zoom_ = next;
    Point2D c;
    GetViewCenter(c);
    ScreenRect screen;
    GetScreenRect(screen);
    const std::int32_t halfW = (screen.right - screen.left) / 2;
    const std::int32_t halfH = (screen.bottom - screen.top) / 2;
    view_ = AroundCentre(c, std::abs(halfW * zoom_), std::abs(halfH * zoom_));
    // SetViewCenter clamps to panRange_, so the range has to match the new view first.
    UpdatePanRange();
    SetViewCenter(c);
    if (scrollListener_) {
        scrollListener_->UpdateScrollBars(true);
        if (atBase)
            scrollListener_->UpdateScrollBars(false);
    }
    Redraw();
    return true;
}

void WORLDSCREEN::GetViewCenter(Point2D& out) const
{
    out = Centre(view_);
}

void WORLDSCREEN::SetViewCenter(const Point2D& centre)
{
    double x = centre.x;
    if (x > panRange_.right)
        x = panRange_.right;
    else if (x < panRange_.left)
        x = panRange_.left;
    double y = centre.y;
    if (y > panRange_.top)
        y = panRange_.top;
    else if (y < panRange_.bottom)
        y = panRange_.bottom;
    view_ = AroundCentre({x, y}, std::abs(Width(view_) * 0.5), std::abs(Height(view_) * 0.5));
    if (scrollListener_ && notifyScrollPositions_)
        scrollListener_->UpdateScrollPositions();
    Redraw();
}

void WORLDSCREEN::PanBy(const Point2D& delta)
{
    Point2D c;
    GetViewCenter(c);
    SetViewCenter({c.x + delta.x, c.y + delta.y});
}

void WORLDSCREEN::CenterOnFrame()
{
    Point2D c;
    GetFrameCenter(c);
    SetViewCenter(c);
    Redraw();
}

bool WORLDSCREEN::ZoomToRect(const WorldRect& rect)
{
    ScreenRect screen;
    GetScreenRect(screen);
    const std::int32_t w = screen.right - screen.left;
    const std::int32_t h = screen.bottom - screen.top;
    const Point2D centre = Centre(rect);
    if (w == 0 || h == 0)
        return false;
    const double zx = std::abs((rect.left - rect.right) / w);
    const double zy = std::abs((rect.top - rect.bottom) / h);
    SetZoom(std::min(zx, zy));
    // The centre comes last, because the pan range now fits the new zoom; the edges of the page
    // may still pull it in.
    SetViewCenter(centre);
    return true;
}

bool WORLDSCREEN::Refit()
{
    if (!zoomed_ || zoom_ == baseZoom_) {
        ZoomToFrame();
        return true;
    }
    // ZoomToFrame overwrites zoom and view, so both are saved first. If the new base is smaller
    // than the saved zoom, say 1 against 2, SetZoom settles at the base and zoomed_ is cleared.
    const double zoom = zoom_;
    Point2D c;
    GetViewCenter(c);
    ZoomToFrame();
    SetZoom(zoom);
    SetViewCenter(c);
    return true;
}

WORLDSCREEN::ViewState WORLDSCREEN::SetViewAside()
{
    const ViewState state{view_, panRange_, zoom_, baseZoom_, zoomed_, textScale_, scrollListener_, zoomListener_};
    // Dropping the listeners keeps a temporary view from moving the scroll bars; RestoreView must
    // follow to connect them again. The current page and the surface are not saved.
    scrollListener_ = nullptr;
    zoomListener_ = nullptr;
    return state;
}

void WORLDSCREEN::RestoreView(const ViewState& state)
{
    view_ = state.view;
    panRange_ = state.panRange;
    zoom_ = state.zoom;
    baseZoom_ = state.baseZoom;
    zoomed_ = state.zoomed;
    textScale_ = state.textScale;
    scrollListener_ = state.scrollListener;
    zoomListener_ = state.zoomListener;
    Redraw();
}

bool WORLDSCREEN::GetScrollState(std::int32_t& hRange, std::int32_t& vRange, std::int32_t& hPos, std::int32_t& vPos)
{
    // Ranges are reset, but the position of an axis that does not scroll is left untouched, so
    // read it only when its range is set.
    hRange = 0;
    vRange = 0;
    WorldRect frame;
    GetFrameRect(frame);
    const Point2D f = Centre(frame);
    const Point2D v = Centre(view_);
    bool scrolls = false;
    if (Width(frame) - Width(view_) > PanSlack) {
        hRange = RoundToInt(Width(frame));
        // Distance of the view's left edge from the frame's: frame 0 to 100 and view 20 to 60 give
        // -10 + 30 = 20.
        hPos = RoundToInt((v.x - f.x) + (Width(frame) - Width(view_)) * 0.5);
        scrolls = true;
    }
    if (Height(frame) - Height(view_) > PanSlack) {
        vRange = RoundToInt(Height(frame));
        // Counted downwards from the top edge, so the centres are subtracted the other way round.
        vPos = RoundToInt((f.y - v.y) + (Height(frame) - Height(view_)) * 0.5);
        scrolls = true;
    }
    return scrolls;
}

void WORLDSCREEN::GetVertScrollPos(std::int32_t& out) const
{
    WorldRect frame;
    GetFrameRect(frame);
    // Has no slack test: a view taller than the frame and centred on it can give a negative value.
    out = RoundToInt((Height(frame) - Height(view_)) * 0.5 + (Centre(frame).y - Centre(view_).y));
}

void WORLDSCREEN::GetHorzScrollPos(std::int32_t& out) const
{
    WorldRect frame;
    GetFrameRect(frame);
    out = RoundToInt((Width(frame) - Width(view_)) * 0.5 + (Centre(view_).x - Centre(frame).x));
}

void WORLDSCREEN::PanFromScrollBar(const Point2D& delta)
{
    // The request comes from the scroll bar, so moving the view must not write the position back
    // to it. The flag ends as true whatever it was before.
    notifyScrollPositions_ = false;
    PanBy(delta);
    notifyScrollPositions_ = true;
}

void WORLDSCREEN::SetVertScrollPos(const std::int32_t& pos)
{
    std::int32_t current = 0;
    GetVertScrollPos(current);
    // Scroll positions grow downwards and world y upwards: going from 20 to 50 moves the centre by
    // -30.
    PanFromScrollBar({0, static_cast<double>(current - pos)});
}

void WORLDSCREEN::SetHorzScrollPos(const std::int32_t& pos)
{
    std::int32_t current = 0;
    GetHorzScrollPos(current);
    PanFromScrollBar({static_cast<double>(pos - current), 0});
}

bool WORLDSCREEN::ScreenToWorldPoint(Point2D& out, const POINT& p)
{
    ScreenRect s;
    GetScreenRect(s);
    const std::int32_t w = s.right - s.left;
    const std::int32_t h = s.bottom - s.top;
    if (w == 0 || h == 0)
        return false;
    const double sx = std::abs(Width(view_) / w);
    const double sy = std::abs(Height(view_) / h);
    const std::int32_t scx = (s.left + s.right) / 2;
    const std::int32_t scy = (s.top + s.bottom) / 2;
    const Point2D v = Centre(view_);
    // Screen 100 by 100, view 200 by 200 around (50, 50): pixel (60, 40) is 10 right of and 10
    // above the middle and gives (70, 70).
    out = {(p.x - scx) * sx + v.x, v.y - (p.y - scy) * sy};
    return true;
}

void WORLDSCREEN::ScreenToWorldPoints(std::vector<Point2D>& out, const std::vector<POINT>& points)
{
    ScreenRect s;
    GetScreenRect(s);
    const std::int32_t w = s.right - s.left;
    const std::int32_t h = s.bottom - s.top;
    if (w == 0 || h == 0)
        return;
    const double sx = std::abs(Width(view_) / w);
    const double sy = std::abs(Height(view_) / h);
    const std::int32_t scx = (s.left + s.right) / 2;
    const std::int32_t scy = (s.top + s.bottom) / 2;
    const Point2D v = Centre(view_);
    // The constant part of ScreenToWorldPoint's formula is worked out once, leaving a product and
    // a sum for each point.
    const double offsetX = v.x - scx * sx;
    const double offsetY = v.y + scy * sy;
    for (const POINT& p : points)
        out.push_back({p.x * sx + offsetX, offsetY - p.y * sy});
}

bool WORLDSCREEN::WorldToScreenPoint(POINT& out, const Point2D& p)
{
    if (Width(view_) == 0.0 || Height(view_) == 0.0)
        return false;
    ScreenRect s;
    GetScreenRect(s);
    const double kx = (s.right - s.left) / Width(view_);
    const double ky = (s.bottom - s.top) / Height(view_);
    const std::int32_t scx = (s.left + s.right) / 2;
    const std::int32_t scy = (s.top + s.bottom) / 2;
    const Point2D v = Centre(view_);
    out = {RoundToInt((p.x - v.x) * kx + scx), RoundToInt(scy - (p.y - v.y) * ky)};
    return true;
}

void WORLDSCREEN::WorldToScreenPoints(std::vector<POINT>& out, const std::vector<Point2D>& points)
{
    // Results are appended to out; a view without a size adds nothing, so a caller's list can stay
    // empty.
    if (Width(view_) == 0.0 || Height(view_) == 0.0)
        return;
    ScreenRect s;
    GetScreenRect(s);
    const double kx = (s.right - s.left) / Width(view_);
    const double ky = (s.bottom - s.top) / Height(view_);
    const std::int32_t scx = (s.left + s.right) / 2;
    const std::int32_t scy = (s.top + s.bottom) / 2;
    const Point2D v = Centre(view_);
    const double offsetX = scx - v.x * kx;
    const double offsetY = scy + v.y * ky;
    for (const Point2D& p : points)
        out.push_back({RoundToInt(p.x * kx + offsetX), RoundToInt(offsetY - p.y * ky)});
}

bool WORLDSCREEN::MeasureWorldText(WorldSize& out, const std::u16string& text, const FontRecord& font)
{
    GDISurface* target = GetSurface();
    const bool painting = target && target->GetDC();
    // While a device context is present the scale fixed by PreparePage applies, as in
    // DrawWorldText; otherwise it is taken from the current zoom_. There a zoom_ of 0 gives no
    // finite height, which ends as 0.
    const std::int32_t height = PixelFontHeight(painting ? font.height * textScale_ : font.height / (zoom_ * 3));
    if (height == 0) {
        out = {};
        return false;
    }
    FontRecord scaled = font;
    scaled.height = height;
    SIZE size{};
    if (!MeasureTextWithFont(size, text, scaled))
        return false;
    // Back from pixels to world units: 80 pixels at zoom_ 0.5 are 40 units.
    out = {size.cx * zoom_, size.cy * zoom_};
    return true;
}

TextMeasureState WORLDSCREEN::MeasureState()
{
    GDISurface* target = GetSurface();
    return {this, target, target ? target->GetDC() : nullptr, zoom_, textScale_};
}

void WORLDSCREEN::WorldToFontHeight(std::int32_t& out, const std::u16string&, const WorldSize& size)
{
    const double scale = 1 / (zoom_ * 3);
    // zoom_ cancels out, so the size is three times the world height: 10 gives -30 at any usable
    // zoom. A negative height in a GDI font means character height without internal leading.
    out = -RoundToInt(size.h / zoom_ / scale);
}

bool WORLDSCREEN::FontHeightToWorld(WorldSize& out, const std::u16string&, const FontRecord& font)
{
    out = {0.0, std::abs(font.height) * baseZoom_};
    return false;
}

// Inverse of FontHeightToWorld: at a base of 0.5 a height of 10 gives -20, and that gives 10
// again.
void WORLDSCREEN::WorldToBaseFontHeight(std::int32_t& out, const std::u16string&, const WorldSize& size)
{
    // Not fitted yet: no pixel height is known.
    out = baseZoom_ == 0.0 ? 0 : -RoundToInt(size.h / baseZoom_);
}

WorldRect& WORLDSCREEN::MarkerWorldRect(WorldRect& out, const Point2D& p, std::int32_t half)
{
    POINT s{};
    // Markers keep their pixel size, so their world rectangle is found by converting a pixel
    // square back at the current view.
    WorldToScreenPoint(s, p);
    Point2D a;
    Point2D b;
    ScreenToWorldPoint(a, {s.x - half, s.y - half});
    ScreenToWorldPoint(b, {s.x + half + 1, s.y + half + 1});
    out = {a.y, a.x, b.y, b.x};
    return out;
}

bool WORLDSCREEN::MarkerSquare(ScreenRect& out, const Point2D& p, std::int32_t half)
{
    POINT s{};
    if (!WorldToScreenPoint(s, p))
        return false;
    // The right and bottom edges are exclusive, so the 1 keeps the point in the middle: half 3
    // around pixel 50 gives 47 to 54, seven pixels.
    out = {s.y - half, s.x - half, s.y + half + 1, s.x + half + 1};
    return true;
}

void WORLDSCREEN::DrawMarker(const Point2D& p, const PenStyle& pen, const BrushStyle& brush, std::int32_t half)
{
    ScreenRect square;
    if (MarkerSquare(square, p, half))
        DrawRectangle(square, pen, brush);
}

void WORLDSCREEN::DrawDot(const Point2D& p, const PenStyle& pen, const BrushStyle& brush, std::int32_t half)
{
    ScreenRect square;
    if (MarkerSquare(square, p, half))
        DrawEllipse(square, pen, brush);
}

void WORLDSCREEN::DrawWorldLine(const SegmentRecord& line, const PenStyle& pen)
{
    POINT ends[2]{};
    if (WorldToScreenPoint(ends[0], line.start) && WorldToScreenPoint(ends[1], line.end))
        DrawLine(ends, pen);
}

bool WORLDSCREEN::DrawWorldArc(const ArcRecord& arc, const PenStyle& pen)
{
    worldPoints_.clear();
    worldPoints_.reserve(ArcPointCount);
    // The arc becomes a polyline in worldPoints_, a buffer DrawWorldQuad shares; DrawWorldPolyline
    // writes to screenPoints_ instead, so its input stays intact.
    AppendArcPoints(worldPoints_, arc, ArcPointCount);
    return DrawWorldPolyline(worldPoints_, pen);
}

bool WORLDSCREEN::DrawWorldPolyline(const std::vector<Point2D>& points, const PenStyle& pen)
{
    if (points.empty())
        return false;
    // Cleared because WorldToScreenPoints appends.
    screenPoints_.clear();
    screenPoints_.reserve(points.size());
    WorldToScreenPoints(screenPoints_, points);
    return DrawPolyline(screenPoints_, pen);
}

void WORLDSCREEN::DrawWorldRect(const WorldRect& rect, const PenStyle& pen, const BrushStyle& brush)
{
    POINT a{};
    POINT b{};
    if (WorldToScreenPoint(a, {rect.left, rect.top}) && WorldToScreenPoint(b, {rect.right, rect.bottom}))
        DrawRectangle({a.y, a.x, b.y, b.x}, pen, brush);
}

bool WORLDSCREEN::DrawWorldText(const dUNICODE2D& text, const FontRecord& font)
{
    if (text.GetText().empty())
        return false;
    FontRecord scaled = font;
    scaled.height = PixelFontHeight(font.height * textScale_);
    // Text too small or too large to show counts as drawn.
    if (scaled.height == 0)
        return true;
    POINT at{};
    WorldToScreenPoint(at, text.GetPosition());
    screenText_.text = text.GetText();
    screenText_.SetPosition(at);
    return DrawText(screenText_, scaled);
}

bool WORLDSCREEN::DrawWorldQuad(const Point2D corners[4], const PenStyle& pen, const BrushStyle& brush)
{
    worldPoints_.assign(corners, corners + 4);
    return DrawWorldPolygon(worldPoints_, pen, brush);
}

void WORLDSCREEN::DrawWorldCircle(const CircleGeometry& circle, const PenStyle& pen, const BrushStyle& brush)
{
    const Point2D c = circle.centre;
    const double r = circle.radius;
    POINT a{};
    POINT b{};
    // The corners come out swapped; the ellipse takes either order.
    if (WorldToScreenPoint(a, {c.x + r, c.y + r}) && WorldToScreenPoint(b, {c.x - r, c.y - r}))
        DrawEllipse({a.y, a.x, b.y, b.x}, pen, brush);
}

bool WORLDSCREEN::DrawWorldPolygon(const std::vector<Point2D>& points, const PenStyle& pen, const BrushStyle& brush)
{
    if (points.empty())
        return false;
    screenPoints_.clear();
    screenPoints_.reserve(points.size());
    WorldToScreenPoints(screenPoints_, points);
    return DrawPolygon(screenPoints_, pen, brush);
}

PenStyle& WORLDSCREEN::MakeStockPen(PenStyle& out, std::int32_t kind)
{
    out = PenStyle{};
    switch (kind) {
    case StockPen::Red:
        out.SetColour(RGB(255, 0, 0));
        break;
    case StockPen::Cyan:
        out.SetColour(RGB(0, 255, 255));
        break;
    case StockPen::BlackDashed:
        out.style = PenStyle::Dashed;
        break;
    case StockPen::Invisible:
        out.style = PenStyle::Invisible;
        break;
    default:
        break;
    }
    return out;
}

BrushStyle& WORLDSCREEN::MakeStockBrush(BrushStyle& out, std::int32_t kind)
{
    // Indexed by kind, so the order must follow the StockBrush values; the kind > 0 test skips
    // entry 0.
    static constexpr COLORREF Fills[] = {
        0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 127, 0), RGB(255, 255, 0),
        RGB(255, 0, 127), RGB(255, 0, 255), RGB(0, 255, 127), RGB(0, 255, 255), RGB(255, 255, 255),
    };
    if (kind == StockBrush::Hollow) {
        // A hollow brush keeps the colour of the previous stock brush.
        lastStockBrush_.filled = 0;
    } else if (kind > 0 && kind <= StockBrush::White) {
        lastStockBrush_.SetColour(Fills[kind]);
        lastStockBrush_.filled = 1;
    }
    // A kind outside the table returns the previous stock brush unchanged.
    out = lastStockBrush_;
    return out;
}

FontRecord& WORLDSCREEN::MakeStockFont(FontRecord& out, std::int32_t kind)
{
    static constexpr COLORREF Colours[] = {RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0)};
    FontRecord font;
    // Fields not set below come from the current font or, when it cannot be read, from the last
    // stock font.
    if (GetFont(font))
        lastStockFont_ = font;
    font = lastStockFont_;
    if (kind >= StockFont::Black && kind <= StockFont::Green) {
        // Ten points in pixels, negative for character height: at 96 dots per inch 960 / -72 is
        // cut to -13. Without a dc it is 0, GDI's default height.
        font.height = (dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0) * 10 / -72;
        font.width = 0;
        font.escapement = 0;
        font.weight = 0;
        font.SetFaceName(u"Tahoma");
        font.SetColour(Colours[kind]);
    } else if (kind == StockFont::Symbol) {
        font.height = 0;
        font.width = 0;
        font.escapement = 0;
        font.weight = 0;
        font.SetColour(0);
        font.charSet = SYMBOL_CHARSET;
        font.SetFaceName(u"VornCE");
    }
    lastStockFont_ = font;
    out = font;
    return out;
}
