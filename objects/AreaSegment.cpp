/*
 * Gives one side of an area outline its pen, dimension label, hit tests and desktop vertex
 * mapping. The coordinates stay in a dAREA2D object that belongs to the outline; the side holds a
 * bare pointer, and GetSegmentData turns it into a value for testing, drawing and measuring. Two
 * snapshots of that value tell separately whether the label and the drawing lag behind the
 * geometry, and reading a change consumes it. SetGeometry has to run before the vertex is used,
 * and again with null before the geometry is deleted under a living side.
 */
#include "objects/AreaSegment.h"

#include <cmath>

#include "data/SketchSettings.h"
#include "formats/DesktopPayloads.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/AreaShape.h"
#include "objects/DesktopPolyline.h"
#include "objects/TextLabel.h"
#include "shell/WorldScreen.h"

namespace {

bool SameRounded(double a, double b)
{
    return RoundToDecimals(a, 2) == RoundToDecimals(b, 2);
}

// Rounding applies to lines only. An arc is compared exactly, sweep and direction included, so
// with roundLines a line end moving from 10.001 to 10.004 is no change, while the same move on an
// arc is one.
bool SameGeometry(const SideGeometry& a, const SideGeometry& b, bool roundLines)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == dAREA2D_OBJECT::KIND_LINE && roundLines) {
        return SameRounded(a.arc.start.x, b.arc.start.x) && SameRounded(a.arc.start.y, b.arc.start.y)
            && SameRounded(a.arc.end.x, b.arc.end.x) && SameRounded(a.arc.end.y, b.arc.end.y);
    }
    return a.arc.sweep == b.arc.sweep && a.arc.direction == b.arc.direction && a.arc.start.x == b.arc.start.x
        && a.arc.start.y == b.arc.start.y && a.arc.end.x == b.arc.end.x && a.arc.end.y == b.arc.end.y;
}

// Each colour component moves 55 percent of its way to white, truncated.
PenStyle Dimmed(PenStyle pen, std::int32_t times)
{
    // Works on a copy, so the stored pen keeps its colour. A component of 0 goes to 140 after one
    // pass (0.55 * 255 = 140.25) and to 203 after two (140 + 63); 255 stays, and a count of 0
    // changes nothing.
    for (std::int32_t k = 0; k < times; ++k) {
        for (std::uint8_t* c : {&pen.red, &pen.green, &pen.blue})
            *c = static_cast<std::uint8_t>(*c + static_cast<int>(0.55 * (255 - *c)));
    }
    return pen;
}

bool SegmentsMeet(Point2D p1, Point2D p2, Point2D p3, Point2D p4)
{
    Point2D point;
    std::int32_t status = 0;
    return IntersectSegments(p1, p2, p3, p4, point, status);
}

} // namespace

AREA_SEGMENT::AREA_SEGMENT()
{
    SetTypeCode(ObjectType::AreaSide);
}

AREA_SEGMENT::~AREA_SEGMENT()
{
    owner_ = nullptr;
    SetGeometry(nullptr);
}

void AREA_SEGMENT::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_OBJECT::Attach(component, world);
    // The black pen is a starting value that SetOwnerShape replaces with the owner's pen, so
    // attaching must come before setting the owner. Without a screen the pen stays as it was.
    if (WORLDSCREEN* screen = Screen()) {
        PenStyle pen;
        screen->MakeStockPen(pen, StockPen::Black);
        pen.width = 3;
        SetPen(pen);
    }
}

std::int32_t AREA_SEGMENT::Detach()
{
    Hide();
    return PEN_OBJECT::Detach();
}

std::int32_t AREA_SEGMENT::SetUnit(std::int32_t unit)
{
    // A new unit leaves the geometry alone but changes the label text, so the next
    // TakeGeometryChange has to report a change.
    dimensionSnapshot_.forced = true;
    return PEN_OBJECT::SetUnit(unit);
}

void AREA_SEGMENT::AssignSegment(const AREA_SEGMENT& other)
{
    Assign(other);
    // Sweep and direction are copied only between two arcs. The kind itself does not change here,
    // so the caller has to build this side with the other's kind first, as AssignArea does.
    if (geometry_ && other.geometry_) {
        if (geometry_->GetKind() == dAREA2D_OBJECT::KIND_ARC && other.geometry_->GetKind() == dAREA2D_OBJECT::KIND_ARC) {
            const ArcRecord theirs = static_cast<const dAREA2D_ARC*>(other.geometry_)->ToArcRecord();
            static_cast<dAREA2D_ARC*>(geometry_)->SetArc(theirs.sweep, theirs.direction);
        }
        geometry_->AssignPoint(*other.geometry_);
    }
    ClearSnapshots();
}

void AREA_SEGMENT::SetOwnerShape(AREA_SHAPE_OBJECT* owner)
{
    owner_ = owner;
    if (owner)
        SetPen(*owner->GetPen());
}

void AREA_SEGMENT::SetGeometry(dAREA2D_OBJECT* geometry)
{
    geometry_ = geometry;
    snapshotsAllocated_ = geometry != nullptr;
    ClearSnapshots();
}

std::int32_t AREA_SEGMENT::GetGeometryKind() const
{
    return geometry_ ? geometry_->GetKind() : dAREA2D_OBJECT::KIND_LINE;
}

void AREA_SEGMENT::SetLabelFont(FontRecord font)
{
    if (auto* label = dynamic_cast<FONT_OBJECT*>(FindLabel(DimensionLabel)))
        label->SetFont(font);
}

void AREA_SEGMENT::InitLabels(bool hidden)
{
    MoveToCurrentPage();
    if (!FindLabel(DimensionLabel))
        CreateLabel(DimensionLabel);
    OBJ_TEXTINFO::SetUnit(GetUnit());
    SetLabelPage(DimensionLabel, GetPage());
    if (hidden)
        OBJ_TEXTINFO::HideLabels();
    ClearSnapshots();
}

void AREA_SEGMENT::Hide()
{
    SetLabelPage(DimensionLabel, HiddenPage);
    SELECTABLE_OBJECT::SetPage(HiddenPage);
}

void AREA_SEGMENT::ClearSnapshots()
{
    // Zero-filled, of the side's own kind.
    dimensionSnapshot_ = Snapshot{};
    dimensionSnapshot_.geometry.kind = GetGeometryKind();
    shapeSnapshot_ = dimensionSnapshot_;
}

SideGeometry AREA_SEGMENT::GetSegmentData() const
{
    SideGeometry data;
    if (!geometry_)
        return data;
    data.kind = geometry_->GetKind();
    if (data.kind == dAREA2D_OBJECT::KIND_ARC) {
        data.arc = static_cast<const dAREA2D_ARC*>(geometry_)->ToArcRecord();
    } else {
        const SegmentRecord segment = static_cast<const dAREA2D_LINE*>(geometry_)->ToSegment();
        data.arc.start = segment.start;
        data.arc.end = segment.end;
    }
    return data;
}

// Once a change is reported the current geometry becomes the snapshot, so asking again at once
// gives false. When the answer is no, the snapshot stays at the last reported geometry, so small
// moves add up until they cross a rounding step. Without geometry a forced flag stays pending.
bool AREA_SEGMENT::TakeChange(Snapshot& snapshot, bool roundLines)
{
    if (!geometry_ || !snapshotsAllocated_)
        return false;
    SideGeometry current = GetSegmentData();
    if (!snapshot.forced && SameGeometry(current, snapshot.geometry, roundLines))
        return false;
    snapshot.forced = false;
    snapshot.geometry = current;
    return true;
}

bool AREA_SEGMENT::TakeGeometryChange()
{
    return TakeChange(dimensionSnapshot_, true);
}

bool AREA_SEGMENT::TakeLabelChange()
{
    return TakeChange(shapeSnapshot_, false);
}

bool AREA_SEGMENT::ContainsPoint(Point2D p) const
{
    if (!geometry_)
        return false;
    const SideGeometry side = GetSegmentData();
    return side.IsCurved() ? IsPointOnArc(side.arc, p) : IsPointOnSegment(side.Segment(), p);
}

bool AREA_SEGMENT::IntersectsSegment(Point2D p1, Point2D p2) const
{
    if (!geometry_)
        return false;
    const SideGeometry side = GetSegmentData();
    if (side.IsCurved())
        return IntersectSegmentArc(p1, p2, side.arc);
    return SegmentsMeet(p1, p2, side.arc.start, side.arc.end);
}

// IntersectSegmentArc takes the straight part first and the arc last, hence the swapped roles
// below. An arc with sweep 0, here or in q, counts as the line between its ends, which gives four
// cases.
bool AREA_SEGMENT::IntersectsArc(const ArcRecord& q) const
{
    if (!geometry_)
        return false;
    const SideGeometry side = GetSegmentData();
    const bool otherCurved = q.sweep != 0.0;
    if (side.IsCurved() && otherCurved)
        return IntersectArcs(side.arc, q);
    if (otherCurved)
        return IntersectSegmentArc(side.arc.start, side.arc.end, q);
    if (side.IsCurved())
        return IntersectSegmentArc(q.start, q.end, side.arc);
    return SegmentsMeet(q.start, q.end, side.arc.start, side.arc.end);
}

bool AREA_SEGMENT::Meets(const AREA_SEGMENT& other) const
{
    const SideGeometry mine = GetSegmentData();
    if (mine.kind == dAREA2D_OBJECT::KIND_ARC)
        return other.IntersectsArc(mine.arc);
    return other.IntersectsSegment(mine.arc.start, mine.arc.end);
}

void AREA_SEGMENT::ExtendBounds(WorldRect& rect)
{
    if (!geometry_)
        return;
    const SideGeometry side = GetSegmentData();
    if (side.kind == dAREA2D_OBJECT::KIND_ARC) {
        ExtendRectByArc(rect, side.arc, 0.0);
    } else {
        ExtendRectByPoint(rect, side.arc.start, 0.0);
        ExtendRectByPoint(rect, side.arc.end, 0.0);
    }
}

void AREA_SEGMENT::GetBounds(WorldRect& rect)
{
    const Point2D vertex = geometry_ ? *geometry_->GetStartPoint() : Point2D{};
    // Starts as a rectangle of no size on the vertex, which drops what rect held before; starting
    // at the origin would pull (0, 0) into the bounds.
    rect = {vertex.y, vertex.x, vertex.y, vertex.x};
    ExtendBounds(rect);
}

void AREA_SEGMENT::RotateAbout(const double* angle, const Point2D* centre)
{
    if (!geometry_ || !angle || !centre)
        return;
    // Turns an arm from the centre to the vertex and takes its end as the new vertex. Only the
    // start moves, since this side ends where the next one starts; the shape therefore rotates its
    // sides one by one.
    SegmentRecord arm{*centre, *geometry_->GetStartPoint()};
    ::RotateAbout(arm, *angle);
    geometry_->SetStartPoint(arm.end.x, arm.end.y);
}

void AREA_SEGMENT::FlipAbout(bool vertical, const Point2D* centre)
{
    if (!geometry_ || !centre)
        return;
    const Point2D vertex = *geometry_->GetStartPoint();
    // The foot is the vertex's projection on the mirror line, and the vertex moves twice the
    // distance through it. With vertex (3, 1) and centre (5, 4) a vertical flip has foot (3, 4)
    // and distance 3 and gives (3, 7); the other flip gives (7, 1).
    const Point2D foot = vertical ? Point2D{vertex.x, centre->y} : Point2D{centre->x, vertex.y};
    const double d = Distance(vertex, foot);
    const double a = DirectionAngle(vertex, foot);
    geometry_->SetStartPoint(vertex.x + std::cos(a) * 2.0 * d, vertex.y + std::sin(a) * 2.0 * d);
    if (geometry_->GetKind() == dAREA2D_OBJECT::KIND_ARC) {
        auto* arc = static_cast<dAREA2D_ARC*>(geometry_);
        const ArcRecord record = arc->ToArcRecord();
        // Mirroring turns a clockwise arc into a counter-clockwise one, while its sweep stays.
        arc->SetArc(record.sweep, -record.direction);
    }
}

std::int32_t AREA_SEGMENT::UpdateLabel(std::int32_t, std::int32_t kind)
{
    if (kind != DimensionLabel)
        return 0;
    auto* label = dynamic_cast<TEXT_INFO*>(FindLabel(DimensionLabel));
    if (!label)
        return 0;
    const SKETCH_SETTINGS* settings = owner_ ? owner_->Settings() : nullptr;
    const bool ownerColour = owner_ && settings && owner_->GetDefinition()->dimensionsLineColour
        && settings->perDeviceAreaDisplay;
    // The colour is set before the change test below, so a changed display override reaches the
    // label even when the side has not moved.
    if (ownerColour) {
        const PenStyle& pen = owner_->DisplayOverride().pen;
        label->SetOwnerColour(pen.red, pen.green, pen.blue, true);
    } else {
        label->SetOwnerColour(0, 0, 0, false);
    }
    // Consumes the change, so it must stay after the label lookup: a missing label would otherwise
    // lose it.
    if (!geometry_ || !TakeGeometryChange())
        return 0;
    const SideGeometry side = GetSegmentData();
    double length = side.kind == dAREA2D_OBJECT::KIND_ARC ? ArcLength(side.arc) : Distance(side.arc.start, side.arc.end);
    if (GetUnit() == UNIT_FEET_SHOWN_AS_METRES)
        length = RoundToDecimals(length * METRES_PER_FOOT, 4);
    if (length != 0.0)
        label->SetMeasureText(length);
    else
        label->SetLabelText(u"");
    if (side.kind == dAREA2D_OBJECT::KIND_ARC)
        label->PlaceAlongArc(side.arc);
    else
        label->PlaceAlongSegment(side.arc.start, side.arc.end);
    return 0;
}

void AREA_SEGMENT::Draw()
{
    // Asked before the exits below, so a side that is hidden or invisible still tells its owner of
    // a change.
    if (TakeLabelChange() && owner_)
        owner_->MarkChanged();
    WORLDSCREEN* screen = Screen();
    if (!IsOnCurrentPage() || !screen || GetPen()->style == PenStyle::Invisible || !geometry_)
        return;
    const PenStyle pen = DisplayPen();
    const SideGeometry side = GetSegmentData();
    if (side.kind == dAREA2D_OBJECT::KIND_ARC)
        screen->DrawWorldArc(side.arc, pen);
    else
        screen->DrawWorldLine(side.Segment(), pen);
}

PenStyle AREA_SEGMENT::DisplayPen() const
{
    const PenStyle* pen = GetPen();
    if (finished_ && owner_ && owner_->DisplayOverride().enabled)
        pen = &owner_->DisplayOverride().pen;
    return Dimmed(*pen, owner_ ? owner_->DimLevel() : 0);
}

void AREA_SEGMENT::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    PEN_OBJECT::ImportDesktop(entity, labels);
    const auto* vertex = entity.PayloadAs<VNF_OBJECT_TG_VERTEX_OBJECT>();
    if (!vertex)
        return;
    PenStyle pen = *GetPen();
    // Inverse of the export: a start width of 0.5 becomes pen width 3, and ExportDesktop writes 3
    // / 6.0 = 0.5 again.
    pen.width = RoundToInt(vertex->startWidth * 6.0);
    SetPen(pen);
}

void AREA_SEGMENT::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    PEN_OBJECT::ExportDesktop(entity, labels);
    // Area sides divide by six, which differs from the other shapes' product
    // in the last bit for some widths.
    const PenStyle& pen = *GetPen();
    VNF_OBJECT_TG_VERTEX_OBJECT* vertex =
        BeginDesktopVertex(entity, CarriesDesktopWidth(pen) ? static_cast<double>(pen.width) / 6.0 : 0.0);
    if (!vertex || !geometry_)
        return;
    const Point2D start = *geometry_->GetStartPoint();
    vertex->x = start.x;
    vertex->y = start.y;
    if (geometry_->GetKind() == dAREA2D_OBJECT::KIND_ARC) {
        const ArcRecord arc = static_cast<const dAREA2D_ARC*>(geometry_)->ToArcRecord();
        vertex->bulge = DesktopBulge(arc.sweep, arc.direction);
    }
}
