/*
 * Checks bounding rectangles, their growth by points, rectangles and arcs, and their fitting to an
 * aspect ratio. WorldRect values are written top, left, bottom, right with y up, so top is the
 * larger y. The extend functions change the rectangle they are given, and the tests carry one
 * rectangle through several calls, so the order of those calls matters.
 */
#include "geometry/RectGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <tuple>

#include "geometry/Angles.h"

namespace {

void ExpectRect(const WorldRect& r, double top, double left, double bottom, double right)
{
    EXPECT_NEAR(r.top, top, 1e-12);
    EXPECT_NEAR(r.left, left, 1e-12);
    EXPECT_NEAR(r.bottom, bottom, 1e-12);
    EXPECT_NEAR(r.right, right, 1e-12);
}

TEST(RectGeometry, BoundsOfSegmentsAndBoxes)
{
    ExpectRect(SegmentBounds({{3, -1}, {1, 2}}), 2, 1, -1, 3);
    const std::array<Point2D, 4> turned{{{0, 1}, {1, 0}, {2, 1}, {1, 2}}};
    ExpectRect(CornersBounds(turned), 2, 0, 0, 2);
    // A square standing on its corner has bounds but no aligned box, and the answer is an all-zero
    // rectangle.
    ExpectRect(AlignedBoxRect(turned), 0, 0, 0, 0);
    const std::array<Point2D, 4> box{{{3, 1}, {0, 1}, {0, 4}, {3, 4}}};
    ExpectRect(AlignedBoxRect(box), 4, 0, 1, 3);
    // The alignment test is exact: an error of 1e-12 in one corner is enough to refuse the box.
    const std::array<Point2D, 4> almost{{{3, 1}, {0, 1 + 1e-12}, {0, 4}, {3, 4}}};
    ExpectRect(AlignedBoxRect(almost), 0, 0, 0, 0);
    // The tools' name for it fills the rectangle they hand in.
    WorldRect out{9, 9, 9, 9};
    RectFromCorners(out, box);
    ExpectRect(out, 4, 0, 1, 3);
    RectFromCorners(out, turned);
    ExpectRect(out, 0, 0, 0, 0);
}

TEST(RectGeometry, ExtendByPointRectAndArc)
{
    WorldRect r{1, 0, 0, 1};
    ExtendRectByPoint(r, {0.5, 0.5}, 0);
    ExpectRect(r, 1, 0, 0, 1);
    // The margin is added beyond the point: right becomes 3 + 0.5 and bottom -2 - 0.5, while top
    // and left already enclose it.
    ExtendRectByPoint(r, {3, -2}, 0.5);
    ExpectRect(r, 1, 0, -2.5, 3.5);
    // A point within the margin of a side still moves that side out.
    ExtendRectByPoint(r, {0.2, 0.5}, 0.5);
    ExpectRect(r, 1, -0.3, -2.5, 3.5);

    WorldRect s{1, 0, 0, 1};
    ExtendRectByRect(s, {5, 0.5, 0.5, 0.7}, 0);
    ExpectRect(s, 5, 0, 0, 1);

    // The half circle below its chord reaches down to -1; the margin applies
    // to its end points only.
    WorldRect a{0, 0, 0, 0};
    ExtendRectByArc(a, {{0, 0}, {2, 0}, PI, 1}, 0.25);
    ExpectRect(a, 0.25, -0.25, -1, 2.25);
    WorldRect major{0, 0, 0, 0};
    // Three quarters of a circle about (1, -1) with radius √2. The circle's top falls in the
    // missing quarter, so the rectangle's top stays at 0.
    ExtendRectByArc(major, {{0, 0}, {2, 0}, ANGLE_270, 1}, 0);
    ExpectRect(major, 0, 1 - std::sqrt(2.0), -1 - std::sqrt(2.0), 1 + std::sqrt(2.0));
}

TEST(RectGeometry, Aspect)
{
    const WorldRect wide{1, 0, 0, 2};
    const WorldRect square{1, 0, 0, 1};
    // The missing dimension grows about the centre: 2 by 1 becomes 2 by 2, half a unit added above
    // and below.
    ExpectRect(ExpandRectToAspect(wide, square), 1.5, 0, -0.5, 2);
    ExpectRect(ExpandRectToAspect(square, wide), 1, -0.5, 0, 1.5);
    ExpectRect(ExpandRectToAspect(wide, wide), 1, 0, 0, 2);
    ExpectRect(WidthToAspect(wide, square), 1, 0.5, 0, 1.5); // may shrink
    ExpectRect(HeightToAspect(wide, square), 1.5, 0, -0.5, 2);
    // The result still covers the old rectangle, plus the margin. From x = 0.25 the farther side
    // is 0.75 away, so the half width is 0.75 + 0.5; from y = 1.5 it is 1.5 away, so the half
    // height is 2.
    ExpectRect(RectCentredOn({2, 0, 0, 1}, {0.25, 1.5}, 0.5), 3.5, -1, -0.5, 1.5);
    EXPECT_EQ(ComponentMax({1, 5}, {2, 3}).x, 2);
    EXPECT_EQ(ComponentMax({1, 5}, {2, 3}).y, 5);
    EXPECT_EQ(ComponentMin({1, 5}, {2, 3}).y, 3);
    const WorldRectLTRB reordered = ReorderRect({4, 1, 2, 3});
    EXPECT_EQ(std::tie(reordered.left, reordered.top, reordered.right, reordered.bottom), std::make_tuple(1.0, 4.0, 3.0, 2.0));
}

} // namespace
