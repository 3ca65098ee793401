/*
 * Checks rounding, powers, unit conversion and digit counting at the inputs where the answer
 * changes. The rounding tables sit on both sides of a threshold slightly below one half, and the
 * integer versions add overflow and NaN. Exact equality is used where the last bit matters, and
 * EXPECT_DOUBLE_EQ where a result in feet may differ by a few units in the last place.
 */
#include "geometry/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

struct RoundCase {
    double x;
    double expected;
};

TEST(Numeric, RoundHalfAwayBiasesHalvesAwayFromZero)
{
    // The two signs do not mirror each other near a half: 0.4999999 goes up to 1, while -0.4999999
    // goes to 0.
    const RoundCase cases[] = {
        {0.5, 1},        {-0.5, -1},       {1.5, 2},   {-1.5, -2},  {2.5, 3},
        {-2.5, -3},      {2.49999989, 2},  {0.4999999, 1}, {-0.4999999, 0}, {0.49999989, 0},
        {-0.49999989, 0}, {1e15 + 0.5, 1e15 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(Numeric, RoundToIntUsesTheSevenNinesThreshold)
{
    // Values beyond the 32-bit range stop at its limits, and NaN becomes 0.
    const struct {
        double x;
        std::int32_t expected;
    } cases[] = {
        {2.4999999, 3}, {2.4999998, 2}, {-2.4999999, -3}, {-2.4999998, -2}, {-2.5, -3}, {0.0, 0},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

TEST(Numeric, RoundToUnsignedKeepsToTheUnsignedRange)
{
    // Negative input stops at 0 and 1e12 at the largest 32-bit value. 6.49999995 is within the
    // threshold and rounds up, 6.4999998 is not.
    const std::pair<double, std::uint32_t> rounded[] = {
        {0, 0}, {6.4999998, 6}, {6.49999995, 7}, {7, 7}, {7.5, 8}, {-3, 0}, {1e12, 4294967295u}, {std::nan(""), 0}};
    for (const auto& [x, expected] : rounded)
        EXPECT_EQ(RoundToUnsigned(x), expected) << x;
}

TEST(Numeric, IntPower)
{
    EXPECT_EQ(IntPower(2, -3), 0.125);
    EXPECT_EQ(IntPower(3, 5), 243);
    EXPECT_EQ(IntPower(-2, 3), -8);
    // A zero exponent gives 1 whatever the base, zero included.
    for (double x : {0.0, -3.5, 1e300})
        EXPECT_EQ(IntPower(x, 0), 1.0) << x;
}

TEST(Numeric, RoundToDecimalsRoundsAProductJustBelowAHalfUp)
{
    ASSERT_LT(100 * 1.005, 100.5); // the product the offset has to carry over
    EXPECT_EQ(RoundToDecimals(1.005, 2), 1.01);
    EXPECT_EQ(RoundToDecimals(-1.005, 2), -1.01);
    // Zero decimals really means whole numbers here, whereas FormatMeasure shows one digit for it.
    EXPECT_EQ(RoundToDecimals(2.345, 0), 2.0);
    EXPECT_EQ(RoundToDecimals(2.5, 0), 3.0);
}

TEST(Numeric, IsZeroAtDecimalsIsTheGeometryTolerance)
{
    // A value counts as zero when it rounds to zero at the given decimals: 0.004 is 0.4
    // hundredths, but 4 thousandths.
    EXPECT_TRUE(IsZeroAtDecimals(0.004, 2));
    EXPECT_TRUE(IsZeroAtDecimals(-0.004, 2));
    EXPECT_FALSE(IsZeroAtDecimals(0.005, 2));
    EXPECT_FALSE(IsZeroAtDecimals(-0.005, 2));
    EXPECT_TRUE(IsZeroAtDecimals(0.00004, 4));
    EXPECT_FALSE(IsZeroAtDecimals(0.004, 3));
}

TEST(Numeric, FeetToMetresAndDisplayUnits)
{
    EXPECT_EQ(FeetToMetres(10), 3.048);
    EXPECT_EQ(FeetToMetres(1.0 / 3), 0.1016);
    EXPECT_DOUBLE_EQ(MetresToFeet(3.048), 10.0);
    // A metre is about 3.28084 ft, so the result is held to four decimals. Multiplying by 3.2808
    // instead would turn 3.048 m into 9.99988 ft and fail the line above.
    EXPECT_DOUBLE_EQ(MetresToFeet(1.0), 3.2808);
    EXPECT_DOUBLE_EQ(MetresToFeet(FeetToMetres(20)), 20.0);
    // Unit code 1 holds feet and shows metres; the other codes show as held.
    EXPECT_EQ(DisplayLength(10, 1), 3.048);
    EXPECT_EQ(DisplayLength(1.0 / 3, 1), 0.1016);
    EXPECT_EQ(DisplayLength(10, 0), 10);
    EXPECT_EQ(DisplayLength(10, 3), 10);
    EXPECT_EQ(DisplayArea(100, 1), 100 * 0.09290304);
    EXPECT_EQ(DisplayArea(100, 3), 100);
}

TEST(Numeric, DigitCounts)
{
    // The first test rounds, the loop does not.
    EXPECT_EQ(CountIntegerDigits(9.4), 1);
    // 9.5 rounds to 10 and so gets a second digit, but 99.6 is compared with 100 unrounded and
    // stays at two.
    EXPECT_EQ(CountIntegerDigits(9.5), 2);
    EXPECT_EQ(CountIntegerDigits(99.6), 2);
    EXPECT_EQ(CountIntegerDigits(100), 3);
    EXPECT_EQ(CountIntegerDigits(999.7), 3);

    EXPECT_EQ(CountDecimals(12.5, 4), 1);
    EXPECT_EQ(CountDecimals(0.125, 6), 3);
    // The second argument caps the count, so the third decimal of 0.125 is not reached.
    EXPECT_EQ(CountDecimals(0.125, 2), 2);
    EXPECT_EQ(CountDecimals(12.0, 4), 0);
    EXPECT_EQ(CountDecimals(-1.5, 4), 0);
    EXPECT_EQ(CountDecimals(0.1, -1), 0);

    EXPECT_EQ(CountDigits(123, 4), 3);
    // A negative count marks a number with a fraction: 12.5 has two digits before the point and
    // one after. The leading zero of 0.25 is not counted.
    EXPECT_EQ(CountDigits(12.5, 4), -3);
    EXPECT_EQ(CountDigits(0.25, 4), -2);

    // Infinity counts as the largest value: 309 digits, and the count ends.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(CountIntegerDigits(largest), 309);
    EXPECT_EQ(CountIntegerDigits(infinity), 309);
    EXPECT_EQ(CountDigits(largest, 4), 309);
    EXPECT_EQ(CountDigits(infinity, 4), 309);
    EXPECT_EQ(CountIntegerDigits(-infinity), 1);
    EXPECT_EQ(CountDigits(-infinity, 4), 0);
}

} // namespace
