/*
 * Keeps a 2D affine map as six numbers for row vectors: (x, y) goes to (x*m11 + y*m21 + dx, x*m12
 * + y*m22 + dy). The changing operations take an order: 1 applies the new step before the existing
 * map, 0 after it, and other values change nothing. Rotations and shears build a matrix and go
 * through Compose, while Scale and Translate update the fields directly.
 */
#include "geometry/AffineTransform.h"

#include <cmath>
#include <cstring>

namespace Ventrix::System {

namespace {

// a x b: a applied first.
AffineTransform Product(const AffineTransform& a, const AffineTransform& b)
{
    // The offset of a passes through b: a shift by 1 followed by a doubling gives dx 2, the
    // reverse gives 1.
    return {a.m11 * b.m11 + a.m12 * b.m21,        a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,        a.m21 * b.m12 + a.m22 * b.m22,
            a.dx * b.m11 + a.dy * b.m21 + b.dx,  a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

AffineTransform Rotation(Angle<double> angle)
{
    // The angle's value is in radians.
    const double c = std::cos(angle.Value());
    const double s = std::sin(angle.Value());
    return {c, s, -s, c, 0.0, 0.0};
}

} // namespace

AffineTransform::AffineTransform(double m11_, double m12_, double m21_, double m22_, double dx_, double dy_)
    : m11(m11_), m12(m12_), m21(m21_), m22(m22_), dx(dx_), dy(dy_)
{
}

bool AffineTransform::IsIdentity() const
{
    return m11 == 1.0 && m12 == 0.0 && m21 == 0.0 && m22 == 1.0 && dx == 0.0 && dy == 0.0;
}

bool AffineTransform::IsInvertible() const
{
    return m11 * m22 - m12 * m21 != 0.0;
}

bool AffineTransform::Invert()
{
    const double d = m11 * m22 - m12 * m21;
    // Leaves the matrix untouched on failure. Otherwise, scale 2 with dx 6 gives d = 4, scale 0.5
    // and dx -3.
    if (d == 0.0)
        return false;
    *this = {m22 / d, -m12 / d, -m21 / d, m11 / d, (dy * m21 - dx * m22) / d, (dx * m12 - dy * m11) / d};
    return true;
}

void AffineTransform::Compose(const AffineTransform& other, std::int32_t order)
{
    // Product returns a new matrix before the assignment, so other may be this same object.
    if (order == 1)
        *this = Product(other, *this);
    else if (order == 0)
        *this = Product(*this, other);
}

void AffineTransform::Rotate(Angle<double> angle, std::int32_t order)
{
    Compose(Rotation(angle), order);
}

void AffineTransform::RotateAt(Angle<double> angle, Point2D centre, std::int32_t order)
{
    // Moves centre to the origin, turns, then moves back, so centre itself stays fixed.
    AffineTransform about(1.0, 0.0, 0.0, 1.0, -centre.x, -centre.y);
    about.Compose(Rotation(angle), 0);
    about.Translate(centre.x, centre.y, 0);
    Compose(about, order);
}

// Written out rather than as a product: the factors of 0 would turn a -0
// into 0 and an infinity into NaN.
void AffineTransform::Scale(double sx, double sy, std::int32_t order)
{
    // Scaling first leaves the offset alone; scaling last multiplies it too, so dx 5 with sx 2
    // becomes 10.
    if (order == 1) {
        m11 *= sx;
        m12 *= sx;
        m21 *= sy;
        m22 *= sy;
    } else if (order == 0) {
        m11 *= sx;
        m21 *= sx;
        dx *= sx;
        m12 *= sy;
        m22 *= sy;
        dy *= sy;
    }
}

void AffineTransform::Shear(double shx, double shy, std::int32_t order)
{
    Compose({1.0, shy, shx, 1.0, 0.0, 0.0}, order);
}

void AffineTransform::Translate(double tx, double ty, std::int32_t order)
{
    // A shift applied first goes through the matrix: under scale 2, tx 3 adds 6 to dx rather than
    // 3.
    if (order == 1) {
        dx += tx * m11 + ty * m21;
        dy += tx * m12 + ty * m22;
    } else if (order == 0) {
        dx += tx;
        dy += ty;
    }
}

const std::vector<double>& AffineTransform::Elements() const
{
    // One vector serves all transforms, so the next call overwrites what an earlier reference
    // shows; copy it to keep the values.
    static std::vector<double> elements;
    elements.assign({m11, m12, m21, m22, dx, dy});
    return elements;
}

bool operator==(const AffineTransform& a, const AffineTransform& b)
{
    // Compares bits, not values: 0.0 and -0.0 differ here, though IsIdentity treats them alike.
    return std::memcmp(&a, &b, sizeof(AffineTransform)) == 0;
}

bool operator<(const AffineTransform& a, const AffineTransform& b)
{
    // A byte order consistent with operator==, not a numeric one.
    return std::memcmp(&a, &b, sizeof(AffineTransform)) < 0;
}

} // namespace Ventrix::System
