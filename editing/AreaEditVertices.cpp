// Edit mode: dragging a corner by its handle, adding lines from a chosen
// corner, reopening, and deleting the selected corners.
#include <vector>

#include "document/SketchSettings.h"
#include "editing/AreaEdit.h"
#include "editing/ControlSelector.h"
#include "shell/UserInterface.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"

namespace {

// DeleteVertices gives this result when corners or the whole area go, and also when a run is
// reopened.
constexpr std::int32_t Deleted = 2;
// Answers of the Edit Area dialog.
constexpr std::int32_t ReopenAnswer = 6;
constexpr std::int32_t DeleteAnswer = 7;
// Fewer corners than this are no area.
constexpr std::int32_t FewestCorners = 3;

} // namespace

void AREA_EDIT::TakeSelectedHandles()
{
    // Cleared first, so that without an area no handles of an earlier one remain.
    ClearHandles();
    if (AREA_CONTAINER* area = GetStubObject()) {
        LLIST handles = area->GetSelectedHandles();
        SetHandles(handles);
    }
}

// Dragging a corner.

std::int32_t AREA_EDIT::EditModeTap(Point2D p, std::int32_t source)
{
    const SKETCH_SETTINGS* settings = Settings();
    const bool stylus = source == LocationSource::Stylus;
    // Stylus taps count only when the settings allow stylus drawing. Of the other sources, only
    // the keyboard is taken.
    if ((stylus && !(settings && settings->stylusDrawingInput)) || (!stylus && source != LocationSource::Keyboard))
        return 0;
    // State 1 waits for the corner that InsertInEditMode asked for. A tap that misses ends the
    // wait; a stylus move that misses, in EditModeMove, leaves it running.
    if (editState_ == 1) {
        const std::int32_t started = StartAtSelectedVertex(p);
        if (started == 0)
            editState_ = 0;
        return started;
    }
    if (!stylus) {
        keyedPoint_ = true;
    } else if (keyedPoint_) {
        // The corner was picked up by key and the pen takes over. Resetting the phase makes this
        // tap grab a corner instead of dropping the one held.
        keyedPoint_ = false;
        penPhase_ = 0;
    }
    return penPhase_ == 0 ? GrabVertex(p) : DropVertex(p, source);
}

std::int32_t AREA_EDIT::EditModeMove(Point2D p, std::int32_t source)
{
    const bool stylus = source == LocationSource::Stylus;
    if (editState_ == 1)
        return stylus ? StartAtSelectedVertex(p) : 0;
    if (penPhase_ == 1) {
        if (stylus)
            keyedPoint_ = false;
        return DragVertex(p, source);
    }
    return stylus ? GrabVertex(p) : 0;
}

std::int32_t AREA_EDIT::GrabVertex(Point2D p)
{
    // A point that hits no handle is still accepted while a drag is under way, and continues with
    // the handle already held.
    if (!GrabHandleAt(p) && !draggingHandle_)
        return 0;
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape)
        return 0;
    SelectState(PromptMovePoint);
    TakeUnit();
    // Snapping goes from the corner before the dragged one.
    const std::int32_t index = handle->Index();
    // Handle indexes count from 1 and sides from 0. Of four corners, corner 3 is anchored at side
    // 1, which starts at corner 2, and corner 1 wraps round to side 3.
    const AREA_SEGMENT* before = shape->GetSegmentAt(index == 1 ? shape->SegmentCount() - 1 : index - 2);
    if (!before || !before->Vertex())
        return 0;
    anchorPoint_ = *before->Vertex();
    KeepShapeInView();
    // Kept before the handle moves, because DropVertex puts the corner back here if its sides
    // would cross the outline.
    handle->GetPoint(handleStartPoint_);
    SetModified();
    Capture();
    draggingHandle_ = true;
    penPhase_ = 1;
    CursorStyle(0);
    return 1;
}

std::int32_t AREA_EDIT::DragVertex(Point2D p, std::int32_t source)
{
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape)
        return 0;
    if (source == LocationSource::Stylus) {
        p = Snapped(anchorPoint_, p);
        MoveCursor(p, LocationSource::Set);
    }
    handle->SetPoint(p);
    SetModified();
    // The area is measured again at each move, so the size follows the drag. Crossing sides are
    // tolerated until the corner is dropped.
    shape->RecomputeArea(false);
    Redraw();
    return 1;
}

std::int32_t AREA_EDIT::DropVertex(Point2D p, std::int32_t source)
{
    // The phase and cursor are reset before anything can fail, so the next tap grabs again even if
    // the handle or shape has gone.
    penPhase_ = 0;
    CursorStyle(1);
    SELECTION_POINT* handle = GrabbedHandle();
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!handle || !shape) {
        SelectState(PromptName);
        return 0;
    }
    if (source == LocationSource::Stylus) {
        p = Snapped(anchorPoint_, p);
        MoveCursor(p, LocationSource::Set);
    }
    SetModified();
    // The corner is moved first, because the crossing test looks at the outline as it would be
    // with the corner in its new place.
    handle->SetPoint(p);
    const AREA_SEGMENT* side = shape->FindSegmentByVertex(handle->GetStorage());
    if (side && shape->SegmentCrossesOutline(side)) {
        // A corner whose sides would cross the outline goes back.
        handle->SetPoint(handleStartPoint_);
        MoveCursor(handleStartPoint_, LocationSource::Set);
    }
    // The size of where the corner rests, not of the last place dragged.
    shape->RecomputeArea(false);
    Release();
    draggingHandle_ = false;
    KeepShapeInView();
    Redraw();
    SelectState(PromptName);
    return 1;
}

// Adding lines and reopening.

std::int32_t AREA_EDIT::InsertInEditMode()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || penPhase_ == 1)
        return 0;
    SetModified();
    // An open outline has one place to continue, its last corner, so it reopens at once. A closed
    // one needs a corner chosen first, which state 1 asks for.
    if (!shape->IsClosed())
        return Reopen();
    editState_ = 1;
    SelectState(PromptChooseStart);
    EnablePrompt(1);
    Redraw();
    return 0;
}

std::int32_t AREA_EDIT::StartAtSelectedVertex(Point2D p)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape || !GrabHandleAt(p))
        return 0;
    const AREA_SEGMENT* side = shape->FindSegmentByVertex(GrabbedHandle()->GetStorage());
    const dAREA2D_OBJECT* geometry = side ? side->GetGeometry() : nullptr;
    // The outline must start one corner after the chosen one, so that the chosen corner becomes
    // the last. For corners A, B, C, D with B chosen, the walk runs C, D, A, B and drawing goes on
    // from B.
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
    // The tap may be slightly beside the corner, so the cursor and moving end take the handle's
    // exact point instead of p.
    if (GrabHandleAt(p)) {
        Point2D corner;
        GrabbedHandle()->GetPoint(corner);
        MoveCursor(corner, LocationSource::Set);
        SetMovingEnd(corner);
    }
    SelectState(PromptNextPoint);
    return 1;
}

std::int32_t AREA_EDIT::Reopen()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // Read before StartAtSegment changes the outline, as this is the corner from which drawing
    // continues.
    const Point2D end = LastVertex();
    if (!shape || !shape->StartAtSegment(shape->GetSegmentAt(0))) {
        editState_ = 0;
        return 0;
    }
    // The closing side collapses: drawing goes on from the last corner.
    SetModified();
    editState_ = 2;
    Capture();
    MoveCursor(end, LocationSource::Set);
    SetMovingEnd(end);
    EnablePrompt(1);
    SelectState(PromptNextPoint);
    return 0;
}

// Deleting corners.

bool AREA_EDIT::SelectionIsRun(std::int32_t count) const
{
    const std::vector<SELECTION_POINT*>& handles = SelectedHandles();
    if (handles.size() == 1)
        return true;
    // Selecting every corner leaves no remaining part to draw on from, so this is no run and
    // DeleteVertices asks the plain question instead.
    if (static_cast<std::int32_t>(handles.size()) == count)
        return false;
    for (std::size_t k = 1; k < handles.size(); ++k) {
        const std::int32_t previous = handles[k - 1]->Index();
        const std::int32_t next = handles[k]->Index();
        // Neighbours follow each other by index, or join across the start as the first and last
        // corner. Of six corners, 2, 3, 4 and 1, 6 pass, while 2, 4 does not.
        if (next != previous + 1 && !(previous == 1 && next == count))
            return false;
    }
    return true;
}

std::int32_t AREA_EDIT::DeleteVertices()
{
    AREA_CONTAINER* area = GetStubObject();
    if (!area || SelectedHandles().empty())
        return 0;
    const std::int32_t first = SelectedHandles().front()->Index();
    CONTROL_SELECTOR* controller = Controller();
    // Without a controller the depth is taken as 2, which brings up a dialog or question. At other
    // depths the corners go without asking.
    const std::int32_t depth = controller ? controller->GetEditorDepth() : 2;
    const bool run = depth == 2 && SelectionIsRun(area->Member().SegmentCount());
    bool reopen = false;
    if (run) {
        USERINTERFACE* ui = UserInterface();
        const Lifetime::Watch watch = lifetime_.Watched();
        // Without a user interface the answer is 0, which counts as cancelling. The watch is
        // tested first in case the editor ended during the dialog.
        const std::int32_t answer = ui ? ui->RunEditAreaDialog(DialogOwner()) : 0;
        if (watch.expired() || (answer != ReopenAnswer && answer != DeleteAnswer))
            return 0;
        reopen = answer == ReopenAnswer;
    } else if (depth == 2) {
        const Answer answer = Ask(u"Are you sure you want to delete?", u"Confirm");
        if (answer != Answer::Yes)
            return 0;
    }
    // The area found at the top may have gone while the question was open.
    if (!(area = GetStubObject()))
        return 0;
    AREA_SHAPE_OBJECT& shape = area->Member();
    // The sides that start at the chosen corners, before any goes.
    std::vector<AREA_SEGMENT*> sides;
    for (SELECTION_POINT* handle : SelectedHandles())
        sides.push_back(shape.FindSegmentByVertex(handle->GetStorage()));
    if (reopen)
        return ReopenRun(first, sides);
    SetModified();
    // Taking three corners out of five leaves two, so the whole area goes. Its parent link is cut
    // and the stub marked before DropStub lets go of it.
    if (shape.SegmentCount() - static_cast<std::int32_t>(sides.size()) < FewestCorners) {
        area->SetParentArea(nullptr);
        if (OBJECTSTUB* stub = BoundObject())
            stub->MarkDeletedFor(this);
        DropStub();
        Finish();
        Redraw();
        return Deleted;
    }
    for (AREA_SEGMENT* side : sides)
        RemoveSide(side);
    // The size is measured once after the last removal. The handles are then cleared, since they
    // belong to the old set of corners.
    shape.RecomputeArea(false);
    ClearHandles();
    Finish();
    Redraw();
    return Deleted;
}

std::int32_t AREA_EDIT::ReopenRun(std::int32_t first, const std::vector<AREA_SEGMENT*>& sides)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    SetModified();
    SelectState(PromptNextPoint);
    // The corners after the first of the run go; drawing goes on from it.
    for (std::size_t k = 1; k < sides.size(); ++k)
        RemoveSide(sides[k]);
    ClearHandles();
    // first counts from 1, so as a position from 0 it names the side after the run. With six
    // corners and run 2, 3, 4, four sides stay, and position 2 is old corner 5; the walk then ends
    // at corner 2. With run 5, 6, five sides stay, position 5 is past the end, and the walk starts
    // at 0.
    if (shape->SegmentCount() == first)
        first = 0;
    if (shape->StartAtSegment(shape->GetSegmentAt(first))) {
        // Read after StartAtSegment, because only then is the run's first corner the last vertex.
        const Point2D end = LastVertex();
        SetModified();
        editState_ = 2;
        Capture();
        MoveCursor(end, LocationSource::Set);
        SetMovingEnd(end);
        EnablePrompt(1);
        SelectState(PromptNextPoint);
    }
    CursorStyle(0);
    Redraw();
    return Deleted;
}
