// Measures of one arc side given by its chord, sweep and direction.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Point2D.h"

Point2D ArcCentre(const ArcRecord& arc);
double ArcRadius(const ArcRecord& arc);
double ArcLength(const ArcRecord& arc);
// The area between the chord and the arc.
double ArcSegmentArea(const ArcRecord& arc);
// Halfway along the arc.
Point2D ArcMidpoint(const ArcRecord& arc);
// True when the arc passes through that direction seen from its centre.
bool ArcContainsAngle(const ArcRecord& arc, double angle);
// Appends count points evenly along the arc, both ends included; a straight
// side appends its two end points.
void AppendArcPoints(std::vector<Point2D>& points, const ArcRecord& arc, std::int32_t count);
