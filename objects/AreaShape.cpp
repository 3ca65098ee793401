/*
 * Keeps an area's outline as two lists in step: outline_ owns the geometry, and sides_ holds the
 * visible sides in the same order, each pointing at its part. AddLine and AddArc extend the
 * outline, wrap the new piece through AddSide and CreateSegment, and report the vertex to the
 * listener, which hands back a selection handle. While drawing, the last side wears the drawing
 * pen; FinishOutline closes the shape and has its area computed, whereas FinishPolyline leaves it
 * open. A side taken off the end still carries its geometry, so it has to be appended again or
 * deleted.
 */
#include "objects/AreaShape.h"

#include <algorithm>
#include <cmath>

#include "data/SketchSettings.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "objects/AreaStoreServices.h"
#include "objects/ObjectStub.h"
#include "objects/TextLabel.h"
#include "shell/ObjectStoreServices.h"
#include "shell/WorldScreen.h"

namespace {

bool IsArc(const AREA_SEGMENT* side)
{
    return side && side->GetGeometryKind() == dAREA2D_OBJECT::KIND_ARC;
}

} // namespace

AREA_SHAPE_OBJECT::AREA_SHAPE_OBJECT()
{
    SetTypeCode(ObjectType::AreaShape);
}

AREA_SHAPE_OBJECT::~AREA_SHAPE_OBJECT()
{
    container_ = nullptr;
    areaSize_ = 0.0;
    lastNetSize_ = 0.0;
    state_ = StateDrawing;
    listener_ = nullptr;
    DeleteAllSides();
}

void AREA_SHAPE_OBJECT::DeleteAllSides()
{
    // The outline deletes the outline sides; the sides only point at them.
    for (AREA_SEGMENT* side : sides_)
        delete side;
    sides_.clear();
    walk_.clear();
}

AreaStoreServices* AREA_SHAPE_OBJECT::AreaStore() const
{
    return dynamic_cast<AreaStoreServices*>(Holder());
}

PenStyle AREA_SHAPE_OBJECT::FinishedPen() const
{
    if (UsesOwnStyles())
        return definition_.linePen;
    const SKETCH_SETTINGS* settings = Settings();
    return settings ? settings->freeFormPen : PenStyle{};
}

void AREA_SHAPE_OBJECT::Attach(ComponentBlock* component, WorldMembers* world)
{
    PEN_AND_BRUSH_OBJECT::Attach(component, world);
    labelsDirty_ = false;
    for (std::int32_t kind : {SizeLabel, NameLabel}) {
        // Both labels exist from here on but stay on the hidden page until the outline is finished
        // or a definition shows them; attaching again reuses them.
        if (!FindLabel(kind))
            CreateLabel(kind);
        SetLabelPage(kind, HiddenPage);
    }
    if (WORLDSCREEN* screen = Screen()) {
        PenStyle pen;
        // The shape's own pen is invisible because its sides carry the visible ones; drawingPen_
        // is for the side still being drawn.
        SetPen(screen->MakeStockPen(pen, StockPen::Invisible));
        BrushStyle brush;
        screen->MakeStockBrush(brush, StockBrush::Hollow);
        *GetBrush() = brush;
        screen->MakeStockPen(drawingPen_, StockPen::Red);
    }
    InitDrawingStyles();
}

std::int32_t AREA_SHAPE_OBJECT::Detach()
{
    std::int32_t result = 0;
    // Detaching does not delete the sides. The |= detaches each side whatever the earlier ones
    // returned, and the last line brings the combined value down to 0 or 1.
    for (AREA_SEGMENT* side : sides_)
        result |= side->Detach();
    result |= PEN_AND_BRUSH_OBJECT::Detach();
    if (desktopSymbol_) {
        desktopSymbol_->MarkDeletedFor(this);
        desktopSymbol_->RemoveKey(this);
        desktopSymbol_ = nullptr;
        result = 1;
    }
    return result != 0 ? 1 : 0;
}

// A new unit or page: the container follows when it differs, and the size
// label then recomputes.
template <class Apply>
void AREA_SHAPE_OBJECT::FollowContainer(bool containerDiffers, Apply apply)
{
    // The container and the shape at their label level: their own
    // operations are what is running.
    if (containerDiffers)
        apply(static_cast<OBJ_TEXTINFO&>(*container_), true);
    // The sides take the full virtual call, so that AREA_SEGMENT::SetUnit can force its dimension
    // label to refresh.
    for (AREA_SEGMENT* side : sides_)
        apply(static_cast<OBJ_TEXTINFO&>(*side), false);
    apply(static_cast<OBJ_TEXTINFO&>(*this), true);
    // Last, so the size label is computed with container, sides and shape already on the new
    // value. A true containerDiffers also means that container_ is not null.
    if (containerDiffers) {
        labelsDirty_ = true;
        UpdateLabel(0, SizeLabel);
    }
}

std::int32_t AREA_SHAPE_OBJECT::SetUnit(std::int32_t unit)
{
    // Read first, because FollowContainer changes the unit that GetUnit returns.
    const bool changes = GetUnit() != unit;
    FollowContainer(container_ && container_->GetUnit() != unit, [unit](OBJ_TEXTINFO& object, bool labelLevel) {
        if (labelLevel)
            object.OBJ_TEXTINFO::SetUnit(unit);
        else
            object.SetUnit(unit);
    });
    // The size is kept in the unit: a size of the old unit would be wrong.
    if (changes && IsClosed()) {
        RecomputeArea(true);
        labelsDirty_ = true;
    }
    return 0;
}

void AREA_SHAPE_OBJECT::SetPage(std::int32_t page)
{
    FollowContainer(container_ && container_->GetPage() != page, [page](OBJ_TEXTINFO& object, bool labelLevel) {
        if (labelLevel)
            object.OBJ_TEXTINFO::SetPage(page);
        else
            object.SetPage(page);
    });
}

void AREA_SHAPE_OBJECT::BringToFront()
{
    OBJ_TEXTINFO::BringToFront();
    for (AREA_SEGMENT* side : sides_)
        side->BringToFront();
}

void AREA_SHAPE_OBJECT::SendToBack()
{
    // Runs from the last side to the first, with the shape at the end: sending S3, S2, S1 and then
    // the shape to the back leaves shape, S1, S2, S3 from the bottom up, the same order
    // BringToFront gives.
    for (auto it = sides_.rbegin(); it != sides_.rend(); ++it)
        (*it)->SendToBack();
    OBJ_TEXTINFO::SendToBack();
}

void AREA_SHAPE_OBJECT::RotateAbout(const double* angle, const Point2D* centre)
{
    GeometryMoved();
    for (AREA_SEGMENT* side : sides_)
        side->RotateAbout(angle, centre);
}

void AREA_SHAPE_OBJECT::FlipAbout(bool vertical, const Point2D* centre)
{
    GeometryMoved();
    for (AREA_SEGMENT* side : sides_)
        side->FlipAbout(vertical, centre);
}

namespace {

Point2D CentreOf(const WorldRect& r)
{
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
}

} // namespace

void AREA_SHAPE_OBJECT::Rotate(const double* angle)
{
    WorldRect bounds;
    GetBounds(bounds);
    // The centre is fixed before any vertex moves. A turned outline can have bounds with another
    // centre, so two part turns need not equal one whole turn.
    const Point2D centre = CentreOf(bounds);
    RotateAbout(angle, &centre);
}

void AREA_SHAPE_OBJECT::Flip(bool vertical)
{
    WorldRect bounds;
    GetBounds(bounds);
    const Point2D centre = CentreOf(bounds);
    FlipAbout(vertical, &centre);
}

void AREA_SHAPE_OBJECT::ExtendBounds(WorldRect& rect)
{
    outline_.ExtendBounds(rect);
}

void AREA_SHAPE_OBJECT::GetBounds(WorldRect& rect)
{
    outline_.Bounds(rect);
}

void AREA_SHAPE_OBJECT::MoveBy(double dx, double dy)
{
    GeometryMoved();
    SELECTABLE_OBJECT::MoveBy(dx, dy);
    // The sides hold no coordinates of their own, so the outline is what moves. MoveTo takes a
    // position, not an offset: start (2, 3) moved by (5, -1) goes to (7, 2).
    const Point2D start = outline_.StartPoint();
    outline_.MoveTo(start.x + dx, start.y + dy);
}

std::int32_t AREA_SHAPE_OBJECT::QueryDimensions()
{
    return Components() ? OBJ_TEXTINFO::QueryDimensions() : -1;
}

std::int32_t AREA_SHAPE_OBJECT::ApplyDimensions(std::int32_t shown)
{
    return Components() ? OBJ_TEXTINFO::ApplyDimensions(shown) : -1;
}

std::int32_t AREA_SHAPE_OBJECT::ShowLabels()
{
    // A polyline skips the label work, but the flag is set either way, because sides created later
    // pass it to InitLabels.
    if (kind_ != KindPolyline && Components())
        OBJ_TEXTINFO::ShowLabels();
    labelsHidden_ = false;
    return 0;
}

std::int32_t AREA_SHAPE_OBJECT::HideLabels()
{
    if (kind_ != KindPolyline && Components())
        OBJ_TEXTINFO::HideLabels();
    labelsHidden_ = true;
    return 0;
}

SELECTION_POINT* AREA_SHAPE_OBJECT::PointAdded(Point2D* vertex, std::int32_t position)
{
    return listener_ ? listener_->PointAdded(vertex, position) : nullptr;
}

void AREA_SHAPE_OBJECT::PointRemoved(Point2D* vertex, std::int32_t position)
{
    if (listener_)
        listener_->PointRemoved(vertex, position);
}

void AREA_SHAPE_OBJECT::PointsReset(std::int32_t reserved)
{
    if (listener_)
        listener_->PointsReset(reserved);
}

// Identifies vertices by address, not by coordinates, so the set stays usable when points move but
// not once their geometry is deleted. Without a container it is empty.
AREA_SHAPE_OBJECT::VertexSet AREA_SHAPE_OBJECT::SelectedVertices() const
{
    VertexSet vertices;
    if (!container_)
        return vertices;
    LLIST selected = container_->GetSelectedHandles();
    for (void* item = selected.First(); item; item = selected.Next())
        vertices.insert(static_cast<SELECTION_POINT*>(item)->GetStorage());
    return vertices;
}

// Building the outline.

void AREA_SHAPE_OBJECT::GetEndPoint(Point2D& out) const
{
    out = sides_.empty() ? outline_.StartPoint() : outline_.LastPoint();
}

void AREA_SHAPE_OBJECT::GetFirstSegmentEnd(Point2D& out) const
{
    out = sides_.empty() ? outline_.StartPoint() : outline_.FirstPoint();
}

// The new vertex becomes the start of the next side. It is refused when it equals the last side's
// start exactly, which would leave that side with zero length. With rejectCrossing the early
// crossing check begins once two sides exist.
bool AREA_SHAPE_OBJECT::MayAddVertex(double x, double y, bool rejectCrossing) const
{
    if (!sides_.empty()) {
        const Point2D last = *LastSide()->Vertex();
        if (last.x == x && last.y == y)
            return false;
    }
    return !(rejectCrossing && sides_.size() > 1 && PreCheckCrosses({x, y}));
}

bool AREA_SHAPE_OBJECT::AddLine(double x, double y, bool rejectCrossing)
{
    return MayAddVertex(x, y, rejectCrossing) && AddSide(outline_.LineTo(x, y), rejectCrossing);
}

bool AREA_SHAPE_OBJECT::AddArc(double x, double y, double sweep, std::int32_t direction, bool rejectCrossing)
{
    return MayAddVertex(x, y, rejectCrossing) && AddSide(outline_.ArcTo(x, y, sweep, direction), rejectCrossing);
}

bool AREA_SHAPE_OBJECT::AddSide(dAREA2D_OBJECT* geometry, bool rejectCrossing)
{
    if (!geometry)
        return false;
    // Noted before the new side is added. Until now this side ended at the pen point; with the new
    // side it ends at the new vertex, so it is the one to test for crossings. The very first side
    // has no previous one and passes.
    AREA_SEGMENT* previous = LastSide();
    if (!CreateSegment(geometry, false))
        return false;
    if (rejectCrossing && previous && SegmentCrossesOutline(previous)) {
        // RemoveLastSegment unlinks the new side and hands it over, and RemoveSegment then deletes
        // it with its geometry. The side before it becomes the one being drawn again.
        RemoveSegment(RemoveLastSegment());
        return false;
    }
    return true;
}

AREA_SEGMENT* AREA_SHAPE_OBJECT::CreateSegment(dAREA2D_OBJECT* geometry, bool restoring)
{
    if (!restoring) {
        if (AREA_SEGMENT* last = LastSide()) {
            last->SetFinished(true);
            last->SetPen(FinishedPen());
        }
    }
    // The order below matters: attaching gives a stock pen, SetOwnerShape replaces it with the
    // shape's pen, and the drawing pen has to come after both. The geometry must be in place
    // before PointAdded is given the vertex.
    auto* side = new AREA_SEGMENT;
    if (Components())
        side->Attach(Components(), Members());
    side->SetPage(GetPage());
    side->SetUnit(GetUnit());
    side->SetGeometry(geometry);
    side->SetOwnerShape(this);
    if (!restoring) {
        side->SetFinished(false);
        side->SetPen(drawingPen_);
    }
    sides_.push_back(side);
    // The side is already in the list, so the count is its position counted from 1.
    PointAdded(side->Vertex(), SegmentCount());
    side->InitLabels(labelsHidden_);
    if (!restoring) {
        const SKETCH_SETTINGS* settings = Settings();
        if (UsesOwnStyles())
            side->SetLabelFont(definition_.dimensionFont);
        else if (settings)
            side->SetLabelFont(settings->textFont);
    }
    return side;
}

void AREA_SHAPE_OBJECT::MarkLastDrawing()
{
    if (AREA_SEGMENT* last = LastSide()) {
        last->SetFinished(false);
        last->SetPen(drawingPen_);
    }
}

// Takes over a side together with its geometry, which the outline holds from here on. The present
// last side is finished first, then the new one is marked as being drawn.
bool AREA_SHAPE_OBJECT::AppendSegment(AREA_SEGMENT* side)
{
    GeometryMoved();
    if (!side)
        return false;
    if (AREA_SEGMENT* last = LastSide()) {
        last->SetFinished(true);
        last->SetPen(FinishedPen());
    }
    side->SetOwnerShape(this);
    sides_.push_back(side);
    outline_.Append(side->GetGeometry());
    side->InitLabels(labelsHidden_);
    MarkLastDrawing();
    PointAdded(side->Vertex(), SegmentCount());
    return true;
}

// Hands the side to the caller with its geometry unlinked from the outline but still alive, so the
// caller must append it again or delete it. The side before it, if there is one, becomes the side
// being drawn. The result is null once no side is left, which ends the loops in ReverseSegments
// and AssignArea.
AREA_SEGMENT* AREA_SHAPE_OBJECT::RemoveLastSegment()
{
    GeometryMoved();
    AREA_SEGMENT* side = LastSide();
    if (!side)
        return nullptr;
    side->Hide();
    PointRemoved(side->Vertex(), -1);
    outline_.RemoveLast();
    sides_.pop_back();
    MarkLastDrawing();
    return side;
}

std::int32_t AREA_SHAPE_OBJECT::RemoveSegment(AREA_SEGMENT* side)
{
    // A side of another shape stays linked in that shape's outline: deleting
    // it here would leave that shape pointing at freed memory.
    if (!side || side->GetOwnerShape() != this)
        return 0;
    GeometryMoved();
    // A side from RemoveLastSegment is no longer in the list; the search then finds nothing and
    // the rest still deletes it. A reverse iterator's base lies one element further on, hence
    // std::next before base() to erase the side itself.
    const auto it = std::find(sides_.rbegin(), sides_.rend(), side);
    if (it != sides_.rend())
        sides_.erase(std::next(it).base());
    // The listener is given the vertex address, so it is told before DeleteSide frees the
    // geometry. Positions may have shifted, so the handles are built anew afterwards.
    PointRemoved(side->Vertex(), -1);
    DeleteSide(side);
    RebuildHandles();
    return 0;
}

void AREA_SHAPE_OBJECT::DeleteSide(AREA_SEGMENT* side)
{
    side->Hide();
    dAREA2D_OBJECT* geometry = side->GetGeometry();
    // A side still linked in the outline has an end; a removed one has none.
    if (geometry && geometry->GetEndPoint())
        outline_.Remove(geometry);
    side->SetGeometry(nullptr);
    delete geometry;
    delete side;
}

// Changes the last side in place when it keeps its kind and replaces it when line and arc swap. A
// null or 0 direction asks for a line. Afterwards the pen point is set at the given length from
// the vertex, along the side's direction.
bool AREA_SHAPE_OBJECT::EditLastSegment(Point2D vertex, const double* length, double sweep,
                                        const std::int32_t* direction)
{
    GeometryMoved();
    AREA_SEGMENT* side = LastSide();
    if (!side)
        return false;
    const SideGeometry noted = side->GetSegmentData();
    const bool only = sides_.size() == 1;
    const SideGeometry before = only ? noted : sides_[sides_.size() - 2]->GetSegmentData();
    const std::int32_t wanted = direction ? *direction : 0;
    if (wanted == 0) {
        if (IsArc(side)) {
            RemoveSegment(RemoveLastSegment());
            AddLine(vertex.x, vertex.y, false);
        } else {
            side->GetGeometry()->SetStartPoint(vertex.x, vertex.y);
        }
    } else if (IsArc(side)) {
        side->GetGeometry()->SetStartPoint(vertex.x, vertex.y);
        static_cast<dAREA2D_ARC*>(side->GetGeometry())->SetArc(sweep, wanted);
    } else {
        RemoveSegment(RemoveLastSegment());
        AddArc(vertex.x, vertex.y, sweep, wanted, false);
    }
    AREA_SEGMENT* last = LastSide();
    if (!last)
        return true;
    double angle = 0.0;
    // A side whose ends coincided to 8 decimals had no direction, so the previous side's is used,
    // or angle 0 for an only side. From vertex (2, 3), angle 0 and length 5 put the pen point at
    // (7, 3); a null length leaves it on the vertex.
    if (!PointsEqual(noted.arc.start, noted.arc.end, 8)) {
        const SideGeometry now = last->GetSegmentData();
        angle = DirectionAngle(now.arc.start, now.arc.end);
    } else if (!only) {
        angle = DirectionAngle(before.arc.start, before.arc.end);
    }
    const Point2D pen = PolarPoint(*last->Vertex(), angle, length ? *length : 0.0);
    outline_.MoveTo(pen.x, pen.y);
    return true;
}

bool AREA_SHAPE_OBJECT::GetLastSegmentInfo(Point2D& vertex, double* length, double* sweep,
                                           std::int32_t* direction) const
{
    const AREA_SEGMENT* side = LastSide();
    if (!side)
        return false;
    const SideGeometry data = side->GetSegmentData();
    vertex = data.arc.start;
    // The straight distance between the ends, also for an arc.
    if (length)
        *length = Distance(data.arc.start, data.arc.end);
    if (sweep)
        *sweep = data.kind == dAREA2D_OBJECT::KIND_ARC ? data.arc.sweep : 0.0;
    if (direction)
        *direction = data.kind == dAREA2D_OBJECT::KIND_ARC ? data.arc.direction : 0;
    return true;
}

bool AREA_SHAPE_OBJECT::StartAtSegment(AREA_SEGMENT* side)
{
    GeometryMoved();
    const std::int32_t index = IndexOfSegment(side);
    if (index < 0)
        return false;
    // With sides S1 to S4 and index 2 the order becomes S3, S4, S1, S2, and S2 is then marked as
    // being drawn. The outline must be turned to the same first side below, or the two lists would
    // disagree.
    std::rotate(sides_.begin(), sides_.begin() + index, sides_.end());
    MarkLastDrawing();
    if (!labelsHidden_)
        LastSide()->ShowLabels();
    state_ = StateDrawing;
    outline_.MakeFirst(side->GetGeometry());
    SetLabelPage(SizeLabel, HiddenPage);
    SetLabelPage(NameLabel, HiddenPage);
    RebuildHandles();
    return true;
}

// Builds new sides in the opposite order and deletes the old ones. For vertices v1, v2, v3 the new
// sides start at v3, v2 and v1 and take the shapes of S2, S1 and S3: a reversed side starts where
// the old one ended. With fewer than two sides nothing happens.
void AREA_SHAPE_OBJECT::ReverseSegments()
{
    const std::size_t n = sides_.size();
    if (n < 2)
        return;
    // A closed outline is laid again open and closed at the end, its
    // closing side reversed with the others; its start point and state stay.
    const bool closed = IsClosed();
    const Point2D start = outline_.StartPoint();
    const std::int32_t state = state_;
    if (closed)
        outline_.MakeFirst(sides_.front()->GetGeometry());
    // Noted before anything moves: kinds, vertices, units and pens, S1..Sn.
    std::vector<SideGeometry> shapes(n);
    std::vector<Point2D> vertices(n);
    for (std::size_t k = 0; k < n; ++k) {
        shapes[k] = sides_[k]->GetSegmentData();
        vertices[k] = *sides_[k]->Vertex();
    }
    std::vector<AREA_SEGMENT*> removed;
    // RemoveLastSegment gives Sn first, so the list is turned round to fit the old indexes. The
    // old sides live on until their units have been copied.
    while (AREA_SEGMENT* side = RemoveLastSegment())
        removed.push_back(side);
    std::reverse(removed.begin(), removed.end()); // S1..Sn again

    const auto append = [this](const SideGeometry& shape, Point2D at, std::int32_t direction) {
        if (shape.kind == dAREA2D_OBJECT::KIND_ARC)
            AddArc(at.x, at.y, shape.arc.sweep, direction, false);
        else
            AddLine(at.x, at.y, false);
    };
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t source = n - k - 1; // S(n-k), 0-based
        const Point2D at = vertices[source + 1];
        outline_.MoveTo(at.x, at.y);
        // The opposite direction keeps a reversed arc bulging to the same side.
        append(shapes[source], at, -shapes[source].arc.direction);
        if (AREA_SEGMENT* last = LastSide()) {
            last->SetUnit(removed[source]->GetUnit());
            last->SetPen(*removed[source]->GetPen());
        }
    }
    // In a closed outline Sn joins vn and v1 and is reversed like the rest. In an open one it
    // leads to the pen point and now starts at v1, so its direction is kept.
    const std::int32_t lastDirection = closed ? -shapes[n - 1].arc.direction : shapes[n - 1].arc.direction;
    append(shapes[n - 1], vertices[0], lastDirection);
    if (AREA_SEGMENT* last = LastSide())
        last->SetUnit(removed[n - 1]->GetUnit());

    AREA_SEGMENT* first = sides_.front();
    if (!first->IsFinished()) {
        first->SetFinished(true);
        first->SetPen(FinishedPen());
    }
    if (closed) {
        LastSide()->SetFinished(true);
        LastSide()->SetPen(FinishedPen());
    } else {
        MarkLastDrawing();
    }
    if (!labelsHidden_)
        LastSide()->ShowLabels();
    for (AREA_SEGMENT* side : removed)
        DeleteSide(side);
    state_ = closed ? state : StateDrawing;
    if (closed) {
        outline_.MoveTo(start.x, start.y);
        outline_.Close();
    }
    RebuildHandles();
    if (closed)
        RecomputeArea(false);
}

void AREA_SHAPE_OBJECT::RebuildHandles()
{
    // The selection is noted before the reset and given back to the handles whose vertex address
    // was in it. Positions count from 1.
    const VertexSet selected = SelectedVertices();
    PointsReset(0);
    std::int32_t position = 0;
    for (AREA_SEGMENT* side : sides_) {
        SELECTION_POINT* handle = PointAdded(side->Vertex(), ++position);
        if (handle && container_ && selected.count(side->Vertex())) {
            LLIST out;
            container_->SelectByHandle(handle, out);
        }
    }
}

// Closes the outline and has its area computed. With restoring, this leaves pens, label fonts,
// texts and pages as they are; AssignArea uses that for a closed copy.
void AREA_SHAPE_OBJECT::FinishOutline(bool restoring)
{
    AREA_SEGMENT* last = LastSide();
    if (!restoring && last) {
        last->SetFinished(true);
        last->SetPen(FinishedPen());
    }
    // The pen point's address, before closing re-points the last side.
    Point2D* penPoint = last && last->GetGeometry() ? last->GetGeometry()->GetEndPoint() : nullptr;
    state_ = StateFinished;
    outline_.Close();
    if (!restoring) {
        placeSizeLabel_ = true;
        placeNameLabel_ = true;
        const SKETCH_SETTINGS* settings = Settings();
        const FontRecord font = UsesOwnStyles() || !settings ? definition_.labelFont : settings->textFont;
        if (auto* size = dynamic_cast<FONT_OBJECT*>(FindLabel(SizeLabel))) {
            size->SetFont(font);
            // A defined area shows its size only if the definition asks for it; an undefined one
            // shows it unless it is a polyline.
            if ((defined_ && definition_.postAreaCalc) || (!defined_ && kind_ != KindPolyline))
                SetLabelPage(SizeLabel, GetPage());
        }
        if (SELECTABLE_OBJECT* name = FindLabel(NameLabel)) {
            if (auto* fontObject = dynamic_cast<FONT_OBJECT*>(name))
                fontObject->SetFont(font);
            auto* text = dynamic_cast<TEXT_INFO*>(name);
            if (text)
                text->SetLabelText(DefinitionText(definition_.name).c_str());
            if (ShowsLabelsWhenDefined()) {
                // The name goes before the code: with both requested the name is shown.
                if (definition_.postName) {
                    SetLabelPage(NameLabel, GetPage());
                } else if (definition_.postCode) {
                    SetLabelPage(NameLabel, GetPage());
                    if (text)
                        text->SetLabelText(DefinitionText(definition_.code).c_str());
                }
            }
        }
    }
    RecomputeArea(restoring);
    // The last side now ends at the first vertex, so the old pen point is reported as gone.
    if (penPoint)
        PointRemoved(penPoint, -1);
}

// Unlike FinishOutline this neither closes the outline nor computes an area, and the last side
// takes openEndPen_. Restoring sets only the state.
void AREA_SHAPE_OBJECT::FinishPolyline(bool restoring)
{
    if (!restoring) {
        if (AREA_SEGMENT* last = LastSide())
            last->SetPen(openEndPen_);
    }
    state_ = StateFinished;
    if (restoring)
        return;
    FontRecord font = definition_.labelFont;
    if (!UsesOwnStyles()) {
        if (WORLDSCREEN* screen = Screen())
            screen->MakeStockFont(font, StockFont::Blue);
    }
    const bool shown = !labelsHidden_
        && ((defined_ && definition_.postAreaCalc) || (!defined_ && kind_ != KindPolyline));
    if (auto* size = dynamic_cast<FONT_OBJECT*>(FindLabel(SizeLabel))) {
        size->SetFont(font);
        if (shown)
            SetLabelPage(SizeLabel, GetPage());
    }
    if (SELECTABLE_OBJECT* name = FindLabel(NameLabel)) {
        if (auto* text = dynamic_cast<TEXT_INFO*>(name))
            text->SetLabelText(DefinitionText(definition_.name).c_str());
        if (shown)
            SetLabelPage(NameLabel, GetPage());
    }
}

// Queries.

AREA_SEGMENT* AREA_SHAPE_OBJECT::GetSegmentAt(std::int32_t index) const
{
    if (index < 0 || index >= SegmentCount())
        return nullptr;
    return sides_[static_cast<std::size_t>(index)];
}

std::int32_t AREA_SHAPE_OBJECT::IndexOfSegment(const AREA_SEGMENT* side) const
{
    if (!side)
        return -1;
    // From the end: the sides asked about are mostly the last ones.
    const auto it = std::find(sides_.rbegin(), sides_.rend(), side);
    // The distance to rend counts from 1: of four sides the last gives 4 - 1 = 3 and the first 1 -
    // 1 = 0.
    return it == sides_.rend() ? -1 : static_cast<std::int32_t>(sides_.rend() - it) - 1;
}

// Compares addresses, so two sides starting at the same coordinates are told apart.
AREA_SEGMENT* AREA_SHAPE_OBJECT::FindSegmentByVertex(const Point2D* vertex) const
{
    for (AREA_SEGMENT* side : sides_) {
        if (side->Vertex() == vertex)
            return side;
    }
    return nullptr;
}

bool AREA_SHAPE_OBJECT::HasArcSegment() const
{
    return std::any_of(sides_.begin(), sides_.end(), IsArc);
}

void AREA_SHAPE_OBJECT::GetSelectedSegments(LLIST& out) const
{
    out.Clear();
    if (!container_)
        return;
    LLIST selected = container_->GetSelectedHandles();
    // The result follows the order of the handle list, not of the outline. A handle whose vertex
    // starts no side of this shape is skipped.
    for (void* item = selected.First(); item; item = selected.Next()) {
        if (AREA_SEGMENT* side = FindSegmentByVertex(static_cast<SELECTION_POINT*>(item)->GetStorage()))
            out.AddTail(side, 0);
    }
}

// Definition and copying.

void AREA_SHAPE_OBJECT::SetDefinition(AreaDefinition definition)
{
    definition_ = definition;
    defined_ = true;
    // Recomputed before the size label is updated below, so the label does not show the area from
    // before the new definition.
    RecomputeArea(false);
    if (!definition_.useDefaultStyles) {
        const bool attached = Components() != nullptr;
        if (FindLabel(SizeLabel)) {
            SetLabelPage(SizeLabel, attached && definition_.postAreaCalc ? GetPage() : HiddenPage);
            if (attached) {
                labelsDirty_ = true;
                UpdateLabel(0, SizeLabel);
            }
        }
        if (SELECTABLE_OBJECT* name = FindLabel(NameLabel)) {
            const bool shown = attached && (definition_.postName || definition_.postCode);
            SetLabelPage(NameLabel, shown ? GetPage() : HiddenPage);
            if (attached) {
                if (auto* text = dynamic_cast<TEXT_INFO*>(name)) {
                    if (definition_.postName)
                        text->SetLabelText(DefinitionText(definition_.name).c_str());
                    else if (definition_.postCode)
                        text->SetLabelText(DefinitionText(definition_.code).c_str());
                }
                labelsDirty_ = true;
                UpdateLabel(0, NameLabel);
            }
        }
        for (AREA_SEGMENT* side : sides_)
            side->SetPen(definition_.linePen);
        if (WORLDSCREEN* screen = Screen())
            screen->Redraw();
    }
    ApplyAreaAttributes();
}

// Takes the definition without itself recomputing the area, updating labels, changing side pens or
// redrawing; with own styles the fill brush follows at once.
void AREA_SHAPE_OBJECT::SetDefinitionQuiet(AreaDefinition definition)
{
    definition_ = definition;
    defined_ = true;
    if (!definition_.useDefaultStyles)
        *GetBrush() = definition_.fillBrush;
    ApplyAreaAttributes();
}

void AREA_SHAPE_OBJECT::AssignArea(const AREA_SHAPE_OBJECT& other)
{
    GeometryMoved();
    AssignPenAndBrush(other);
    // other must be a different shape, because the sides here are deleted before other's are read.
    while (AREA_SEGMENT* side = RemoveLastSegment())
        DeleteSide(side);
    // These go before the sides, because CreateSegment reads the definition, the drawing pen and
    // the hidden flag while the sides are added.
    definition_ = other.definition_;
    defined_ = other.defined_;
    drawingPen_ = other.drawingPen_;
    measuredArea_ = other.measuredArea_;
    areaSize_ = other.areaSize_;
    lastNetSize_ = other.lastNetSize_;
    crossing_ = other.crossing_;
    state_ = other.state_;
    labelsHidden_ = other.labelsHidden_;
    kind_ = other.kind_;
    displayOverride_ = other.displayOverride_;
    placeSizeLabel_ = other.placeSizeLabel_;
    placeNameLabel_ = other.placeNameLabel_;
    orientation_ = other.orientation_;
    dimAmount_ = other.dimAmount_;
    labelsDirty_ = true;
    outline_.MoveTo(other.outline_.StartPoint().x, other.outline_.StartPoint().y);
    for (const AREA_SEGMENT* theirs : other.sides_) {
        const SideGeometry shape = theirs->GetSegmentData();
        const bool added = shape.kind == dAREA2D_OBJECT::KIND_ARC
            ? AddArc(shape.arc.start.x, shape.arc.start.y, shape.arc.sweep, shape.arc.direction, false)
            : AddLine(shape.arc.start.x, shape.arc.start.y, false);
        // A vertex equal to the last one is refused; assigning then would overwrite the side
        // before it.
        if (added)
            LastSide()->AssignSegment(*theirs);
    }
    // The restoring form, so the placement flags copied above are not set anew.
    if (other.IsClosed())
        FinishOutline(true);
}
