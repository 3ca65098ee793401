#include <gtest/gtest.h>

#include "soak/SketchSummary.h"
#include "tests/program/ControlHost.h"

namespace {

SketchSummary Sketch(bool withArea, const char16_t* total)
{
    SketchSummary sketch;
    sketch.pages = 1;
    if (withArea)
        sketch.areas.push_back({1, u"GLA1", u"", 100, 40, 100, true, {}});
    sketch.calculations = {{std::u16string(u"Calculations = ") + total}};
    return sketch;
}

// A pocket file keeps no unit of the sketch: only a sketch with areas must
// come back in its unit; figures must come back in every case.
TEST(SketchSummaryTest, APocketRoundTripMayChangeTheUnitOnlyOfASketchWithoutAreas)
{
    struct Case {
        const char* what;
        bool withArea;
        const char16_t* before;
        const char16_t* after;
        UnitKept unit;
        bool differs;
    };
    const Case cases[] = {
        {"no areas, pocket", false, u"0", u"0ft\u00b2", UnitKept::WithAreas, false},
        {"no areas, desktop", false, u"0", u"0ft\u00b2", UnitKept::Always, true},
        {"an area, pocket", true, u"100", u"100ft\u00b2", UnitKept::WithAreas, true},
        {"no areas, pocket, another figure", false, u"0", u"1ft\u00b2", UnitKept::WithAreas, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Differences(Sketch(c.withArea, c.before), Sketch(c.withArea, c.after), c.unit).empty(), c.differs)
            << c.what;
}

// The host's areas are matched to the file's in one order, even when two
// differ only in their perimeters and their sizes only in the last bits.
TEST(SketchSummaryTest, TheHostsAreasAreMatchedToTheFilesWhateverTheLastBitsOfTheirSizes)
{
    SketchSummary file;
    file.areas = {{1, u"P/P", u"Porch", 190 + 1e-11, 58, 190, true, {}}, {1, u"P/P", u"Porch", 190, 86, 190, true, {}}};
    const std::vector<HostArea> host{{u"P/P", u"Porch", 190, 86, 1}, {u"P/P", u"Porch", 190 + 1e-11, 58, 1}};
    EXPECT_TRUE(Differences(host, file).empty());
}

} // namespace
