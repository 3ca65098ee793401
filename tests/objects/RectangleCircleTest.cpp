/*
 * Checks the rectangle and circle objects from creation to output: hit testing, handles, dimension
 * labels, record storage, desktop entities and drawing. Each test starts from a fresh ShapeWorld,
 * asks Box or Circle for an attached shape, and reads back geometry, label text or what the screen
 * recorded. The world owns the shapes through pointers, so a returned reference stays valid while
 * further shapes are made and ends with the world. Attaching applies default settings, so a test
 * that needs other defaults changes them before it makes the shape.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formats/DesktopPayloads.h"
#include "objects/CircleContainer.h"
#include "objects/RectangleContainer.h"
#include "tests/objects/ShapeFixture.h"

namespace {

// The corners run from the origin along the x axis, then up and back, so corner 2 is the far one,
// (10, 5) by default. Tests index CornersRef with this order in mind.
RECTANGLE_CONTAINER& Box(ShapeWorld& world, double w = 10, double h = 5)
{
    auto& box = world.Make<RECTANGLE_CONTAINER>();
    box.SetCorners({0, 0}, {w, 0}, {w, h}, {0, h});
    return box;
}

// The radius is passed on unchecked, which lets a test set up a negative one.
CIRCLE_CONTAINER& Circle(ShapeWorld& world, Point2D centre, double radius)
{
    auto& circle = world.Make<CIRCLE_CONTAINER>();
    circle.SetGeometry({centre, radius});
    return circle;
}

struct HitCase {
    const char* what;
    Point2D p;
    double tolerance;
    bool hit;
    // Read for hits alone; in a row that expects a miss the value has no effect.
    double distanceAfter;
};

// All hits in one table must return the same handle, the one with handleIndex, wherever the point
// lies on the shape.
void CheckHits(SELECTABLE_OBJECT& shape, std::int32_t handleIndex, std::initializer_list<HitCase> cases)
{
    for (const HitCase& c : cases) {
        // HitTest takes the tolerance and hands back the distance through the same variable, so it
        // gets a copy and the row keeps its value for the comparison.
        double d = c.tolerance;
        SELECTION_POINT* handle = shape.HitTest(&c.p, &d);
        EXPECT_EQ(handle != nullptr, c.hit) << c.what;
        if (handle) {
            EXPECT_EQ(handle->Index(), handleIndex) << c.what;
            EXPECT_NEAR(d, c.distanceAfter, 1e-12) << c.what;
        } else {
            // A miss must leave the caller's value untouched, hence the exact comparison.
            EXPECT_EQ(d, c.tolerance) << c.what;
        }
    }
}

TEST(RectangleContainer, HitTestTable)
{
    ShapeWorld world;
    auto& box = Box(world, 100, 50);
    // The rectangle reports distance 0 even for a point 0.5 outside, as long as it is within the
    // tolerance of 1. The point at x = 102 is 2 away and misses.
    CheckHits(box, 6,
              {
                  {"inside, far from the sides", {50, 25}, 1, true, 0},
                  {"on a side", {100, 25}, 1, true, 0},
                  {"near, outside within the tolerance", {100.5, 25}, 1, true, 0},
                  {"off", {102, 25}, 1, false, 0},
              });
}

TEST(CircleContainer, HitTestTable)
{
    ShapeWorld world;
    auto& circle = Circle(world, {0, 0}, 10);
    // The circle reports the true gap outside its curve: 10.1 - 10 gives 0.1. The point (9.9, 9.9)
    // is inside the bounding square but about 14 from the centre, so it shows that the bounds
    // alone do not decide a hit.
    CheckHits(circle, 10,
              {
                  {"inside", {3, 3}, 0.5, true, 0},
                  {"on the curve", {10, 0}, 0.5, true, 0},
                  {"near, 0.1 outside", {10.1, 0}, 0.5, true, 0.1},
                  {"off, 0.6 outside", {10.6, 0}, 0.5, false, 0},
                  {"in the bounds' corner, off the curve", {9.9, 9.9}, 0.5, false, 0},
              });
}

TEST(RectangleContainer, HandlesAndLabelsAtAttach)
{
    ShapeWorld world;
    // Set before the box is made, because the brush is taken from the settings on attach.
    world.settings.defaultBrush = {1, 2, 3, 0, 1};
    auto& box = Box(world);
    EXPECT_EQ(box.GetBrush()->blue, 3);
    EXPECT_EQ(box.GetBrush()->filled, 1);
    EXPECT_EQ(box.LabelCount(), 2u);
    EXPECT_EQ(box.QueryDimensions(), 0) << "labels start hidden";
    std::vector<std::int32_t> indexes;
    LLIST handles = box.GetHandles();
    for (void* h = handles.First(); h; h = handles.Next())
        indexes.push_back(static_cast<SELECTION_POINT*>(h)->Index());
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{6, 7, 8, 9}));
    // The last handle, index 9, writes through to corner 3, so handles and corners share one
    // geometry.
    static_cast<SELECTION_POINT*>(handles.Last())->SetPoint({-1, 6});
    EXPECT_EQ(box.CornersRef()[3].x, -1);

    LLIST hit;
    double d = 1;
    const Point2D inside{2, 2};
    // The nearest corner, (0, 0), is about 2.83 from the point and the limit is 1, yet all four
    // handles are collected: a point inside the box takes the whole shape.
    EXPECT_TRUE(box.HitTestHandles(&inside, hit, &d));
    EXPECT_EQ(hit.Count(), 4u);
}

TEST(RectangleContainer, SideLabelsInFeetAndMetric)
{
    struct Case {
        std::int32_t unit;
        // Unit 1 converts from feet: 10 x 0.3048 = 3.048 shows as 3.05, and 5 x 0.3048 = 1.524 as
        // 1.52. Unit 3 shows the plain number without a foot mark.
        std::u16string first, second;
    } const cases[] = {{0, u"10'", u"5'"}, {1, u"3.05", u"1.52"}, {3, u"10", u"5"}};
    for (const Case& c : cases) {
        ShapeWorld world;
        world.settings.currentUnit = c.unit;
        auto& box = Box(world);
        box.UpdateLabel(1, 0);
        box.UpdateLabel(2, 1);
        EXPECT_EQ(LabelText(box, 0), c.first) << "unit " << c.unit;
        EXPECT_EQ(LabelText(box, 1), c.second) << "unit " << c.unit;
    }
}

TEST(RectangleContainer, AChangeRefreshesEachSideLabelOnce)
{
    ShapeWorld world;
    auto& box = Box(world);
    // Brings both labels up to date first, so that later refreshes can only come from the changes
    // below.
    box.UpdateLabel(1, 0);
    box.UpdateLabel(2, 1);
    auto* first = dynamic_cast<TEXT_INFO*>(box.FindLabel(0));
    auto* second = dynamic_cast<TEXT_INFO*>(box.FindLabel(1));

    // Moves below a hundredth are no change.
    for (std::size_t i = 0; i < 4; ++i) {
        box.CornersRef()[i].x += 0.001;
        box.CornersRef()[i].y += 0.001;
    }
    // The placeholder texts reveal a refresh: if UpdateLabel rewrites a label, its letter is
    // replaced by a length.
    first->SetLabelText(u"a");
    second->SetLabelText(u"b");
    box.UpdateLabel(1, 0);
    box.UpdateLabel(2, 1);
    EXPECT_EQ(LabelText(box, 0), u"a");
    EXPECT_EQ(LabelText(box, 1), u"b");

    // The first side now runs from 0.001 to 20, which is 19.999 and shows as 20'. The second side
    // keeps its length of 5, yet its label is refreshed too, since a change anywhere in the
    // corners makes both labels due.
    box.CornersRef()[1].x = 20;
    box.CornersRef()[2].x = 20;
    box.UpdateLabel(2, 1);
    EXPECT_EQ(LabelText(box, 1), u"5'") << "the first label to draw takes the change";
    box.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(box, 0), u"20'") << "and the other is still due";
    first->SetLabelText(u"a");
    box.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(box, 0), u"a") << "a third drawing refreshes nothing";
}

TEST(CircleContainer, NegativeRadiusBoundsAndDiameterLabel)
{
    ShapeWorld world;
    // The bounds use the size of the radius without its sign: 5 - 2 = 3 and 5 + 2 = 7. Top is the
    // larger y, as y grows upwards.
    auto& circle = Circle(world, {5, 5}, -2);
    WorldRect r;
    circle.GetBounds(r);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(r.right, 7);
    circle.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(circle, 0), u"4'");

    world.settings.currentUnit = 1;
    auto& metric = Circle(world, {0, 0}, 5);
    metric.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(metric, 0), u"3.05");
    // The shown text is 3.05 before and after so small a change, so the placeholder "x" is what
    // proves the refresh. The rectangle, by contrast, ignores moves below a hundredth.
    metric.GeometryRef()->radius += 1e-12;
    dynamic_cast<TEXT_INFO*>(metric.FindLabel(0))->SetLabelText(u"x");
    metric.UpdateLabel(1, 0);
    EXPECT_EQ(LabelText(metric, 0), u"3.05") << "any change of the radius counts";
}

TEST(RectangleAndCircle, RecordRoundTrips)
{
    ShapeWorld world;
    auto& box = Box(world);
    // The colour is packed with red in the lowest byte, so the middle byte 02 comes back as green.
    box.SetBrush(0x00030201, 1);
    LLIST records = box.Save();
    const std::vector<std::int32_t> boxTypes = RecordTypes(records);
    // Only the tail is compared, so the shared records ahead of it may change freely. 105 stands
    // for a mark with the value 5.
    EXPECT_EQ(std::vector<std::int32_t>(boxTypes.end() - 4, boxTypes.end()),
              (std::vector<std::int32_t>{105, 6, 9, 11}));
    auto& loadedBox = world.Make<RECTANGLE_CONTAINER>();
    loadedBox.Load(records);
    // The caller owns the saved list and frees it after loading; the checks that follow read the
    // box's own data.
    FreeRecordList(records);
    EXPECT_EQ(loadedBox.CornersRef()[2].x, 10);
    EXPECT_EQ(loadedBox.CornersRef()[2].y, 5);
    EXPECT_EQ(loadedBox.GetBrush()->green, 2);

    auto& circle = Circle(world, {1, 2}, 3);
    records = circle.Save();
    EXPECT_EQ(RecordTypes(records).back(), 12);
    auto& loadedCircle = world.Make<CIRCLE_CONTAINER>();
    loadedCircle.Load(records);
    FreeRecordList(records);
    EXPECT_EQ(loadedCircle.GeometryRef()->centre.y, 2);
    EXPECT_EQ(loadedCircle.GeometryRef()->radius, 3);

    LLIST withoutCorners = PackPageUnit(1, 0);
    // The box starts with real corners, so the zeros below prove that Load clears them when the
    // list holds none.
    auto& empty = Box(world);
    empty.Load(withoutCorners);
    FreeRecordList(withoutCorners);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(empty.CornersRef()[i].x, 0);
        EXPECT_EQ(empty.CornersRef()[i].y, 0);
    }
}

const VNF_OBJECT_TG_POLYLINE_OBJECT& Polyline(const VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    return *entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
}

// Returns a changeable reference so a test can alter an exported vertex. The entity must hold a
// polyline; an index past the end throws.
VNF_OBJECT_TG_VERTEX_OBJECT& VertexAt(VNF_OBJECT_TG_ENTITY_OBJECT& entity, std::size_t i)
{
    return *entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()->vertices.items.at(i)
                .PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
}

TEST(RectangleContainer, ExportsAClosedPolylineOfItsCorners)
{
    ShapeWorld world;
    auto& box = Box(world);
    // The pen's 12 is exported as a vertex width of 2, a sixth of it.
    box.SetPen({0, 0, 0, 0, 12, 0});
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    DesktopLabelMap labels;
    box.ExportDesktop(entity, labels);
    ASSERT_EQ(entity.EntityType(), DesktopEntityType::kPolyline);
    EXPECT_EQ(Polyline(entity).flags, VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed);
    ASSERT_EQ(Polyline(entity).vertices.items.size(), 4u);
    EXPECT_EQ(VertexAt(entity, 2).x, 10);
    EXPECT_EQ(VertexAt(entity, 2).y, 5);
    EXPECT_EQ(VertexAt(entity, 3).bulge, 0);
    EXPECT_DOUBLE_EQ(VertexAt(entity, 0).startWidth, 2);

    box.ImportDesktop(entity, labels);
    EXPECT_EQ(box.CornersRef()[2].x, 10) << "a box is never read back";
}

TEST(CircleContainer, DesktopRoundTripAndRecognition)
{
    ShapeWorld world;
    auto& circle = Circle(world, {3, -4}, 2.5);
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    DesktopLabelMap labels;
    circle.ExportDesktop(entity, labels);
    EXPECT_EQ(entity.common.layerName.Text(), "") << "a circle drawn here has no layer";
    EXPECT_EQ(Polyline(entity).flags, VNF_OBJECT_TG_POLYLINE_OBJECT::kClosed);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle, and two
    // such arcs close the full one.
    ASSERT_EQ(Polyline(entity).vertices.items.size(), 2u);
    EXPECT_NEAR(VertexAt(entity, 0).bulge, 1, 1e-15);

    auto& back = world.Make<CIRCLE_CONTAINER>();
    back.ImportDesktop(entity, {});
    EXPECT_NEAR(back.GeometryRef()->centre.x, 3, 1e-12);
    EXPECT_NEAR(back.GeometryRef()->centre.y, -4, 1e-12);
    EXPECT_NEAR(back.GeometryRef()->radius, 2.5, 1e-12);

    // With opposite signs the second arc runs back along the first instead of completing the
    // circle, so the import must refuse it and leave the new object's radius at 0.
    VertexAt(entity, 1).bulge = -VertexAt(entity, 1).bulge;
    auto& notACircle = world.Make<CIRCLE_CONTAINER>();
    notACircle.ImportDesktop(entity, {});
    EXPECT_EQ(notACircle.GeometryRef()->radius, 0) << "bulges 1 and -1 are no circle";

    VNF_OBJECT_TG_ENTITY_OBJECT desktopCircle;
    desktopCircle.SetEntityType(DesktopEntityType::kCircle);
    // The payload has to be created to match the entity type before PayloadAs can give access to
    // its fields.
    desktopCircle.payload = desktopCircle.CreateEntity(DesktopEntityType::kCircle);
    auto* record = desktopCircle.PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>();
    record->centreX = 7;
    record->centreY = 8;
    record->radius = 9;
    desktopCircle.common.layerName.Set("WALLS");
    auto& imported = world.Make<CIRCLE_CONTAINER>();
    imported.ImportDesktop(desktopCircle, {});
    EXPECT_EQ(imported.GeometryRef()->radius, 9);
    EXPECT_EQ(imported.GeometryRef()->centre.x, 7);
    // A second entity shows that the layer name was kept by the object between import and export.
    VNF_OBJECT_TG_ENTITY_OBJECT again;
    imported.ExportDesktop(again, labels);
    EXPECT_EQ(again.common.layerName.Text(), "WALLS");
}

TEST(RectangleAndCircle, DrawThroughTheRenderer)
{
    ShapeWorld world;
    auto& box = Box(world);
    auto& circle = Circle(world, {50, 50}, 10);
    box.Draw();
    circle.Draw();
    EXPECT_EQ(world.screen.polygons.size(), 1u);
    EXPECT_EQ(world.screen.ellipses.size(), 1u);
}

} // namespace
