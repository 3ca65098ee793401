/*
 * Gives the drawing editors their shared services: reaching the screen, world and settings,
 * keeping the drawing in view after a change, snapping points, and moving or capturing the cursor
 * through the controller. Activate supplies the two pointers that the accessors read; before it
 * they return null, and the services then do nothing or fall back to a default. KeepBoundsInView
 * leads the view work and calls the scaling, centring and expanding steps in a fixed order, each
 * of which checks its own setting and leaves a zoomed view alone. Finish does not delete the
 * editor but queues it with the controller for removal.
 */
#include "editing/ObjectEditor.h"

#include <cmath>
#include <numbers>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/AreaShape.h"
#include "objects/DrawingObject.h"
#include "objects/TextContainer.h"
#include "platform/window.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr double FullTurn = 2.0 * std::numbers::pi;

Point2D Centre(const WorldRect& r)
{
    return {(r.left + r.right) * 0.5, (r.top + r.bottom) * 0.5};
}

} // namespace

OBJECT_EDITOR::~OBJECT_EDITOR()
{
    components_ = nullptr;
    document_ = nullptr;
    controller_ = nullptr;
    kind_ = 0;
    mode_ = 0;
    ClearStates();
}

void OBJECT_EDITOR::Activate(ComponentBlock* components, WorldMembers* document)
{
    components_ = components;
    document_ = document;
}

// The flag lets an editor be queued once only, however often it is told to finish. It is set even
// without a controller.
std::int32_t OBJECT_EDITOR::Finish()
{
    if (finished_)
        return 0;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->QueueRemoval(this);
    finished_ = true;
    return 0;
}

std::int32_t OBJECT_EDITOR::SetMode(std::int32_t mode)
{
    mode_ = mode;
    return 0;
}

USERINTERFACE* OBJECT_EDITOR::UserInterface() const
{
    return components_ ? components_->userInterface : nullptr;
}

WORLDSCREEN* OBJECT_EDITOR::Screen() const
{
    return components_ ? components_->worldScreen : nullptr;
}

WORLD* OBJECT_EDITOR::World() const
{
    return components_ ? components_->world : nullptr;
}

SKETCH_SETTINGS* OBJECT_EDITOR::Settings() const
{
    return document_ ? document_->settings : nullptr;
}

bool OBJECT_EDITOR::IsZoomed() const
{
    const USERINTERFACE* ui = UserInterface();
    return ui && ui->GetState().zoomed != 0;
}

// The view steps use the screen, world and settings without further checks, so this has to hold
// before they do.
bool OBJECT_EDITOR::CanMoveView() const
{
    return Screen() && World() && Settings();
}

// Stays a zero rectangle when there is no holder; AutoScale turns such a rectangle away.
WorldRect OBJECT_EDITOR::PageBounds() const
{
    WorldRect bounds{};
    if (OBJECT_HOLDER* holder = World() ? World()->Holder() : nullptr)
        holder->GetBounds(bounds);
    return bounds;
}

// The drawing moves, not the frame. With the frame's centre at (100, 50) and the rectangle's at
// (80, 60), it is shifted by (20, -10). The caller must have checked CanMoveView.
void OBJECT_EDITOR::CentreOnFrame(const WorldRect& rect)
{
    Point2D frameCentre;
    Screen()->GetFrameCenter(frameCentre);
    const Point2D centre = Centre(rect);
    World()->MoveDrawing(frameCentre.x - centre.x, frameCentre.y - centre.y);
}

// Answers 1 when the frame was scaled or the user's zoom is left in force, and 0 when the step is
// off or cannot be done.
std::int32_t OBJECT_EDITOR::AutoScale(const WorldRect& rect)
{
    if (IsZoomed())
        return 1;
    if (!CanMoveView() || !Settings()->autoScale)
        return 0;
    // Top lies above bottom, with y growing upwards. Written as a negated comparison so that NaN
    // fails too, along with empty and inverted rectangles.
    if (!(rect.top - rect.bottom > 0.0) || !(rect.right - rect.left > 0.0))
        return 0;
    const double m = Settings()->autoScaleMargin;
    WORLDSCREEN* screen = Screen();
    Point2D before;
    screen->GetFrameCenter(before);
    // The margin is added on every side, so a height of 10 with a margin of 2 asks for 14.
    screen->ScaleFrameToFit({rect.top + m, rect.left - m, rect.bottom - m, rect.right + m});
    Point2D after;
    screen->GetFrameCenter(after);
    // Scaling may shift the frame's centre. Moving the drawing by the same amount puts what was in
    // the centre back there.
    World()->MoveDrawing(after.x - before.x, after.y - before.y);
    return 1;
}

std::int32_t OBJECT_EDITOR::AutoCenter(const WorldRect& rect)
{
    if (IsZoomed())
        return 1;
    if (!CanMoveView() || !Settings()->autoCenter)
        return 0;
    CentreOnFrame(rect);
    Screen()->Redraw();
    return 1;
}

std::int32_t OBJECT_EDITOR::AutoExpand(const WorldRect& rect)
{
    if (IsZoomed())
        return 1;
    if (!CanMoveView() || !Settings()->autoExpand)
        return 0;
    // The frame grows from what it shows now, so a rectangle already inside it with its margin
    // asks for no more room.
    WorldRect united;
    Screen()->GetFrameRect(united);
    ExtendRectByRect(united, rect, Settings()->autoScaleMargin);
    Screen()->ExpandFrameToFit(united);
    CentreOnFrame(united);
    return 1;
}

// For a null object the callback answers false: expanding is skipped, while scaling and centring
// on the page still take place.
std::int32_t OBJECT_EDITOR::KeepInView(DRAWABLE_OBJECT* object)
{
    return KeepBoundsInView([object](WorldRect& bounds) {
        if (object)
            object->GetBounds(bounds);
        return object != nullptr;
    });
}

// The callback fills in the bounds of what changed and is asked only when expanding is on. Page
// bounds are fetched anew for each step, because the step before may have moved the drawing.
std::int32_t OBJECT_EDITOR::KeepBoundsInView(const std::function<bool(WorldRect&)>& bounds)
{
    if (IsZoomed())
        return 1;
    if (!Settings())
        return 0;
    const SKETCH_SETTINGS& settings = *Settings();
    // Keeps the centring to one time: after scaling if that is on, else before expanding, else at
    // the end on its own.
    bool centrePending = settings.autoCenter != 0;
    if (settings.autoScale) {
        AutoScale(PageBounds());
        if (settings.autoCenter) {
            AutoCenter(PageBounds());
            centrePending = false;
        }
    }
    if (settings.autoExpand) {
        // Centring has to come before expanding, since AutoExpand centres on the enlarged frame
        // itself and a later centring on the page would undo that.
        if (centrePending) {
            AutoCenter(PageBounds());
            centrePending = false;
        }
        // Taken now: the steps before may have moved the drawing.
        if (WorldRect changed{}; bounds(changed))
            AutoExpand(changed);
    }
    if (centrePending)
        AutoCenter(PageBounds());
    return 0;
}

// The grid starts at the origin, not at zero. With an origin x of 1, an increment of 0.5 and a
// point at 2.3, 1.3 / 0.5 = 2.6 rounds to 3 and gives 2.5. The point comes back unchanged when
// snapping is off.
void OBJECT_EDITOR::SnapToGrid(Point2D& out, const Point2D& origin, const Point2D& point)
{
    out = point;
    const SKETCH_SETTINGS* settings = Settings();
    if (!settings || !settings->snapIncrementOn || settings->snapIncrement == 0.0)
        return;
    double increment = settings->snapIncrement;
    // In unit 1 the stored increment is in metres, while the points are in feet.
    if (CONTROL_SELECTOR* controller = Controller(); controller && controller->GetUnit() == 1)
        increment = MetresToFeet(increment);
    // The increment comes from a stored record: one that is no distance
    // leaves the point where it is.
    if (!std::isfinite(increment) || increment == 0.0)
        return;
    out.x = RoundHalfAway((point.x - origin.x) / increment) * increment + origin.x;
    out.y = RoundHalfAway((point.y - origin.y) / increment) * increment + origin.y;
}

// Turns the point about from onto the nearest angle step and keeps its distance. The early returns
// do not write out, so the caller must fill it beforehand, as Snapped does.
void OBJECT_EDITOR::SnapToAngle(Point2D& out, const Point2D& from, const Point2D& to)
{
    const SKETCH_SETTINGS* settings = Settings();
    if (!settings || !settings->snapAngleOn)
        return;
    // The angle comes from a stored record: one that gives no whole step
    // of the turn leaves the point unsnapped.
    const double snapAngle = settings->snapAngle;
    if (!std::isfinite(snapAngle) || !(snapAngle > 0.0))
        return;
    // The step is fitted to the full turn: 45 degrees gives 8 steps, while 50 gives 7.2, rounded
    // to 7 steps of about 51.4 degrees.
    const std::int32_t steps = RoundToInt(FullTurn / snapAngle);
    if (steps < 1)
        return;
    const double length = Distance(from, to);
    const double angle = DirectionAngle(from, to);
    const double step = FullTurn / steps;
    const double half = step / 2.0;
    // Zero is also the answer for angles past the last half step. With 8 steps the loop reaches up
    // to 337.5 degrees, so 350 finds no match and snaps to 0, the same direction as a full turn.
    double snapped = 0.0;
    for (std::int32_t k = 0; k < steps; ++k) {
        if (angle <= k * step + half) {
            snapped = k * step;
            break;
        }
    }
    out = PolarPoint(from, snapped, length);
}

// Services of the drawing editors.

void OBJECT_EDITOR::SetModified()
{
    if (WORLD* world = World())
        world->SetModified();
}

void OBJECT_EDITOR::Redraw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

void OBJECT_EDITOR::MoveCursor(Point2D p, std::int32_t source)
{
    if (CONTROL_SELECTOR* controller = Controller())
        controller->MoveLocation(p, source);
}

void OBJECT_EDITOR::CursorStyle(std::int32_t style)
{
    if (CONTROL_SELECTOR* controller = Controller())
        controller->SetCursorStyle(style);
}

// The flag keeps an editor from entering the capture list twice through this method.
void OBJECT_EDITOR::Capture()
{
    if (captured_)
        return;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->CaptureInput(this);
    captured_ = true;
}

void OBJECT_EDITOR::Release()
{
    if (!captured_)
        return;
    // Taken off the stack, the editor has lost the capture already: the
    // capture in front is another editor's.
    if (CONTROL_SELECTOR* controller = Controller(); controller && controller->Cursor().CapturedResponder() == this)
        controller->ReleaseInput();
    captured_ = false;
}

// A setting of 0 places is raised to 1, which is also the value without settings.
std::int32_t OBJECT_EDITOR::Decimals() const
{
    const SKETCH_SETTINGS* settings = Settings();
    const std::int32_t places = settings ? settings->decimalPlaces : 1;
    return places == 0 ? 1 : places;
}

// The angle goes first and the grid last, so the result lies on the grid even where that pulls it
// slightly off the angle. With both off the point is returned as it came.
Point2D OBJECT_EDITOR::Snapped(Point2D origin, Point2D p)
{
    Point2D angled = p;
    SnapToAngle(angled, origin, p);
    Point2D out;
    SnapToGrid(out, origin, angled);
    return out;
}

HWND OBJECT_EDITOR::DialogOwner() const
{
    const USERINTERFACE* ui = UserInterface();
    return ui && ui->GetViewWindow() ? GetParent(ui->GetViewWindow()) : nullptr;
}

// Takes the cursor back to the area editor last in the controller's list. The cursor moves only if
// that editor edits a shape directly, but style 0 is set in either case.
void OBJECT_EDITOR::ReturnToDrawnArea()
{
    CONTROL_SELECTOR* controller = Controller();
    if (!controller || controller->AreaEditorsInProgress().empty())
        return;
    INPUT_RESPONDER* last = controller->AreaEditorsInProgress().back();
    if (auto* shape = last ? dynamic_cast<AREA_SHAPE_OBJECT*>(last->GetEditedObject()) : nullptr) {
        Point2D end;
        shape->GetStartPoint(end);
        MoveCursor(end, LocationSource::Set);
    }
    CursorStyle(0);
}
