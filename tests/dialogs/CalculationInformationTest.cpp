/*
 * Checks the calculations view as text, from drawn areas to finished lines, without opening a
 * window. Each case draws into a fresh StoreWorld; BuildCalculationInformation turns its store and
 * the default area table into a model, CalculationLines turns the model and the world's settings
 * into lines, and RenderLines adds the indents and expansion marks. ExpectLines then compares
 * these with the expected text, either as a full listing or as an ordered selection. A second test
 * computes net sizes directly on hand-built AreaInformation records, with no store involved.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/AreaDefineTable.h"
#include "dialogs/CalculationInformation.h"
#include "tests/dialogs/CalculationTreeText.h"
#include "tests/document/StoreFixture.h"

namespace {

// The lines in the order given appear among the view's lines in that order;
// with whole, they are all of them.
void ExpectLines(const std::vector<std::u16string>& shown, const std::vector<std::u16string>& expected, bool whole,
                 const char* name)
{
    // The search position moves forward and is not reset between expected lines, so a repeated
    // text such as "Factor = 1" has to be found again further down.
    std::size_t at = 0;
    for (const std::u16string& line : expected) {
        while (at < shown.size() && shown[at] != line)
            ++at;
        EXPECT_LT(at, shown.size()) << name << ": missing or out of order: " << Utf8(line);
        if (at == shown.size())
            break;
        ++at;
    }
    // Expected lines found in order plus an equal count leave no room for an extra line, which
    // makes the two lists identical.
    if (whole) {
        EXPECT_EQ(shown.size(), expected.size()) << name;
    }
    // HasFailure covers the whole running test, not this call: after one failed case the following
    // cases print their lines too, even when they match.
    if (::testing::Test::HasFailure()) {
        for (const std::u16string& line : shown)
            std::cerr << Utf8(line) << "\n";
    }
}

struct Case {
    const char* name;
    std::function<void(StoreWorld&)> draw;
    std::vector<std::u16string> lines;
    // False lets the view hold further lines around those listed, so a case can name just the ones
    // it is about.
    bool whole;
};

TEST(CalculationInformation, TheViewsLinesGroupTheCurrentPagesAreasByTheirCodes)
{
    const std::vector<Case> cases = {
        {"an empty page", [](StoreWorld&) {}, {u"[+] Calculations = 0.00ft²"}, true},
        {"one GLA1 area: its category GLA is made and stays collapsed",
         [](StoreWorld& w) { AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living"); },
         {
             u"[+] Calculations = 600.00ft²",
             u"  GLA = 600.00ft²",
             u"    Total Perimeter = 100.00ft",
             u"    GLA1 = 600.00ft²",
             u"      Total Perimeter = 100.00ft",
             u"      Living = 600.00ft²",
             u"        Perimeter = 100.00ft",
             u"        Factor = 1",
             u"        Actual Area = 600.00ft²",
         },
         true},
        {"codes in the table's order, GLA expanded over two floors, missing codes last as met",
         [](StoreWorld& w) {
             // The drawing order differs from the expected one: GLA2 is drawn before GLA1 but
             // listed after it. ZZZ and AAA keep their drawing order at the end, which an
             // alphabetical sort would reverse. The total is 600 + 200 + 100 + 100 + 2 = 1002.
             AddRectangleArea(w.store, 1, 10, 10, u"ZZZ", u"Shed");
             AddRectangleArea(w.store, 1, 10, 20, u"GLA2", u"Upstairs");
             AddRectangleArea(w.store, 1, 10, 10, u"GAR", u"Garage");
             AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living");
             AddRectangleArea(w.store, 1, 1, 2, u"AAA", u"Bin");
         },
         {
             u"[+] Calculations = 1002.00ft²",
             u"  [+] GLA = 800.00ft²",
             u"    Total Perimeter = 160.00ft",
             u"    GLA1 = 600.00ft²",
             u"      Total Perimeter = 100.00ft",
             u"      Living = 600.00ft²",
             u"        Perimeter = 100.00ft",
             u"        Factor = 1",
             u"        Actual Area = 600.00ft²",
             u"    GLA2 = 200.00ft²",
             u"      Total Perimeter = 60.00ft",
             u"      Upstairs = 200.00ft²",
             u"        Perimeter = 60.00ft",
             u"        Factor = 1",
             u"        Actual Area = 200.00ft²",
             u"  GAR = 100.00ft²",
             u"    Total Perimeter = 40.00ft",
             u"    Garage = 100.00ft²",
             u"      Perimeter = 40.00ft",
             u"      Factor = 1",
             u"      Actual Area = 100.00ft²",
             u"  ZZZ = 100.00ft²",
             u"    Total Perimeter = 40.00ft",
             u"    Shed = 100.00ft²",
             u"      Perimeter = 40.00ft",
             u"      Factor = 1",
             u"      Actual Area = 100.00ft²",
             u"  AAA = 2.00ft²",
             u"    Total Perimeter = 6.00ft",
             u"    Bin = 2.00ft²",
             u"      Perimeter = 6.00ft",
             u"      Factor = 1",
             u"      Actual Area = 2.00ft²",
         },
         true},
        {"a sub-area on the page is subtracted and listed; one on another page is neither",
         [](StoreWorld& w) {
             // Garage is taken from Living, 600 - 100 = 500, but also counts under its own code,
             // so the total is 500 + 100 = 600. Living's Actual Area stays 600 because it is the
             // size before subtraction.
             AREA_CONTAINER* living = AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living");
             SubtractFrom(*AddRectangleArea(w.store, 1, 10, 10, u"GAR", u"Garage"), *living);
             // The new page is not selected here, and the expected lines are those of page 1: if
             // Porch were subtracted as well, Living would come down to 475.
             w.store.AppendPage();
             SubtractFrom(*AddRectangleArea(w.store, 2, 5, 5, u"P/P", u"Porch"), *living);
         },
         {
             u"[+] Calculations = 600.00ft²",
             u"  GLA = 500.00ft²",
             u"    Total Perimeter = 100.00ft",
             u"    GLA1 = 500.00ft²",
             u"      Total Perimeter = 100.00ft",
             u"      Living = 500.00ft²",
             u"        Perimeter = 100.00ft",
             u"        Factor = 1",
             u"        Actual Area = 600.00ft²",
             u"        (Less) Garage = -100.00ft²",
             u"  GAR = 100.00ft²",
             u"    Total Perimeter = 40.00ft",
             u"    Garage = 100.00ft²",
             u"      Perimeter = 40.00ft",
             u"      Factor = 1",
             u"      Actual Area = 100.00ft²",
         },
         true},
        {"an open area makes its codes and the total open, and is not summed",
         [](StoreWorld& w) {
             // Two areas share GLA1 here and GLA still stays collapsed; the earlier case expands
             // it for two different codes, GLA1 and GLA2.
             AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living");
             AREA_CONTAINER* den = AddRectangleArea(w.store, 1, 10, 10, u"GLA1", u"Den", 1.0, Outline::Open);
             SubtractFrom(*AddRectangleArea(w.store, 1, 5, 5, u"BSMT", u"Cellar"), *den);
         },
         {
             u"[+] Calculations = Open",
             u"  GLA = Open",
             u"    Total Perimeter = Open",
             u"    GLA1 = Open",
             u"      Total Perimeter = Open",
             u"      Living = 600.00ft²",
             u"      Den = Open",
             u"        Perimeter = Open",
             u"        Factor = 1",
             u"        Actual Area = Open",
             u"  BSMT = 25.00ft²",
         },
         false},
        {"an outline crossing itself makes its codes and the total invalid, before open",
         [](StoreWorld& w) {
             AddRectangleArea(w.store, 1, 10, 10, u"GLA1", u"Den", 1.0, Outline::Open);
             // The sides from (0,0) to (10,10) and from (10,0) to (0,10) cross at (5,5). Den is
             // open under the same code, so the Invalid expected for GLA1 shows which state wins.
             AddOutlineArea(w.store, 1, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, u"GLA1", u"Bad");
             AddRectangleArea(w.store, 1, 10, 10, u"GAR", u"Garage");
         },
         {
             u"[+] Calculations = Invalid",
             u"  GLA = Invalid",
             u"    Total Perimeter = Invalid",
             u"    GLA1 = Invalid",
             u"      Den = Open",
             u"      Bad = Invalid",
             u"        Perimeter = Invalid",
             u"        Factor = 1",
             u"        Actual Area = Invalid",
             u"  GAR = 100.00ft²",
         },
         false},
        {"metric: no unit texts; the actual area is the outline's own size",
         [](StoreWorld& w) {
             // The unit is set both in the settings and on the area. 600 square feet x 0.09290304
             // gives 55.74 and 100 feet x 0.3048 gives 30.48, while Actual Area stays at the
             // unconverted 600.
             w.settings.currentUnit = 1;
             AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living")->SetUnit(1);
         },
         {
             u"[+] Calculations = 55.74",
             u"    Total Perimeter = 30.48",
             u"      Living = 55.74",
             u"        Perimeter = 30.48",
             u"        Actual Area = 600.00",
         },
         false},
        {"a factor of 0.5, and trailing zeros stripped",
         [](StoreWorld& w) {
             // The factor scales the area, 600 x 0.5 = 300, but not the perimeter or the Actual
             // Area. Stripping turns 600.00 into 600 and leaves 0.5 intact.
             w.settings.stripTrailingZeros = 1;
             AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living", 0.5);
         },
         {
             u"[+] Calculations = 300ft²",
             u"      Living = 300ft²",
             u"        Perimeter = 100ft",
             u"        Factor = 0.5",
             u"        Actual Area = 600ft²",
         },
         false},
        {"only areas of exactly the current page count; poly-lines never",
         [](StoreWorld& w) {
             // With page 2 current, Garage alone remains: Living is on page 1, Everywhere on page
             // 0, and Fence is on the right page but is a poly-line.
             AddRectangleArea(w.store, 1, 20, 30, u"GLA1", u"Living");
             w.store.AppendPage();
             AddRectangleArea(w.store, 2, 10, 10, u"GAR", u"Garage");
             AddRectangleArea(w.store, 0, 10, 10, u"BSMT", u"Everywhere");
             AddRectangleArea(w.store, 2, 10, 10, u"OTH", u"Fence", 1.0, Outline::Polyline);
             w.store.SetCurrentPage(2);
         },
         {
             u"[+] Calculations = 100.00ft²",
             u"  GAR = 100.00ft²",
             u"    Total Perimeter = 40.00ft",
             u"    Garage = 100.00ft²",
             u"      Perimeter = 40.00ft",
             u"      Factor = 1",
             u"      Actual Area = 100.00ft²",
         },
         true},
    };
    VNFile_DATFile table;
    AREADEFINETABLE::BuildDefault(table);
    for (const Case& c : cases) {
        StoreWorld world;
        c.draw(world);
        const CalculationInformation model = BuildCalculationInformation(world.store, table);
        ExpectLines(RenderLines(CalculationLines(model, world.settings)), c.lines, c.whole, c.name);
    }
}

TEST(CalculationInformation, ANegativeAreasSubAreasTakeItTowardsZero)
{
    struct NetCase {
        double size;
        std::vector<double> subs;
        double net;
    };
    // The sign of the size decides the direction: 100 - 10 - 20 = 70, but -50 + 10 = -40. A size
    // of zero goes with the positive ones, so 0 - 10 = -10, and without sub-areas the size comes
    // back unchanged.
    const NetCase cases[] = {{100, {10, 20}, 70}, {0, {10}, -10}, {-50, {10}, -40}, {-50, {}, -50}};
    for (const NetCase& c : cases) {
        AreaInformation area;
        area.size = c.size;
        for (double sub : c.subs) {
            area.subAreas.push_back(std::make_shared<AreaInformation>());
            area.subAreas.back()->size = sub;
        }
        EXPECT_DOUBLE_EQ(area.NetSize(), c.net) << c.size;
    }
}

} // namespace
