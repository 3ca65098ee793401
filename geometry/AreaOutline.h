// The geometric core of an area: a closed outline of straight and arc sides
// chained so that each side ends exactly where the next begins. Each side
// owns its start point and points at the next side's start (or, while the
// outline is open, at the outline's own start point, where the area keeps
// the pen), so moving a side's start moves the end of the side before it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"

// One side. A plain side is straight.
class dAREA2D_OBJECT {
public:
    static constexpr std::int32_t KIND_LINE = 0;
    static constexpr std::int32_t KIND_ARC = 1;

    dAREA2D_OBJECT() = default;
    dAREA2D_OBJECT(const dAREA2D_OBJECT&) = delete;
    dAREA2D_OBJECT& operator=(const dAREA2D_OBJECT&) = delete;
    virtual ~dAREA2D_OBJECT() = default;

    // Copies the other side's start point.
    virtual void AssignPoint(const dAREA2D_OBJECT& other);
    virtual std::int32_t GetKind() const;
    // Null while the side is detached.
    virtual Point2D* GetEndPoint() const;
    virtual std::int32_t SetEndPoint(Point2D* end);
    virtual Point2D* GetStartPoint();
    virtual const Point2D* GetStartPoint() const;
    virtual std::int32_t SetStartPoint(double x, double y);

protected:
    explicit dAREA2D_OBJECT(std::int32_t kind) : kind_(kind) {}
    // The end point, or the start point while the side is detached.
    Point2D EndOrStart() const { return end_ ? *end_ : start_; }

    Point2D start_;
    Point2D* end_ = nullptr;
    std::int32_t kind_ = KIND_LINE;
};

class dAREA2D_LINE : public dAREA2D_OBJECT {
public:
    dAREA2D_LINE() : dAREA2D_OBJECT(KIND_LINE) {}
    // Copies the start point.
    virtual void Assign(const dAREA2D_OBJECT& other);
    SegmentRecord ToSegment() const;
};

class dAREA2D_ARC : public dAREA2D_OBJECT {
public:
    dAREA2D_ARC() : dAREA2D_OBJECT(KIND_ARC) {}
    // Copies sweep, direction and start point.
    virtual void Assign(const dAREA2D_ARC& other);
    std::int32_t SetArc(double sweep, std::int32_t direction);
    ArcRecord ToArcRecord() const;

private:
    double sweep_ = 0.0;
    std::int32_t direction_ = 0;
};

class dAREA2D {
public:
    dAREA2D() = default;
    dAREA2D(const dAREA2D&) = delete;
    dAREA2D& operator=(const dAREA2D&) = delete;
    virtual ~dAREA2D();

    std::int32_t MoveTo(double x, double y);
    Point2D StartPoint() const;
    // The first side's start point (the point of beginning).
    Point2D FirstPoint() const;
    // The last side's start point (the point added last).
    Point2D LastPoint() const;

    // The new side, or null when it cannot be made. While open, the new side
    // ends at the outline's start point.
    dAREA2D_LINE* LineTo(double x, double y);
    dAREA2D_ARC* ArcTo(double x, double y, double sweep, std::int32_t direction);
    // Takes ownership; 1 when appended, 0 for a null side or a closed outline.
    std::int32_t Append(dAREA2D_OBJECT* side);
    // The detached side, which the caller then owns; null when none.
    dAREA2D_OBJECT* RemoveLast();
    dAREA2D_OBJECT* Remove(dAREA2D_OBJECT* side);
    // Turns the outline so that the side comes first and reopens it.
    bool MakeFirst(dAREA2D_OBJECT* side);
    std::int32_t Close();
    bool IsClosed() const { return closed_; }
    std::uint32_t SideCount() const { return sides_.Count(); }

    // The size of a closed outline of at least two sides, else 0 (and
    // orientation 0). Orientation +1 is counter-clockwise. Negative only when
    // inward arcs remove more than the polygon holds.
    double SignedArea(std::int32_t& orientation) const;
    double Area() const;
    // Also of an open outline, whose last side runs back to the start point.
    double Perimeter() const;

    std::int32_t PolylinePointCount() const;
    // Appends the polygon: a straight side's start, an arc side's 32 points.
    void ToPolyline(std::vector<Point2D>& points) const;
    // 0 when there is no side (out untouched).
    std::int32_t Bounds(WorldRect& out) const;
    void ExtendBounds(WorldRect& rect) const;

    // Calls f(side) for every side in order. f must not walk this outline.
    template <class F>
    void ForEachSide(F&& f)
    {
        for (void* item = sides_.First(); item; item = sides_.Next())
            f(*static_cast<dAREA2D_OBJECT*>(item));
    }
    template <class F>
    void ForEachSide(F&& f) const
    {
        for (void* item = sides_.First(); item; item = sides_.Next())
            f(*static_cast<const dAREA2D_OBJECT*>(item));
    }

private:
    dAREA2D_OBJECT* FirstSide() const { return static_cast<dAREA2D_OBJECT*>(sides_.First()); }
    dAREA2D_OBJECT* LastSide() const { return static_cast<dAREA2D_OBJECT*>(sides_.Last()); }
    // Links a new side behind the last one; false (nothing changed) when the
    // list cannot take it.
    bool Link(dAREA2D_OBJECT* side);
    bool LinkOrDelete(dAREA2D_OBJECT* side);

    // Walking the sides moves the list's cursor, also in const operations.
    mutable LLIST sides_;
    dAREA2D_OBJECT startPoint_;
    bool closed_ = false;
};
