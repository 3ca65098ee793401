// Hit-testing one point on a page of 5,000 objects (areas with their size,
// name and side labels): the store visits each object of the page once, so
// the time grows linearly with their number. A tap on a page of labelled
// areas is set next to asking the same objects for their bounding boxes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "LabelledSquares.h"
#include "ThreadClock.h"
#include "document/World.h"
#include "shell/BitmapSurface.h"
#include "sketch/Sketch.h"

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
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

using Clock = ThreadClock;


// The program's document of labelled squares in a view of the handheld's
// size, until its page holds 5,000 objects.
class LabelledPage {
public:
    LabelledPage() : sketch_(nullptr, nullptr, nullptr, 0), view_(240, 268, RGB(255, 255, 255))
    {
        OBJECT_HOLDER& store = Store();
        for (int i = 0; Objects().size() < 5000; ++i)
            AddLabelledSquare(store, i);
        Screen().SetSurface(&view_);
        sketch_.Components()->world->RecomputePage();
        Screen().ZoomToFrame();
    }
    ~LabelledPage() { Screen().SetSurface(nullptr); }

    OBJECT_HOLDER& Store() { return *sketch_.Components()->world->Holder(); }
    WORLDSCREEN& Screen() { return *sketch_.Components()->worldScreen; }

    std::vector<SELECTABLE_OBJECT*> Objects()
    {
        LLIST all;
        Store().ListObjects(all);
        std::vector<SELECTABLE_OBJECT*> objects;
        for (void* item = all.First(); item; item = all.Next())
            objects.push_back(static_cast<SELECTABLE_OBJECT*>(item));
        return objects;
    }

private:
    SKETCH sketch_;
    BitmapSurface view_;
};

// Every object's box asked for and looked at, the way any tap would have
// to at the least.
int BoxesAround(const std::vector<SELECTABLE_OBJECT*>& objects, Point2D p, double tolerance)
{
    int hits = 0;
    for (SELECTABLE_OBJECT* object : objects) {
        if (!object->IsOnCurrentPage())
            continue;
        WorldRect box;
        object->GetBounds(box);
        const double top = std::max(box.top, box.bottom);
        const double bottom = std::min(box.top, box.bottom);
        if (p.x >= box.left - tolerance && p.x <= box.right + tolerance && p.y <= top + tolerance &&
            p.y >= bottom - tolerance)
            ++hits;
    }
    return hits;
}

// A tap beside the squares, so that every object is asked.
void BM_TapOnPageOf5000LabelledObjects(benchmark::State& state)
{
    LabelledPage page;
    const std::vector<SELECTABLE_OBJECT*> objects = page.Objects();
    WorldRect drawing;
    page.Store().GetBounds(drawing);
    const Point2D tap{drawing.left - 5.0, std::min(drawing.top, drawing.bottom) - 5.0};
    constexpr double Tolerance = 0.5;
    double tapping = 0;
    double scanning = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        double best = Tolerance;
        benchmark::DoNotOptimize(page.Store().HitTestObjects(tap, best));
        const auto tapped = Clock::now();
        benchmark::DoNotOptimize(BoxesAround(objects, tap, Tolerance));
        const auto scanned = Clock::now();
        tapping += Seconds(tapped - start);
        scanning += Seconds(scanned - tapped);
        state.SetIterationTime(Seconds(tapped - start));
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["scan_us"] = scanning / static_cast<double>(state.iterations()) * 1e6;
    state.counters["per_scan"] = tapping / scanning;
}
BENCHMARK(BM_TapOnPageOf5000LabelledObjects)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
