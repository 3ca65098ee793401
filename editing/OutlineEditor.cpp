// The outline editors' life: binding the object, the prompts, the input
// dispatch, questions, the sides kept for Insert and ending.
#include "editing/OutlineEditor.h"

#include <cmath>

#include "data/AreaDefinition.h"
#include "data/DocumentMessages.h"
#include "data/SketchSettings.h"
#include "editing/ControlSelector.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "platform/sound.h"

namespace {

// Routes pen, keyboard and command input for an outline either to drawing or to vertex editing,
// and governs how the editor holds its object and lets go of it. The object is reached through a
// stub with this editor as the key, and methods look it up afresh because it can vanish between
// calls. Mode and editState_ together choose the route: with editState_ 2 a reopened outline is
// being drawn even while the mode still says edit. Ending drops the key before the base class
// queues the editor for removal.
constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
constexpr std::int32_t AreaOverAreaMode = 9;
constexpr std::uint32_t InsertCommand = 1;
constexpr std::uint32_t DeleteCommand = 2;
constexpr double FeetPerMetre = 3.28083989501312;

} // namespace

// The rules are kept by reference, so the object passed here must outlive the editor.
OutlineEditor::OutlineEditor(std::int32_t kind, const OutlineRules& rules) : SELECTION_EDITOR(kind), rules_(rules) {}

OutlineEditor::~OutlineEditor()
{
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    // Sides taken off the outline belong to the editor until Insert puts them back. The records
    // hold plain pointers, so clearing the list alone would leak the sides.
    for (const auto& removed : removedSides_)
        DeleteSide(removed->side);
}

// Context.

AREA_CONTAINER* OutlineEditor::GetStubObject()
{
    OBJECTSTUB* stub = BoundObject();
    if (!stub)
        return nullptr;
    if (stub->IsValid())
        return dynamic_cast<AREA_CONTAINER*>(stub->GetObjectFor(this));
    // Once the object is gone the stub is unbound, so later calls stop at the null check above.
    DropStub();
    return nullptr;
}

void OutlineEditor::DropStub()
{
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    OBJECT_EDITOR::BindObject(nullptr);
}

AREA_CONTAINER* OutlineEditor::AttachStub(OBJECTSTUB* stub)
{
    SetModified();
    OBJECT_EDITOR::BindObject(stub);
    // The key has to be added before the lookup below, which asks the stub for the object under
    // this key.
    if (stub)
        stub->AddKey(this);
    return GetStubObject();
}

AREA_SHAPE_OBJECT* OutlineEditor::Shape()
{
    AREA_CONTAINER* area = GetStubObject();
    return area ? &area->Member() : nullptr;
}

DRAWABLE_OBJECT* OutlineEditor::GetEditedObject()
{
    return Shape();
}

bool OutlineEditor::Drawing()
{
    // A reopened outline counts as drawing whatever its mode, so callers test this before they
    // test for edit mode.
    return GetMode() == NewMode || GetMode() == AreaOverAreaMode || editState_ == 2;
}

bool OutlineEditor::InEditMode()
{
    return GetMode() == EditMode && editState_ != 2;
}

bool OutlineEditor::CanClose()
{
    const AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return false;
    const std::int32_t n = shape->SegmentCount();
    // Three sides are enough. Two are enough only when one is an arc and the rules allow it; two
    // straight sides enclose nothing.
    return n > 2 || (rules_.twoSidesWithArcClose && n == 2 && shape->HasArcSegment());
}

// The shape's start point serves as the moving end, and its end point as the last fixed vertex.
// Without a shape a default point comes back.
Point2D OutlineEditor::MovingEnd()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetStartPoint(p);
    return p;
}

void OutlineEditor::SetMovingEnd(Point2D p)
{
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->SetStartPoint(p.x, p.y);
}

Point2D OutlineEditor::FirstVertex()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetFirstSegmentEnd(p);
    return p;
}

Point2D OutlineEditor::LastVertex()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetEndPoint(p);
    return p;
}

void OutlineEditor::SetLocation(Point2D p)
{
    // The previous flag is restored rather than cleared, so a nested call does not end the outer
    // one's protection. While it is set, OnLocation ignores moves of source Set.
    const bool outer = settingLocation_;
    settingLocation_ = true;
    MoveCursor(p, LocationSource::Set);
    settingLocation_ = outer;
}

void OutlineEditor::TakeUnit()
{
    AREA_CONTAINER* area = GetStubObject();
    if (CONTROL_SELECTOR* controller = Controller(); controller && area)
        controller->SetUnit(area->GetUnit());
}

void OutlineEditor::KeepShapeInView()
{
    KeepInView(Shape());
}

void OutlineEditor::PlayPointSound()
{
    if (rules_.sounds)
        PlaySoundW(u"Default.wav", nullptr, SND_ASYNC | SND_FILENAME);
}

OutlineEditor::Answer OutlineEditor::Ask(std::u16string_view text, std::u16string_view caption)
{
    DocumentMessage question{text, caption, MessageButtons::YesNo};
    question.owner = DialogOwner();
    // The watch is taken before the question opens, and on expiry the method returns without
    // touching a member.
    const Lifetime::Watch watch = Watched();
    const bool yes = ShowDocumentMessage(question) == MessageAnswer::Yes;
    if (watch.expired())
        return Answer::Gone;
    return yes ? Answer::Yes : Answer::No;
}

bool OutlineEditor::WithinJumpDistance(Point2D a, Point2D b, bool useJumpDistance) const
{
    const SKETCH_SETTINGS* settings = Settings();
    double t = 0.0;
    // Without the jump distance t stays 0 and only the rounding below gives any slack. In unit 1
    // the setting is converted by the factor, so 2 becomes about 6.56.
    if (useJumpDistance && settings && settings->jumpToPob) {
        t = settings->jumpToPobDistance;
        if (settings->currentUnit == 1)
            t *= FeetPerMetre;
    }
    const double scale = IntPower(10.0, Decimals());
    // Each axis is tested alone, so the reach is a square: with t = 5, points 5 apart both ways
    // still match. With t = 0 and one decimal, a gap of 0.04 rounds to 0 and matches, while 0.06
    // rounds to 0.1 and does not.
    for (const double d : {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}) {
        if (d > t && RoundHalfAway((d - t) * scale) / scale != 0.0)
            return false;
    }
    return true;
}

std::u16string OutlineEditor::RegisterPrompts(bool separatorAlways)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return {};
    // A code text of "X" gives "X: Place the first point."; an empty one gives the bare sentence
    // unless the separator is forced.
    std::u16string prefix = DefinitionText(shape->GetDefinition()->code);
    if (!prefix.empty() || separatorAlways)
        prefix += u": ";
    AddStateText(PromptFirstPoint, prefix + u"Place the first point.");
    AddStateText(PromptNextPoint, prefix + u"Place the next point.");
    AddStateText(PromptMovePoint, prefix + u"Move the point to its new location.");
    AddStateText(PromptChooseStart, prefix + u"Choose a point to start adding lines.");
    return prefix;
}

void OutlineEditor::PlaceVertex()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return;
    const Point2D end = MovingEnd();
    // A newly placed vertex uses up the most recently removed side, so Insert can no longer put
    // that one back. A refused line leaves the kept sides alone.
    if (shape->AddLine(end.x, end.y, true))
        DiscardRemovedSide();
}

void OutlineEditor::DrawOnFrom(Point2D vertex)
{
    SetModified();
    // Set before the cursor moves, so that input arriving from here on is handled as drawing.
    editState_ = 2;
    Capture();
    SetLocation(vertex);
    SetMovingEnd(vertex);
    EnablePrompt(1);
    SelectState(PromptNextPoint);
}

std::int32_t OutlineEditor::SetMode(std::int32_t mode)
{
    OBJECT_EDITOR::SetMode(mode);
    if (mode == NewMode || mode == EditMode || mode == AreaOverAreaMode)
        penPhase_ = 0;
    return 0;
}

// Input.

std::int32_t OutlineEditor::OnLocation(const Point2D& location, std::int32_t source)
{
    const SKETCH_SETTINGS* settings = Settings();
    const bool stylusDrawing = settings && settings->stylusDrawingInput;
    if (source == LocationSource::Stylus && !stylusDrawing)
        return 0;
    // Sources below Jump reach the outline only under the rules that follow set locations.
    if (source < LocationSource::Jump && !rules_.followsSetLocations)
        return 0;
    const std::int32_t result = GetMode() == NewMode ? 1 : 0;
    // This is the echo of SetLocation. Following it would run the tracking again for a point the
    // editor has already chosen.
    if (settingLocation_ && source == LocationSource::Set)
        return result;
    if (InEditMode())
        return EditModeMove(location, source);
    return TrackLocation(location, source, result);
}

std::int32_t OutlineEditor::OnTap(const Point2D& location, std::int32_t source)
{
    if (InEditMode())
        return EditModeTap(location, source);
    if (!Drawing())
        return 0;
    if (source == LocationSource::Keyboard)
        return EnterPoint(location);
    if (source != LocationSource::Stylus)
        return 0;
    const SKETCH_SETTINGS* settings = Settings();
    if (!settings || !settings->stylusDrawingInput)
        return StylusWithoutDrawing(location);
    // Enter leaves penPhase_ at 1, which would make the next tap look like a release. Resetting it
    // makes that tap a press.
    if (keyedPoint_) {
        keyedPoint_ = false;
        penPhase_ = 0;
    }
    return penPhase_ == 0 ? StylusPress(location) : StylusRelease(location);
}

std::int32_t OutlineEditor::HandleChar(char16_t character)
{
    if (!Drawing())
        return 0;
    switch (character) {
    case u'A':
    case u'a':
    case u'#':
        return AutoClose();
    case u'M':
    case u'm':
        // Reversing reports 0 even when it was done; the other keys pass on their handler's
        // result.
        ReverseDirection();
        return 0;
    case u'N':
    case u'n':
        return Turn();
    case u'S':
    case u's':
        return ArcProperties();
    default:
        return 0;
    }
}

std::int32_t OutlineEditor::HandleCommand(std::uint32_t command)
{
    if (command != InsertCommand && command != DeleteCommand)
        return 0;
    // Tested before the mode, because a reopened outline can still be in edit mode and its Delete
    // must take back a side, not selected vertices.
    if (Drawing())
        return command == DeleteCommand ? DeleteWhileDrawing() : InsertWhileDrawing();
    if (GetMode() != EditMode)
        return 0;
    return command == DeleteCommand ? DeleteVertices() : InsertInEditMode();
}

// Ending.

std::int32_t OutlineEditor::CloseIfDeleted()
{
    OBJECTSTUB* stub = BoundObject();
    if (stub && !stub->IsDeleted() && GetStubObject())
        return 0;
    Finish();
    return 1;
}

std::int32_t OutlineEditor::CloseIfOffPage()
{
    AREA_CONTAINER* area = GetMode() == EditMode ? GetStubObject() : nullptr;
    if (!area || area->IsOnCurrentPage())
        return 0;
    area->Deselect();
    // The stub goes before Finish, which would otherwise find the object and move it to the
    // current page.
    DropStub();
    Finish();
    return 1;
}

std::int32_t OutlineEditor::Finish()
{
    if (IsFinished())
        return 0;
    AREA_CONTAINER* area = GetStubObject();
    SetModified();
    LeaveAreasInProgress(area);
    ReturnToDrawnArea();
    penPhase_ = 0;
    // Only an object that still exists is moved, and only from plain edit mode. Each pass of the
    // loop removes one kept side; without an object they wait for the destructor.
    if (area) {
        if (GetMode() == EditMode && editState_ != 2)
            area->MoveToCurrentPage();
        while (!removedSides_.empty())
            DiscardRemovedSide();
    }
    DropStub();
    Redraw();
    return OBJECT_EDITOR::Finish();
}

std::int32_t OutlineEditor::Abort()
{
    LeaveAreasInProgress(nullptr);
    DropStub();
    // The base method is named to bypass this class's Finish, which would move the object and
    // discard the kept sides.
    return OBJECT_EDITOR::Finish();
}

std::int32_t OutlineEditor::Abandon()
{
    // The parent is cleared while the key still works; after DropStub the object can no longer be
    // reached from here.
    if (AREA_CONTAINER* area = GetStubObject())
        area->SetParentArea(nullptr);
    SetModified();
    if (OBJECTSTUB* stub = BoundObject())
        stub->MarkDeletedFor(this);
    DropStub();
    Finish();
    CursorStyle(1);
    return 1;
}

std::int32_t OutlineEditor::AbandonIfAsked()
{
    const Answer answer = Ask(rules_.abandonText, rules_.abandonCaption);
    // The editor no longer exists here, so the result is returned without reading any member.
    if (answer == Answer::Gone)
        return 1;
    return answer == Answer::Yes ? Abandon() : 0;
}

std::int32_t OutlineEditor::Cancel()
{
    if (!GetStubObject())
        return 0;
    if (Drawing())
        return CancelDrawing();
    // In edit mode Esc matters only during a press. It reports 1 only when a handle was held;
    // otherwise just the phase and the mark are reset.
    if (GetMode() == EditMode && penPhase_ == 1) {
        penPhase_ = 0;
        CursorStyle(1);
        if (GrabbedHandle()) {
            Release();
            draggingHandle_ = false;
            Redraw();
            return 1;
        }
    }
    return 0;
}

// Removed sides.

void OutlineEditor::DeleteSide(AREA_SEGMENT* side)
{
    if (!side)
        return;
    dAREA2D_OBJECT* geometry = side->GetGeometry();
    // The side is detached from its geometry first, so it holds no dangling pointer when it is
    // deleted in turn.
    side->SetGeometry(nullptr);
    delete geometry;
    delete side;
}

void OutlineEditor::DiscardRemovedSide()
{
    if (removedSides_.empty())
        return;
    SetModified();
    DeleteSide(removedSides_.back()->side);
    removedSides_.pop_back();
}

void OutlineEditor::RemoveSide(AREA_SEGMENT* side)
{
    if (AREA_SHAPE_OBJECT* shape = side ? Shape() : nullptr)
        shape->RemoveSegment(side);
}

void OutlineEditor::TakeSelectedHandles()
{
    // Cleared first, so that without an object no stale handles remain.
    ClearHandles();
    if (AREA_CONTAINER* area = GetStubObject()) {
        LLIST handles = area->GetSelectedHandles();
        SetHandles(handles);
    }
}
