// Drawing an outline: placing points by stylus and Enter, following the
// cursor, closing on the point of beginning, taking sides back and putting
// them again, reversing, turns, arcs and the typed box.
#include <cmath>

#include "document/SketchSettings.h"
#include "editing/AreaEdit.h"
#include "editing/ControlSelector.h"
#include "editing/ArcSolveData.h"
#include "editing/TurnRecord.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "shell/UserInterface.h"

namespace {

// Modes are compared by number: where an outline ends, mode 9 leaves the cursor style as it stands
// instead of setting style 1.
constexpr std::int32_t AreaOverAreaMode = 9;
constexpr std::int32_t MetricUnit = 1;
// The reciprocal of 0.3048. Turn uses it to undo the METRES_PER_FOOT scale it put on the same
// geometry.
constexpr double FeetPerMetre = 3.28083989501312;
// A tap this far from the first vertex, each way, reverses the drawing.
constexpr double ReverseReach = 5.0;

// A missing side counts as not straight, so callers can pass the result of a lookup without
// testing it first.
bool IsStraight(const AREA_SEGMENT* side)
{
    return side && side->GetGeometryKind() == dAREA2D_OBJECT::KIND_LINE;
}

// The direction runs from start to end, so for an arc it is that of the chord. BackToEditMode
// tests IsStraight before it relies on this.
double SideDirection(const AREA_SEGMENT& side)
{
    const SideGeometry data = side.GetSegmentData();
    return DirectionAngle(data.arc.start, data.arc.end);
}

// Into [0, 360 degrees).
double Reduced(double angle)
{
    // The upper bound is excluded, so exactly 360 degrees becomes 0. An angle of 450 degrees
    // becomes 90, and -90 becomes 270.
    while (angle >= ANGLE_360)
        angle -= ANGLE_360;
    while (angle < 0.0)
        angle += ANGLE_360;
    return angle;
}

} // namespace

// Following the pen or the cursor.

std::int32_t AREA_EDIT::TrackLocation(Point2D p, std::int32_t source, std::int32_t result)
{
    // After a keyed point, or with the pen up, no press has been recorded for this stylus. One is
    // made here, so the move starts a side instead of dragging the one Enter left behind.
    if (source == LocationSource::Stylus && (keyedPoint_ || penPhase_ == 0)) {
        // The pen moves without a press of its own.
        keyedPoint_ = false;
        StylusPress(p);
    }
    if (penPhase_ != 1 && source == LocationSource::Stylus)
        return result;
    AREA_SHAPE_OBJECT* shape = Shape();
    // Without sides there is no moving end to drag, and a closed outline has none left. The
    // caller's result goes back unchanged.
    if (!shape || shape->SegmentCount() == 0 || shape->IsClosed())
        return result;
    // Only stylus points are snapped here, measured from the last vertex. The cursor is then put
    // on the snapped point so that it agrees with the side drawn.
    if (source == LocationSource::Stylus) {
        p = Snapped(LastVertex(), p);
        MoveCursor(p, LocationSource::Set);
    }
    if (CanClose()) {
        // The moving end lands on the point of beginning once as it comes
        // near, follows the pen on the next move, and lands again only
        // after it has left.
        const Point2D first = FirstVertex();
        const bool near = WithinJumpDistance(p, first, source == LocationSource::Stylus);
        if (!near) {
            nearStart_ = false;
        } else if (!jumpedToStart_ && !nearStart_) {
            jumpedToStart_ = true;
            nearStart_ = true;
            p = first;
            MoveCursor(first, LocationSource::Set);
        } else if (jumpedToStart_) {
            // Over three near moves in a row, the first lands on the start, the second clears this
            // flag and follows the pen, and the third takes neither branch because nearStart_ is
            // still set. Without nearStart_ the end would be pulled back on every other move.
            jumpedToStart_ = false;
        }
    }
    SetModified();
    // The old end has to be read before it is overwritten. The comparison below skips sound, view
    // and redraw when the end has not moved at the drawing's decimals.
    const Point2D old = MovingEnd();
    SetMovingEnd(p);
    if (PointsEqual(old, p, Decimals()))
        return 1;
    // The sound marks an arrival: an end already resting on the point of beginning has left
    // through the comparison above.
    if (PointsEqual(p, FirstVertex(), Decimals()))
        PlayPointSound();
    KeepShapeInView();
    Redraw();
    return 1;
}

// Placing points.

std::int32_t AREA_EDIT::StylusPress(Point2D p)
{
    penPhase_ = 1;
    CursorStyle(0);
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    // The first press sets up the area: it takes the unit, moves to the current page and captures
    // the input. Later presses continue from the last vertex and are snapped to it.
    if (area->Member().SegmentCount() == 0) {
        TakeUnit();
        area->MoveToCurrentPage();
        SetMovingEnd(p);
        Capture();
    } else {
        p = Snapped(LastVertex(), p);
        SelectState(PromptNextPoint);
        Redraw();
    }
    SetModified();
    // PlaceVertex is given no point, so order matters. On the first press the moving end was set
    // to p beforehand; on later presses p becomes the moving end only after the vertex is placed.
    PlaceVertex();
    SetMovingEnd(p);
    MoveCursor(p, LocationSource::Set);
    KeepShapeInView();
    Redraw();
    SelectState(PromptNextPoint);
    return 1;
}

std::int32_t AREA_EDIT::StylusRelease(Point2D p)
{
    EnablePrompt(0);
    penPhase_ = 0;
    if (!Shape())
        return 0;
    // Closing is judged by the moving end and not by p, so an end that TrackLocation has landed on
    // the point of beginning closes even if the pen lifts slightly beside it.
    if (CanClose() && WithinJumpDistance(FirstVertex(), MovingEnd(), true)) {
        CloseOutline();
        Redraw();
        return 1;
    }
    p = Snapped(LastVertex(), p);
    SetModified();
    SetMovingEnd(p);
    MoveCursor(p, LocationSource::Set);
    KeepShapeInView();
    Redraw();
    return 1;
}

std::int32_t AREA_EDIT::EnterPoint(Point2D p)
{
    // Tells TrackLocation that this point came without the pen, so the next stylus move makes its
    // own press.
    keyedPoint_ = true;
    penPhase_ = 1;
    CursorStyle(0);
    EnablePrompt(0);
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    // Closing is tried first, with the moving end as it stands. When it succeeds, p is not used
    // and no further vertex is placed.
    if (CanClose() && WithinJumpDistance(MovingEnd(), FirstVertex(), false)) {
        CloseOutline();
        Redraw();
        return 1;
    }
    if (area->Member().SegmentCount() == 0) {
        TakeUnit();
        area->MoveToCurrentPage();
        SetMovingEnd(p);
        Capture();
    }
    SetModified();
    PlaceVertex();
    SetMovingEnd(p);
    KeepShapeInView();
    SelectState(PromptNextPoint);
    Redraw();
    return 1;
}

std::int32_t AREA_EDIT::StylusWithoutDrawing(Point2D p)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return 0;
    if (startTapPending_) {
        // The release of the tap that reversed.
        startTapPending_ = false;
        return 0;
    }
    const AREA_SEGMENT* first = shape->GetSegmentAt(0);
    if (!first || !first->Vertex())
        return 0;
    const Point2D v = *first->Vertex();
    // The rectangle is given as top, left, bottom, right with y growing upward. For a first vertex
    // at (100, 50) it is 55, 95, 45, 105.
    if (!PointInRect(p, {v.y + ReverseReach, v.x - ReverseReach, v.y - ReverseReach, v.x + ReverseReach}))
        return 0;
    startTapPending_ = true;
    ReverseDirection();
    return 1;
}

// Closing.

void AREA_EDIT::CloseOutline()
{
    // The shape is used unchecked, so callers make sure of an area first. CanClose must hold as
    // well; both callers test it.
    AREA_SHAPE_OBJECT* shape = Shape();
    SetModified();
    shape->FinishOutline(false);
    RestorePointOfBeginning();
    KeepShapeInView();
    // State 2 means an existing area was reopened from edit mode. It returns there with its
    // handles, while a newly drawn area is finished.
    if (editState_ == 2)
        BackToEditMode();
    else
        Finish();
    Release();
    if (GetMode() != AreaOverAreaMode)
        CursorStyle(1);
}

void AREA_EDIT::BackToEditMode()
{
    // When the first and last sides run the same way, the point of beginning lies in the middle of
    // a straight side. Dropping the first side turns, say, five sides into four. Outlines of three
    // sides are left alone, so that no fewer than three remain.
    if (AREA_SHAPE_OBJECT* shape = Shape(); shape && shape->SegmentCount() > 3) {
        AREA_SEGMENT* first = shape->FirstSegmentOfWalk();
        AREA_SEGMENT* last = shape->LastSegmentOfWalk();
        if (IsStraight(first) && IsStraight(last)
            && RoundToDecimals(SideDirection(*first) - SideDirection(*last), 2) == 0.0)
            RemoveSide(first);
    }
    editState_ = 0;
    SetMode(1);
    CursorStyle(1);
    // The handles are read again only now, because a side may just have been removed.
    TakeSelectedHandles();
    EnablePrompt(0);
    SelectState(PromptMovePoint);
}

void AREA_EDIT::RestorePointOfBeginning()
{
    if (!directionReversed_ || !firstDrawnSide_)
        return;
    // Cleared before the work, so a second call for the same outline does nothing.
    directionReversed_ = false;
    AREA_SHAPE_OBJECT* shape = Shape();
    // The side drawn first may have been taken back since the reversal. In that case the outline
    // keeps the start it has.
    if (shape && shape->HasSegment(firstDrawnSide_)) {
        // StartAtSegment is also what opens a closed outline for Reopen, so the outline has to be
        // finished again after it.
        shape->StartAtSegment(firstDrawnSide_);
        shape->FinishOutline(false);
    }
}

std::int32_t AREA_EDIT::AutoClose()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || !CanClose())
        return 0;
    SetModified();
    // This may add a fourth corner, so it must come before the moving end is put on the first
    // vertex. It also depends on the moving end still being where the user left it.
    CompleteRectangle();
    SetMovingEnd(FirstVertex());
    shape->FinishOutline(false);
    RestorePointOfBeginning();
    MoveCursor(MovingEnd(), LocationSource::Set);
    KeepShapeInView();
    // Remembered here because BackToEditMode sets editState_ to 0, and the last step still has to
    // know.
    const bool reopened = editState_ == 2;
    if (reopened)
        BackToEditMode();
    else
        Finish();
    Redraw();
    Release();
    if (GetMode() != AreaOverAreaMode)
        CursorStyle(1);
    if (reopened)
        Finish();
    return 1;
}

void AREA_EDIT::CompleteRectangle()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // Three sides here means two drawn ones and the side in progress. The check below also wants
    // that third side to have no length, so a corner already being drawn is not replaced.
    if (shape->SegmentCount() != 3)
        return;
    const Point2D end = MovingEnd();
    const Point2D last = LastVertex();
    if (!IsZeroAtDecimals(end.x - last.x, 3) || !IsZeroAtDecimals(end.y - last.y, 3))
        return;
    const SideGeometry s0 = shape->GetSegmentAt(0)->GetSegmentData();
    const SideGeometry s1 = shape->GetSegmentAt(1)->GetSegmentData();
    const double d0 = DirectionAngle(s0.arc.start, s0.arc.end);
    const double d1 = Reduced(DirectionAngle(s1.arc.start, s1.arc.end));
    // Both perpendiculars are brought into one turn before comparing, as the sum can pass it: 300
    // + 90 degrees gives 390, which becomes 30.
    const double a = Reduced(d0 + ANGLE_90);
    const double b = Reduced(d0 - ANGLE_90);
    if (!IsZeroAtDecimals(a - d1, 3) && !IsZeroAtDecimals(b - d1, 3))
        return;
    // Two sides at a right angle: the fourth corner makes the rectangle.
    const Point2D corner = PolarPoint(s1.arc.end, d0 + ANGLE_180, Distance(s0.arc.start, s0.arc.end));
    // The first side is laid off backwards from the end of the second. With sides (0,0) to (10,0)
    // to (10,5), the corner falls on (0,5).
    shape->AddLine(corner.x, corner.y, false);
}

// Taking sides back and putting them again.

std::int32_t AREA_EDIT::DeleteWhileDrawing()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return 0;
    if (shape->SegmentCount() == 0) {
        const Answer answer = Ask(u"Do you want to abandon drawing this area?", u"Abandon area?");
        // Gone means the editor did not outlast the question, so its members must not be touched
        // after it.
        if (answer == Answer::Gone)
            return 1;
        return answer == Answer::Yes ? Abandon() : 0;
    }
    SetModified();
    const Point2D vertex = LastVertex();
    const Point2D end = MovingEnd();
    if (end.x != vertex.x || end.y != vertex.y) {
        // First the side being drawn shrinks to nothing.
        SetMovingEnd(vertex);
    } else if (AREA_SEGMENT* side = shape->RemoveLastSegment()) {
        if (shape->SegmentCount() > 0)
            SetMovingEnd(LastVertex());
        const Point2D now = MovingEnd();
        // The offset leads from the vertex now last to the one removed, and makes the side
        // independent of position. Taking back the side at (10,0) after a vertex at (0,0) stores
        // (10,0). For the very first side the moving end has not changed, so the offset is zero.
        removedSides_.push_back(std::make_unique<RemovedSide>(RemovedSide{side, {vertex.x - now.x, vertex.y - now.y}}));
    }
    MoveCursor(MovingEnd(), LocationSource::Set);
    if (shape->SegmentCount() == 0)
        CursorStyle(1);
    else
        KeepShapeInView();
    Redraw();
    return 1;
}

std::int32_t AREA_EDIT::InsertWhileDrawing()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (removedSides_.empty() || !shape)
        return 0;
    SetModified();
    // Sides return in reverse order of removal. Each starts at the moving end plus its stored
    // offset, and leaves the list only once the shape has accepted it.
    const auto putBack = [&] {
        RemovedSide& removed = *removedSides_.back();
        const Point2D end = MovingEnd();
        const Point2D q{end.x + removed.offset.x, end.y + removed.offset.y};
        removed.side->GetGeometry()->SetStartPoint(q.x, q.y);
        SetMovingEnd(q);
        if (shape->AppendSegment(removed.side))
            removedSides_.pop_back();
    };
    if (shape->SegmentCount() == 0) {
        // With no sides left, the outline begins again at the cursor, wherever that is now. The
        // offsets carry its form to the new place.
        if (CONTROL_SELECTOR* controller = Controller())
            SetMovingEnd(*controller->GetLocation());
        Capture();
        // The first side back only restores the starting vertex. A second one is put back with it,
        // if there is one, so that the step shows a drawn length.
        if (removedSides_.size() > 1)
            putBack();
    } else {
        // The side in progress is shrunk first, because the stored offset counts from the last
        // vertex and not from a stretched end.
        SetMovingEnd(LastVertex());
    }
    putBack();
    MoveCursor(MovingEnd(), LocationSource::Set);
    KeepShapeInView();
    if (CanClose() && WithinJumpDistance(MovingEnd(), FirstVertex(), false)) {
        shape->FinishOutline(false);
        RestorePointOfBeginning();
        KeepShapeInView();
        Finish();
        Release();
        if (GetMode() != AreaOverAreaMode)
            CursorStyle(1);
    }
    Redraw();
    return 1;
}

// Reversing.

void AREA_EDIT::ReverseDirection()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || shape->SegmentCount() == 0)
        return;
    PlayPointSound();
    std::int32_t index = -1;
    // The position must be read before the reversal, which replaces the side objects and would
    // leave the old pointer unusable for a search.
    if (directionReversed_ && firstDrawnSide_)
        index = shape->IndexOfSegment(firstDrawnSide_);
    // The sides are made anew: the first drawn is found again by position.
    shape->ReverseSegments();
    if (!directionReversed_) {
        directionReversed_ = true;
        firstDrawnSide_ = shape->LastSegmentOfWalk();
    } else if (firstDrawnSide_ && index != -1) {
        // Reversal mirrors positions: of four sides, the one at 1 is then at 4 - 1 - 1 = 2.
        firstDrawnSide_ = shape->GetSegmentAt(shape->SegmentCount() - index - 1);
    }
    Capture();
    SetModified();
    CursorStyle(0);
    const Point2D from = LastVertex();
    MoveCursor(from, LocationSource::Set);
    // The side in progress starts again with no length at the last vertex of the reversed outline,
    // which is where drawing goes on.
    SetMovingEnd(from);
    SelectState(PromptNextPoint);
    Redraw();
}

// Turns and arcs.

std::int32_t AREA_EDIT::Turn()
{
    AREA_CONTAINER* area = GetStubObject();
    const SKETCH_SETTINGS* settings = Settings();
    if (!area || !settings)
        return 0;
    AREA_SHAPE_OBJECT& shape = area->Member();
    const std::int32_t decimals = Decimals();
    const std::int32_t n = shape.SegmentCount();
    Point2D p1 = n == 0 ? MovingEnd() : FirstVertex();
    Point2D p2 = p1;
    // The last side is the one in progress, so the side before it is at n - 2. With fewer than two
    // sides there is none, and both points stay equal.
    if (n >= 2) {
        const SideGeometry before = shape.GetSegmentAt(n - 2)->GetSegmentData();
        p1 = before.arc.start;
        p2 = before.arc.end;
    }
    const bool metric = area->GetUnit() == MetricUnit;
    TurnRecord record;
    record.FromGeometry(p1, p2, MovingEnd(), decimals, metric ? METRES_PER_FOOT : 1.0);
    if (CONTROL_SELECTOR* controller = Controller())
        record.ApplyEntry(controller->Cursor().Entry().GetEntry());
    USERINTERFACE* ui = UserInterface();
    if (!ui)
        return 1;
    // The editor may be destroyed while the dialog runs. The watch is taken before it and tested
    // before any member is used again.
    const Lifetime::Watch watch = lifetime_.Watched();
    const bool ok = ui->RunTurnDialog(ui->GetViewWindow(), record) == 1;
    if (watch.expired() || !ok)
        return 1;
    SetModified();
    MoveCursor(record.TargetPoint(p1, p2, decimals, metric ? FeetPerMetre : 1.0), LocationSource::Jump);
    return 1;
}

std::int32_t AREA_EDIT::ArcProperties()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    const SKETCH_SETTINGS* settings = Settings();
    USERINTERFACE* ui = UserInterface();
    if (!shape || !settings || !ui)
        return 0;
    Point2D start;
    double length = 0.0;
    if (!shape->GetLastSegmentInfo(start, &length, nullptr, nullptr))
        return 1;
    ArcSolveData side{1, settings->defaultArcAngle, length, settings->arcDirection};
    const Lifetime::Watch watch = lifetime_.Watched();
    const bool ok = ui->RunArcSolveDialog(ui->GetViewWindow(), side, &ui->GetMeter()) == 1;
    // The shape is fetched again, since the one found before the dialog may have gone in the
    // meantime.
    if (watch.expired() || !ok || !(shape = Shape()))
        return 1;
    SetModified();
    const std::int32_t straight = 0;
    // Kind 0 is a straight side: it gets sweep 0 and direction 0, whatever the dialog holds for
    // those.
    if (side.kind == 0)
        shape->EditLastSegment(start, &side.length, 0.0, &straight);
    else
        shape->EditLastSegment(start, &side.length, side.sweep, &side.direction);
    MoveCursor(MovingEnd(), LocationSource::Set);
    Redraw();
    return 1;
}

// The typed box.

void AREA_EDIT::OutlineBox(AREA_SHAPE_OBJECT& shape, Point2D l, double width, double height)
{
    // Clockwise from the north-west corner: (10,20) with width 4 and height 3 gives (14,20),
    // (14,17) and (10,17). FinishOutline supplies the side back to the start.
    const Point2D corners[] = {l, {l.x + width, l.y}, {l.x + width, l.y - height}, {l.x, l.y - height}};
    for (const Point2D corner : corners)
        shape.AddLine(corner.x, corner.y, false);
    shape.FinishOutline(false);
}

bool AREA_EDIT::DrawBox(double width, double height)
{
    // The mode is kept from before Finish, so the cursor choice at the end goes by the mode in
    // which the box was drawn.
    const std::int32_t mode = GetMode();
    AREA_CONTAINER* area = GetStubObject();
    if ((mode != 0 && mode != AreaOverAreaMode) || !area || area->Member().SegmentCount() != 0)
        return false;
    SetModified();
    if (const SKETCH_SETTINGS* settings = Settings(); settings && !settings->annotateCalculatedAreas)
        area->HideLabels();
    area->MoveToCurrentPage();
    CONTROL_SELECTOR* controller = Controller();
    const Point2D l = controller ? *controller->GetLocation() : Point2D{};
    OutlineBox(area->Member(), l, width, height);
    KeepShapeInView();
    Finish();
    Release();
    if (mode != AreaOverAreaMode)
        CursorStyle(1);
    Redraw();
    return true;
}
