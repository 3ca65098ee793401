#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/AreaDefinition.h"
#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "tests/objects/AreaFakes.h"

namespace {

std::u16string DimensionText(const AREA_SEGMENT& side)
{
    return AreaWorld::LabelText(side, AREA_SEGMENT::DimensionLabel);
}

// An open outline of one straight side from the origin to the pen.
AREA_SHAPE_OBJECT& OneSide(AreaWorld& world, Point2D pen)
{
    AREA_SHAPE_OBJECT& shape = world.NewArea().Member();
    shape.SetStartPoint(0, 0);
    shape.AddLine(0, 0, false);
    shape.SetStartPoint(pen.x, pen.y);
    return shape;
}

// What one paint of the document draws as texts, in order.
std::vector<std::u16string> PaintedTexts(AreaWorld& world)
{
    world.screen.texts.clear();
    world.ui.OnPaint(ScreenRect{}, false);
    return world.screen.texts;
}

bool Shows(const std::vector<std::u16string>& texts, const std::u16string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// Labels are painted again and again with nothing changed: a change after
// one paint shows in the next, also one made through a corner's point.
TEST(AreaSideTest, AChangeAfterAPaintShowsInTheNextPaint)
{
    AreaWorld world;
    world.settings.minTextDisplaySize = 0;
    AREA_CONTAINER& area = world.NewArea();
    AreaDefinition definition{};
    SetDefinitionText(definition.code, u"GLA1");
    definition.factor = 1.0;
    definition.labelFont = DefaultLabelFont();
    definition.dimensionFont = DefaultLabelFont();
    area.SetDefinition(definition);
    AREA_SHAPE_OBJECT& shape = area.Member();
    for (Point2D corner : {Point2D{0, 0}, Point2D{10, 0}, Point2D{10, 10}, Point2D{0, 10}}) {
        shape.SetStartPoint(corner.x, corner.y);
        shape.AddLine(corner.x, corner.y, false);
    }
    shape.FinishOutline(false);
    PaintedTexts(world);
    ASSERT_TRUE(Shows(PaintedTexts(world), u"10'"));

    // A corner moved where a selection handle moves it: through the point.
    *shape.GetSegmentAt(1)->Vertex() = {12.5, 0};
    EXPECT_TRUE(Shows(PaintedTexts(world), u"12.5'"));

    shape.GetContainer()->SetUnit(UNIT_FEET_SHOWN_AS_METRES);
    EXPECT_TRUE(Shows(PaintedTexts(world), u"3.81"));
}

TEST(AreaSideTest, DimensionLabelFollowsTheSide)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = OneSide(world, {10, 0});
    AREA_SEGMENT& side = *shape.GetSegmentAt(0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(side), u"10'");

    // A move that rounds the same at 2 decimals keeps the label, yet the
    // shape still learns of it at the next drawing pass.
    shape.SetStartPoint(10.001, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    shape.SetStartPoint(10.004, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(side), u"10'");
    EXPECT_TRUE(side.TakeLabelChange());
    shape.SetStartPoint(10.006, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(side), u"10.006'");

    // A new unit relabels although nothing moved: 10 ft shows 3.048 m.
    shape.SetStartPoint(10, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    shape.GetContainer()->SetUnit(UNIT_FEET_SHOWN_AS_METRES);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(side), u"3.048");

    // Exactly zero long: no text; 0.004 ft is a length.
    shape.GetContainer()->SetUnit(0);
    shape.SetStartPoint(0, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(side), u"");
    AREA_SHAPE_OBJECT& shortOne = world.NewArea().Member();
    shortOne.SetStartPoint(20, 0);
    shortOne.AddLine(20, 0, false);
    shortOne.SetStartPoint(20.004, 0);
    shortOne.GetSegmentAt(0)->UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionText(*shortOne.GetSegmentAt(0)), u"0.004'");
}

TEST(AreaSideTest, FlipsAndDesktopVertex)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = world.NewArea().Member();
    shape.SetStartPoint(2, 3);
    shape.AddArc(2, 3, ANGLE_90, -1, false);
    AREA_SEGMENT& side = *shape.GetSegmentAt(0);
    const Point2D centre{5, 0};
    side.FlipAbout(false, &centre);
    EXPECT_DOUBLE_EQ(side.Vertex()->x, 8.0);
    EXPECT_DOUBLE_EQ(side.Vertex()->y, 3.0);
    EXPECT_EQ(side.GetSegmentData().arc.direction, 1);
    side.FlipAbout(false, &centre);
    EXPECT_EQ(side.GetSegmentData().arc.direction, -1);

    side.SetPen({0, 0, 0, 0, 3, PenStyle::Solid});
    VNF_OBJECT_TG_ENTITY_OBJECT solid;
    DesktopLabelMap labels;
    side.ExportDesktop(solid, labels);
    EXPECT_EQ(solid.EntityType(), DesktopEntityType::kVertex);
    const auto* vertex = solid.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    ASSERT_NE(vertex, nullptr);
    EXPECT_DOUBLE_EQ(vertex->x, 2.0);
    EXPECT_DOUBLE_EQ(vertex->y, 3.0);
    EXPECT_NEAR(vertex->bulge, -std::tan(PI / 8.0), 1e-15);
    EXPECT_DOUBLE_EQ(vertex->startWidth, 0.5);
    EXPECT_DOUBLE_EQ(vertex->endWidth, 0.5);
    // Sides divide by six: for a width of 5 that is a different double than
    // multiplying by a sixth.
    side.SetPen({0, 0, 0, 0, 5, PenStyle::Solid});
    VNF_OBJECT_TG_ENTITY_OBJECT five;
    side.ExportDesktop(five, labels);
    EXPECT_EQ(five.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()->startWidth, 5 / 6.0);
    side.SetPen({0, 0, 0, 0, 3, PenStyle::Dashed});
    VNF_OBJECT_TG_ENTITY_OBJECT dashed;
    side.ExportDesktop(dashed, labels);
    EXPECT_EQ(dashed.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>()->startWidth, 0.0);
}

TEST(AreaSideTest, InvisibleSidesDrawNothing)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = OneSide(world, {10, 0});
    AREA_SEGMENT& side = *shape.GetSegmentAt(0);
    world.screen.polylines.clear();
    side.Draw();
    EXPECT_EQ(world.screen.polylines.size(), 1u);
    side.SetPen({0, 0, 0, 0, 1, PenStyle::Invisible});
    side.Draw();
    EXPECT_EQ(world.screen.polylines.size(), 1u);
}
