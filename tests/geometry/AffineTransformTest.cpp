/*
 * Pins how affine transforms combine, invert, compare and list their elements. Apply computes a
 * moved point from the public fields, independently of the class's own arithmetic, and
 * ExpectValues compares the six elements in the order m11, m12, m21, m22, dx, dy. The order
 * argument runs through much of it: 1 puts the new operation before the existing transform, 0 puts
 * it after, and the other values tried change nothing. Results that involve a rotation are
 * compared with a tolerance.
 */
#include "geometry/AffineTransform.h"
#include "geometry/Angles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ventrix::System::AffineTransform;
using Ventrix::System::Angle;

Point2D Apply(const AffineTransform& t, Point2D p)
{
    return {p.x * t.m11 + p.y * t.m21 + t.dx, p.x * t.m12 + p.y * t.m22 + t.dy};
}

void ExpectValues(const AffineTransform& t, const std::vector<double>& expected, double tolerance = 0.0)
{
    // A copy, because Elements returns one shared list that the next call refills.
    const std::vector<double> values = t.Elements();
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (tolerance == 0.0)
            EXPECT_EQ(values[i], expected[i]) << "element " << i;
        else
            EXPECT_NEAR(values[i], expected[i], tolerance) << "element " << i;
    }
}

TEST(AffineTransform, StartsAsTheIdentity)
{
    const AffineTransform t;
    EXPECT_TRUE(t.IsIdentity());
    EXPECT_TRUE(t == AffineTransform(1, 0, 0, 1, 0, 0));
    // Even 1e-300 in dy counts: the identity test allows no tolerance.
    EXPECT_FALSE(AffineTransform(1, 0, 0, 1, 0, 1e-300).IsIdentity());
}

TEST(AffineTransform, TimesItsInverseGivesTheIdentity)
{
    AffineTransform t;
    t.Rotate(Angle<double>(ANGLE_90));
    t.Translate(3, 4, 0);
    AffineTransform inverse = t;
    ASSERT_TRUE(inverse.Invert());
    for (const int order : {0, 1}) {
        AffineTransform product = t;
        product.Compose(inverse, order);
        ExpectValues(product, {1, 0, 0, 1, 0, 0}, 1e-12);
    }
    // (1, 0) turns to (0, 1) and then moves by (3, 4) to (3, 5), which the inverse takes back.
    const Point2D moved = Apply(t, {1, 0});
    const Point2D back = Apply(inverse, moved);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
}

TEST(AffineTransform, ASingularTransformDoesNotInvert)
{
    // The determinant is 1 * 4 - 2 * 2 = 0; a refused Invert has to leave the elements as they
    // were.
    AffineTransform t(1, 2, 2, 4, 0, 0);
    EXPECT_FALSE(t.IsInvertible());
    EXPECT_FALSE(t.Invert());
    EXPECT_TRUE(t == AffineTransform(1, 2, 2, 4, 0, 0));
    EXPECT_TRUE(AffineTransform(2, 0, 0, 3, 5, 6).IsInvertible());
}

TEST(AffineTransform, ScaleAndTranslateFollowTheOrder)
{
    for (const int order : {0, 1}) {
        AffineTransform scaled;
        scaled.Scale(2, 3, order);
        ExpectValues(scaled, {2, 0, 0, 3, 0, 0});
    }
    AffineTransform first(2, 0, 0, 3, 0, 0);
    // Order 1 shifts before scaling, so the shift is scaled too: (1 * 2, 1 * 3) = (2, 3). Order 0
    // below adds it unscaled.
    first.Translate(1, 1, 1);
    ExpectValues(first, {2, 0, 0, 3, 2, 3});
    AffineTransform last(2, 0, 0, 3, 0, 0);
    last.Translate(1, 1, 0);
    ExpectValues(last, {2, 0, 0, 3, 1, 1});

    AffineTransform moved(1, 0, 0, 1, 1, 1);
    // Left out, the order acts as 1: scaling comes first and the offset stays (1, 1). Order 0
    // below scales the offset as well, to (2, 3).
    moved.Scale(2, 3);
    ExpectValues(moved, {2, 0, 0, 3, 1, 1});
    moved.Scale(2, 3, 0);
    ExpectValues(moved, {4, 0, 0, 9, 2, 3});
}

// Order 1 applies the other transform first, order 0 last; the point
// (1, 0) shows which.
TEST(AffineTransform, ComposeRotateAndShearFollowTheOrder)
{
    // The shift adds 1 to x. Doubling first takes (1, 0) to (2, 0), then (3, 0); doubling last
    // gives (2, 0), then (4, 0).
    const AffineTransform shift(1, 0, 0, 1, 1, 0);
    const struct {
        const char* name;
        void (*combine)(AffineTransform&, int);
        Point2D otherFirst;
        Point2D otherLast;
    } cases[] = {
        {"compose", [](AffineTransform& t, int order) { t.Compose(AffineTransform(2, 0, 0, 2, 0, 0), order); },
         {3, 0}, {4, 0}},
        {"rotate", [](AffineTransform& t, int order) { t.Rotate(Angle<double>(ANGLE_90), order); }, {1, 1}, {0, 2}},
        {"shear", [](AffineTransform& t, int order) { t.Shear(0, 1, order); }, {2, 1}, {2, 2}},
        {"rotate at", [](AffineTransform& t, int order) { t.RotateAt(Angle<double>(ANGLE_180), {1, 1}, order); },
         {2, 2}, {0, 2}},
    };
    for (const auto& c : cases) {
        for (const int order : {1, 0}) {
            AffineTransform t = shift;
            c.combine(t, order);
            const Point2D expected = order == 1 ? c.otherFirst : c.otherLast;
            const Point2D p = Apply(t, {1, 0});
            EXPECT_NEAR(p.x, expected.x, 1e-12) << c.name << " order " << order;
            EXPECT_NEAR(p.y, expected.y, 1e-12) << c.name << " order " << order;
        }
        AffineTransform unchanged = shift;
        c.combine(unchanged, 2);
        EXPECT_TRUE(unchanged == shift) << c.name;
    }
}

TEST(AffineTransform, OtherOrdersChangeNothing)
{
    AffineTransform t(2, 0, 0, 3, 4, 5);
    t.Scale(7, 7, -1);
    t.Translate(7, 7, 2);
    EXPECT_TRUE(t == AffineTransform(2, 0, 0, 3, 4, 5));
}

TEST(AffineTransform, ComparisonsAreByteWise)
{
    const AffineTransform positive(1, 0, 0, 1, 0, 0);
    // As numbers -0.0 and 0.0 are equal; only their sign bits differ.
    const AffineTransform negative(1, -0.0, 0, 1, 0, 0);
    EXPECT_TRUE(positive != negative);
    EXPECT_TRUE(positive < negative);  // the sign byte of -0 is the larger
    EXPECT_FALSE(negative < positive);
    EXPECT_FALSE(positive < positive);
}

TEST(AffineTransform, ElementsIsOneListRefilledByEveryCall)
{
    const AffineTransform a(1, 2, 3, 4, 5, 6);
    const std::vector<double>& list = a.Elements();
    const std::vector<double> copied = list;
    EXPECT_EQ(copied, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // The list outlives this temporary and belongs to no single object, so the reference taken
    // from a now shows the identity; only the copy keeps 1 to 6.
    const std::vector<double>& again = AffineTransform().Elements();
    EXPECT_EQ(&again, &list);
    EXPECT_EQ(list, (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

} // namespace
