/*
 * Rounds doubles to whole numbers or to decimals, and builds the zero test, the unit conversions
 * and the digit counts on that. RoundHalfAway stays in double and has no range limit; RoundToWhole
 * yields an integer and saturates. Rounding to decimals scales by a power of ten, rounds and
 * scales back.
 */
#include "geometry/Numeric.h"

#include <cmath>
#include <iterator>
#include <limits>

double RoundHalfAway(double x)
{
    if (x < 0)
        return std::ceil((x - 0.5) - 1e-7);
    return std::floor(x + 0.5000001);
}

namespace {

template <class Whole>
Whole RoundToWhole(double x)
{
    // Saturate as the handheld's conversion did, instead of overflowing.
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<Whole>::max()))
        return std::numeric_limits<Whole>::max();
    if (x <= static_cast<double>(std::numeric_limits<Whole>::min()))
        return std::numeric_limits<Whole>::min();
    // The cast drops the fraction, so f has the sign of x: 2.5 gives 2 and 0.5, then 3. The range
    // checks above keep the cast defined and leave room for the step of one.
    const auto t = static_cast<Whole>(x);
    const double f = x - t;
    if (f > 0 && f >= 0.4999999)
        return t + 1;
    if (f < 0 && f <= -0.4999999)
        return t - 1;
    return t;
}

// 10 to the power n: the exact constant while there is one (pow gives the
// same), so that rounding to decimals does not call pow each time.
double PowerOfTen(std::int32_t n)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // 1e22 is the largest power of ten that a double holds exactly; negative and larger exponents
    // go to pow.
    if (n >= 0 && n < static_cast<std::int32_t>(std::size(exact)))
        return exact[n];
    return std::pow(10.0, n);
}

} // namespace

std::int32_t RoundToInt(double x)
{
    return RoundToWhole<std::int32_t>(x);
}

std::uint32_t RoundToUnsigned(double x)
{
    return RoundToWhole<std::uint32_t>(x);
}

double IntPower(double x, std::int32_t n)
{
    // Negating in unsigned arithmetic also works for the smallest 32-bit integer, whose magnitude
    // a signed one cannot hold.
    std::uint32_t e = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    double r = 1.0;
    for (;;) {
        // x holds the successive squares, and r collects those whose bit is set: for n = 5 it
        // takes x and then x to the 4th.
        if (e & 1u)
            r = r * x;
        e >>= 1;
        if (e == 0)
            break;
        x = x * x;
    }
    return n < 0 ? 1.0 / r : r;
}

double RoundToDecimals(double x, std::int32_t n)
{
    const double s = PowerOfTen(n);
    return RoundHalfAway(s * x) / s;
}

bool IsZeroAtDecimals(double v, std::int32_t n)
{
    const double s = PowerOfTen(n);
    // At 2 decimals 0.004 scales to 0.4 and counts as zero, while 0.006 rounds to 0.01 and does
    // not. A result of -0.0 also compares equal to 0.
    return RoundHalfAway(v * s) / s == 0;
}

double FeetToMetres(double feet)
{
    const double s = std::pow(10.0, 4);
    return RoundHalfAway((s * feet) * METRES_PER_FOOT) / s;
}

double MetresToFeet(double metres)
{
    const double scale = 1e4;
    return RoundHalfAway((scale * metres) * 3.28083989501312) / scale;
}

namespace {

// Dividing infinity by ten never ends the digit loops: it counts as the
// largest finite value, whose text is the longest a buffer has to hold.
double Countable(double x)
{
    return std::isinf(x) && x > 0 ? std::numeric_limits<double>::max() : x;
}

} // namespace

std::int32_t CountIntegerDigits(double x)
{
    x = Countable(x);
    if (RoundToInt(x) < 10)
        return 1;
    double v = x * 0.1;
    std::int32_t d = 1;
    // Each pass drops one digit: 123 enters as 12.3, then 1.23 and 0.123 bring d to 3.
    do {
        v = v * 0.1;
        ++d;
    } while (v >= 1.0 && RoundToInt(v) > 0);
    return d;
}

std::int32_t CountDecimals(double x, std::int32_t max)
{
    double f = x - std::trunc(x);
    if (!(f > 0))
        return 0;
    std::int32_t i = 0;
    // 0.25 ends after two passes with nothing left. A fraction such as that of 1.1 is not exact in
    // binary and leaves a tiny rest, so max has to bound the loop.
    while (i < max) {
        const double w = f * 10;
        f = w - std::trunc(w);
        ++i;
        if (f <= 0)
            break;
    }
    return i;
}

std::int32_t CountDigits(double x, std::int32_t max)
{
    std::int32_t n = 0;
    double v = Countable(x);
    while (RoundToInt(v) > 0) {
        v = v * 0.1;
        ++n;
        if (!(v >= 1.0))
            break;
    }
    const std::int32_t i = CountDecimals(x, max);
    // 12.25 has two integer digits and two decimals and gives -4; a zero gives 0.
    return i == 0 ? n : -(n + i);
}

double DisplayLength(double length, std::int32_t unitCode)
{
    if (unitCode == UNIT_FEET_SHOWN_AS_METRES)
        return RoundToDecimals(length * METRES_PER_FOOT, 4);
    return length;
}

double DisplayArea(double area, std::int32_t unitCode)
{
    if (unitCode == UNIT_FEET_SHOWN_AS_METRES)
        return area * SQUARE_METRES_PER_SQUARE_FOOT;
    return area;
}
