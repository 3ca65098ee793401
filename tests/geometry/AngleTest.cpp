/*
 * Pins the arithmetic and comparisons of Angle on doubles: the operators act on the stored value
 * alone, without wrapping at a full turn or allowing a tolerance when comparing.
 */
#include "geometry/Angle.h"
#include "geometry/Angles.h"

#include <gtest/gtest.h>

namespace {

using A = Ventrix::System::Angle<double>;

TEST(Angle, ArithmeticKeepsTheValueUnwrapped)
{
    // A full turn plus a quarter stays one and a quarter turns, and four half turns stay 4 * PI,
    // so the constants are in radians.
    const struct {
        A result;
        double expected;
    } cases[] = {
        {A(1) + A(2), 3},
        {A(1) - A(2), -1},
        {-A(2), -2},
        {A(1.5) * A(2), 3},
        {A(1.5) * 2.0, 3},
        {A(3) / A(2), 1.5},
        {A(3) / 2.0, 1.5},
        {A(ANGLE_360) + A(ANGLE_90), ANGLE_360 + ANGLE_90},
        {A(-ANGLE_270) - A(ANGLE_180), -ANGLE_270 - ANGLE_180},
        {A(ANGLE_180) * 4.0, 4 * PI},
        {A(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.Value(), c.expected) << c.expected;
}

TEST(Angle, CompoundAssignmentsLeaveTheResultInTheLeftAngle)
{
    A a(1);
    a += A(2);
    EXPECT_EQ(a.Value(), 3);
    a -= A(0.5);
    EXPECT_EQ(a.Value(), 2.5);
    a *= A(2);
    EXPECT_EQ(a.Value(), 5);
    a /= A(4);
    EXPECT_EQ(a.Value(), 1.25);
    a = A(ANGLE_45);
    EXPECT_EQ(a.Value(), ANGLE_45);
}

TEST(Angle, ComparisonsAreExactOnTheValue)
{
    const A one(1);
    const A alsoOne(1);
    const A two(2);
    EXPECT_TRUE(one == alsoOne);
    EXPECT_FALSE(one != alsoOne);
    EXPECT_TRUE(one != two);
    EXPECT_TRUE(one < two && two > one);
    EXPECT_TRUE(one <= alsoOne && one >= alsoOne);
    EXPECT_FALSE(one >= two || two <= one);
    // In doubles 0.1 + 0.2 is slightly above 0.3, so a comparison with a tolerance would fail
    // here.
    EXPECT_FALSE(A(0.1 + 0.2) == A(0.3));
}

} // namespace
