/*
 * Checks what areas draw and what their labels say, using a screen that records brushes, polygons
 * and ellipses in place of pixels. Most tests build the same 10 by 20 rectangle in a fresh
 * AreaWorld, adjust the settings or the pen, then draw it or refresh its labels. The recordings
 * add up over several Draw calls, so the later checks in a test count from the earlier ones. Fills
 * and size labels are checked after FinishOutline; the pen marks and offsets are checked on an
 * outline still open.
 */
#include <gtest/gtest.h>

#include "geometry/MeasureText.h"
#include "styles/Unicode2D.h"
#include "tests/objects/AreaFakes.h"
#include "tests/support/TempDevice.h"

namespace {

// A plain area whose only colour is a blue pen, so the shade of its fill is easy to work out.
AreaDefinition BlueDefinition()
{
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"ZZZ9");
    definition.factor = 1.0;
    definition.positive = 1;
    definition.postAreaCalc = 1;
    definition.linePen.blue = 255;
    return definition;
}

// Lays the corners (0, 0), (10, 0), (10, 20), (0, 20) and leaves the outline open with the pen on
// the last one; the caller closes it. The area belongs to the world's store, so the reference must
// not outlive the world.
AREA_CONTAINER& Rectangle(AreaWorld& world, const AreaDefinition& definition, std::int32_t kind = 0)
{
    AREA_CONTAINER& area = world.NewArea();
    area.Member().SetKind(kind);
    area.SetDefinition(definition);
    for (const Point2D p : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 20}, Point2D{0, 20}}) {
        area.Member().SetStartPoint(p.x, p.y);
        area.Member().AddLine(p.x, p.y, true);
    }
    return area;
}

} // namespace

TEST(AreaDrawingTest, ShadedFills)
{
    AreaWorld world;
    world.settings.autoShadeArea = 1;
    AREA_CONTAINER& area = Rectangle(world, BlueDefinition());
    area.Member().FinishOutline(false);
    area.Member().Draw();
    ASSERT_EQ(world.screen.brushes.size(), 1u);
    // Each channel moves 0.88 of the way to 255, the world's fillFactor: 0 becomes 224.4, cut to
    // 224, while blue is at 255 already.
    EXPECT_EQ(world.screen.brushes[0].red, 224);
    EXPECT_EQ(world.screen.brushes[0].green, 224);
    EXPECT_EQ(world.screen.brushes[0].blue, 255);

    // Full dimming turns the fill white, yet it is still drawn and recorded as a second brush.
    area.Member().SetDimAmount(1.0f);
    area.Member().Draw();
    EXPECT_EQ(world.screen.brushes[1].red, 255);
    EXPECT_EQ(world.screen.brushes[1].green, 255);

    // A polyline never shows a fill.
    AREA_CONTAINER& line = Rectangle(world, BlueDefinition(), AREA_SHAPE_OBJECT::KindPolyline);
    line.Member().FinishPolyline(false);
    line.Member().Draw();
    EXPECT_EQ(world.screen.brushes.size(), 2u);
}

TEST(AreaDrawingTest, SizeLabelTextByUnit)
{
    // The rectangle measures 200 square feet. Unit 1 converts it, 200 x 0.09290304 = 18.580608;
    // unit 3 writes the metre suffix without converting, and unit 2 has no suffix.
    const struct {
        std::int32_t unit;
        std::u16string suffix;
        double size;
    } cases[] = {{0, u"ft\u00b2", 200.0}, {1, u"m\u00b2", 18.580608}, {2, u"", 200.0}, {3, u"m\u00b2", 200.0}};
    for (const auto& c : cases) {
        AreaWorld world;
        world.settings.decimalPlaces = 1;
        AREA_CONTAINER& area = Rectangle(world, BlueDefinition());
        area.SetUnit(c.unit);
        area.Member().FinishOutline(false);
        area.Member().RefreshAreaLabels();
        EXPECT_EQ(AreaWorld::LabelText(area.Member(), AREA_SHAPE_OBJECT::SizeLabel),
                  FormatMeasure(c.size, 1, true) + c.suffix)
            << c.unit;
    }
}

// Closing places the size label in the middle of the outline's bounds and
// the name label its own height above it, not where they were created.
TEST(AreaDrawingTest, ClosingCentresTheSizeLabelWithTheNameAboveIt)
{
    AreaWorld world;
    AreaDefinition definition = BlueDefinition();
    SetDefinitionText(definition.name, u"Living");
    definition.postName = 1;
    definition.labelFont.height = -6;
    AREA_CONTAINER& area = Rectangle(world, definition);
    area.Member().FinishOutline(false);
    // Returns an all-zero box when the label is missing, so the height assertions below stop the
    // test.
    const auto box = [&](std::int32_t kind) {
        auto* label = dynamic_cast<TEXT_INFO*>(area.Member().FindLabel(kind));
        SegmentRecord diagonal{};
        EXPECT_NE(label, nullptr) << kind;
        if (label) {
            // A label that is shown lies on the same page as its area.
            EXPECT_EQ(label->GetPage(), area.GetPage()) << kind << " shown";
            label->GetTextBox(diagonal);
        }
        return diagonal;
    };
    const SegmentRecord size = box(AREA_SHAPE_OBJECT::SizeLabel);
    const SegmentRecord name = box(AREA_SHAPE_OBJECT::NameLabel);
    // World y grows upwards and a box starts at its top, so the start has the larger y.
    ASSERT_GT(size.start.y - size.end.y, 0) << "the size label has a height";
    ASSERT_GT(name.start.y - name.end.y, 0) << "the name label has a height";
    // The 10 by 20 rectangle's middle is (5, 10); a box runs from its top
    // left to its bottom right.
    EXPECT_NEAR((size.start.x + size.end.x) / 2, 5, 1e-9);
    EXPECT_NEAR((size.start.y + size.end.y) / 2, 10, 1e-9);
    EXPECT_NEAR((name.start.x + name.end.x) / 2, 5, 1e-9);
    EXPECT_NEAR(name.end.y, size.start.y, 1e-9) << "the name's bottom on the size's top";
}

TEST(AreaDrawingTest, ArrowheadAtThePenAndADotAtThePointOfBeginning)
{
    AreaWorld world;
    AREA_CONTAINER& area = Rectangle(world, BlueDefinition());
    // Moves the pen 2.5 away from the last vertex, (0, 20), which gives the arrowhead a side to
    // sit on.
    area.Member().SetStartPoint(2.5, 20);
    area.Member().Draw();
    EXPECT_EQ(world.screen.polygons.size(), 1u);
    POINT beginning{};
    ASSERT_TRUE(world.screen.WorldToScreenPoint(beginning, {0, 0}));
    ASSERT_EQ(world.screen.ellipses.size(), 1u);
    EXPECT_TRUE(world.screen.rectangles.empty());
    const ScreenRect dot = world.screen.ellipses[0];
    // From 3 before to 4 after: with the right and bottom edges exclusive, the dot is 7 pixels
    // wide and centred on the point.
    EXPECT_EQ(dot.left, beginning.x - 3);
    EXPECT_EQ(dot.top, beginning.y - 3);
    EXPECT_EQ(dot.right, beginning.x + 4);
    EXPECT_EQ(dot.bottom, beginning.y + 4);
    area.Member().SetStartPoint(0, 20);
    area.Member().Draw();
    EXPECT_EQ(world.screen.polygons.size(), 1u) << "the pen on the last vertex draws no arrowhead";
}

TEST(AreaDrawingTest, NewAreaCodesGetADisplayEntry)
{
    TempDevice device;
    AreaWorld world;
    AreaAttributeMap map;
    // Attached before the area is made, because giving the area its definition is what adds the
    // entry.
    world.members.areaAttributes = &map;
    world.settings.perDeviceAreaDisplay = 1;
    AREA_CONTAINER& area = Rectangle(world, BlueDefinition());
    // The entry alone does not change the display; the override starts with ApplyAreaAttributes.
    EXPECT_FALSE(area.Member().DisplayOverride().enabled);
    ASSERT_NE(map.Find("ZZZ9"), nullptr);
    EXPECT_EQ(map.Find("ZZZ9")->pen.blue, 255);
    area.Member().ApplyAreaAttributes();
    EXPECT_TRUE(area.Member().DisplayOverride().enabled);
    EXPECT_EQ(area.Member().DisplayOverride().pen.blue, 255);
}

TEST(AreaDrawingTest, OffsetFromThePointOfBeginning)
{
    AreaWorld world;
    world.settings.showAlignment = 1;
    world.settings.decimalPlaces = 2;
    AREA_CONTAINER& area = Rectangle(world, BlueDefinition());
    area.Member().SetStartPoint(4, -3);
    MULTIFONT_UNICODE2D horizontal;
    MULTIFONT_UNICODE2D vertical;
    area.Member().BuildSideText(horizontal, vertical);
    // The sign goes into the leading letter and the number stays positive: -3 down gives "c3".
    EXPECT_EQ(horizontal.GetText(), u"a4");
    EXPECT_EQ(vertical.GetText(), u"c3");

    MULTIFONT_UNICODE2D atStartH;
    MULTIFONT_UNICODE2D atStartV;
    // 0.001 rounds to zero at two decimals, so the pen counts as being on the point of beginning.
    area.Member().SetStartPoint(0.001, 0);
    area.Member().BuildSideText(atStartH, atStartV);
    EXPECT_EQ(atStartH.GetText(), u"");
    EXPECT_EQ(atStartV.GetText(), u"@POB");
}
