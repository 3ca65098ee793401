/*
 * Relates an arc's chord, rise and central angle, in radians, and matches a sweep to its button.
 */
#include "dialogs/ArcSolving.h"

#include "geometry/Angles.h"

#include <cmath>

double ArcHeight(double length, double sweep)
{
    // A chord of 2 and a sweep of pi give 1 * tan(pi / 4) = 1, a half circle's radius.
    return length / 2.0 * std::tan(sweep / 4.0);
}

bool SolveArcSweep(double length, double height, double& sweep)
{
    if (!std::isfinite(length) || !std::isfinite(height) || length <= 0 || height < 0)
        return false;
    // Chord 2 and rise 1: atan2(1, 1) is pi / 4, so the sweep is pi.
    sweep = 2.0 * (PI - 2.0 * std::atan2(length / 2.0, height));
    return true;
}

int ArcAngleButton(double sweep)
{
    if (sweep == 0.0)
        return IDC_ARC_ANGLE_0;
    if (sweep == ANGLE_45)
        return IDC_ARC_ANGLE_45;
    if (sweep == ANGLE_90)
        return IDC_ARC_ANGLE_90;
    if (sweep == ANGLE_180)
        return IDC_ARC_ANGLE_180;
    if (sweep == ANGLE_270)
        return IDC_ARC_ANGLE_270;
    return IDC_ARC_ANGLE_TYPED;
}
