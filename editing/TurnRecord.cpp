/*
 * Converts between the points of an outline and a length with a left or right turn. FromGeometry
 * fills the record, ApplyEntry overrides it with typed values, and TargetPoint goes back to a
 * point, measuring from the same base direction as FromGeometry.
 */
#include "editing/TurnRecord.h"

#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"
#include "objects/KeyInputHandler.h"

namespace {

double Direction(Point2D from, Point2D to, std::int32_t decimals)
{
    return PointsEqual(from, to, decimals) ? 0.0 : DirectionAngle(from, to);
}

bool IsTurnKey(char16_t key, char16_t upper)
{
    return key == upper || key == upper + (u'a' - u'A');
}

} // namespace

void TurnRecord::FromGeometry(Point2D p1, Point2D p2, Point2D c, std::int32_t decimals, double factor)
{
    if (PointsEqual(p2, c, decimals))
        return;
    const double a0 = Direction(p1, p2, decimals);
    length = Distance(p2, c) * factor;
    double t = DirectionAngle(p2, c) - a0;
    // Side one east and side two south differ by 270 degrees, which is stored as Right 90.
    while (t < 0.0)
        t += ANGLE_360;
    if (t > ANGLE_180) {
        turn = Right;
        angle = 360.0 - t * 180.0 / PI;
    } else {
        turn = Left;
        angle = t * 180.0 / PI;
    }
}

void TurnRecord::ApplyEntry(const DistanceEntry& entry)
{
    if (entry.first == 0.0)
        return;
    if (entry.second != 0.0) {
        angle = entry.second;
        while (angle > 360.0)
            angle -= 360.0;
    }
    length = entry.first;
    // Both keys name the turn: a typed L is a left turn whatever way the
    // side being drawn bends now.
    const bool right = IsTurnKey(entry.key, u'R');
    // Length and angle are already stored here; without L or R the turn keeps its old side.
    if (!right && !IsTurnKey(entry.key, u'L'))
        return;
    turn = right ? Right : Left;
    // A typed L 270 becomes Right 90. An omitted angle skips this.
    if (entry.second != 0.0 && angle > 180.0) {
        turn = -turn;
        angle = 360.0 - angle;
    }
}

Point2D TurnRecord::TargetPoint(Point2D p1, Point2D p2, std::int32_t decimals, double factor) const
{
    const double a0 = Direction(p1, p2, decimals);
    const double turned = angle * PI / 180.0;
    const double a = turn == Right ? a0 - turned : a0 + turned;
    return PolarPoint(p2, a, length * factor);
}
