// Edit mode: dragging a vertex by its handle, adding lines from a chosen
// vertex, and reopening the outline.
#include "data/SketchSettings.h"
#include "editing/OutlineEditor.h"
#include "objects/AreaContainer.h"
#include "objects/SelectionPoint.h"

// Dragging a corner.

std::int32_t OutlineEditor::EditModeTap(Point2D p, std::int32_t source)
{
    const SKETCH_SETTINGS* settings = Settings();
    const bool stylus = source == LocationSource::Stylus;
    // Pen taps pass only with stylusDrawingInput on, and missing settings count as off. Of the
    // other sources, only the keyboard passes.
    if ((stylus && !(settings && settings->stylusDrawingInput)) || (!stylus && source != LocationSource::Keyboard))
        return 0;
    if (editState_ == 1) {
        const std::int32_t started = StartAtSelectedVertex(p);
        // A tap that hits no corner gives up the choice of a start corner. After a hit the state
        // is already 2 and must stay so.
        if (started == 0)
            editState_ = 0;
        return started;
    }
    if (!stylus) {
        keyedPoint_ = true;
    } else if (keyedPoint_) {
        keyedPoint_ = false;
        // A drag begun from the keyboard leaves the phase at 1. Without this reset the pen's tap
        // would drop that corner instead of grabbing one.
        penPhase_ = 0;
    }
    return penPhase_ == 0 ? GrabVertex(p) : DropVertex(p, source);
}

std::int32_t OutlineEditor::EditModeMove(Point2D p, std::int32_t source)
{
    const bool stylus = source == LocationSource::Stylus;
    // A pen move that misses the handles keeps the wait for a start corner going, whereas a tap
    // that misses ends it.
    if (editState_ == 1)
        return stylus ? StartAtSelectedVertex(p) : 0;
    if (penPhase_ == 1) {
        // The pen takes the drag over here, so its next tap drops the corner rather than starting
        // the grab again.
        if (stylus)
            keyedPoint_ = false;
        return DragVertex(p, source);
    }
    return stylus ? GrabVertex(p) : 0;
}

std::int32_t OutlineEditor::GrabVertex(Point2D p)
{
    // While a drag is on, a miss carries on with the handle grabbed before.
    if (!GrabHandleAt(p) && !draggingHandle_)
        return 0;
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape)
        return 0;
    if (rules_.vertexPrompts)
        SelectState(PromptMovePoint);
    TakeUnit();
    // Snapping goes from the corner before the dragged one.
    const std::int32_t index = handle->Index();
    // Handle indexes count from 1 and segments from 0. With 5 segments, handle 3 looks at segment
    // 1, handle 2 at segment 0, and handle 1 wraps round to segment 4.
    const AREA_SEGMENT* before = shape->GetSegmentAt(index == 1 ? shape->SegmentCount() - 1 : index - 2);
    if (!before || !before->Vertex())
        return 0;
    anchorPoint_ = *before->Vertex();
    KeepShapeInView();
    // Kept for DropVertex, which puts a refused corner back here.
    handle->GetPoint(handleStartPoint_);
    SetModified();
    Capture();
    draggingHandle_ = true;
    penPhase_ = 1;
    CursorStyle(0);
    return 1;
}

std::int32_t OutlineEditor::DragVertex(Point2D p, std::int32_t source)
{
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape)
        return 0;
    if (source == LocationSource::Stylus) {
        p = Snapped(anchorPoint_, p);
        SetLocation(p);
    }
    handle->SetPoint(p);
    SetModified();
    shape->RecomputeArea(false);
    Redraw();
    return 1;
}

std::int32_t OutlineEditor::DropVertex(Point2D p, std::int32_t source)
{
    // The phase ends before the checks that can return early, so the next tap grabs again whatever
    // happens below.
    penPhase_ = 0;
    CursorStyle(1);
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape) {
        if (rules_.vertexPrompts)
            SelectState(PromptName);
        return 0;
    }
    if (source == LocationSource::Stylus) {
        p = Snapped(anchorPoint_, p);
        SetLocation(p);
    }
    SetModified();
    handle->SetPoint(p);
    // The handle has to be moved first, because the crossing test looks at the outline with the
    // corner in its new place.
    const AREA_SEGMENT* side = shape->FindSegmentByVertex(handle->GetStorage());
    if (side && shape->SegmentCrossesOutline(side)) {
        // A corner whose sides would cross the outline goes back.
        handle->SetPoint(handleStartPoint_);
        SetLocation(handleStartPoint_);
    }
    // The size of where the corner rests, not of the last place dragged.
    shape->RecomputeArea(false);
    Release();
    draggingHandle_ = false;
    KeepShapeInView();
    Redraw();
    if (rules_.vertexPrompts)
        SelectState(PromptName);
    return 1;
}

// Adding lines and reopening.

std::int32_t OutlineEditor::InsertInEditMode()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || penPhase_ == 1)
        return 0;
    SetModified();
    // An open outline has an end to draw on from. A closed one needs a corner chosen first, and
    // editState_ 1 sends the next taps to StartAtSelectedVertex.
    if (!shape->IsClosed())
        return Reopen();
    editState_ = 1;
    SelectState(PromptChooseStart);
    EnablePrompt(1);
    Redraw();
    return 0;
}

std::int32_t OutlineEditor::StartAtSelectedVertex(Point2D p)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || !GrabHandleAt(p))
        return 0;
    // The chosen corner belongs to one side, and that side's end point leads to the next side,
    // which is where the outline is opened.
    const AREA_SEGMENT* side = shape->FindSegmentByVertex(GrabbedHandle()->GetStorage());
    const dAREA2D_OBJECT* geometry = side ? side->GetGeometry() : nullptr;
    AREA_SEGMENT* next = geometry ? shape->FindSegmentByVertex(geometry->GetEndPoint()) : nullptr;
    if (!next || !shape->StartAtSegment(next)) {
        editState_ = 0;
        return 0;
    }
    editState_ = 2;
    Capture();
    penPhase_ = 1;
    CursorStyle(0);
    SetModified();
    // The handles were made anew with the reopened outline.
    TakeSelectedHandles();
    // Grabbing at the same p finds the new handle. Its exact corner is then used, since p may lie
    // anywhere in the handle's marker square.
    if (GrabHandleAt(p)) {
        Point2D corner;
        GrabbedHandle()->GetPoint(corner);
        SetLocation(corner);
        SetMovingEnd(corner);
    }
    SelectState(PromptNextPoint);
    return 1;
}

std::int32_t OutlineEditor::Reopen()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // Read before StartAtSegment changes the outline, so that drawing resumes from the corner that
    // was last until now.
    const Point2D end = LastVertex();
    if (!shape || !shape->StartAtSegment(shape->GetSegmentAt(0))) {
        editState_ = 0;
        return 0;
    }
    // The closing side collapses: drawing goes on from the last corner.
    DrawOnFrom(end);
    return 0;
}

