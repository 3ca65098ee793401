/*
 * Checks that the hit table turns a point into the key drawn there, or into null. The fixture
 * builds the table from the Black Layout, and the expected answers come from that layout's own key
 * rectangles as well as from fixed points. Edges, gaps and the total covered area are probed
 * separately, so a rectangle one pixel off shows up in one of them.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDevice.h"
#include "keypadcore/HitTable.h"
#include "keypadcore/KeyboardLayout.h"

namespace {

using Entities::Key;

// The layout is declared before the table, so it is destroyed after it and the key pointers the
// table returns stay valid throughout.
class HitTableTest : public ::testing::Test {
protected:
    TempDevice device;
    BlackLayout layout;
    HitTable table;
    void SetUp() override { table.Build(layout); }
};

} // namespace

TEST_F(HitTableTest, EveryKeyOwnsExactlyItsRectangle)
{
    const std::vector<Key*> keys = layout.Keys();
    for (const Key* key : keys) {
        SCOPED_TRACE(key->normalBitmapId);
        // Right and bottom are the last pixels inside: a key at x 23 that is 23 wide ends at 45,
        // and 46 is already outside.
        const int right = key->x + key->width - 1;
        const int bottom = key->y + key->height - 1;
        for (const auto& [x, y] : {std::pair{key->x, key->y}, {right, key->y}, {key->x, bottom}, {right, bottom},
                                  {key->x + key->width / 2, key->y + key->height / 2}})
            EXPECT_EQ(table.Lookup(x, y), key) << x << "," << y;
        // Just past each edge lies another key, a gap or the outside.
        for (const auto& [x, y] : {std::pair{key->x - 1, key->y}, {right + 1, key->y}, {key->x, key->y - 1},
                                  {key->x, bottom + 1}})
            EXPECT_NE(table.Lookup(x, y), key) << x << "," << y;
    }
}

TEST_F(HitTableTest, GapsAndOutsideHitNothing)
{
    struct Case {
        int x, y;
    };
    // The panel is 240 by 80, so x 240 and y 80 are the first points beyond it.
    const Case misses[] = {{188, 0}, {190, 10}, {191, 79}, {238, 0}, {239, 70}, {-1, 0},  {0, -1},
                           {240, 0}, {0, 80},   {100, 100}, {-5, -5}, {1000, 1}, {1, 1000}};
    for (const Case& c : misses)
        EXPECT_EQ(table.Lookup(c.x, c.y), nullptr) << c.x << "," << c.y;
    // Neighbours meet without a gap.
    const std::vector<Key*> keys = layout.Keys();
    EXPECT_EQ(table.Lookup(22, 0), keys[0]);
    EXPECT_EQ(table.Lookup(23, 0), keys[1]);
    EXPECT_EQ(table.Lookup(100, 31), keys[16]); // Insert
    EXPECT_EQ(table.Lookup(100, 32), keys[17]); // J
    EXPECT_EQ(table.Lookup(237, 79), keys[36]); // F
}

TEST_F(HitTableTest, KeysNeverOverlapAndAnEmptyTableHitsNothing)
{
    int covered = 0;
    for (int x = 0; x < 240; ++x)
        for (int y = 0; y < 80; ++y)
            covered += table.Lookup(x, y) != nullptr;
    int area = 0;
    for (const Key* key : layout.Keys())
        area += key->width * key->height;
    // Each point counts once however many keys claim it. Two keys of 100 pixels sharing 20 would
    // cover 180 against an area of 200, so equality rules out overlaps and keys reaching past the
    // panel.
    EXPECT_EQ(covered, area);
    table.Clear();
    EXPECT_EQ(table.Lookup(0, 0), nullptr);
}
