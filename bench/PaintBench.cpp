// Painting a page of many small filled areas through the renderer, as a
// paint of the drawing view does: page prepared, every area converted to the
// screen and filled. The time per area must not grow with their number.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shell/BitmapSurface.h"
#include "shell/WorldScreen.h"

namespace {

// Hexagons in rows across a page 85 by 110 world units.
std::vector<std::vector<Point2D>> Areas(std::int64_t count)
{
    const auto perRow = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double step = 85.0 / static_cast<double>(perRow);
    std::vector<std::vector<Point2D>> areas;
    for (std::int64_t i = 0; i < count; ++i) {
        const double cx = step * (static_cast<double>(i % perRow) + 0.5);
        const double cy = 110.0 - step * (static_cast<double>(i / perRow) + 0.5);
        std::vector<Point2D> corners;
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            corners.push_back({cx + step * 0.4 * std::cos(a), cy + step * 0.4 * std::sin(a)});
        }
        areas.push_back(corners);
    }
    return areas;
}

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

} // namespace

BENCHMARK_MAIN();
