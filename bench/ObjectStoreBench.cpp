// Hit-testing one point on a page of 5,000 objects (areas with their size,
// name and side labels): the store visits each object of the page once, so
// the time grows linearly with their number.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/ObjectHolder.h"
#include "document/SketchSettings.h"
#include "objects/AreaContainer.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

struct Document {
    explicit Document(std::int64_t objects)
    {
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
        // A grid of closed 2 x 2 squares, 4 units apart, until the page
        // holds the number of objects.
        for (std::int64_t i = 0; ObjectCount() < objects; ++i) {
            auto* area = static_cast<AREA_CONTAINER*>(store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
            const double x = static_cast<double>(i % 100) * 4.0;
            const double y = static_cast<double>(i / 100) * 4.0;
            AREA_SHAPE_OBJECT& shape = area->Member();
            for (Point2D c : {Point2D{x, y}, Point2D{x + 2, y}, Point2D{x + 2, y + 2}, Point2D{x, y + 2}}) {
                shape.SetStartPoint(c.x, c.y);
                shape.AddLine(c.x, c.y, false);
            }
            shape.FinishOutline(false);
        }
    }

    std::int64_t ObjectCount() const
    {
        LLIST all;
        store.ListObjects(all);
        return all.Count();
    }

    USERINTERFACE ui;
    WORLDSCREEN screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    OBJECT_HOLDER store;
};

// A point between the squares, so that every object is asked.
void BM_HitTestMiss(benchmark::State& state)
{
    Document document(state.range(0));
    for (auto _ : state) {
        double best = 0.5;
        benchmark::DoNotOptimize(document.store.HitTestObjects({3.0, 3.0}, best));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTestMiss)->Arg(500)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);

// A point on a side of the lowest square: found last.
void BM_HitTestLowest(benchmark::State& state)
{
    Document document(state.range(0));
    for (auto _ : state) {
        double best = 2.0;
        benchmark::DoNotOptimize(document.store.HitTestObjects({1.0, 0.0}, best));
    }
}
BENCHMARK(BM_HitTestLowest)->Arg(5000);

// Clearing the only page of the document destroys every object, each of
// which leaves the shell's drawing list.
void BM_ClearPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>(state.range(0));
        state.ResumeTiming();
        document->store.DeletePage(1);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClearPage)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
