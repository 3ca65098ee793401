// Painting through the renderer. A page of many small filled areas: the
// time per area must not grow with their number. A page of 2,000 labelled
// areas painted as a page image is, next to the same polygons and texts
// drawn straight with cairo on a surface of the same size; the ratio of the
// two is printed.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "LabelledSquares.h"
#include "ThreadClock.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/strings.h"
#include "shell/BitmapSurface.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"

namespace {

// Hexagons in rows across a page 85 by 110 world units.
std::vector<std::vector<Point2D>> Areas(std::int64_t count)
{
    // The smallest square grid that holds the count: 500 areas give 23 to a row, 5000 give 71.
    // There are never more rows than columns, so the grid is at most 85 high and stays on the
    // page.
    const auto perRow = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double step = 85.0 / static_cast<double>(perRow);
    std::vector<std::vector<Point2D>> areas;
    for (std::int64_t i = 0; i < count; ++i) {
        const double cx = step * (static_cast<double>(i % perRow) + 0.5);
        const double cy = 110.0 - step * (static_cast<double>(i / perRow) + 0.5);
        std::vector<Point2D> corners;
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            // The corners lie 0.4 of a step from the centre, so neighbours in a row stay 0.2 of a
            // step apart and no two hexagons overlap.
            corners.push_back({cx + step * 0.4 * std::cos(a), cy + step * 0.4 * std::sin(a)});
        }
        areas.push_back(corners);
    }
    return areas;
}

// The hexagons shrink as their number rises and cover about the same share of the page, so the
// growth in time comes from the number of polygons rather than from the pixels filled.
void BM_PaintPageOfAreas(benchmark::State& state)
{
    BitmapSurface target(240, 268, RGB(128, 128, 128));
    WORLDSCREEN screen;
    screen.SetSurface(&target);
    screen.pages[1] = {10, 110, 0, 0, 85};
    screen.ZoomToFrame();
    const auto areas = Areas(state.range(0));
    PenStyle pen;
    BrushStyle brush;
    screen.MakeStockBrush(brush, StockBrush::Green);
    for (auto _ : state) {
        target.Clear();
        screen.AttachDC();
        screen.PreparePage();
        for (const auto& area : areas)
            screen.DrawWorldPolygon(area, pen, brush);
        screen.DetachDC();
    }
    state.SetComplexityN(state.range(0));
    screen.SetSurface(nullptr);
}
BENCHMARK(BM_PaintPageOfAreas)->Arg(500)->Arg(5000)->Complexity(benchmark::oN);

// What the renderer was asked to draw, in pixels, as cairo takes it.
struct Shape {
    std::vector<POINT> points;
    bool closed = false;
    COLORREF pen = 0;
    int penWidth = 0; // 0: no outline
    bool filled = false;
    COLORREF fill = 0;
};

struct Text {
    std::string utf8;
    POINT at{};
    double em = 0;
    double angle = 0; // radians, counter-clockwise
    bool bold = false;
    COLORREF colour = 0;
};

// Shapes and texts are kept in separate lists, so the order between a shape and a text is lost:
// the replay draws every text after the last shape.
struct Scene {
    std::vector<Shape> shapes;
    std::vector<Text> texts;
};

// The renderer with a note of every shape and text it draws while asked to.
class RecordingScreen : public WORLDSCREEN {
public:
    // Not owned. While it is null the drawing calls pass straight to the base class and nothing is
    // noted.
    Scene* scene = nullptr;

    bool DrawLine(const POINT ends[2], const PenStyle& pen) override
    {
        // The two pointers in braces are taken as a range, which copies both ends.
        Note({ends, ends + 2}, false, pen, nullptr);
        return WORLDSCREEN::DrawLine(ends, pen);
    }
    bool DrawPolyline(const std::vector<POINT>& points, const PenStyle& pen) override
    {
        Note(points, false, pen, nullptr);
        return WORLDSCREEN::DrawPolyline(points, pen);
    }
    bool DrawQuad(const POINT corners[4], const PenStyle& pen, const BrushStyle& brush) override
    {
        Note({corners, corners + 4}, true, pen, &brush);
        return WORLDSCREEN::DrawQuad(corners, pen, brush);
    }
    bool DrawRectangle(const ScreenRect& rect, const PenStyle& pen, const BrushStyle& brush) override
    {
        Note({{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}, true,
             pen, &brush);
        return WORLDSCREEN::DrawRectangle(rect, pen, brush);
    }
    bool DrawPolygon(const std::vector<POINT>& points, const PenStyle& pen, const BrushStyle& brush) override
    {
        Note(points, true, pen, &brush);
        return WORLDSCREEN::DrawPolygon(points, pen, brush);
    }
    bool DrawText(const UNICODE2D& text, const FontRecord& font) override
    {
        if (scene) {
            LOGFONTW logFont;
            ToLogFont(logFont, font);
            // The height of a LOGFONTW may be negative, hence the absolute value. Escapement is in
            // tenths of a degree: 900 becomes 90 degrees, about 1.571 radians.
            scene->texts.push_back({Utf16ToUtf8(text.text), {text.x, text.y}, std::abs(static_cast<double>(logFont.lfHeight)),
                                    (font.escapement / 10) * std::numbers::pi / 180.0, font.weight > 500,
                                    font.Colour()});
        }
        return WORLDSCREEN::DrawText(text, font);
    }

private:
    // Empty point lists are dropped here, which lets DrawWithCairo read the first point of each
    // shape unchecked. A visible pen is at least 1 pixel wide, so a width of 0 is left to mean no
    // outline; without a brush the shape is not filled.
    void Note(std::vector<POINT> points, bool closed, const PenStyle& pen, const BrushStyle* brush)
    {
        if (!scene || points.empty())
            return;
        const bool outlined = pen.style != PenStyle::Invisible;
        scene->shapes.push_back({std::move(points), closed, pen.Colour(), outlined ? std::max(1, pen.width) : 0,
                                 brush && brush->filled != 0, brush ? brush->Colour() : 0});
    }
};

void SetColour(cairo_t* cr, COLORREF colour)
{
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// The scene drawn straight with cairo: paths filled and stroked, texts
// through cairo's own font selection.
void DrawWithCairo(cairo_t* cr, const Scene& scene)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Shape& shape : scene.shapes) {
        cairo_move_to(cr, shape.points[0].x + 0.5, shape.points[0].y + 0.5);
        for (std::size_t i = 1; i < shape.points.size(); ++i)
            cairo_line_to(cr, shape.points[i].x + 0.5, shape.points[i].y + 0.5);
        if (shape.closed)
            cairo_close_path(cr);
        if (shape.filled) {
            SetColour(cr, shape.fill);
            // The fill keeps the path for the stroke below, which then uses it up. With no stroke
            // the path has to be dropped by hand, or the next shape would be drawn together with
            // this one.
            cairo_fill_preserve(cr);
        }
        if (shape.penWidth > 0) {
            SetColour(cr, shape.pen);
            cairo_set_line_width(cr, shape.penWidth);
            cairo_stroke(cr);
        } else {
            cairo_new_path(cr);
        }
    }
    for (const Text& text : scene.texts) {
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, text.em);
        SetColour(cr, text.colour);
        cairo_translate(cr, text.at.x, text.at.y);
        // Positive angles turn clockwise in cairo, where y points down, so the counter-clockwise
        // angle is negated.
        cairo_rotate(cr, -text.angle);
        // Cairo starts a text at its baseline, while the noted point is taken as the top of the
        // text, so the pen goes one em down.
        cairo_move_to(cr, 0, text.em);
        cairo_show_text(cr, text.utf8.c_str());
        cairo_restore(cr);
    }
}

using Clock = ThreadClock;


// The program's page image of a sketch of 2,000 labelled squares.
class PageImage {
public:
    // The factory given to the sketch keeps the pointer to the screen it makes. That is why
    // screen_ is declared before sketch_: the other way round, its null initialiser would run
    // after the sketch's constructor and could wipe the pointer.
    PageImage()
        : sketch_(nullptr, nullptr, nullptr, 0, SketchParts{{}, {}, [this] { return screen_ = new RecordingScreen; }, nullptr}),
          image_(960, 1242, RGB(255, 255, 255))
    {
        OBJECT_HOLDER& store = *sketch_.Components()->world->Holder();
        AddLabelledSquares(store, 2000);
        sketch_.Components()->world->RecomputePage();
        // The view is put aside before the image becomes the surface; the destructor takes the
        // image away again and then restores it.
        view_ = screen_->SetViewAside();
        screen_->SetSurface(&image_);
        screen_->ZoomToFrame();
        screen_->scene = &scene_;
        Paint();
        // Only this first paint is noted. The timed paints would otherwise add the whole scene
        // again each time and pay for the copying.
        screen_->scene = nullptr;
        if (scene_.texts.empty() || scene_.shapes.empty())
            throw std::runtime_error("nothing was drawn");
    }
    ~PageImage()
    {
        screen_->SetSurface(nullptr);
        screen_->RestoreView(view_);
    }

    // Clears the image and paints the whole of it, so repeated paints do the same work.
    void Paint()
    {
        ScreenRect area;
        screen_->GetScreenRect(area);
        image_.Clear();
        screen_->AttachDC();
        screen_->PreparePage();
        sketch_.Components()->userInterface->OnPaint(area, false);
        screen_->DetachDC();
    }

    const Scene& Drawn() const { return scene_; }
    int Width() { return image_.GetWidth(); }
    int Height() { return image_.GetHeight(); }

private:
    RecordingScreen* screen_ = nullptr;
    SKETCH sketch_;
    BitmapSurface image_;
    WORLDSCREEN::ViewState view_;
    Scene scene_;
};

// The try block around the whole body turns an exception from building the page into a skipped
// benchmark instead of ending the program.
void BM_PaintPageOf2000LabelledAreas(benchmark::State& state)
try {
    PageImage page;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.Width(), page.Height());
    cairo_t* cr = cairo_create(surface);
    double renderer = 0;
    double cairo = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.Paint();
        const auto painted = Clock::now();
        DrawWithCairo(cr, page.Drawn());
        // The flush finishes any drawing cairo still holds back before the clock is read.
        cairo_surface_flush(surface);
        const auto drawn = Clock::now();
        renderer += Seconds(painted - start);
        cairo += Seconds(drawn - painted);
        // Only the renderer's time counts as the iteration's. Cairo's is summed beside it in the
        // same loop, and per_cairo divides the sums: 30 ms against 20 ms would give 1.5.
        state.SetIterationTime(Seconds(painted - start));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const auto n = static_cast<double>(state.iterations());
    state.counters["shapes"] = static_cast<double>(page.Drawn().shapes.size());
    state.counters["texts"] = static_cast<double>(page.Drawn().texts.size());
    state.counters["cairo_ms"] = cairo / n * 1000;
    state.counters["per_cairo"] = renderer / cairo;
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
BENCHMARK(BM_PaintPageOf2000LabelledAreas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
