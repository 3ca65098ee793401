// Area and perimeter of large outlines of mixed straight and arc sides; both
// walk the sides once, so the time grows linearly with their number.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/AreaOutline.h"

namespace {

// A regular polygon whose every third side bulges outwards as an arc.
void BuildOutline(dAREA2D& outline, std::int64_t sides)
{
    const double step = ANGLE_360 / static_cast<double>(sides);
    const double radius = static_cast<double>(sides) / ANGLE_360;
    outline.MoveTo(radius, 0);
    for (std::int64_t i = 0; i < sides; ++i) {
        const double angle = step * static_cast<double>(i);
        const double x = radius * std::cos(angle);
        const double y = radius * std::sin(angle);
        if (i % 3 == 0)
            outline.ArcTo(x, y, ANGLE_45, 1);
        else
            outline.LineTo(x, y);
    }
    outline.Close();
}

void BM_OutlineAreaAndPerimeter(benchmark::State& state)
{
    dAREA2D outline;
    BuildOutline(outline, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline.Area());
        benchmark::DoNotOptimize(outline.Perimeter());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_OutlineAreaAndPerimeter)->RangeMultiplier(2)->Range(625, 10000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
