#include "geometry/ArcGeometry.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"

namespace {

// The terms every arc measure starts from: t the sweep, the chord's length
// and direction a, t' the sweep of the minor arc on the same chord, and h
// the angle between the chord and the radius at each end.
struct ArcTerms {
    double t;
    double chord;
    double a;
    double tMinor;
    double h;
};

ArcTerms Terms(const ArcRecord& arc)
{
    ArcTerms terms{};
    terms.t = arc.sweep;
    terms.chord = Distance(arc.start, arc.end);
    terms.a = DirectionAngle(arc.start, arc.end);
    terms.tMinor = terms.t <= PI ? terms.t : PI - (terms.t - PI);
    terms.h = (PI - terms.tMinor) * 0.5;
    return terms;
}

// Distance from an end point to the centre. A half circle is taken exactly;
// a sweep with no sine (a full turn) gets the half circle's radius rather
// than an infinite one.
double CentreDistance(const ArcTerms& terms)
{
    const double sine = std::sin(terms.tMinor);
    if (terms.tMinor == PI || sine == 0)
        return terms.chord * 0.5;
    return (std::sin(terms.h) * terms.chord) / sine;
}

Point2D ChordMidpoint(const ArcRecord& arc, const ArcTerms& terms)
{
    const double half = terms.chord * 0.5;
    return {arc.start.x + std::cos(terms.a) * half, arc.start.y + std::sin(terms.a) * half};
}

} // namespace

double ArcRadius(const ArcRecord& arc)
{
    return CentreDistance(Terms(arc));
}

Point2D ArcCentre(const ArcRecord& arc)
{
    const ArcTerms terms = Terms(arc);
    if (terms.t == 0 || (arc.start.x == arc.end.x && arc.start.y == arc.end.y))
        return ChordMidpoint(arc, terms);
    const double d = CentreDistance(terms);
    const double b = terms.t > PI ? terms.a - arc.direction * terms.h : arc.direction * terms.h + terms.a;
    return {arc.start.x + std::cos(b) * d, arc.start.y + std::sin(b) * d};
}

double ArcLength(const ArcRecord& arc)
{
    if (arc.sweep == 0)
        return Distance(arc.start, arc.end);
    return arc.sweep * Distance(ArcCentre(arc), arc.start);
}

double ArcSegmentArea(const ArcRecord& arc)
{
    const double t = arc.sweep;
    if (t == 0)
        return 0;
    const double r = ArcRadius(arc);
    if (t <= PI)
        return ((t - std::sin(t)) * (r * r)) * 0.5;
    // The whole circle less the segment on the other side of the chord.
    const double tMinor = PI - (t - PI);
    return (r * r) * PI - ((tMinor - std::sin(tMinor)) * (r * r)) * 0.5;
}

Point2D ArcMidpoint(const ArcRecord& arc)
{
    if (arc.sweep == 0)
        return ChordMidpoint(arc, Terms(arc));
    const Point2D c = ArcCentre(arc);
    const double a0 = DirectionAngle(c, arc.start);
    const double m = ((arc.direction * arc.sweep) + a0 + a0) * 0.5;
    return PolarPoint(c, m, Distance(c, arc.start));
}

bool ArcContainsAngle(const ArcRecord& arc, double angle)
{
    const double s = DirectionAngle(ArcCentre(arc), arc.start);
    // The angle travelled from the start in the arc's own sense.
    double d = arc.direction == 1 ? angle - s : s - angle;
    if (!std::isfinite(d))
        return false;
    if (std::fabs(d) > 64 * ANGLE_360)
        d = std::fmod(d, ANGLE_360);
    while (d > ANGLE_360)
        d -= ANGLE_360;
    while (d < 0)
        d += ANGLE_360;
    return d <= arc.sweep;
}

void AppendArcPoints(std::vector<Point2D>& points, const ArcRecord& arc, std::int32_t count)
{
    const double t = arc.sweep;
    if (t == 0) {
        points.push_back(arc.start);
        points.push_back(arc.end);
        return;
    }
    if (count <= 0)
        return;
    const Point2D c = ArcCentre(arc);
    const double r = Distance(c, arc.start);
    const double step = (t / (count - 1)) * arc.direction;
    double angle = DirectionAngle(c, arc.start);
    for (std::int32_t i = 0; i < count; ++i) {
        points.push_back(PolarPoint(c, angle, r));
        angle += step;
    }
}
