/*
 * Measures a block by walking its entity list and merging the box of each measurable entity into
 * one BoxBuilder. Poly-lines recurse into their own vertex list, so block entities and vertices
 * share the same path. Curves are first turned into an ArcRecord and measured from that; types
 * without a case leave the box as it is.
 */
#include "document/BlockBounds.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "formats/DesktopBlock.h"
#include "formats/DesktopPayloads.h"
#include "geometry/RectGeometry.h"

namespace {

using EntityList = std::vector<VNF_OBJECT_TG_ENTITY_OBJECT>;

constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Grows the box by one measured piece; the first piece becomes the box.
class BoxBuilder {
public:
    // The first piece has to replace the box: extending the initial all-zero box would pull the
    // origin into every result.
    void Add(const WorldRect& piece)
    {
        if (measured_)
            ExtendRectByRect(box_, piece, 0.0);
        else
            box_ = piece;
        measured_ = true;
    }
    bool Measured() const { return measured_; }
    const WorldRect& Box() const { return box_; }

private:
    WorldRect box_{};
    bool measured_ = false;
};

// WorldRect is filled in the order top, left, bottom, right, with y growing upwards; the circle
// case below relies on the same order.
WorldRect PointBox(Point2D p) { return {p.y, p.x, p.y, p.x}; }

WorldRect ArcBox(const ArcRecord& arc)
{
    // The box starts as the arc's start point, so that it holds nothing but points of the arc when
    // it is extended.
    WorldRect box = PointBox(arc.start);
    ExtendRectByArc(box, arc, 0.0);
    return box;
}

// The counter-clockwise sweep from the start angle to the end angle: an arc
// from 350 to 10 degrees sweeps 20 degrees, not 340.
double SweepDegrees(double start, double end)
{
    double sweep = end - start;
    // From 350 to 10 the difference is -340, which fmod keeps, and adding 360 gives 20. The fmod
    // matters for differences beyond one turn: -730 becomes -10 and then 350.
    if (sweep < 0.0)
        sweep = std::fmod(sweep, 360.0) + 360.0;
    return sweep;
}

Point2D OnCircle(double cx, double cy, double radius, double degrees)
{
    const double a = degrees * DegreesToRadians;
    return {cx + radius * std::cos(a), cy + radius * std::sin(a)};
}

// Declared ahead because AddEntity and AddEntities call each other for poly-lines.
void AddEntities(const EntityList& entities, BoxBuilder& box);

// A straight vertex adds only its own point, since the segment's far end is added by the vertex
// there.
void AddVertex(const EntityList& list, std::size_t at, BoxBuilder& box)
{
    const auto* vertex = list[at].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    if (!vertex)
        return;
    const Point2D p{vertex->x, vertex->y};
    if (vertex->bulge == 0.0) {
        box.Add(PointBox(p));
        return;
    }
    // The arc runs to the next vertex of the list, after the last one to the
    // first; a lone bulged vertex has no arc.
    for (std::size_t step = 1; step < list.size(); ++step) {
        // The modulo wraps past the end of the list, and entries that are not vertices are
        // skipped. The step stops short of the list size, so a vertex is never paired with itself.
        const auto* next = list[(at + step) % list.size()].PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
        if (!next)
            continue;
        // The bulge is the tangent of a quarter of the arc's angle: 1 gives 4 * atan(1) = pi, a
        // half circle. Its sign carries only the direction, so the angle is taken from the
        // absolute value.
        ArcRecord arc{p, {next->x, next->y}, 4.0 * std::atan(std::abs(vertex->bulge)), vertex->bulge < 0.0 ? -1 : 1};
        box.Add(ArcBox(arc));
        return;
    }
}

void AddEntity(const EntityList& list, std::size_t at, BoxBuilder& box)
{
    const VNF_OBJECT_TG_ENTITY_OBJECT& entity = list[at];
    switch (entity.EntityType()) {
    case DesktopEntityType::kPoint:
        if (const auto* point = entity.PayloadAs<VNF_OBJECT_TG_POINT_OBJECT>())
            box.Add(PointBox({point->x, point->y}));
        break;
    case DesktopEntityType::kLine:
        if (const auto* line = entity.PayloadAs<VNF_OBJECT_TG_LINE_OBJECT>())
            box.Add(SegmentBounds({{line->startX, line->startY}, {line->endX, line->endY}}));
        break;
    case DesktopEntityType::kCircle:
        if (const auto* c = entity.PayloadAs<VNF_OBJECT_TG_CIRCLE_OBJECT>())
            box.Add({c->centreY + c->radius, c->centreX - c->radius, c->centreY - c->radius, c->centreX + c->radius});
        break;
    case DesktopEntityType::kArc:
        if (const auto* a = entity.PayloadAs<VNF_OBJECT_TG_ARC_OBJECT>()) {
            // The entity stores centre, radius and angles in degrees, while ArcRecord wants end
            // points and a sweep in radians; the direction is fixed at 1, counter-clockwise.
            const ArcRecord arc{OnCircle(a->centreX, a->centreY, a->radius, a->startAngle),
                OnCircle(a->centreX, a->centreY, a->radius, a->endAngle),
                SweepDegrees(a->startAngle, a->endAngle) * DegreesToRadians, 1};
            box.Add(ArcBox(arc));
        }
        break;
    case DesktopEntityType::kPolyline:
        if (const auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>())
            AddEntities(polyline->vertices.items, box);
        break;
    case DesktopEntityType::kVertex:
        AddVertex(list, at, box);
        break;
    default:
        break;
    }
}

void AddEntities(const EntityList& entities, BoxBuilder& box)
{
    for (std::size_t i = 0; i < entities.size(); ++i)
        AddEntity(entities, i, box);
}

} // namespace

bool MeasureBlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT& block, WorldRect& out)
{
    BoxBuilder box;
    AddEntities(block.entities.items, box);
    out = box.Box();
    return box.Measured();
}
