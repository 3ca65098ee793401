/*
 * Turns cursor moves, taps, keys and commands into placing, dragging, turning and deleting one
 * text or label. penPhase_ carries the gesture: at 0 the next tap goes to Press, at 1 moves go to
 * Move and the next tap to ReleaseAt. A new text starts at 1 as soon as it is attached, an
 * existing one when it is pressed. Input handlers look the object up afresh through GetStubObject,
 * as it can go away between events. DropStub restores the colour before it gives up the key.
 */
#include "editing/TextEdit.h"

#include <string>

#include "document/World.h"
#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "objects/AreaShape.h"
#include "objects/ObjectStub.h"
#include "objects/TextContainer.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
constexpr std::uint32_t DeleteCommand = 2;
// A turn of 45 degrees in tenths of a degree.
constexpr std::int32_t TurnStep = 450;
constexpr COLORREF LiftedColour = RGB(255, 0, 0);

bool Contains(const WorldRect& r, const Point2D& p)
{
    // World y grows upwards, so bottom is the smaller value; points on the edges count as inside.
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

} // namespace

TEXT_EDIT::TEXT_EDIT() : SELECTION_EDITOR(EditorKind::Text) {}

TEXT_EDIT::~TEXT_EDIT()
{
    penPhase_ = 0;
    DropStub();
}

// Context.

TEXT_CONTAINER* TEXT_EDIT::Reachable() const
{
    // Unlike GetStubObject this never drops the stub, so Drop can use it while DropStub is already
    // running.
    const OBJECTSTUB* stub = BoundObject();
    return stub && stub->IsValid() ? dynamic_cast<TEXT_CONTAINER*>(stub->GetObjectFor(this)) : nullptr;
}

TEXT_CONTAINER* TEXT_EDIT::GetStubObject()
{
    const OBJECTSTUB* stub = BoundObject();
    if (!stub)
        return nullptr;
    if (stub->IsValid())
        return Reachable();
    DropStub();
    return nullptr;
}

void TEXT_EDIT::DropStub()
{
    // The colour comes first: Drop finds the text through this editor's key, which the next step
    // removes.
    Drop();
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    // The base version is named because this class's BindObject would run AttachText and mark a
    // modification.
    OBJECT_EDITOR::BindObject(nullptr);
}

DRAWABLE_OBJECT* TEXT_EDIT::GetEditedObject()
{
    return GetStubObject();
}

bool TEXT_EDIT::Placing()
{
    return GetMode() == NewMode || GetMode() == EditMode;
}

void TEXT_EDIT::Lift(TEXT_CONTAINER& text)
{
    if (lifted_)
        return;
    lifted_ = true;
    text.ShowInColour(LiftedColour);
}

void TEXT_EDIT::Drop()
{
    if (!lifted_)
        return;
    lifted_ = false;
    if (TEXT_CONTAINER* text = Reachable())
        text->ShowInColour(std::nullopt);
}

Point2D TEXT_EDIT::Centre(TEXT_CONTAINER& text)
{
    Point2D centre;
    text.GetCentre(centre);
    return centre;
}

// Attaching.

void TEXT_EDIT::Activate(ComponentBlock* components, WorldMembers* document)
{
    OBJECT_EDITOR::Activate(components, document);
    AddStateText(PromptPlace, u"Place the text by its upper left corner.");
    AddStateText(PromptMove, u"Move the text to its new location.");
    SelectState(PromptPlace);
    EnablePrompt(0);
}

void TEXT_EDIT::BindObject(OBJECTSTUB* stub)
{
    AttachText(stub);
}

std::int32_t TEXT_EDIT::AttachText(OBJECTSTUB* stub)
{
    SetModified();
    OBJECT_EDITOR::BindObject(stub);
    if (stub)
        stub->AddKey(this);
    // The key must be on the stub by now, since GetStubObject asks for the object under this
    // editor's key.
    TEXT_CONTAINER* text = GetStubObject();
    if (!text)
        return 0;
    if (GetMode() == EditMode) {
        LLIST handles = text->GetSelectedHandles();
        SetHandles(handles);
        EnablePrompt(0);
    } else if (GetMode() == NewMode) {
        // The new text hangs on the cursor at once.
        Lift(*text);
        if (CONTROL_SELECTOR* controller = Controller())
            text->MoveCentreTo(controller->GetLocation());
        // The state is the one an Enter press leaves behind: the pen counts as down, so a second
        // Enter puts the text down. A stylus tap with no move before it starts over with a press
        // at its own point.
        keyedPoint_ = true;
        penPhase_ = 1;
        CursorStyle(0);
        text->MoveToCurrentPage();
        Capture();
        EnablePrompt(1);
    }
    SelectState(PromptMove);
    return 0;
}

bool TEXT_EDIT::GrabTextAt(const Point2D& point)
{
    TEXT_CONTAINER* text = GetStubObject();
    if (SelectedHandles().empty() || !Screen() || !text)
        return false;
    WorldRect bounds{};
    text->GetBounds(bounds);
    if (!Contains(bounds, point))
        return false;
    // The handle is the first selected one wherever in the bounds the point lies; the point is not
    // matched against handle positions.
    GrabHandle(SelectedHandles().front());
    return true;
}

// The gesture.

Point2D TEXT_EDIT::Placed(Point2D origin, Point2D p, bool stylus)
{
    if (!stylus)
        return p;
    Point2D snapped;
    SnapToGrid(snapped, origin, p);
    MoveCursor(snapped, LocationSource::Set);
    return snapped;
}

std::int32_t TEXT_EDIT::Press(Point2D p)
{
    TEXT_CONTAINER* text = GetStubObject();
    if (!text)
        return 0;
    if (GetMode() == NewMode) {
        penPhase_ = 1;
        CursorStyle(0);
        text->MoveToCurrentPage();
        text->MoveCentreTo(&p);
        Redraw();
        Capture();
        gestureActive_ = true;
        return 1;
    }
    // GrabTextAt runs first even when a gesture is active. If the point misses the text, the
    // active gesture goes on with the handle it already has; without one, the press is refused
    // with 0.
    if (!GrabTextAt(p) && !gestureActive_)
        return 0;
    penPhase_ = 1;
    CursorStyle(0);
    // A stylus press that takes over from Enter finds the input already captured and the text
    // already red, so neither is done twice.
    if (!HoldsCapture()) {
        Lift(*text);
        Capture();
    }
    gestureActive_ = true;
    return 1;
}

void TEXT_EDIT::Move(Point2D p, bool stylus)
{
    TEXT_CONTAINER* text = GetStubObject();
    if (!text)
        return;
    if (GetMode() == NewMode) {
        const Point2D at = Placed(Centre(*text), p, stylus);
        text->MoveCentreTo(&at);
        Redraw();
        return;
    }
    SELECTION_POINT* handle = GrabbedHandle();
    if (!handle)
        return;
    // The snap origin is where the handle stands now, not where the drag began, so each stylus
    // step is measured from the last one.
    Point2D from;
    handle->GetPoint(from);
    handle->SetPoint(Placed(from, p, stylus));
    Redraw();
}

void TEXT_EDIT::EndGesture()
{
    Release();
    gestureActive_ = false;
}

std::int32_t TEXT_EDIT::ReleaseAt(Point2D p, bool stylus)
{
    // The phase and cursor are reset before the lookup, so the pen counts as up even when the
    // object has gone.
    penPhase_ = 0;
    CursorStyle(1);
    TEXT_CONTAINER* text = GetStubObject();
    if (!text)
        return 0;
    if (GetMode() == NewMode) {
        const Point2D at = Placed(Centre(*text), p, stylus);
        Drop();
        text->MoveCentreTo(&at);
        Redraw();
        // The input goes back before Finish, which drops the stub; the text is not touched after
        // that.
        EndGesture();
        Finish();
        return 1;
    }
    // The input goes back whatever was grabbed: an editor that kept it
    // would take every later tap.
    if (SELECTION_POINT* handle = GrabbedHandle()) {
        Point2D from;
        handle->GetPoint(from);
        handle->SetPoint(Placed(from, p, stylus));
    }
    EndGesture();
    Drop();
    Redraw();
    return 1;
}

std::int32_t TEXT_EDIT::OnLocation(const Point2D& location, std::int32_t source)
{
    if (source < LocationSource::Jump || !Placing())
        return 0;
    const bool stylus = source == LocationSource::Stylus;
    std::int32_t result = 0;
    // A stylus move while the input is not captured counts as a press. Its result is kept, so the
    // event is reported as used even if no move follows.
    if (stylus && !HoldsCapture())
        result = Press(location);
    // The first move after a keyed press clears the mark, and from then on a stylus tap ends the
    // gesture instead of restarting it. While the pen is up the mark stays, for OnTap to clear.
    if (keyedPoint_) {
        if (penPhase_ != 1)
            return result;
        keyedPoint_ = false;
    }
    if (penPhase_ != 1 || !GetStubObject())
        return result;
    Move(location, stylus);
    return 1;
}

std::int32_t TEXT_EDIT::OnTap(const Point2D& location, std::int32_t source)
{
    if (!Placing())
        return 0;
    const bool stylus = source == LocationSource::Stylus;
    if (!stylus) {
        // Enter toggles: the first one presses and the second releases, as penPhase_ decides
        // below.
        keyedPoint_ = true;
    } else if (keyedPoint_) {
        // The stylus takes over from the keyboard: phase 0 sends this tap to Press, even if Enter
        // had already pressed.
        keyedPoint_ = false;
        penPhase_ = 0;
    }
    if (penPhase_ == 0)
        return Press(location);
    return ReleaseAt(location, stylus);
}

// Keys and commands.

std::int32_t TEXT_EDIT::HandleChar(char16_t character)
{
    TEXT_CONTAINER* text = Placing() ? GetStubObject() : nullptr;
    if (!text)
        return 0;
    switch (character) {
    case u'T':
    case u't':
        // A label's text is its owner's.
        return text->GetTypeCode() == ObjectType::Text ? EditInLibrary(*text) : 0;
    case u'R':
    case u'r':
        return Turn(*text);
    default:
        return 0;
    }
}

std::int32_t TEXT_EDIT::EditInLibrary(TEXT_CONTAINER& text)
{
    text.MoveToCurrentPage();
    USERINTERFACE* ui = UserInterface();
    std::u16string string = text.GetTextObject()->GetText();
    FontRecord font = *text.GetFont();
    // The library works on copies of string and font, so a refusal leaves the text unchanged. The
    // watch is a local taken before the dialog, so it can still be asked when this editor no
    // longer exists; in that case no member may be touched.
    const Lifetime::Watch watch = lifetime_.Watched();
    const bool accepted = ui && ui->EditTextInLibrary(string, font) == 1;
    if (watch.expired())
        return 1;
    // The dialog's loop may have taken the text away.
    TEXT_CONTAINER* edited = GetStubObject();
    if (!edited)
        return 1;
    if (accepted) {
        SetModified();
        edited->GetTextObject()->SetText(string);
        edited->SetFont(font);
    }
    KeepInView(edited);
    Redraw();
    return 1;
}

std::int32_t TEXT_EDIT::Turn(TEXT_CONTAINER& text)
{
    SetModified();
    text.MoveToCurrentPage();
    // The font is changed in place and the step adds to what it holds: from 0, two turns give 900,
    // a quarter circle.
    text.GetFont()->escapement += TurnStep;
    KeepInView(&text);
    Redraw();
    return 1;
}

std::int32_t TEXT_EDIT::HandleCommand(std::uint32_t command)
{
    TEXT_CONTAINER* text = command == DeleteCommand && GetMode() == EditMode ? GetStubObject() : nullptr;
    if (!text)
        return 0;
    SetModified();
    // The type is read now because the return value needs it after DropStub has let go of the
    // text.
    const bool label = text->GetTypeCode() == ObjectType::Label;
    // A label belongs to its object and goes with it: it is only hidden.
    if (label)
        text->SetPage(HiddenPage);
    else if (OBJECTSTUB* stub = BoundObject())
        stub->MarkDeletedFor(this);
    DropStub();
    Finish();
    Redraw();
    return label ? 0 : 2;
}

std::int32_t TEXT_EDIT::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor or take the document away:
    // nothing of it is touched after the menu.
    TextMenu(Components()).Show(UserInterface());
    return 0;
}

// Ending.

std::int32_t TEXT_EDIT::Cancel()
{
    if (GetMode() == NewMode) {
        SetModified();
        // The lookup also proves that a stub is bound, and the deletion is marked while this
        // editor still holds its key.
        if (GetStubObject())
            BoundObject()->MarkDeletedFor(this);
        DropStub();
        CursorStyle(1);
        Finish();
        return 1;
    }
    // Esc with no drag under way returns 0 and changes nothing.
    if (GetMode() != EditMode || penPhase_ != 1)
        return 0;
    penPhase_ = 0;
    CursorStyle(1);
    if (!GrabbedHandle())
        return 0;
    Drop();
    EndGesture();
    Redraw();
    return 1;
}

std::int32_t TEXT_EDIT::CloseIfDeleted()
{
    OBJECTSTUB* stub = BoundObject();
    // A missing stub, a deleted one and an object out of reach all end the editor.
    if (stub && !stub->IsDeleted() && GetStubObject())
        return 0;
    Finish();
    return 1;
}

std::int32_t TEXT_EDIT::CloseIfOffPage()
{
    TEXT_CONTAINER* text = GetMode() == EditMode ? GetStubObject() : nullptr;
    if (!text || text->IsOnCurrentPage())
        return 0;
    Drop();
    text->Deselect();
    DropStub();
    Finish();
    return 1;
}

std::int32_t TEXT_EDIT::Finish()
{
    // A second call returns 0. Callers that have already run DropStub may still come here, as
    // dropping twice does nothing more.
    if (IsFinished())
        return 0;
    ReturnToDrawnArea();
    penPhase_ = 0;
    DropStub();
    Redraw();
    return OBJECT_EDITOR::Finish();
}

std::int32_t TEXT_EDIT::Abort()
{
    // Unlike Finish, this neither returns to the drawn area nor redraws.
    DropStub();
    return OBJECT_EDITOR::Finish();
}
