// The area editor's own rules: attaching an area and its definition, its
// prompts and menus, the question before it is abandoned, the point of
// beginning kept through reversals, rectangle completion, the typed box,
// deleting corners, and dimming the other areas.
#include "editing/AreaEdit.h"

#include <algorithm>

#include "data/SketchSettings.h"
#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "geometry/Angles.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "objects/ObjectStub.h"
#include "objects/SelectionPoint.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"

namespace {

constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
constexpr std::int32_t AreaOverAreaMode = 9;
// The share of the remaining way to full dimming that each editing step adds: from 0 the amount
// becomes 0.55, and from 0.55 it becomes 0.7975, so it never reaches 1.
constexpr double DimShare = 0.55;
constexpr std::int32_t Deleted = 2;
// Answers of the Edit Area dialog.
constexpr std::int32_t ReopenAnswer = 6;
constexpr std::int32_t DeleteAnswer = 7;
// Fewer corners than this are no area.
constexpr std::int32_t FewestCorners = 3;

const OutlineRules AreaRules{
    .twoSidesWithArcClose = true,
    .sounds = true,
    .followsSetLocations = false,
    .vertexPrompts = true,
    .arcFromSide = false,
    .idleMarkWithoutSides = true,
    .abandonText = u"Do you want to abandon drawing this area?",
    .abandonCaption = u"Abandon area?",
};

bool IsStraight(const AREA_SEGMENT* side)
{
    return side && side->GetGeometryKind() == dAREA2D_OBJECT::KIND_LINE;
}

double SideDirection(const AREA_SEGMENT& side)
{
    // For an arc this is the direction of its chord, from start to end.
    const SideGeometry data = side.GetSegmentData();
    return DirectionAngle(data.arc.start, data.arc.end);
}

// Into [0, 360 degrees).
double Reduced(double angle)
{
    // Exactly 360 degrees becomes 0, and -90 becomes 270.
    while (angle >= ANGLE_360)
        angle -= ANGLE_360;
    while (angle < 0.0)
        angle += ANGLE_360;
    return angle;
}

} // namespace

AREA_EDIT::AREA_EDIT() : OutlineEditor(EditorKind::Area, AreaRules) {}

AREA_EDIT::~AREA_EDIT()
{
    // The controller's list holds plain pointers. An editor left on it after its end would be
    // reached by the next area that finishes.
    if (CONTROL_SELECTOR* controller = Controller())
        std::erase(controller->AreaEditorsInProgress(), this);
    // The controller may have taken it off the list itself before deleting
    // it; what it still dims gets its looks back all the same.
    RestoreDimmedAreas();
}

// Attaching.

void AREA_EDIT::BindObject(OBJECTSTUB* stub)
{
    AttachArea(stub);
}

void AREA_EDIT::RegisterAreaPrompts(bool separatorAlways)
{
    const std::u16string prefix = RegisterPrompts(separatorAlways);
    // The name prompt carries the definition's name, so it has to be registered again when the
    // definition changes.
    if (AREA_SHAPE_OBJECT* shape = Shape())
        AddStateText(PromptName, prefix + DefinitionText(shape->GetDefinition()->name));
}

// The mode decides how far this goes. Editing an existing area selects its handles and stops at
// the name prompt; a new or continued area also takes the unit, captures input, joins the areas in
// progress and dims the others. Any other mode ends after the prompts are registered.
std::int32_t AREA_EDIT::AttachArea(OBJECTSTUB* stub)
{
    AREA_CONTAINER* area = AttachStub(stub);
    if (!area)
        return 0;
    RegisterAreaPrompts(false);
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
    // A new area is put on the hidden page, from which DrawBox, for one, moves it to the current
    // page. A continued area belongs on the current page at once.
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
    // Being on this list is how the editor learns of another area that finishes meanwhile and must
    // be dimmed for it.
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
    // Clearing the states drops the selected prompt as well, so after registering them anew the
    // prompt that fits the mode is selected again below.
    ClearStates();
    RegisterAreaPrompts(true);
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

std::int32_t AREA_EDIT::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor or take the document away:
    // nothing of it is touched after the menu.
    USERINTERFACE* ui = UserInterface();
    AREA_CONTAINER* area = GetStubObject();
    // Equal counts mean that every corner is selected, so the menu for the whole area is shown;
    // with fewer selected it is the menu for lines.
    if (area && area->GetSelectedHandles().Count() == area->GetHandles().Count())
        AreaObjectMenu(area, Components()).Show(ui);
    else
        AreaLineMenu(Components()).Show(ui);
    return 1;
}

// Ending.

std::int32_t AREA_EDIT::CancelDrawing()
{
    return AbandonIfAsked();
}

void AREA_EDIT::LeaveAreasInProgress(AREA_CONTAINER* finishing)
{
    CONTROL_SELECTOR* controller = Controller();
    if (controller)
        std::erase(controller->AreaEditorsInProgress(), this);
    // This editor's own dimming is undone before the others are asked to dim the finished area. A
    // null area ends the work here, with only the restoring done.
    RestoreDimmedAreas();
    if (!controller || !finishing)
        return;
    // The areas still drawn keep this one lightened until they end.
    for (INPUT_RESPONDER* editor : controller->AreaEditorsInProgress()) {
        if (auto* drawing = dynamic_cast<AREA_EDIT*>(editor))
            drawing->DimArea(finishing);
    }
}

// The point of beginning.

void AREA_EDIT::ReverseSides(AREA_SHAPE_OBJECT& shape)
{
    // Stays -1 when no first drawn side is being followed, and also guards the lookup after the
    // reversal.
    std::int32_t index = -1;
    if (directionReversed_ && firstDrawnSide_)
        index = shape.IndexOfSegment(firstDrawnSide_);
    // The sides are made anew: the first drawn is found again by position.
    shape.ReverseSegments();
    // The first reversal turns the side that began the walk into its last one, so that is the side
    // to remember. Later reversals only follow it to its new position.
    if (!directionReversed_) {
        directionReversed_ = true;
        firstDrawnSide_ = shape.LastSegmentOfWalk();
    } else if (firstDrawnSide_ && index != -1) {
        // Reversing sends position i of n to n - i - 1: of 5 sides, the one at 1 is found again at
        // 3.
        firstDrawnSide_ = shape.GetSegmentAt(shape.SegmentCount() - index - 1);
    }
}

void AREA_EDIT::RestorePointOfBeginning()
{
    if (!directionReversed_ || !firstDrawnSide_)
        return;
    // Cleared before the shape is looked at, so the restoring is tried once for each run of
    // reversals.
    directionReversed_ = false;
    AREA_SHAPE_OBJECT* shape = Shape();
    // The remembered side may have been removed since, so the shape is asked whether it still
    // holds it before the pointer is used.
    if (shape && shape->HasSegment(firstDrawnSide_)) {
        shape->StartAtSegment(firstDrawnSide_);
        shape->FinishOutline(false);
    }
}

void AREA_EDIT::MergeAtStart()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // At least four sides are required, so that three are left after one is removed.
    if (!shape || shape->SegmentCount() <= 3)
        return;
    AREA_SEGMENT* first = shape->FirstSegmentOfWalk();
    AREA_SEGMENT* last = shape->LastSegmentOfWalk();
    // Two straight sides that meet at the start and run the same way, to two decimals, make a
    // corner that is none; dropping the first side removes it.
    if (IsStraight(first) && IsStraight(last)
        && RoundToDecimals(SideDirection(*first) - SideDirection(*last), 2) == 0.0)
        RemoveSide(first);
}

void AREA_EDIT::BeforeAutoClose()
{
    AREA_SHAPE_OBJECT* shape = Shape();
    // Completes a rectangle from two sides at right angles, by adding the fourth corner before the
    // outline is closed. Every early return leaves the shape as it was.
    if (shape->SegmentCount() != 3)
        return;
    const Point2D end = MovingEnd();
    const Point2D last = LastVertex();
    // A moving end that has left the last vertex, measured to three decimals, means no corner is
    // added.
    if (!IsZeroAtDecimals(end.x - last.x, 3) || !IsZeroAtDecimals(end.y - last.y, 3))
        return;
    const SideGeometry s0 = shape->GetSegmentAt(0)->GetSegmentData();
    const SideGeometry s1 = shape->GetSegmentAt(1)->GetSegmentData();
    const double d0 = DirectionAngle(s0.arc.start, s0.arc.end);
    const double d1 = Reduced(DirectionAngle(s1.arc.start, s1.arc.end));
    // Both perpendiculars are brought into the same range as the second side's direction, so that
    // -90 and 270 compare as equal. A turn to either side will do.
    const double a = Reduced(d0 + ANGLE_90);
    const double b = Reduced(d0 - ANGLE_90);
    if (!IsZeroAtDecimals(a - d1, 3) && !IsZeroAtDecimals(b - d1, 3))
        return;
    // The corner lies one first-side length back from the end of the second side. With sides (0,0)
    // to (10,0) and (10,0) to (10,4) it is (0,4).
    const Point2D corner = PolarPoint(s1.arc.end, d0 + ANGLE_180, Distance(s0.arc.start, s0.arc.end));
    shape->AddLine(corner.x, corner.y, false);
}

// The typed box.

void AREA_EDIT::OutlineBox(AREA_SHAPE_OBJECT& shape, Point2D l, double width, double height)
{
    // The corners run from l to the right, then down, as y grows upwards: l (2,9), width 4 and
    // height 3 give (2,9), (6,9), (6,6), (2,6).
    const Point2D corners[] = {l, {l.x + width, l.y}, {l.x + width, l.y - height}, {l.x, l.y - height}};
    for (const Point2D corner : corners)
        shape.AddLine(corner.x, corner.y, false);
    shape.FinishOutline(false);
}

bool AREA_EDIT::DrawBox(double width, double height)
{
    const std::int32_t mode = GetMode();
    AREA_CONTAINER* area = GetStubObject();
    // A box is drawn only into an area that has no sides yet; in all other cases nothing is
    // changed and the answer is false.
    if ((mode != NewMode && mode != AreaOverAreaMode) || !area || area->Member().SegmentCount() != 0)
        return false;
    SetModified();
    if (const SKETCH_SETTINGS* settings = Settings(); settings && !settings->annotateCalculatedAreas)
        area->HideLabels();
    area->MoveToCurrentPage();
    CONTROL_SELECTOR* controller = Controller();
    // The box starts where the cursor stands, or at a default point when there is no controller.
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

// Deleting corners.

bool AREA_EDIT::SelectionIsRun(std::int32_t count) const
{
    const std::vector<SELECTION_POINT*>& handles = SelectedHandles();
    if (handles.size() == 1)
        return true;
    // With every corner chosen this is no run, so DeleteVertices asks the plain question, without
    // the choice to reopen.
    if (static_cast<std::int32_t>(handles.size()) == count)
        return false;
    for (std::size_t k = 1; k < handles.size(); ++k) {
        const std::int32_t previous = handles[k - 1]->Index();
        const std::int32_t next = handles[k]->Index();
        // Indexes start at 1, and the last corner adjoins the first. With 5 corners, 2 3 4 is a
        // run and 2 4 is not, while 1 followed by 5 counts as neighbours across the start.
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
    // No controller counts as depth 2, the only depth at which the user is asked. At other depths
    // the corners go without a question.
    const std::int32_t depth = controller ? controller->GetEditorDepth() : 2;
    const bool run = depth == 2 && SelectionIsRun(area->Member().SegmentCount());
    bool reopen = false;
    if (run) {
        USERINTERFACE* ui = UserInterface();
        // This editor may be destroyed while the dialog is open, so the watch is tested before any
        // member is touched again.
        const Lifetime::Watch watch = Watched();
        const std::int32_t answer = ui ? ui->RunEditAreaDialog(DialogOwner()) : 0;
        if (watch.expired() || (answer != ReopenAnswer && answer != DeleteAnswer))
            return 0;
        reopen = answer == ReopenAnswer;
    } else if (depth == 2) {
        const Answer answer = Ask(u"Are you sure you want to delete?", u"Confirm");
        if (answer != Answer::Yes)
            return 0;
    }
    // The area is fetched again because it may have been unbound while the user was being asked.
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
    // Taking 3 of 5 corners would leave 2, so the whole area is deleted; taking 2 leaves 3 and
    // only the sides go.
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
    shape.RecomputeArea(false);
    ClearHandles();
    Finish();
    Redraw();
    return Deleted;
}

std::int32_t AREA_EDIT::ReopenRun(std::int32_t first, const std::vector<AREA_SEGMENT*>& sides)
{
    // The shape was found by the caller just before, so it is used without a test here.
    AREA_SHAPE_OBJECT* shape = Shape();
    SetModified();
    SelectState(PromptNextPoint);
    // The corners after the first of the run go; drawing goes on from it.
    for (std::size_t k = 1; k < sides.size(); ++k)
        RemoveSide(sides[k]);
    ClearHandles();
    // first is a corner index from 1 but is used as a side position from 0, so it names the side
    // after that corner. With 5 corners and the run 4 5, one side goes, 4 are left, and position 4
    // wraps to 0.
    if (shape->SegmentCount() == first)
        first = 0;
    if (shape->StartAtSegment(shape->GetSegmentAt(first)))
        DrawOnFrom(LastVertex());
    CursorStyle(0);
    Redraw();
    return Deleted;
}

// Dimming.

void AREA_EDIT::DimOtherAreas()
{
    const SKETCH_SETTINGS* settings = Settings();
    auto* holder = Document() ? Document()->holder : nullptr;
    if (!settings || !settings->dimInactiveAreas || !holder)
        return;
    LLIST objects;
    holder->ListObjects(objects);
    bool dimmed = false;
    for (void* item = objects.First(); item; item = objects.Next()) {
        // DimArea stands on the left of the "or" so that it runs for every area; the other way
        // round it would stop after the first success. The cast goes through the base type because
        // the list hands out void pointers.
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
    // An entry already there is kept, so an area dimmed twice by this editor goes back to the
    // looks it had before the first time.
    dimmedAreas_.try_emplace(&shape, DimmedArea{shade, level, shape.AreaIdRef()});
    // An area without sides shows nothing, so it gives no reason to redraw.
    return shape.SegmentCount() > 0;
}

void AREA_EDIT::RestoreDimmedAreas()
{
    // Ending an area and destroying its editor both come here; the emptied list makes the second
    // call do nothing.
    if (dimmedAreas_.empty())
        return;
    // An import or a purge may have destroyed an area dimmed here meanwhile:
    // only the areas the document still holds get their looks back, and not
    // a new one that took a destroyed one's place in memory.
    if (auto* holder = Document() ? Document()->holder : nullptr) {
        LLIST objects;
        holder->ListObjects(objects);
        for (void* item = objects.First(); item; item = objects.Next()) {
            if (objects.CurrentKey() != ObjectType::Area)
                continue;
            auto* area = static_cast<AREA_CONTAINER*>(static_cast<SELECTABLE_OBJECT*>(item));
            const auto dimmed = dimmedAreas_.find(&area->Member());
            if (dimmed == dimmedAreas_.end() || dimmed->second.areaId != area->Member().AreaIdRef())
                continue;
            dimmed->first->SetDimAmount(dimmed->second.shade);
            dimmed->first->SetDimLevel(dimmed->second.level);
        }
    }
    dimmedAreas_.clear();
    Redraw();
}
