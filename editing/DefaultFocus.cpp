// The base tool's modes, commands, letters, Turn dialog and context menus;
// its stylus input is in DefaultFocusInput.cpp.
#include "editing/DefaultFocus.h"

#include <numbers>
#include <utility>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "editing/TurnRecord.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/AreaContainer.h"
#include "objects/SelectionPoint.h"
#include "objects/TextContainer.h"
#include "platform/window.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// How near a held stylus must be to an object for its menu.
constexpr double MenuHitDistance = 2.0;

} // namespace

DEFAULT_FOCUS::DEFAULT_FOCUS() : OBJECT_EDITOR(EditorKind::Default) {}

DEFAULT_FOCUS::~DEFAULT_FOCUS()
{
    // Undoes the registration made in Activate; otherwise the interface would go on sending
    // commands to a destroyed tool.
    if (USERINTERFACE* ui = UserInterface())
        ui->RemoveCommandReceiver(this);
}

// Registers the tool for commands, hides the rubber band and sets up the prompts. The texts are
// added before SelectState picks one of them.
void DEFAULT_FOCUS::Activate(ComponentBlock* components, WorldMembers* document)
{
    OBJECT_EDITOR::Activate(components, document);
    if (USERINTERFACE* ui = UserInterface())
        ui->AddCommandReceiver(this);
    selectRect_.Attach(components, document);
    selectRect_.Hide();
    AddStateText(BasePrompt::Select, u"Draw or select an object.");
    AddStateText(BasePrompt::Box, u"Drag the box over your selection.");
    AddStateText(BasePrompt::Grab, u"Grab a position to start moving.");
    AddStateText(BasePrompt::Place, u"Place the object.");
    AddStateText(BasePrompt::Zoom, u"Select a window to zoom in on.");
    SelectState(BasePrompt::Select);
}

// Sets the prompt and drops a half-made press before the base class stores the mode. Values 2 and
// 3 pass straight through; values not listed, such as 0 and 1, change nothing.
std::int32_t DEFAULT_FOCUS::SetMode(std::int32_t mode)
{
    switch (mode) {
    case 2:
    case 3:
        break;
    case BaseMode::Select:
        EnablePrompt(0);
        SelectState(BasePrompt::Select);
        pressed_ = 0;
        break;
    case BaseMode::Pan:
    case BaseMode::MoveDrawing:
        EnablePrompt(1);
        SelectState(BasePrompt::Grab);
        pressed_ = 0;
        break;
    case BaseMode::ZoomWindow:
        EnablePrompt(1);
        SelectState(BasePrompt::Zoom);
        pressed_ = 0;
        break;
    case BaseMode::MoveSelection:
        // Returns here because EnterSelectionMove stores the mode itself, in the middle of its own
        // steps.
        EnterSelectionMove();
        return 0;
    default:
        return 0;
    }
    return OBJECT_EDITOR::SetMode(mode);
}

void DEFAULT_FOCUS::EnterSelectionMove()
{
    EnablePrompt(1);
    SelectState(BasePrompt::Grab);
    // Calls the base class directly; this class's SetMode would come back to this method without
    // end.
    OBJECT_EDITOR::SetMode(BaseMode::MoveSelection);
    CONTROL_SELECTOR* controller = Controller();
    if (!controller)
        return;
    // The cursor jumps to the selection, which then hangs on it.
    controller->BeginSelectionMove();
    // Read after the jump, so both points start at the selection's place and the drag begins with
    // no offset.
    dragOrigin_ = dragCurrent_ = *controller->GetLocation();
    SelectState(BasePrompt::Place);
    // Counts the stylus as already down, so the selection follows it without another press.
    pressed_ = 1;
    controller->SetCursorStyle(0);
    Capture();
    // The press that grabbed the selection has not been released yet.
    moveGrabPending_ = true;
    keyTap_ = false;
}

std::int32_t DEFAULT_FOCUS::Cancel()
{
    // This is a request; the closing itself happens later, in CloseEditors.
    if (CONTROL_SELECTOR* controller = Controller())
        controller->RequestCloseEditors();
    return 1;
}

void DEFAULT_FOCUS::Receive(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t code, std::int32_t /*d*/)
{
    // While a drag holds the input, a change of mode would clear pressed_ and break the drag off
    // half way.
    if (captured_)
        return;
    switch (code) {
    case BaseCommand::ZoomWindow:
        SetMode(BaseMode::ZoomWindow);
        Redraw();
        return;
    case BaseCommand::Pan:
        SetMode(BaseMode::Pan);
        Redraw();
        return;
    case BaseCommand::MoveDrawing:
        SetMode(BaseMode::MoveDrawing);
        Redraw();
        return;
    case BaseCommand::MoveKey:
        StartMove(true);
        return;
    default:
        return;
    }
}

// StartMoveSelection returns true when it has taken the move. Otherwise the whole drawing moves
// instead, which the move key allows just at depth 1, with no other tool open, while the letter M
// allows it at any depth.
void DEFAULT_FOCUS::StartMove(bool onlyWithBaseAlone)
{
    CONTROL_SELECTOR* controller = Controller();
    if (!controller || controller->StartMoveSelection())
        return;
    if (onlyWithBaseAlone && controller->GetEditorDepth() != 1)
        return;
    SetMode(BaseMode::MoveDrawing);
    Redraw();
}

std::int32_t DEFAULT_FOCUS::HandleChar(char16_t character)
{
    // Letters that hand a tool command to the controller: Symbol, Arc and
    // Text Library.
    static constexpr std::pair<char16_t, std::int32_t> ToolLetters[] = {
        {u'I', ToolCommand::Symbol}, {u'S', ToolCommand::Arc}, {u'T', ToolCommand::TextLibrary}};
    // Folds a to z onto capitals by subtracting 32, so i (105) becomes I (73). Signs such as +
    // pass unchanged.
    const char16_t letter = character >= u'a' && character <= u'z' ? character - (u'a' - u'A') : character;
    for (const auto& [tool, code] : ToolLetters) {
        if (letter != tool)
            continue;
        // Its dialog may replace the document: nothing of this tool is
        // touched after it.
        if (CONTROL_SELECTOR* controller = Controller())
            controller->Receive(0, 0, code, 0);
        return 0;
    }
    switch (letter) {
    case u'+':
    case u'-':
        // The factors are inverse, 0.5 and 2.0, so one minus undoes one plus. These are the two
        // characters for which the method returns 1.
        if (WORLDSCREEN* screen = Screen())
            screen->ZoomBy(letter == u'+' ? 0.5 : 2.0);
        return 1;
    case u'M':
        if (!captured_)
            StartMove(false);
        return 0;
    case u'N':
        ShowTurnDialog();
        return 0;
    case u'U':
        if (WORLD* world = World())
            world->ShowAll();
        return 0;
    case u'Z':
        SetMode(BaseMode::ZoomWindow);
        Redraw();
        return 0;
    default:
        return 0;
    }
}

// Joins the bounds of the listed objects and has KeepBoundsInView do the rest. An empty list makes
// the callback return false, meaning there are no bounds to show.
std::int32_t DEFAULT_FOCUS::KeepObjectsInView(LLIST& objects)
{
    return KeepBoundsInView([&objects](WorldRect& out) {
        bool any = false;
        for (void* item = objects.First(); item; item = objects.Next()) {
            WorldRect bounds{};
            static_cast<SELECTABLE_OBJECT*>(item)->GetBounds(bounds);
            // The first object replaces the rectangle instead of extending it, so nothing it held
            // before is counted. Spans of 0 to 10 and 20 to 30 then give 0 to 30.
            if (any)
                ExtendRectByRect(out, bounds, 0.0);
            else
                out = bounds;
            any = true;
        }
        return any;
    });
}

void DEFAULT_FOCUS::ShowTurnDialog()
{
    CONTROL_SELECTOR* controller = Controller();
    USERINTERFACE* ui = UserInterface();
    if (!controller || !ui)
        return;
    TurnRecord record;
    // Starts the dialog from what has been typed at the cursor so far.
    record.ApplyEntry(controller->Cursor().Entry().GetEntry());
    // The dialog's loop may take the document, and this tool, away.
    const Lifetime::Watch watch = lifetime_.Watched();
    const bool ok = ui->RunTurnDialog(GetParent(ui->GetViewWindow()), record) == 1;
    // The watch is tested before the controller or any member is used, because an expired one
    // means this tool is gone. A result other than 1 leaves the cursor where it is.
    if (watch.expired() || !ok)
        return;
    // A heading: the angle counts from east, clockwise for a right turn.
    const double degrees = record.turn == TurnRecord::Right ? 360.0 - record.angle : record.angle;
    const SKETCH_SETTINGS* settings = Settings();
    // With unit 1 the entry is in metres and is converted, so 3 becomes about 9.84 feet. Without
    // settings the number is used as it stands.
    const double length = settings && settings->currentUnit == 1 ? MetresToFeet(record.length) : record.length;
    const Point2D from = *controller->GetLocation();
    controller->MoveLocation(PolarPoint(from, degrees * std::numbers::pi / 180.0, length), LocationSource::Jump);
}

// Context menus.

std::int32_t DEFAULT_FOCUS::ShowContextMenu(const Point2D& point)
{
    ObjectStoreServices* holder = Holder();
    CONTROL_SELECTOR* controller = Controller();
    USERINTERFACE* ui = UserInterface();
    if (!holder || !controller)
        return 1;
    double distance = MenuHitDistance;
    SELECTION_POINT* hit = holder->HitTestObjects(point, distance);
    SELECTABLE_OBJECT* owner = hit ? hit->Owner() : nullptr;
    if (!owner) {
        // With another tool open, a press on empty space does nothing unless Ctrl is held, so the
        // selection and the tool's work are kept.
        if (CtrlHeld() || controller->GetEditorDepth() == 1) {
            holder->DeselectAll();
            GlobalMenu(Components()).Show(ui);
        }
        return 1;
    }
    if (owner->OwnsSelectedHandle(hit)) {
        // One open editor means that a single object is being edited and can show its own menu;
        // otherwise the menu for several objects is used.
        if (controller->GetEditorDepth() == 2)
            ShowEditorMenu(*owner, point);
        else
            MultipleObjectMenu(Components()).Show(ui);
        return 1;
    }
    // Without Ctrl the object hit replaces the selection; with Ctrl it joins what is already
    // selected.
    if (!CtrlHeld()) {
        holder->DeselectAll();
        controller->CloseEditors();
    }
    holder->ToggleHandleAt(point);
    // The toggle asked for every editor to close before the selection's
    // open: done now, or the next input would close those opened here.
    controller->CloseEditors();
    controller->OpenSelectionEditors();
    Redraw();
    // If the selection now opens several editors, no menu appears on this press; the next one, on
    // a selected handle, reaches the menu for several objects.
    if (controller->GetEditorDepth() == 2)
        ShowEditorMenu(*owner, point);
    return 1;
}

void DEFAULT_FOCUS::ShowEditorMenu(SELECTABLE_OBJECT& owner, const Point2D& point)
{
    // An area's editor edits its outline.
    DRAWABLE_OBJECT* edited = &owner;
    // The type code is checked before the cast, and the lookup uses the outline because that is
    // what the area's editor is bound to.
    if (owner.GetTypeCode() == ObjectType::Area)
        edited = &static_cast<AREA_CONTAINER&>(owner).Member();
    // The controller was checked by ShowContextMenu. An object without an open editor gets no
    // menu.
    if (INPUT_RESPONDER* editor = Controller()->FindEditorFor(edited))
        editor->ShowContextMenu(point);
}

// Helpers.

ObjectStoreServices* DEFAULT_FOCUS::Holder() const
{
    // Null without a document, so callers test it before touching the store.
    return Document() ? Document()->holder : nullptr;
}

bool DEFAULT_FOCUS::CtrlHeld() const
{
    const USERINTERFACE* ui = UserInterface();
    // Without an interface Ctrl counts as not held.
    return ui && ui->GetState().ctrlDown != 0;
}

void DEFAULT_FOCUS::Redraw() const
{
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

void DEFAULT_FOCUS::Capture()
{
    // The flag makes repeated calls harmless, so one capture is matched by one release however
    // often a drag asks for it.
    if (captured_)
        return;
    captured_ = true;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->CaptureInput(this);
}

void DEFAULT_FOCUS::ReleaseCapture()
{
    if (!captured_)
        return;
    // Cleared before the controller is told, so a call back into this method finds nothing left to
    // release.
    captured_ = false;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->ReleaseInput();
}
