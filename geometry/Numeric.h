// Rounding, tolerance tests and digit counts. Every tolerance of the geometry
// is a rounding to a number of decimals, never an epsilon. The offsets below
// make values a hair below a half round away from zero; stored values,
// displayed dimensions and computed areas depend on them.
#pragma once

#include <cstdint>

inline constexpr double METRES_PER_FOOT = 0.3048;
inline constexpr double SQUARE_METRES_PER_SQUARE_FOOT = 0.09290304;

// Unit code of a drawing object that holds feet and shows metres.
inline constexpr std::int32_t UNIT_FEET_SHOWN_AS_METRES = 1;
// Whether a unit code shows metres: 1, or 3 (metric).
constexpr bool IsMetricUnit(std::int32_t unit) { return unit == UNIT_FEET_SHOWN_AS_METRES || unit == 3; }

// Whole number, halves away from zero: floor(x + 0.5000001), or for a
// negative x ceiling((x - 0.5) - 1e-7). A small negative x gives -0.0.
double RoundHalfAway(double x);
// Whole number; a fraction of 0.4999999 or more rounds away from zero.
// Values beyond the 32-bit range saturate; NaN gives 0.
std::int32_t RoundToInt(double x);
// The same in the unsigned 32-bit range: a negative x gives 0.
std::uint32_t RoundToUnsigned(double x);
// x to the power n by binary exponentiation; n = 0 gives 1.
double IntPower(double x, std::int32_t n);
double RoundToDecimals(double x, std::int32_t n);
// True when v rounds to zero at n decimals: the geometry's equality test.
bool IsZeroAtDecimals(double v, std::int32_t n);
// Metres, rounded to 4 decimals.
double FeetToMetres(double feet);
// Feet, rounded to 4 decimals.
double MetresToFeet(double metres);

// Digits before the decimal point (sizes the text of a whole number).
std::int32_t CountIntegerDigits(double x);
// Decimals that the fraction of x needs, at most max (0 for a negative x).
std::int32_t CountDecimals(double x, std::int32_t max);
// Digit count, negated (integer digits plus decimals) when decimals are needed.
std::int32_t CountDigits(double x, std::int32_t max);

// The length a dimension label shows, and the area size, for an object of
// the given unit code: code 1 holds feet and shows metres (the length
// rounded to 4 decimals); every other code shows the value as it is.
double DisplayLength(double length, std::int32_t unitCode);
double DisplayArea(double area, std::int32_t unitCode);
