// An angle in radians as a value with arithmetic and comparisons. The value
// is kept as computed: nothing wraps it into a turn.
#pragma once

namespace Ventrix::System {

// Wraps one number so that angles are not mixed with plain numbers by accident: the constructor is
// explicit. The binary operators build a new Angle and leave both operands alone, and the compound
// ones compute that result first and then store it through the virtual assignment. Results are not
// reduced, so a full turn and zero compare as different.
template <class Number>
class Angle {
public:
    explicit Angle(Number value = Number()) : value_(value) {}
    Angle(const Angle&) = default;
    virtual ~Angle() = default;

    Number Value() const { return value_; }

    virtual Angle& operator=(const Angle& other)
    {
        // Equality decides whether to store: assigning -0 over 0 keeps 0, while a NaN equals
        // nothing and is therefore copied.
        if (*this != other)
            value_ = other.value_;
        return *this;
    }

    virtual bool operator==(const Angle& other) const { return value_ == other.value_; }
    virtual bool operator!=(const Angle& other) const { return !(*this == other); }
    virtual bool operator>(const Angle& other) const { return value_ > other.value_; }
    virtual bool operator<(const Angle& other) const { return value_ < other.value_; }
    virtual bool operator>=(const Angle& other) const { return value_ >= other.value_; }
    virtual bool operator<=(const Angle& other) const { return value_ <= other.value_; }

    virtual Angle operator+(const Angle& other) const { return Angle(other.value_ + value_); }
    virtual Angle operator-() const { return Angle(-value_); }
    virtual Angle operator-(const Angle& other) const { return Angle(value_ - other.value_); }
    // The plain factor is wrapped so that both products share one overload, the one taking an
    // Angle.
    virtual Angle operator*(double d) const { return *this * Angle(d); }
    virtual Angle operator*(const Angle& other) const { return Angle(other.value_ * value_); }
    virtual Angle operator/(double d) const { return *this / Angle(d); }
    virtual Angle operator/(const Angle& other) const { return Angle(value_ / other.value_); }

    virtual Angle& operator+=(const Angle& other) { return *this = *this + other; }
    virtual Angle& operator-=(const Angle& other) { return *this = *this - other; }
    virtual Angle& operator*=(const Angle& other) { return *this = *this * other; }
    virtual Angle& operator/=(const Angle& other) { return *this = *this / other; }

private:
    Number value_;
};

// Keeps including files from instantiating the class again; Angle.cpp supplies it.
extern template class Angle<double>;

} // namespace Ventrix::System
