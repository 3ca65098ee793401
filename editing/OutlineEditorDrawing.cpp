// Drawing an outline: placing points by stylus and Enter, following the
// cursor, closing on the point of beginning, taking sides back and putting
// them again, reversing, turns and arcs.
#include "data/SketchSettings.h"
#include "editing/ArcSolveData.h"
#include "editing/ControlSelector.h"
#include "editing/OutlineEditor.h"
#include "editing/TurnRecord.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "shell/UserInterface.h"

namespace {

// Turns taps, typed points and cursor moves into sides of the outline, with one moving end that
// runs ahead of the fixed vertices. A press or Enter fixes a vertex where the moving end already
// is and then sends the end to the new point; moves in between only shift the end. Closing
// finishes the shape first, then either ends the editor or returns a reopened outline to edit
// mode. Sides taken back are stored with relative offsets, so they can be put again from another
// position. Finish unbinds the object, so work on the shape comes before it.
constexpr std::int32_t AreaOverAreaMode = 9;
constexpr std::int32_t MetricUnit = 1;
constexpr double FeetPerMetre = 3.28083989501312;
// A tap this far from the first vertex, each way, reverses the drawing.
constexpr double ReverseReach = 5.0;

} // namespace

// Following the pen or the cursor.

std::int32_t OutlineEditor::TrackLocation(Point2D p, std::int32_t source, std::int32_t result)
{
    if (source == LocationSource::Stylus && (keyedPoint_ || penPhase_ == 0)) {
        // The pen moves without a press of its own.
        keyedPoint_ = false;
        // Puts penPhase_ at 1, so the pen move is followed below like any move after a press.
        StylusPress(p);
    }
    if (penPhase_ != 1 && source == LocationSource::Stylus)
        return result;
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || shape->SegmentCount() == 0 || shape->IsClosed())
        return result;
    if (source == LocationSource::Stylus) {
        // Snapping is measured from the last fixed vertex, and the cursor is then put on the
        // snapped point so that it agrees with the side drawn.
        p = Snapped(LastVertex(), p);
        SetLocation(p);
    }
    if (CanClose()) {
        // The moving end lands on the point of beginning once as it comes
        // near, follows the pen on the next move, and lands again only
        // after it has left.
        const Point2D first = FirstVertex();
        // The jump distance helps the pen only; other sources must coincide with the vertex at the
        // shown decimals. With a reach of 2 and the first vertex at 0,0, pen points at x = 1.5,
        // 1.2 and 1.0 put the end at 0, 1.2 and 1.0.
        const bool near = WithinJumpDistance(p, first, source == LocationSource::Stylus);
        if (!near) {
            nearStart_ = false;
        } else if (!jumpedToStart_ && !nearStart_) {
            jumpedToStart_ = true;
            nearStart_ = true;
            p = first;
            // A location set from outside lands there itself.
            if (source > LocationSource::Set)
                SetLocation(first);
        } else if (jumpedToStart_) {
            jumpedToStart_ = false;
        }
    }
    SetModified();
    const Point2D old = MovingEnd();
    SetMovingEnd(p);
    // The new end is stored either way; an unmoved one merely skips the sound and the redraw.
    // Editors that follow set locations compare exactly, so even a shift below the shown decimals
    // is redrawn.
    const bool unmoved = rules_.followsSetLocations ? old.x == p.x && old.y == p.y : PointsEqual(old, p, Decimals());
    if (unmoved)
        return 1;
    // Reached only after a real move, so resting on the first vertex does not repeat the sound.
    if (PointsEqual(p, FirstVertex(), Decimals()))
        PlayPointSound();
    KeepShapeInView();
    Redraw();
    return 1;
}

// Placing points.

std::int32_t OutlineEditor::StylusPress(Point2D p)
{
    penPhase_ = 1;
    CursorStyle(0);
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    // The first point has no vertex to snap from. The moving end must be on it before PlaceVertex,
    // which reads the point from there.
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
    // The vertex lands where the end was before this press, and only then does the end go to p.
    // With the end at 10,0 and a press at 12,0, the vertex is fixed at 10,0 and the new side runs
    // to 12,0.
    PlaceVertex();
    SetMovingEnd(p);
    SetLocation(p);
    KeepShapeInView();
    Redraw();
    SelectState(PromptNextPoint);
    return 1;
}

std::int32_t OutlineEditor::StylusRelease(Point2D p)
{
    EnablePrompt(0);
    penPhase_ = 0;
    if (!Shape())
        return 0;
    // The test uses the moving end as last followed, not the release point. Otherwise the release
    // only moves the end, and the next press fixes the vertex.
    if (CanClose() && WithinJumpDistance(FirstVertex(), MovingEnd(), true)) {
        CloseOutline();
        Redraw();
        return 1;
    }
    p = Snapped(LastVertex(), p);
    SetModified();
    SetMovingEnd(p);
    SetLocation(p);
    KeepShapeInView();
    Redraw();
    return 1;
}

std::int32_t OutlineEditor::EnterPoint(Point2D p)
{
    // Tells the next stylus tap or move that this phase came from Enter, so it starts a press of
    // its own.
    keyedPoint_ = true;
    penPhase_ = 1;
    CursorStyle(0);
    EnablePrompt(0);
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    // Tested before a vertex is placed, so closing adds no extra one. The jump distance is left
    // out: a typed point closes only when it coincides at the shown decimals.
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

std::int32_t OutlineEditor::StylusWithoutDrawing(Point2D p)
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
    // The rectangle is given as top, left, bottom, right with y growing upwards. For a vertex at
    // 10,20 it spans x 5 to 15 and y 15 to 25, so a tap at 14,17 reverses and one at 16,20 does
    // not.
    if (!PointInRect(p, {v.y + ReverseReach, v.x - ReverseReach, v.y - ReverseReach, v.x + ReverseReach}))
        return 0;
    startTapPending_ = true;
    ReverseDirection();
    return 1;
}

// Closing.

void OutlineEditor::CloseOutline()
{
    // Callers have already passed CanClose, which is false without a shape, so the pointer is used
    // unchecked.
    AREA_SHAPE_OBJECT* shape = Shape();
    SetModified();
    shape->FinishOutline(false);
    RestorePointOfBeginning();
    KeepShapeInView();
    // A reopened outline stays with the editor for vertex work. Finish only queues the removal, so
    // the calls after it still run on a live editor.
    if (editState_ == 2)
        BackToEditMode();
    else
        Finish();
    Release();
    if (GetMode() != AreaOverAreaMode)
        CursorStyle(1);
}

void OutlineEditor::BackToEditMode()
{
    // Merging comes before the handles are taken, so they are read from the outline as it finally
    // stands.
    MergeAtStart();
    editState_ = 0;
    SetMode(1);
    CursorStyle(1);
    TakeSelectedHandles();
    EnablePrompt(0);
    SelectState(PromptMovePoint);
}

std::int32_t OutlineEditor::AutoClose()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || !CanClose())
        return 0;
    SetModified();
    BeforeAutoClose();
    SetMovingEnd(FirstVertex());
    shape->FinishOutline(false);
    RestorePointOfBeginning();
    // The end is read again because the hook above may have changed the outline.
    SetLocation(MovingEnd());
    KeepShapeInView();
    // Remembered because BackToEditMode clears editState_. Here a reopened outline passes through
    // edit mode and is then finished too, unlike in CloseOutline.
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

// Taking sides back and putting them again.

std::int32_t OutlineEditor::DeleteWhileDrawing()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return 0;
    // Returned directly, since the editor may not outlive the question.
    if (shape->SegmentCount() == 0)
        return AbandonIfAsked();
    SetModified();
    const Point2D vertex = LastVertex();
    const Point2D end = MovingEnd();
    // With vertices at 0,0 and 10,0 and the end at 10,6, the first Delete brings the end back to
    // 10,0. The second removes the side, puts the end at 0,0 and stores the offset 10,0.
    if (end.x != vertex.x || end.y != vertex.y) {
        // First the side being drawn shrinks to nothing.
        SetMovingEnd(vertex);
    } else if (AREA_SEGMENT* side = shape->RemoveLastSegment()) {
        if (shape->SegmentCount() > 0)
            SetMovingEnd(LastVertex());
        const Point2D now = MovingEnd();
        removedSides_.push_back(std::make_unique<RemovedSide>(RemovedSide{side, {vertex.x - now.x, vertex.y - now.y}}));
    }
    SetLocation(MovingEnd());
    if (rules_.idleMarkWithoutSides && shape->SegmentCount() == 0)
        CursorStyle(1);
    else
        KeepShapeInView();
    Redraw();
    return 1;
}

std::int32_t OutlineEditor::InsertWhileDrawing()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (removedSides_.empty() || !shape)
        return 0;
    SetModified();
    const auto putBack = [&] {
        RemovedSide& removed = *removedSides_.back();
        const Point2D end = MovingEnd();
        const Point2D q{end.x + removed.offset.x, end.y + removed.offset.y};
        removed.side->GetGeometry()->SetStartPoint(q.x, q.y);
        SetMovingEnd(q);
        // Once appended, the side belongs to the shape and only its record is dropped. If the
        // shape refuses it, the editor keeps it.
        if (shape->AppendSegment(removed.side))
            removedSides_.pop_back();
    };
    if (shape->SegmentCount() == 0) {
        if (CONTROL_SELECTOR* controller = Controller())
            SetMovingEnd(*controller->GetLocation());
        Capture();
        // The first vertex alone shows no side, so a second one follows when there is one. With
        // offsets 0,0 and then 10,0 and the cursor at 5,5, the vertices come back at 5,5 and 15,5.
        if (removedSides_.size() > 1)
            putBack();
    } else {
        // Offsets were measured from a vertex, so any side being drawn is collapsed before one is
        // added.
        SetMovingEnd(LastVertex());
    }
    putBack();
    SetLocation(MovingEnd());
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

void OutlineEditor::ReverseSides(AREA_SHAPE_OBJECT& shape)
{
    shape.ReverseSegments();
}

void OutlineEditor::ReverseDirection()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || shape->SegmentCount() == 0)
        return;
    PlayPointSound();
    ReverseSides(*shape);
    Capture();
    SetModified();
    CursorStyle(0);
    // Read after the reversal, when the former first vertex has become the last. For vertices 0,0,
    // 10,0 and 10,8 drawing goes on from 0,0.
    const Point2D from = LastVertex();
    SetLocation(from);
    SetMovingEnd(from);
    SelectState(PromptNextPoint);
    Redraw();
}

// Turns and arcs.

std::int32_t OutlineEditor::Turn()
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
    // The reference is the side before the last one, index 1 of three. With fewer than two sides
    // both points coincide and give no direction.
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
    const Lifetime::Watch watch = Watched();
    const bool ok = ui->RunTurnDialog(ui->GetViewWindow(), record) == 1;
    if (watch.expired() || !ok)
        return 1;
    SetModified();
    // Source Jump passes the filter in OnLocation, so the moving end follows the cursor. The
    // factors are inverse: feet become metres for the record, and 3 metres come back as about 9.84
    // feet.
    MoveCursor(record.TargetPoint(p1, p2, decimals, metric ? FeetPerMetre : 1.0), LocationSource::Jump);
    return 1;
}

std::int32_t OutlineEditor::ArcProperties()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    const SKETCH_SETTINGS* settings = Settings();
    USERINTERFACE* ui = UserInterface();
    if (!shape || !settings || !ui)
        return 0;
    Point2D start;
    double length = 0.0;
    double sweep = 0.0;
    std::int32_t direction = 0;
    if (!shape->GetLastSegmentInfo(start, &length, &sweep, &direction))
        return 1;
    // Kind 1 is an arc and 0 a straight side. The defaults hold unless the rules start from the
    // side itself, where no sweep and no direction mean straight.
    ArcSolveData side{1, settings->defaultArcAngle, length, settings->arcDirection};
    if (rules_.arcFromSide && direction == 0 && sweep == 0.0)
        side.kind = 0;
    else if (rules_.arcFromSide)
        side = {1, sweep, length, direction};
    const Lifetime::Watch watch = Watched();
    const bool ok = ui->RunArcSolveDialog(ui->GetViewWindow(), side, rules_.arcFromSide ? nullptr : &ui->GetMeter()) == 1;
    // The watch is tested first because Shape() already uses the editor. The shape is fetched
    // again since the dialog's message loop may have removed the object.
    if (watch.expired() || !ok || !(shape = Shape()))
        return 1;
    SetModified();
    const std::int32_t straight = 0;
    if (side.kind == 0)
        shape->EditLastSegment(start, &side.length, 0.0, &straight);
    else
        shape->EditLastSegment(start, &side.length, side.sweep, &side.direction);
    // The edit can shift the moving end, so the cursor is put back on it.
    SetLocation(MovingEnd());
    Redraw();
    return 1;
}
