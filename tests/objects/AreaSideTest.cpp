#include <gtest/gtest.h>

#include <cmath>

#include "formats/DesktopPayloads.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "tests/objects/AreaFakes.h"

namespace {

AreaTestLabel& DimensionLabel(AREA_SEGMENT& side)
{
    return *static_cast<AreaTestLabel*>(side.FindLabel(AREA_SEGMENT::DimensionLabel));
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

} // namespace

TEST(AreaSideTest, DimensionLabelFollowsTheSide)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = OneSide(world, {10, 0});
    AREA_SEGMENT& side = *shape.GetSegmentAt(0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).measure, 10.0);

    // A move that rounds the same at 2 decimals keeps the label, yet the
    // shape still learns of it at the next drawing pass.
    shape.SetStartPoint(10.001, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    shape.SetStartPoint(10.004, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).measure, 10.0);
    EXPECT_TRUE(side.TakeLabelChange());
    shape.SetStartPoint(10.006, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).measure, 10.006);

    // A new unit relabels although nothing moved: 10 ft shows 3.048 m.
    shape.SetStartPoint(10, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    side.SetUnit(UNIT_FEET_SHOWN_AS_METRES);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).measure, 3.048);

    // Exactly zero long: no text; 0.004 ft is a length.
    shape.SetStartPoint(0, 0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).text, u"");
    shape.SetStartPoint(0.004, 0);
    side.SetUnit(0);
    side.UpdateLabel(0, AREA_SEGMENT::DimensionLabel);
    EXPECT_EQ(DimensionLabel(side).text, u"#");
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
    VNF_OBJECT_TG_VERTEX_OBJECT vertex;
    side.ExportVertex(vertex);
    EXPECT_NEAR(vertex.bulge, -std::tan(PI / 8.0), 1e-15);
    EXPECT_DOUBLE_EQ(vertex.startWidth, 0.5);
    side.SetPen({0, 0, 0, 0, 3, PenStyle::Dashed});
    side.ExportVertex(vertex);
    EXPECT_EQ(vertex.startWidth, 0.0);
}

TEST(AreaSideTest, InvisibleSidesDrawNothing)
{
    AreaWorld world;
    AREA_SHAPE_OBJECT& shape = OneSide(world, {10, 0});
    AREA_SEGMENT& side = *shape.GetSegmentAt(0);
    world.screen.lines.clear();
    side.Draw();
    EXPECT_EQ(world.screen.lines.size(), 1u);
    side.SetPen({0, 0, 0, 0, 1, PenStyle::Invisible});
    side.Draw();
    EXPECT_EQ(world.screen.lines.size(), 1u);
}
