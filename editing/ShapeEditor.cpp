/*
 * Runs the press, drag and release gesture for editors of a single shape, new or existing. Input
 * comes in through OnLocation and OnTap; penPhase_ is 1 during a drag, keyedPoint_ marks a tap
 * that did not come from the pen, and gestureActive_ lasts from Press or Grab to EndGesture. The
 * object is fetched afresh through GetStubObject, so its callers must expect null. Derived editors
 * shape the result in hooks such as PressNew, FollowNew, OnGrab and DragTo. Finish and Abort both
 * let go of the stub.
 */
#include "editing/ShapeEditor.h"

#include "data/SketchSettings.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "objects/AreaShape.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"
#include "objects/TextInfoObject.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::uint32_t DeleteCommand = 2;

} // namespace

ShapeEditor::ShapeEditor(std::int32_t kind, std::int32_t objectType, const Rules& rules)
    : SELECTION_EDITOR(kind), objectType_(objectType), rules_(rules)
{
}

ShapeEditor::~ShapeEditor()
{
    // The stub would otherwise keep the key of an editor that no longer exists.
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    penPhase_ = 0;
}

// Services.

void ShapeEditor::TakeUnit()
{
    OBJ_TEXTINFO* object = GetStubObject();
    if (CONTROL_SELECTOR* controller = Controller(); controller && object)
        controller->SetUnit(object->GetUnit());
}

void ShapeEditor::KeepObjectInView()
{
    if (rules_.keepsInView)
        KeepInView(GetStubObject());
}

OBJ_TEXTINFO* ShapeEditor::GetStubObject()
{
    OBJECTSTUB* stub = BoundObject();
    if (!stub)
        return nullptr;
    if (!stub->IsValid()) {
        DropStub();
        return nullptr;
    }
    SELECTABLE_OBJECT* object = stub->GetObjectFor(this);
    // An object of another type counts as none, which is what makes the cast to the labelled type
    // valid.
    return object && object->GetTypeCode() == objectType_ ? static_cast<OBJ_TEXTINFO*>(object) : nullptr;
}

void ShapeEditor::DropStub()
{
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    // The base version is named outright because a derived BindObject, such as the box editor's,
    // would run the whole attaching again.
    OBJECT_EDITOR::BindObject(nullptr);
}

DRAWABLE_OBJECT* ShapeEditor::GetEditedObject()
{
    return GetStubObject();
}

// Attaching.

void ShapeEditor::AttachShape(OBJECTSTUB* stub)
{
    SetModified();
    OBJECT_EDITOR::BindObject(stub);
    // The key goes on before GetStubObject asks the stub for the object on behalf of this editor.
    if (stub)
        stub->AddKey(this);
    OBJ_TEXTINFO* object = GetStubObject();
    if (!object)
        return;
    RegisterPrompts(*object);
    if (GetMode() == NewMode) {
        TakeUnit();
        StartNew(*object);
        Capture();
        EnablePrompt(1);
        SelectState(0);
    } else if (GetMode() == EditMode) {
        LLIST handles = object->GetSelectedHandles();
        SetHandles(handles);
        EnablePrompt(0);
        SelectState(IdleState());
    }
}

void ShapeEditor::StartNew(OBJ_TEXTINFO& object)
{
    object.SetPage(HiddenPage);
    if (!Annotated())
        object.HideLabels();
}

std::int32_t ShapeEditor::SetMode(std::int32_t mode)
{
    OBJECT_EDITOR::SetMode(mode);
    if (mode == NewMode || mode == EditMode)
        penPhase_ = 0;
    return 0;
}

// Input.

bool ShapeEditor::Gated(std::int32_t source) const
{
    if (source != LocationSource::Stylus || !rules_.stylusGate)
        return false;
    const SKETCH_SETTINGS* settings = Settings();
    // Without settings the pen is held back, just as when drawing with it is switched off.
    return !settings || !settings->stylusDrawingInput;
}

std::int32_t ShapeEditor::OnLocation(const Point2D& location, std::int32_t source)
{
    if (source < LocationSource::Jump)
        return 0;
    const std::int32_t mode = GetMode();
    if (mode != NewMode && mode != EditMode)
        return 0;
    // With this rule a new shape claims the move even when the pen is gated or the object is gone,
    // so those early returns still give 1.
    std::int32_t result = mode == NewMode && rules_.swallowsMovesWhenNew ? 1 : 0;
    if (Gated(source) || !GetStubObject())
        return result;
    if (source == LocationSource::Stylus) {
        // A pen location without the capture counts as a press. A new shape starts at once, while
        // an existing one needs a handle under the pen or a gesture already running.
        if (!HoldsCapture()) {
            if (mode == NewMode) {
                Press(location);
                result = 1;
            } else if (Grab(location)) {
                result = 1;
            }
        }
        // The pen moving after a keyboard press has taken the gesture over.
        if (keyedPoint_) {
            if (penPhase_ != 1)
                return result;
            keyedPoint_ = false;
        }
    }
    if (penPhase_ != 1)
        return result;
    Moving(location, source == LocationSource::Stylus);
    return 1;
}

std::int32_t ShapeEditor::OnTap(const Point2D& location, std::int32_t source)
{
    const std::int32_t mode = GetMode();
    if (mode != NewMode && mode != EditMode)
        return 0;
    const bool stylus = source == LocationSource::Stylus;
    if (stylus) {
        if (Gated(source))
            return 0;
        // A pen put down after Enter starts the gesture again.
        if (keyedPoint_) {
            keyedPoint_ = false;
            penPhase_ = 0;
        }
    } else {
        keyedPoint_ = true;
    }
    // Taps come in pairs: the first Enter finds phase 0 and presses or grabs, the second finds
    // phase 1 and releases.
    if (penPhase_ == 1)
        return ReleaseAt(location, stylus);
    if (!GetStubObject())
        return 0;
    if (mode == EditMode)
        return Grab(location) ? 1 : 0;
    Press(location);
    return 1;
}

Point2D ShapeEditor::Placed(Point2D origin, Point2D p, bool stylus)
{
    // Keyed points are taken exactly as given. Pen points are snapped, and the cursor is moved to
    // the snapped place so that it agrees with the shape.
    if (!stylus)
        return p;
    Point2D out = p;
    if (rules_.angleSnap)
        out = Snapped(origin, p);
    else
        SnapToGrid(out, origin, p);
    MoveCursor(out, LocationSource::Set);
    return out;
}

void ShapeEditor::Press(Point2D p)
{
    OBJ_TEXTINFO* object = GetStubObject();
    if (!object)
        return;
    penPhase_ = 1;
    CursorStyle(0);
    object->MoveToCurrentPage();
    if (Annotated())
        object->ShowLabels();
    // Must run before gestureActive_ is set below. The box editor reads the flag here to tell a
    // first press, which sets corner 0, from a repeated one, which keeps it.
    PressNew(p);
    KeepObjectInView();
    Redraw();
    Capture();
    gestureActive_ = true;
    SelectState(1);
}

bool ShapeEditor::Grab(Point2D p)
{
    // During a gesture a miss is accepted and the handle grabbed before is used again.
    if (!GrabHandleAt(p) && !gestureActive_)
        return false;
    TakeUnit();
    // Comes after the grab because the hook may look at the grabbed handle, as the box editor does
    // to find the opposite corner.
    OnGrab();
    KeepObjectInView();
    Capture();
    gestureActive_ = true;
    penPhase_ = 1;
    CursorStyle(0);
    return true;
}

bool ShapeEditor::CanDragGrabbed() const
{
    const SELECTION_POINT* handle = GrabbedHandle();
    return handle && Draggable(*handle);
}

void ShapeEditor::DragTo(Point2D p)
{
    GrabbedHandle()->SetPoint(p);
}

void ShapeEditor::Moving(Point2D p, bool stylus)
{
    if (GetMode() == EditMode) {
        if (!CanDragGrabbed())
            return;
        DragTo(Placed(DragOrigin(), p, stylus));
        // FollowNew reports whether the shape changed, and for a new shape the view is adjusted
        // only then. The redraw below happens either way.
        KeepObjectInView();
    } else if (FollowNew(Placed(NewOrigin(), p, stylus))) {
        KeepObjectInView();
    }
    Redraw();
}

void ShapeEditor::EndGesture()
{
    Release();
    gestureActive_ = false;
}

std::int32_t ShapeEditor::ReleaseAt(Point2D p, bool stylus)
{
    penPhase_ = 0;
    CursorStyle(1);
    if (GetMode() == EditMode) {
        // A release that drags nothing still gives the input back, so that
        // no handle can keep the drawing to itself.
        if (!CanDragGrabbed() || !GetStubObject()) {
            EndGesture();
            return 0;
        }
        // The last point is applied while the gesture is still on. OnDrop runs after the input is
        // given back, so it sees the final shape.
        DragTo(Placed(DragOrigin(), p, stylus));
        EndGesture();
        OnDrop();
        KeepObjectInView();
        Redraw();
        return 1;
    }
    if (GetStubObject()) {
        FollowNew(Placed(NewOrigin(), p, stylus));
        KeepObjectInView();
        Redraw();
    }
    // A new shape is complete on release, so the editor closes here even if the object has
    // vanished in the meantime.
    EndGesture();
    Finish();
    return 1;
}

std::int32_t ShapeEditor::HandleCommand(std::uint32_t command)
{
    if (command != DeleteCommand || GetMode() != EditMode || !GetStubObject())
        return 0;
    // GetStubObject succeeded just above, so the stub is there. It has to be marked before
    // DropStub unbinds it.
    BoundObject()->MarkDeletedFor(this);
    DropStub();
    Finish();
    Redraw();
    return 2;
}

std::int32_t ShapeEditor::Cancel()
{
    if (!GetStubObject())
        return 0;
    // Cancelling a new shape deletes it. For an existing one only a running drag is ended, and the
    // shape keeps the place it was last dragged to.
    if (GetMode() == NewMode) {
        BoundObject()->MarkDeletedFor(this);
        DropStub();
        Finish();
        return 1;
    }
    if (GetMode() != EditMode || penPhase_ != 1)
        return 0;
    penPhase_ = 0;
    CursorStyle(1);
    if (!GrabbedHandle())
        return 0;
    EndGesture();
    Redraw();
    return 1;
}

std::int32_t ShapeEditor::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor or take the document away:
    // nothing of it is touched after the menu.
    ShowMenu(UserInterface());
    return 0;
}

// Ending.

std::int32_t ShapeEditor::CloseIfDeleted()
{
    const OBJECTSTUB* stub = BoundObject();
    // GetStubObject may drop an invalid stub, so the local stub pointer is tested first and not
    // used afterwards.
    if (stub && !stub->IsDeleted() && GetStubObject())
        return 0;
    Finish();
    return 1;
}

std::int32_t ShapeEditor::CloseIfOffPage()
{
    // StartNew puts a new object on the hidden page, so being off the current page is a reason to
    // close in edit mode only.
    OBJ_TEXTINFO* object = GetMode() == EditMode ? GetStubObject() : nullptr;
    if (!object || object->IsOnCurrentPage())
        return 0;
    object->Deselect();
    DropStub();
    Finish();
    return 1;
}

std::int32_t ShapeEditor::Finish()
{
    // Several paths can end the same editor; a repeated call stops here and returns 0.
    if (IsFinished())
        return 0;
    ReturnToDrawnArea();
    penPhase_ = 0;
    // An existing object stays where it is: only a new one that was never
    // placed is still hidden.
    DropStub();
    Redraw();
    return OBJECT_EDITOR::Finish();
}

std::int32_t ShapeEditor::Abort()
{
    // Unlike Finish, this neither returns to the drawn area nor redraws, and it does not check
    // whether the editor has already finished.
    DropStub();
    return OBJECT_EDITOR::Finish();
}
