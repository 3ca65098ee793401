// A plane affine transform acting on row vectors:
//   x' = x * m11 + y * m21 + dx,  y' = x * m12 + y * m22 + dy.
// Every combining operation takes an order: 1 applies the other transform
// first (this becomes other x this), 0 applies it last (this x other), and
// any other value leaves the transform as it is.
#pragma once

#include "geometry/Angle.h"
#include "geometry/Point2D.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Ventrix::System {

class AffineTransform {
public:
    AffineTransform() = default;
    AffineTransform(double m11, double m12, double m21, double m22, double dx, double dy);

    bool IsIdentity() const;
    bool IsInvertible() const;
    // False, and unchanged, when the determinant is 0.
    bool Invert();

    void Compose(const AffineTransform& other, std::int32_t order = 1);
    void Rotate(Angle<double> angle, std::int32_t order = 1);
    void RotateAt(Angle<double> angle, Point2D centre, std::int32_t order = 1);
    void Scale(double sx, double sy, std::int32_t order = 1);
    void Shear(double shx, double shy, std::int32_t order = 1);
    void Translate(double tx, double ty, std::int32_t order = 1);

    // One list for the whole process, refilled by every call: copy it
    // before calling again.
    const std::vector<double>& Elements() const;

    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

static_assert(sizeof(AffineTransform) == 48 && std::is_standard_layout_v<AffineTransform>);

// Byte-wise over the six values: 0 and -0 differ.
bool operator==(const AffineTransform& a, const AffineTransform& b);
bool operator<(const AffineTransform& a, const AffineTransform& b);

} // namespace Ventrix::System
