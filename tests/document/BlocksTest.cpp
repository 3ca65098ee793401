/*
 * Checks the bounding box measured from a block's entities and the way the object store keeps
 * blocks by name and page. The bounds test builds small blocks through AddEntity and compares each
 * measured box with one worked out by hand. The store test adds the same name several times on two
 * pages and tells the copies apart by their base point.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <gtest/gtest.h>

#include "document/BlockBounds.h"
#include "formats/DesktopPayloads.h"
#include "tests/document/StoreFixture.h"

namespace {

// Appends an entity of the payload's own type and returns the payload for the caller to fill in.
// Fill it before adding to the same list again, since a growing vector may move its entities.
template <class Payload>
Payload& AddEntity(std::vector<VNF_OBJECT_TG_ENTITY_OBJECT>& list)
{
    VNF_OBJECT_TG_ENTITY_OBJECT& entity = list.emplace_back();
    entity.SetEntityType(Payload::kType);
    entity.payload = entity.CreateEntity(Payload::kType);
    return *entity.template PayloadAs<Payload>();
}

VNF_OBJECT_TG_BLOCK_OBJECT Named(const char* name)
{
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    block.header.blockName.Set(name);
    return block;
}

// One block with the box expected from it. Top is the larger y, so the y axis points up. Where
// measured is false the box is expected to be all zeros.
struct BoundsCase {
    const char* name;
    std::function<void(VNF_OBJECT_TG_BLOCK_OBJECT&)> build;
    bool measured;
    WorldRect box; // top, left, bottom, right
};

TEST(Blocks, BoundsOfTheEntities)
{
    const BoundsCase cases[] = {
        {"texts only", [](auto& b) { AddEntity<VNF_OBJECT_TG_TEXT_OBJECT>(b.entities.items); }, false, {}},
        {"a line and a point",
            [](auto& b) {
                // The start lies to the right of the end, so left and right must come from
                // comparing the x values, not from their order. The point raises the top from 3 to
                // 7.
                auto& line = AddEntity<VNF_OBJECT_TG_LINE_OBJECT>(b.entities.items);
                line.startX = 4;
                line.startY = 1;
                line.endX = -2;
                line.endY = 3;
                auto& point = AddEntity<VNF_OBJECT_TG_POINT_OBJECT>(b.entities.items);
                point.x = 0;
                point.y = 7;
            },
            true, {7, -2, 1, 4}},
        {"a circle",
            [](auto& b) {
                auto& circle = AddEntity<VNF_OBJECT_TG_CIRCLE_OBJECT>(b.entities.items);
                circle.centreX = 1;
                circle.centreY = 2;
                circle.radius = 3;
            },
            true, {5, -2, -1, 4}},
        // 350 to 10 degrees sweeps 20 degrees through 0, not 340 round the
        // other side.
        {"an arc across 0 degrees",
            [](auto& b) {
                // Both ends have x = 10 cos 10°, about 9.85, which is the left edge. The right
                // edge is the full radius of 10, reached where the arc crosses 0 degrees, so the
                // end points alone would give too small a box.
                auto& arc = AddEntity<VNF_OBJECT_TG_ARC_OBJECT>(b.entities.items);
                arc.radius = 10;
                arc.startAngle = 350;
                arc.endAngle = 10;
            },
            true, {10 * std::sin(10 * std::numbers::pi / 180), 10 * std::cos(10 * std::numbers::pi / 180), -10 * std::sin(10 * std::numbers::pi / 180), 10}},
        {"a poly-line with a half-circle bulge",
            [](auto& b) {
                auto& polyline = AddEntity<VNF_OBJECT_TG_POLYLINE_OBJECT>(b.entities.items);
                auto& first = AddEntity<VNF_OBJECT_TG_VERTEX_OBJECT>(polyline.vertices.items);
                // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees.
                // Over a chord of 4 the radius is 2, which puts the bottom at -2.
                first.bulge = 1.0; // to (4, 0), bulging below the chord
                auto& second = AddEntity<VNF_OBJECT_TG_VERTEX_OBJECT>(polyline.vertices.items);
                second.x = 4;
            },
            true, {0, 0, -2, 4}},
        {"a lone bulged vertex",
            [](auto& b) { AddEntity<VNF_OBJECT_TG_VERTEX_OBJECT>(b.entities.items).bulge = 0.5; }, false, {}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        VNF_OBJECT_TG_BLOCK_OBJECT block;
        c.build(block);
        // Filled with a value no case expects, so that a box left unwritten fails, including where
        // nothing could be measured. A vertex alone has no next point, so its bulge spans no arc
        // and gives no bounds.
        WorldRect box{9, 9, 9, 9};
        EXPECT_EQ(MeasureBlockBounds(block, box), c.measured);
        EXPECT_NEAR(box.top, c.box.top, 1e-9);
        EXPECT_NEAR(box.left, c.box.left, 1e-9);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-9);
        EXPECT_NEAR(box.right, c.box.right, 1e-9);
    }
}

TEST(Blocks, OneCopyPerNameAndPageFoundFromTheLowestPage)
{
    StoreWorld world;
    world.store.AppendPage();
    VNF_OBJECT_TG_BLOCK_OBJECT door = Named("DOOR");
    // The base point marks which of the three additions a stored copy came from.
    door.header.baseX = 1;
    world.store.AddBlock(door);
    door.header.baseX = 2;
    // The page already has a DOOR, so this one is dropped and the first stays, as the base point
    // of 1 found below shows.
    world.store.AddBlock(door);
    world.store.SetCurrentPage(2);
    door.header.baseX = 3;
    world.store.AddBlock(door);
    EXPECT_EQ(world.store.PageBlocks()[1].size(), 1u);
    EXPECT_EQ(world.store.PageBlocks()[2].size(), 1u);

    VNF_OBJECT_TG_BLOCK_OBJECT found;
    // Page 2 is current and has its own DOOR, yet the copy of page 1 is returned: the search goes
    // by page number and not by the current page.
    ASSERT_TRUE(world.store.FindBlock(u"DOOR", found));
    EXPECT_EQ(found.header.baseX, 1);
    EXPECT_FALSE(world.store.FindBlock(u"door", found)) << "names compare exactly";
    const WorldRect* box = world.store.BlockBounds(door);
    EXPECT_EQ(box->top, 0.0);
}

} // namespace
