// Typing the sides of one large area as the user does on the keypad: a
// length, a direction key, Enter, through the input router, the drawing
// cursor and the area editor, with the default settings. The time per side
// must not grow with the sides already drawn: the first and the last few
// hundred sides are timed apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/AreaDefinition.h"
#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "editing/ControlSelector.h"
#include "editing/ObjectEditor.h"
#include "objects/AreaShape.h"
#include "platform/window.h"
#include "shell/BitmapSurface.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// Sides averaged at each end of a run. Both sums are divided by this number, so a run needs at
// least this many sides, and twice as many to keep the two groups apart; the 2000 registered below
// leave 1400 between them.
constexpr std::size_t Timed = 300;

// The base tool's place on the stack; it takes nothing.
class RestingBase : public OBJECT_EDITOR {
public:
    RestingBase() : OBJECT_EDITOR(EditorKind::Default) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
};

// The parts are wired together by address, so a Document must stay where it was built. Members are
// destroyed from last to first: the tools and the store go before the screen, the screen before
// the interface, and the bitmap outlives them all.
struct Document {
    Document() : surface(240, 268, RGB(255, 255, 255))
    {
        settings.SetDefaults();
        screen.SetSurface(&surface);
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.controller = &tools;
        members.holder = &store;
        members.settings = &settings;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, &tools, &component, &members);
        screen.pages[1] = MakePageFrame(256, 12.0);
        screen.ZoomToFrame();
        // The entry is made before the selector is attached, so that the Default kind gives a
        // RestingBase from the start.
        tools.Factory().SetEntry(EditorKind::Default, {"RestingBase", [] { return new RestingBase; }, {}});
        tools.Attach(&component, &members);
    }
    ~Document() { screen.SetSurface(nullptr); }

    // Each UTF-16 unit goes in as a WM_CHAR of its own, so "\r" is Enter. The arrows have no
    // character and go through Key instead.
    void Type(const std::u16string& keys)
    {
        for (const char16_t c : keys)
            ui.OnChar(WM_CHAR, c);
    }
    void Key(std::uint32_t key) { ui.OnKey(WM_KEYDOWN, key); }

    BitmapSurface surface;
    USERINTERFACE ui;
    WORLDSCREEN screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    OBJECT_HOLDER store;
    CONTROL_SELECTOR tools;
};

// A staircase up and to the right.
void BM_TypeSidesOfOneArea(benchmark::State& state)
{
    const auto sides = static_cast<std::size_t>(state.range(0));
    double first = 0.0;
    double last = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Document>();
        AreaDefinition definition{};
        SetDefinitionText(definition.code, u"GLA1");
        definition.factor = 1.0;
        definition.positive = 1;
        document->tools.StartArea(&definition);
        document->Type(u"\r");
        state.ResumeTiming();
        std::vector<double> seconds;
        // Room is reserved up front so that the vector does not reallocate between sides.
        seconds.reserve(sides);
        for (std::size_t k = 0; k < sides; ++k) {
            const auto begin = std::chrono::steady_clock::now();
            document->Type(u"1");
            // Even sides go right and odd ones up, each 1 long, so the outline never meets itself:
            // 2000 sides end 1000 to the right and 1000 up.
            document->Key(k % 2 == 0 ? VK_RIGHT : VK_UP);
            document->Type(u"\r");
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
        state.PauseTiming();
        INPUT_RESPONDER* editor = document->tools.Cursor().CapturedResponder();
        const auto* shape = editor ? dynamic_cast<AREA_SHAPE_OBJECT*>(editor->GetEditedObject()) : nullptr;
        // The shape must hold one segment more than the sides typed, 2001 for 2000. Without this
        // check, dropped keys would leave a smaller area and flattering times.
        if (!shape || static_cast<std::size_t>(shape->SegmentCount()) != sides + 1)
            state.SkipWithError("the sides were not all drawn");
        double sumFirst = 0.0;
        double sumLast = 0.0;
        for (std::size_t k = 0; k < Timed && k < sides; ++k) {
            // Of 2000 sides the first sum takes 0 to 299, the last takes 1999 down to 1700.
            sumFirst += seconds[k];
            sumLast += seconds[sides - 1 - k];
        }
        first += sumFirst / Timed;
        last += sumLast / Timed;
        // The document is destroyed while the clock is still stopped.
        document.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_us_per_side"] = first / runs * 1e6;
    state.counters["last_us_per_side"] = last / runs * 1e6;
    std::printf("%zu sides: %.1f us per side for the first %zu, %.1f us for the last %zu\n", sides,
        first / runs * 1e6, Timed, last / runs * 1e6, Timed);
}

} // namespace

// The fixed count keeps the library from calling the function again to find its own number of
// iterations, so both averages cover exactly three documents.
BENCHMARK(BM_TypeSidesOfOneArea)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
