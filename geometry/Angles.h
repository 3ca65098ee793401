// The angle constants of the geometry, the editors and the dialogs, in
// radians. Each is (pi * (1/180)) * degrees, multiplied in this order, so
// that ANGLE_180 is exactly pi and ANGLE_360 exactly 2*pi.
#pragma once

inline constexpr double PI = 3.141592653589793;

namespace angles_detail {
constexpr double Degrees(double degrees)
{
    return (PI * (1.0 / 180.0)) * degrees;
}
} // namespace angles_detail

inline constexpr double ANGLE_45 = angles_detail::Degrees(45);
inline constexpr double ANGLE_90 = angles_detail::Degrees(90);
inline constexpr double ANGLE_135 = angles_detail::Degrees(135);
inline constexpr double ANGLE_180 = angles_detail::Degrees(180);
inline constexpr double ANGLE_225 = angles_detail::Degrees(225);
inline constexpr double ANGLE_270 = angles_detail::Degrees(270);
inline constexpr double ANGLE_315 = angles_detail::Degrees(315);
inline constexpr double ANGLE_360 = angles_detail::Degrees(360);

static_assert(ANGLE_180 == PI && ANGLE_360 == 2 * PI);

// Degrees in radians, computed as the constants are, so that 45 degrees
// gives exactly ANGLE_45.
inline constexpr double AngleFromDegrees(double degrees)
{
    return angles_detail::Degrees(degrees);
}
