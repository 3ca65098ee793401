// The screen renderer of the drawing view: page frames, the mapping between
// world points (y up) and view pixels (y down) through a zoom and a view
// centre, the world drawing helpers the drawing objects call, and the stock
// pens, brushes and fonts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/PageForms.h"
#include "geometry/Point2D.h"
#include "platform/types.h"
#include "shell/ScreenRect.h"
#include "shell/TextMeasureState.h"
#include "shell/WceAbstractDraw.h"
#include "shell/WindowSurface.h"
#include "styles/StyleRecords.h"
#include "styles/Unicode2D.h"

// Page number (from 1) to frame. The object store reads and edits the
// entries directly and re-points the current frame when pages change.
class PageStore {
public:
    std::map<std::int32_t, PageFrame> pages;
};

// Told when the view moves (the drawing view's scroll bars).
class ScrollBarUpdate {
public:
    virtual ~ScrollBarUpdate() = default;
    // True when the horizontal bar is in use.
    virtual bool UpdateScrollBars(bool show) = 0;
    virtual void UpdateScrollPositions() = 0;
};

// Told whether the view is zoomed in (the input router).
class ZoomStateUpdate {
public:
    virtual ~ZoomStateUpdate() = default;
    virtual void OnZoomStateChanged(const bool* zoomed) = 0;
};

struct CircleGeometry {
    Point2D centre;
    double radius = 0.0;
};

// A width and a height in world units.
struct WorldSize {
    double w = 0.0;
    double h = 0.0;
};

namespace StockPen {
constexpr std::int32_t Black = 0;
constexpr std::int32_t Red = 1;
constexpr std::int32_t Cyan = 2;
constexpr std::int32_t BlackDashed = 3;
constexpr std::int32_t Invisible = 4;
} // namespace StockPen

namespace StockBrush {
constexpr std::int32_t Hollow = 0;
constexpr std::int32_t Red = 1;
constexpr std::int32_t Green = 2;
constexpr std::int32_t Blue = 3;
constexpr std::int32_t Orange = 4;
constexpr std::int32_t Yellow = 5;
constexpr std::int32_t Rose = 6;
constexpr std::int32_t Magenta = 7;
constexpr std::int32_t SpringGreen = 8;
constexpr std::int32_t Cyan = 9;
constexpr std::int32_t White = 10;
} // namespace StockBrush

namespace StockFont {
constexpr std::int32_t Black = 0;
constexpr std::int32_t Blue = 1;
constexpr std::int32_t Red = 2;
constexpr std::int32_t Green = 3;
constexpr std::int32_t Symbol = 4;
} // namespace StockFont

class WORLDSCREEN : public WCE_ABSTRACT_DRAW, public PageStore {
public:
    WORLDSCREEN();
    WORLDSCREEN(const WORLDSCREEN&) = delete;
    WORLDSCREEN& operator=(const WORLDSCREEN&) = delete;
    ~WORLDSCREEN() override;

    // The view's paint cycle: off-screen painting on the window surface,
    // the page drawn and clipped to; the end copies the painted part to the
    // window. Everything the view draws goes between the two.
    virtual void BeginPaint();
    virtual void EndPaint();
    // The view's window as drawing target; also the drawer's surface from
    // construction.
    WindowSurface& GetWindowSurface() { return windowSurface_; }

    // Draws the current page frame, clips to it and sets the text scale
    // for the current zoom.
    virtual void PreparePage();

    // Page frames.
    virtual void SetPageScale(const double& scale) { pageScale_ = scale; }
    virtual void SetPaperForm(const std::int32_t& form) { paperForm_ = form; }
    virtual void GetPageScale(double& out) const { out = pageScale_; }
    virtual void GetFrameScale(double& out) const { out = Frame().scale; }
    // The current frame made again from the paper form at the scale rounded
    // up to a whole number; the page scale stays. A scale whose frame would
    // not be finite leaves the frame as it is.
    virtual void SetFrameScale(const double& scale);
    virtual void ScaleFrameBy(const double& factor);
    virtual void GetFrameCenter(Point2D& out) const;
    virtual void GetFrameRect(WorldRect& out) const;
    virtual void GetPaperForm(std::int32_t& out) const { out = paperForm_; }
    // Adds the frame of page 1 from the paper form at the page scale (a
    // page 1 there is stays as it is); the first page becomes the current.
    virtual void InitPageFrame();
    // The current frame made again from the paper form and the page scale;
    // the scroll bars hear of it and the view is redrawn.
    virtual void UpdatePageFrame();
    // Enlarges the current frame until the rectangle fits in it; false when
    // it fitted already.
    virtual bool ExpandFrameToFit(const WorldRect& rect);
    // Grows or shrinks the current frame to the rectangle; false when it had
    // the rectangle's size already.
    virtual bool ScaleFrameToFit(const WorldRect& rect);
    // Makes the frame of the page the current one; false when there is none.
    bool SetCurrentFrame(std::int32_t page);

    // Zoom and view.
    virtual void ResetZoom() { SetZoom(baseZoom_); }
    virtual void ZoomToFrame();
    virtual void GetZoom(double& out) const { out = zoom_; }
    virtual bool SetZoom(const double& zoom);
    virtual bool ZoomBy(const double& factor) { return SetZoom(zoom_ * factor); }
    virtual void GetViewCenter(Point2D& out) const;
    virtual void SetViewCenter(const Point2D& centre);
    virtual void PanBy(const Point2D& delta);
    virtual void CenterOnFrame();
    virtual void GetViewRect(WorldRect& out) const { out = view_; }
    virtual bool UnZoom() { return SetZoom(baseZoom_ + 1.0); }
    virtual bool ZoomToRect(const WorldRect& rect);
    virtual bool Refit();
    // Ranges and positions of the scroll bars in world units; true when the
    // page exceeds the view in some direction. Position 0 shows the page's
    // left or top edge.
    virtual bool GetScrollState(std::int32_t& hRange, std::int32_t& vRange, std::int32_t& hPos, std::int32_t& vPos);
    virtual void GetVertScrollPos(std::int32_t& out) const;
    virtual void SetVertScrollPos(const std::int32_t& pos);
    virtual void GetHorzScrollPos(std::int32_t& out) const;
    virtual void SetHorzScrollPos(const std::int32_t& pos);
    virtual void SetScrollBarListener(ScrollBarUpdate* listener) { scrollListener_ = listener; }
    virtual void SetZoomStateListener(ZoomStateUpdate* listener) { zoomListener_ = listener; }
    bool IsZoomed() const { return zoomed_; }
    double BaseZoom() const { return baseZoom_; }

    // The view as it stands, with those who hear of its moves. Drawing pages
    // elsewhere (page images) fits the view to another surface: the view is
    // set aside first, its listeners hear nothing until it is given back.
    struct ViewState {
        WorldRect view{};
        WorldRect panRange{};
        double zoom = 1.0;
        double baseZoom = 0.0;
        bool zoomed = false;
        double textScale = 1.0 / 3.0;
        ScrollBarUpdate* scrollListener = nullptr;
        ZoomStateUpdate* zoomListener = nullptr;
    };
    ViewState SetViewAside();
    void RestoreView(const ViewState& state);

    // Conversions; false, and nothing converted, while the window or the
    // view has no size. The vector forms append to their output.
    virtual bool ScreenToWorldPoint(Point2D& out, const POINT& p);
    virtual void ScreenToWorldPoints(std::vector<Point2D>& out, const std::vector<POINT>& points);
    virtual bool WorldToScreenPoint(POINT& out, const Point2D& p);
    virtual void WorldToScreenPoints(std::vector<POINT>& out, const std::vector<Point2D>& points);

    // Text sizes. A font height in the world is a negative character height
    // in thirds of a world unit.
    virtual bool MeasureWorldText(WorldSize& out, const std::u16string& text, const FontRecord& font);
    virtual void WorldToFontHeight(std::int32_t& out, const std::u16string& text, const WorldSize& size);
    virtual bool FontHeightToWorld(WorldSize& out, const std::u16string& text, const FontRecord& font);
    virtual void WorldToBaseFontHeight(std::int32_t& out, const std::u16string& text, const WorldSize& size);
    // The state a text measured now is measured under.
    TextMeasureState MeasureState();

    // Asks for the whole view to be painted again; nothing without a window.
    void Redraw();
    void GetScreenRect(ScreenRect& out);
    WorldRect& MarkerWorldRect(WorldRect& out, const Point2D& p, std::int32_t half);
    // The square of 2 x half + 1 pixels around the point's screen position,
    // and the dot that fills the same square.
    void DrawMarker(const Point2D& p, const PenStyle& pen, const BrushStyle& brush, std::int32_t half);
    void DrawDot(const Point2D& p, const PenStyle& pen, const BrushStyle& brush, std::int32_t half);
    void DrawWorldLine(const SegmentRecord& line, const PenStyle& pen);
    bool DrawWorldArc(const ArcRecord& arc, const PenStyle& pen);
    bool DrawWorldPolyline(const std::vector<Point2D>& points, const PenStyle& pen);
    void DrawWorldRect(const WorldRect& rect, const PenStyle& pen, const BrushStyle& brush);
    bool DrawWorldQuad(const Point2D corners[4], const PenStyle& pen, const BrushStyle& brush);
    void DrawWorldCircle(const CircleGeometry& circle, const PenStyle& pen, const BrushStyle& brush);
    bool DrawWorldPolygon(const std::vector<Point2D>& points, const PenStyle& pen, const BrushStyle& brush);
    // The text at its world position in the font scaled to the zoom (the
    // escapement and colour included); false for an empty text, nothing
    // drawn while the scaled height is under a pixel.
    bool DrawWorldText(const dUNICODE2D& text, const FontRecord& font);

    PenStyle& MakeStockPen(PenStyle& out, std::int32_t kind);
    BrushStyle& MakeStockBrush(BrushStyle& out, std::int32_t kind);
    FontRecord& MakeStockFont(FontRecord& out, std::int32_t kind);

private:
    const PageFrame& Frame() const;
    bool MarkerSquare(ScreenRect& out, const Point2D& p, std::int32_t half);
    // Scales the frame to take in a rectangle of the given size, or only
    // fits the view when either size is zero or the frame has none.
    void FitFrameTo(double width, double height);
    void UpdatePanRange();
    void NotifyScrollBars(bool show);
    // Pans without moving the scroll bars back: they caused the move.
    void PanFromScrollBar(const Point2D& delta);

    std::int32_t currentPage_ = 1;
    double pageScale_ = 10.0;
    std::int32_t paperForm_ = 256;
    WorldRect view_{};
    double zoom_ = 1.0;
    double baseZoom_ = 0.0;
    WorldRect panRange_{};
    bool zoomed_ = false;
    double textScale_ = 1.0 / 3.0;
    ScrollBarUpdate* scrollListener_ = nullptr;
    ZoomStateUpdate* zoomListener_ = nullptr;
    bool notifyScrollPositions_ = true;
    std::vector<POINT> screenPoints_;
    std::vector<Point2D> worldPoints_;
    UNICODE2D screenText_;
    BrushStyle lastStockBrush_;
    FontRecord lastStockFont_;
    PenStyle pagePen_;
    BrushStyle pageBrush_;
    WindowSurface windowSurface_;
};
