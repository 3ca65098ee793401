// Vectors, circles, arcs, segments and lines of the intersection routines
// (Intersect2d.h). All exact: no rounding tolerance here.
#pragma once

#include <cmath>
#include <cstring>

struct Vec2d {
    double x = 0.0;
    double y = 0.0;
};

inline constexpr Vec2d VEC2D_ZERO{};

inline Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2d& operator-=(Vec2d& a, Vec2d b)
{
    a.x = a.x - b.x;
    a.y = a.y - b.y;
    return a;
}
inline Vec2d operator*(Vec2d a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
inline double SquaredLength(Vec2d a) { return a.x * a.x + a.y * a.y; }
inline double Length(Vec2d a) { return std::sqrt(SquaredLength(a)); }
// Turned clockwise by a right angle.
inline Vec2d Perp(Vec2d a) { return {a.y, -a.x}; }
inline double DotPerp(Vec2d a, Vec2d b) { return a.x * b.y - a.y * b.x; }
// Byte-wise: 0 and -0 differ.
inline bool operator!=(const Vec2d& a, const Vec2d& b) { return std::memcmp(&a, &b, sizeof(Vec2d)) != 0; }
inline bool SameBytes(const Vec2d& a, const Vec2d& b) { return !(a != b); }

struct Circle2d {
    Vec2d centre;
    double radius = 0.0;
};

// Runs counter-clockwise from end0 to end1: the part of the circle on the
// right-hand side of the chord from end0 to end1, or on the chord.
struct Arc2d {
    Circle2d circle;
    Vec2d end0;
    Vec2d end1;
};

// The points origin + t * direction, 0 <= t <= 1.
struct Segment2d {
    Vec2d origin;
    Vec2d direction;
};

struct Line2d {
    Vec2d origin;
    Vec2d direction;
    Vec2d normal;
    double constant = 0.0;

    Line2d() = default;
    // The parametric form (origin p, direction q - p) or the normal form
    // (normal perp(q - p), constant dot(normal, p)).
    Line2d(Vec2d p, Vec2d q, bool parametric)
    {
        if (parametric) {
            origin = p;
            direction = q - p;
        } else {
            normal = Perp(q - p);
            constant = Dot(normal, p);
        }
    }
};
