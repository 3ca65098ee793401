#include "tools/symbols/ShippedSymbols.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sizes in feet.
constexpr double Inch = 1.0 / 12.0;

PlanPoint Polar(PlanPoint centre, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

// A door leaf of the opening's width, open at 45 degrees from its hinge, and
// the arc its edge sweeps; the opening lies along the x axis from 0.
SymbolDrawing SwingDoor(const char* name, bool hingeOnRight)
{
    constexpr double Width = 3.0;
    const PlanPoint hinge{hingeOnRight ? Width : 0.0, 0.0};
    const double closed = hingeOnRight ? 180.0 : 0.0;
    const double open = hingeOnRight ? 135.0 : 45.0;
    SymbolDrawing door(name);
    door.Line({0, -0.25}, {0, 0.25}).Line({Width, -0.25}, {Width, 0.25});
    door.Line(hinge, Polar(hinge, Width, open));
    return door.Arc(hinge, Width, std::min(closed, open), std::max(closed, open));
}

// A sink of the bowls' left edges in a 22 inch deep counter cut-out.
SymbolDrawing Sink(const char* name, double width, std::initializer_list<double> bowls, double bowlWidth)
{
    constexpr double Depth = 22 * Inch;
    SymbolDrawing sink(name);
    sink.Box({0, 0}, {width, Depth});
    for (double left : bowls) {
        sink.Box({left, 3 * Inch}, {left + bowlWidth, 17 * Inch});
        sink.Circle({left + bowlWidth / 2, 10 * Inch}, 1.5 * Inch);
    }
    return sink.Circle({width / 2, 19.5 * Inch}, Inch);
}

SymbolDrawing Range()
{
    SymbolDrawing range("Range");
    range.Box({0, 0}, {30 * Inch, 26 * Inch}).Line({0, 22 * Inch}, {30 * Inch, 22 * Inch});
    for (double x : {8.0, 22.0})
        for (double y : {6.0, 16.0})
            range.Circle({x * Inch, y * Inch}, 4 * Inch);
    return range;
}

SymbolDrawing WasherDryer()
{
    constexpr double Side = 27 * Inch;
    SymbolDrawing pair("Washer Dryer");
    for (double left : {0.0, Side})
        pair.Box({left, 0}, {left + Side, Side}).Circle({left + Side / 2, Side / 2}, 10 * Inch);
    return pair;
}

SymbolDrawing NorthArrow()
{
    SymbolDrawing arrow("Arrow - North1");
    arrow.Line({0, -1.5}, {0, 1.5}).Line({0, 1.5}, {-0.4, 1.0}).Line({0, 1.5}, {0.4, 1.0});
    // The letter N above the head.
    return arrow.Line({-0.3, 1.8}, {-0.3, 2.6}).Line({-0.3, 2.6}, {0.3, 1.8}).Line({0.3, 1.8}, {0.3, 2.6});
}

// Seen from above, the front at the top.
SymbolDrawing Sedan()
{
    SymbolDrawing car("Sedan");
    car.Outline({{0.5, 0}, {5.5, 0}, {6, 0.6}, {6, 15.2}, {5.4, 16}, {0.6, 16}, {0, 15.2}, {0, 0.6}});
    // Bonnet edge, windscreen, roof and rear window.
    car.Line({0.2, 11.5}, {5.8, 11.5}).Line({0.6, 10}, {5.4, 10});
    return car.Box({0.6, 4.5}, {5.4, 10}).Line({0.6, 3.2}, {5.4, 3.2});
}

SymbolDrawing CeilingFan()
{
    constexpr double Radius = 55 * Inch / 2;
    SymbolDrawing fan("Fan - 55 Inch");
    fan.Circle({0, 0}, Radius).Circle({0, 0}, 3 * Inch);
    for (double angle : {90.0, 162.0, 234.0, 306.0, 18.0})
        fan.Outline({Polar({0, 0}, 3 * Inch, angle - 10), Polar({0, 0}, Radius - Inch, angle - 4),
                     Polar({0, 0}, Radius - Inch, angle + 4), Polar({0, 0}, 3 * Inch, angle + 10)});
    return fan;
}

// A 16 foot overhead door closing the opening along the x axis.
SymbolDrawing GarageDoor()
{
    SymbolDrawing door("Door - Gar Dbl");
    door.Line({0, -0.5}, {0, 0.5}).Line({16, -0.5}, {16, 0.5});
    return door.Box({0, 0}, {16, 2 * Inch});
}

// Two panels, each a little over half the 6 foot opening, on two tracks.
SymbolDrawing SlidingDoor()
{
    SymbolDrawing door("Door - Sldng72");
    door.Line({0, -0.25}, {0, 0.5}).Line({6, -0.25}, {6, 0.5});
    return door.Box({0, 0}, {3.25, 2 * Inch}).Box({2.75, 2 * Inch}, {6, 4 * Inch});
}

// In the corner of two walls along the axes, its firebox facing the room.
SymbolDrawing CornerFireplace()
{
    SymbolDrawing fireplace("FP - Corner");
    fireplace.Outline({{0, 0}, {4, 0}, {4, 1.5}, {1.5, 4}, {0, 4}});
    return fireplace.Outline({{2.4, 1.0}, {3.5, 1.6}, {1.6, 3.5}, {1.0, 2.4}});
}

SymbolDrawing Bathtub()
{
    SymbolDrawing tub("Bathtub");
    tub.Box({0, 0}, {5, 2.5});
    tub.Line({4, 0.3}, {0.3, 0.3}).Line({0.3, 0.3}, {0.3, 2.2}).Line({0.3, 2.2}, {4, 2.2});
    return tub.Arc({4, 1.25}, 0.95, 270, 90).Circle({0.6, 1.25}, 0.1);
}

// The tank against the wall at the top, the bowl in front of it.
SymbolDrawing Toilet()
{
    constexpr double Width = 21 * Inch;
    constexpr double Bowl = 15 * Inch;
    SymbolDrawing toilet("Toilet - Res");
    toilet.Box({0, 2}, {Width, 2.75});
    const PlanPoint centre{Width / 2, 1.2};
    toilet.Arc(centre, Bowl / 2, 180, 360);
    return toilet.Line({centre.x - Bowl / 2, 1.2}, {centre.x - Bowl / 2, 2})
        .Line({centre.x + Bowl / 2, 1.2}, {centre.x + Bowl / 2, 2});
}

SymbolDrawing Pool()
{
    SymbolDrawing pool("Pool - Rect");
    // The steps at the shallow end.
    return pool.Box({0, 0}, {16, 32}).Arc({8, 0}, 3, 0, 180);
}

// Twelve 10 inch treads in a 3 foot wide run, the arrow pointing up.
SymbolDrawing Stairs()
{
    constexpr int Treads = 12;
    constexpr double Tread = 10 * Inch;
    SymbolDrawing stairs("Stairs - Sngl1");
    stairs.Box({0, 0}, {3, Treads * Tread});
    for (int k = 1; k < Treads; ++k)
        stairs.Line({0, k * Tread}, {3, k * Tread});
    return stairs.Line({1.5, 0.4}, {1.5, 9.6}).Line({1.5, 9.6}, {1.2, 9.1}).Line({1.5, 9.6}, {1.8, 9.1});
}

// A 3 foot window in a 6 inch wall, its glass along the middle.
SymbolDrawing Window()
{
    SymbolDrawing window("Window36");
    return window.Box({0, 0}, {3, 0.5}).Line({0, 0.25}, {3, 0.25});
}

} // namespace

std::vector<ShippedSymbol> ShippedSymbols()
{
    std::vector<ShippedSymbol> symbols;
    const auto add = [&](const char* path, SymbolDrawing drawing) { symbols.push_back({path, std::move(drawing)}); };
    add("Appliances/Range.VNP", Range());
    add("Appliances/Washer Dryer.VNP", WasherDryer());
    add("Appliances/Water Heater.VNP", SymbolDrawing("Water Heater").Circle({0, 0}, 11 * Inch));
    add("Arrows/Arrow - North1.VNP", NorthArrow());
    add("Automobiles/Sedan.VNP", Sedan());
    add("Ceiling fans/Fan - 55 Inch.VNP", CeilingFan());
    add("Doors/Door - Gar Dbl.VNP", GarageDoor());
    add("Doors/Door - L45.VNP", SwingDoor("Door - L45", false));
    add("Doors/Door - R45.VNP", SwingDoor("Door - R45", true));
    add("Doors/Door - Sldng72.VNP", SlidingDoor());
    add("Fireplaces/FP - Corner.VNP", CornerFireplace());
    // The format has no fill, so the eraser is its outline.
    add("Misc shapes/ERASER.VNP", SymbolDrawing("ERASER").Box({0, 0}, {2, 2}));
    add("Misc shapes/Rect.VNP", SymbolDrawing("Rect").Box({0, 0}, {4, 2}));
    add("Plumbing/Bathtub.VNP", Bathtub());
    add("Plumbing/Sink - Kitch1.VNP", Sink("Sink - Kitch1", 25 * Inch, {3 * Inch}, 19 * Inch));
    add("Plumbing/Sink - Kitch2.VNP", Sink("Sink - Kitch2", 33 * Inch, {2 * Inch, 17 * Inch}, 14 * Inch));
    add("Plumbing/Toilet - Res.VNP", Toilet());
    add("Pools/Pool - Rect.VNP", Pool());
    add("Stairs/Stairs - Sngl1.VNP", Stairs());
    add("Windows/Window36.VNP", Window());
    return symbols;
}
