// Building an area side by side as the area editor does (the pen moved to
// each new corner, then the corner placed) and closing it, recomputing its
// size, and reading its records back into a new area. The outline is a nearly regular polygon whose every third side is
// an arc bulging outwards.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/Angles.h"
#include "objects/AreaShape.h"
#include "objects/StorageRecord.h"

namespace {

Point2D Corner(std::int64_t i, std::int64_t sides)
{
    const double angle = ANGLE_360 * static_cast<double>(i) / static_cast<double>(sides);
    const double radius = static_cast<double>(sides) * (i % 2 == 0 ? 1.0 : 0.999);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void Build(AREA_SHAPE_OBJECT& shape, std::int64_t sides, bool rejectCrossing)
{
    for (std::int64_t i = 0; i < sides; ++i) {
        const Point2D p = Corner(i, sides);
        shape.SetStartPoint(p.x, p.y);
        if (i % 3 == 1)
            shape.AddArc(p.x, p.y, ANGLE_45 / 4.0, 1, rejectCrossing);
        else
            shape.AddLine(p.x, p.y, rejectCrossing);
    }
    shape.FinishOutline(false);
}

void BM_BuildAndCloseArea(benchmark::State& state)
{
    for (auto _ : state) {
        AREA_SHAPE_OBJECT shape;
        Build(shape, state.range(0), true);
        benchmark::DoNotOptimize(shape.GetMeasuredArea());
    }
    state.SetComplexityN(state.range(0));
}

void BM_RecomputeAreaSize(benchmark::State& state)
{
    AREA_SHAPE_OBJECT shape;
    Build(shape, state.range(0), true);
    for (auto _ : state) {
        shape.RecomputeArea(true);
        benchmark::DoNotOptimize(shape.GetMeasuredArea());
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadArea(benchmark::State& state)
{
    AREA_SHAPE_OBJECT source;
    Build(source, state.range(0), true);
    LLIST records = source.Save();
    for (auto _ : state) {
        AREA_SHAPE_OBJECT shape;
        shape.Load(records);
        benchmark::DoNotOptimize(shape.GetMeasuredArea());
    }
    FreeRecordList(records);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_BuildAndCloseArea)->RangeMultiplier(2)->Range(250, 2000)->Complexity();
BENCHMARK(BM_RecomputeAreaSize)->RangeMultiplier(2)->Range(250, 2000)->Complexity();
BENCHMARK(BM_LoadArea)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

BENCHMARK_MAIN();
