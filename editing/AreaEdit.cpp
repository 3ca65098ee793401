// The area editor's life: attaching an area and its definition, the
// prompts, the input dispatch, ending, and dimming the other areas.
#include "editing/AreaEdit.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentMessages.h"
#include "document/ObjectHolder.h"
#include "document/SketchSettings.h"
#include "document/World.h"
#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
constexpr std::int32_t AreaOverAreaMode = 9;
constexpr std::uint32_t InsertCommand = 1;
constexpr std::uint32_t DeleteCommand = 2;
constexpr double DimShare = 0.55;
constexpr double FeetPerMetre = 3.28083989501312;

} // namespace

AREA_EDIT::AREA_EDIT() : SELECTION_EDITOR(EditorKind::Area) {}

AREA_EDIT::~AREA_EDIT()
{
    if (CONTROL_SELECTOR* controller = Controller())
        std::erase(controller->AreaEditorsInProgress(), this);
    // The controller may have taken it off the list itself before deleting
    // it; what it still dims gets its looks back all the same.
    RestoreDimmedAreas();
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    for (const auto& removed : removedSides_)
        DeleteSide(removed->side);
}

// Context.

AREA_CONTAINER* AREA_EDIT::GetStubObject()
{
    OBJECTSTUB* stub = BoundObject();
    if (!stub)
        return nullptr;
    if (stub->IsValid())
        return dynamic_cast<AREA_CONTAINER*>(stub->GetObjectFor(this));
    DropStub();
    return nullptr;
}

void AREA_EDIT::DropStub()
{
    if (OBJECTSTUB* stub = BoundObject())
        stub->RemoveKey(this);
    OBJECT_EDITOR::BindObject(nullptr);
}

AREA_SHAPE_OBJECT* AREA_EDIT::Shape()
{
    AREA_CONTAINER* area = GetStubObject();
    return area ? &area->Member() : nullptr;
}

DRAWABLE_OBJECT* AREA_EDIT::GetEditedObject()
{
    return Shape();
}

bool AREA_EDIT::Drawing()
{
    return GetMode() == NewMode || GetMode() == AreaOverAreaMode || editState_ == 2;
}

bool AREA_EDIT::InEditMode()
{
    return GetMode() == EditMode && editState_ != 2;
}

bool AREA_EDIT::CanClose()
{
    const AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return false;
    const std::int32_t n = shape->SegmentCount();
    return n > 2 || (n == 2 && shape->HasArcSegment());
}

Point2D AREA_EDIT::MovingEnd()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetStartPoint(p);
    return p;
}

void AREA_EDIT::SetMovingEnd(Point2D p)
{
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->SetStartPoint(p.x, p.y);
}

Point2D AREA_EDIT::FirstVertex()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetFirstSegmentEnd(p);
    return p;
}

Point2D AREA_EDIT::LastVertex()
{
    Point2D p;
    if (AREA_SHAPE_OBJECT* shape = Shape())
        shape->GetEndPoint(p);
    return p;
}

Point2D AREA_EDIT::Snapped(Point2D origin, Point2D p)
{
    Point2D angled = p;
    SnapToAngle(angled, origin, p);
    Point2D out;
    SnapToGrid(out, origin, angled);
    return out;
}

void AREA_EDIT::MoveCursor(Point2D p, std::int32_t source)
{
    if (CONTROL_SELECTOR* controller = Controller())
        controller->MoveLocation(p, source);
}

void AREA_EDIT::CursorStyle(std::int32_t style)
{
    if (CONTROL_SELECTOR* controller = Controller())
        controller->SetCursorStyle(style);
}

void AREA_EDIT::TakeUnit()
{
    AREA_CONTAINER* area = GetStubObject();
    if (CONTROL_SELECTOR* controller = Controller(); controller && area)
        controller->SetUnit(area->GetUnit());
}

void AREA_EDIT::Capture()
{
    if (inputCaptured_)
        return;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->CaptureInput(this);
    inputCaptured_ = true;
}

void AREA_EDIT::Release()
{
    if (!inputCaptured_)
        return;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->ReleaseInput();
    inputCaptured_ = false;
}

void AREA_EDIT::SetModified()
{
    if (WORLD* world = World())
        world->SetModified();
}

void AREA_EDIT::Redraw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

void AREA_EDIT::KeepShapeInView()
{
    KeepInView(Shape());
}

std::int32_t AREA_EDIT::Decimals() const
{
    const SKETCH_SETTINGS* settings = Settings();
    const std::int32_t places = settings ? settings->decimalPlaces : 1;
    return places == 0 ? 1 : places;
}

void AREA_EDIT::PlayPointSound()
{
    PlaySoundW(u"Default.wav", nullptr, SND_ASYNC | SND_FILENAME);
}

HWND AREA_EDIT::DialogOwner() const
{
    const USERINTERFACE* ui = UserInterface();
    return ui && ui->GetViewWindow() ? GetParent(ui->GetViewWindow()) : nullptr;
}

AREA_EDIT::Answer AREA_EDIT::Ask(std::u16string_view text, std::u16string_view caption)
{
    DocumentMessage question{text, caption, MessageButtons::YesNo};
    question.owner = DialogOwner();
    const Lifetime::Watch watch = lifetime_.Watched();
    const bool yes = ShowDocumentMessage(question) == MessageAnswer::Yes;
    if (watch.expired())
        return Answer::Gone;
    return yes ? Answer::Yes : Answer::No;
}

bool AREA_EDIT::WithinJumpDistance(Point2D a, Point2D b, bool useJumpDistance) const
{
    const SKETCH_SETTINGS* settings = Settings();
    double t = 0.0;
    if (useJumpDistance && settings && settings->jumpToPob) {
        t = settings->jumpToPobDistance;
        if (settings->currentUnit == 1)
            t *= FeetPerMetre;
    }
    const double scale = IntPower(10.0, Decimals());
    for (const double d : {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}) {
        if (d > t && RoundHalfAway((d - t) * scale) / scale != 0.0)
            return false;
    }
    return true;
}

// Attaching.

void AREA_EDIT::BindObject(OBJECTSTUB* stub)
{
    AttachArea(stub);
}

void AREA_EDIT::RegisterPrompts(bool separatorAlways)
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return;
    const AreaDefinition& definition = *shape->GetDefinition();
    std::u16string prefix = DefinitionText(definition.code);
    if (!prefix.empty() || separatorAlways)
        prefix += u": ";
    AddStateText(PromptFirstPoint, prefix + u"Place the first point.");
    AddStateText(PromptNextPoint, prefix + u"Place the next point.");
    AddStateText(PromptMovePoint, prefix + u"Move the point to its new location.");
    AddStateText(PromptChooseStart, prefix + u"Choose a point to start adding lines.");
    AddStateText(PromptName, prefix + DefinitionText(definition.name));
}

std::int32_t AREA_EDIT::AttachArea(OBJECTSTUB* stub)
{
    SetModified();
    OBJECT_EDITOR::BindObject(stub);
    if (stub)
        stub->AddKey(this);
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    RegisterPrompts(false);
    const std::int32_t mode = GetMode();
    if (mode == EditMode) {
        LLIST handles = area->GetSelectedHandles();
        SetHandles(handles);
        EnablePrompt(0);
        SelectState(PromptName);
        return 0;
    }
    if (mode != NewMode && mode != AreaOverAreaMode)
        return 0;
    TakeUnit();
    if (mode == NewMode)
        area->SetPage(HiddenPage);
    else
        area->MoveToCurrentPage();
    const SKETCH_SETTINGS* settings = Settings();
    if (settings && !settings->annotateCalculatedAreas)
        area->HideLabels();
    Capture();
    if (mode == NewMode) {
        EnablePrompt(1);
        SelectState(PromptFirstPoint);
    } else {
        EnablePrompt(0);
        SelectState(PromptNextPoint);
        CursorStyle(0);
    }
    if (CONTROL_SELECTOR* controller = Controller())
        controller->AreaEditorsInProgress().push_back(this);
    DimOtherAreas();
    return 0;
}

std::int32_t AREA_EDIT::SetDefinition(AreaDefinition definition)
{
    AREA_CONTAINER* area = GetStubObject();
    if (!area)
        return 0;
    area->SetDefinitionQuiet(definition);
    TakeUnit();
    ClearStates();
    RegisterPrompts(true);
    switch (GetMode()) {
    case NewMode:
        EnablePrompt(1);
        SelectState(PromptFirstPoint);
        break;
    case EditMode:
        EnablePrompt(0);
        SelectState(PromptName);
        break;
    case AreaOverAreaMode:
        EnablePrompt(0);
        SelectState(PromptNextPoint);
        CursorStyle(0);
        // A continued area starts where the cursor stands: on the point
        // where the area underneath was left.
        if (CONTROL_SELECTOR* controller = Controller())
            SetMovingEnd(*controller->GetLocation());
        PlaceVertex();
        break;
    default:
        break;
    }
    return 0;
}

void AREA_EDIT::PlaceVertex()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    if (!shape)
        return;
    const Point2D end = MovingEnd();
    if (shape->AddLine(end.x, end.y, true))
        DiscardRemovedSide();
}

std::int32_t AREA_EDIT::SetMode(std::int32_t mode)
{
    OBJECT_EDITOR::SetMode(mode);
    if (mode == NewMode || mode == EditMode || mode == AreaOverAreaMode)
        penPhase_ = 0;
    return 0;
}

// Input.

std::int32_t AREA_EDIT::OnLocation(const Point2D& location, std::int32_t source)
{
    const SKETCH_SETTINGS* settings = Settings();
    const bool stylusDrawing = settings && settings->stylusDrawingInput;
    if ((source == LocationSource::Stylus && !stylusDrawing) || source < LocationSource::Jump)
        return 0;
    const std::int32_t result = GetMode() == NewMode ? 1 : 0;
    if (InEditMode())
        return EditModeMove(location, source);
    return TrackLocation(location, source, result);
}

std::int32_t AREA_EDIT::OnTap(const Point2D& location, std::int32_t source)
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
    if (keyedPoint_) {
        keyedPoint_ = false;
        penPhase_ = 0;
    }
    return penPhase_ == 0 ? StylusPress(location) : StylusRelease(location);
}

std::int32_t AREA_EDIT::HandleChar(char16_t character)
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

std::int32_t AREA_EDIT::HandleCommand(std::uint32_t command)
{
    if (command != InsertCommand && command != DeleteCommand)
        return 0;
    if (Drawing())
        return command == DeleteCommand ? DeleteWhileDrawing() : InsertWhileDrawing();
    if (GetMode() != EditMode)
        return 0;
    return command == DeleteCommand ? DeleteVertices() : InsertInEditMode();
}

std::int32_t AREA_EDIT::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor or take the document away:
    // nothing of it is touched after the menu.
    USERINTERFACE* ui = UserInterface();
    AREA_CONTAINER* area = GetStubObject();
    if (area && area->GetSelectedHandles().Count() == area->GetHandles().Count())
        AreaObjectMenu(area, Components()).Show(ui);
    else
        AreaLineMenu(Components()).Show(ui);
    return 1;
}

// Ending.

std::int32_t AREA_EDIT::CloseIfDeleted()
{
    OBJECTSTUB* stub = BoundObject();
    if (stub && !stub->IsDeleted() && GetStubObject())
        return 0;
    Finish();
    return 1;
}

std::int32_t AREA_EDIT::CloseIfOffPage()
{
    AREA_CONTAINER* area = GetMode() == EditMode ? GetStubObject() : nullptr;
    if (!area || area->IsOnCurrentPage())
        return 0;
    area->Deselect();
    DropStub();
    Finish();
    return 1;
}

void AREA_EDIT::LeaveAreasInProgress()
{
    if (CONTROL_SELECTOR* controller = Controller())
        std::erase(controller->AreaEditorsInProgress(), this);
    RestoreDimmedAreas();
}

std::int32_t AREA_EDIT::Finish()
{
    if (IsFinished())
        return 0;
    AREA_CONTAINER* area = GetStubObject();
    SetModified();
    LeaveAreasInProgress();
    if (CONTROL_SELECTOR* controller = Controller()) {
        // The areas still drawn keep this one lightened until they end.
        const std::vector<INPUT_RESPONDER*> inProgress = controller->AreaEditorsInProgress();
        for (INPUT_RESPONDER* editor : inProgress) {
            if (auto* drawing = dynamic_cast<AREA_EDIT*>(editor); drawing && area)
                drawing->DimArea(area);
        }
        if (!inProgress.empty()) {
            if (auto* last = dynamic_cast<AREA_EDIT*>(inProgress.back()))
                MoveCursor(last->MovingEnd(), LocationSource::Set);
            CursorStyle(0);
        }
    }
    penPhase_ = 0;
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

std::int32_t AREA_EDIT::Abort()
{
    LeaveAreasInProgress();
    DropStub();
    return OBJECT_EDITOR::Finish();
}

std::int32_t AREA_EDIT::Abandon()
{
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

std::int32_t AREA_EDIT::Cancel()
{
    if (!GetStubObject())
        return 0;
    if (Drawing()) {
        const Answer answer = Ask(u"Do you want to abandon drawing this area?", u"Abandon area?");
        if (answer == Answer::Gone)
            return 1;
        return answer == Answer::Yes ? Abandon() : 0;
    }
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

void AREA_EDIT::DeleteSide(AREA_SEGMENT* side)
{
    if (!side)
        return;
    dAREA2D_OBJECT* geometry = side->GetGeometry();
    side->SetGeometry(nullptr);
    delete geometry;
    delete side;
}

void AREA_EDIT::DiscardRemovedSide()
{
    if (removedSides_.empty())
        return;
    SetModified();
    DeleteSide(removedSides_.back()->side);
    removedSides_.pop_back();
}

void AREA_EDIT::RemoveSide(AREA_SEGMENT* side)
{
    if (AREA_SHAPE_OBJECT* shape = side ? Shape() : nullptr)
        shape->RemoveSegment(side);
}

// Dimming.

void AREA_EDIT::DimOtherAreas()
{
    const SKETCH_SETTINGS* settings = Settings();
    auto* holder = Document() ? dynamic_cast<OBJECT_HOLDER*>(Document()->holder) : nullptr;
    if (!settings || !settings->dimInactiveAreas || !holder)
        return;
    LLIST objects;
    holder->ListObjects(objects);
    bool dimmed = false;
    for (void* item = objects.First(); item; item = objects.Next()) {
        if (objects.CurrentKey() == ObjectType::Area)
            dimmed = DimArea(static_cast<AREA_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(item))) || dimmed;
    }
    if (dimmed)
        Redraw();
}

bool AREA_EDIT::DimArea(AREA_CONTAINER* other)
{
    if (!other || other == GetStubObject())
        return false;
    AREA_SHAPE_OBJECT& shape = other->Member();
    const float shade = shape.DimAmount();
    const std::int32_t level = shape.DimLevel();
    shape.SetDimAmount(static_cast<float>(shade + DimShare * (1.0 - shade)));
    shape.SetDimLevel(level + 1);
    dimmedAreas_.try_emplace(&shape, DimmedArea{shade, level});
    return shape.SegmentCount() > 0;
}

void AREA_EDIT::RestoreDimmedAreas()
{
    if (dimmedAreas_.empty())
        return;
    for (const auto& [shape, before] : dimmedAreas_) {
        shape->SetDimAmount(before.shade);
        shape->SetDimLevel(before.level);
    }
    dimmedAreas_.clear();
    Redraw();
}
