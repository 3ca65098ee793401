// The base tool's stylus and Enter input: presses, drags and releases in
// each mode.
#include <cstdlib>

#include "data/SketchSettings.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "editing/DefaultFocus.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/RectGeometry.h"
#include "objects/IconContainer.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// A select drag shorter than this (world units) is a tap.
constexpr double TapDistance = 3.0;

// Relies on the BaseMode values from Select to MoveSelection being one unbroken run; OnLocation
// and OnTap ignore a mode outside it.
bool InBaseModes(std::int32_t mode)
{
    return mode >= BaseMode::Select && mode <= BaseMode::MoveSelection;
}

bool IsText(const DRAWABLE_OBJECT& object)
{
    return object.GetTypeCode() == ObjectType::Text || object.GetTypeCode() == ObjectType::Label;
}

bool Contains(DRAWABLE_OBJECT& object, const Point2D& point)
{
    WorldRect bounds{};
    object.GetBounds(bounds);
    return PointInRect(point, bounds);
}

Point2D Minus(const Point2D& a, const Point2D& b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

// A stylus move that arrives before the input is captured starts the drag itself and then passes
// through Drag with the same point, so in the move modes that first step has a zero offset.
// Sources are compared by order: those below Jump are ignored.
std::int32_t DEFAULT_FOCUS::OnLocation(const Point2D& location, std::int32_t source)
{
    // A copy: the cursor's own point, which location may be, moves below.
    const Point2D point = location;
    if (source < LocationSource::Jump || !InBaseModes(GetMode()))
        return 0;
    std::int32_t result = 0;
    if (source == LocationSource::Stylus && !captured_) {
        BeginDrag(point);
        result = 1;
    }
    if (pressed_ != 1)
        return result;
    return Drag(point);
}

void DEFAULT_FOCUS::BeginDrag(const Point2D& point)
{
    switch (GetMode()) {
    case BaseMode::Select:
        // MarkerPass may have answered the press already. Then no band starts, yet pressed_ and
        // the capture are still set, so the release reaches ReleaseSelect, which reads markerHit_.
        if (!markerHit_) {
            StartBand(point);
            SelectState(BasePrompt::Box);
        }
        break;
    case BaseMode::ZoomWindow:
        StartBand(point);
        break;
    default:
        dragOrigin_ = dragCurrent_ = point;
        SelectState(BasePrompt::Place);
        break;
    }
    pressed_ = 1;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->SetCursorStyle(0);
    Capture();
    // OnTap turns a stylus tap after Enter into a new press; with the flag cleared, the lift that
    // ends this drag counts as its release.
    keyTap_ = false;
}

std::int32_t DEFAULT_FOCUS::Drag(const Point2D& point)
{
    switch (GetMode()) {
    case BaseMode::Pan:
        PanTo(point);
        break;
    case BaseMode::MoveDrawing:
        if (WORLD* world = World())
            world->MoveDrawing(point.x - dragOrigin_.x, point.y - dragOrigin_.y);
        if (CONTROL_SELECTOR* controller = Controller())
            controller->MoveLocation(point, LocationSource::DrawingMoved);
        // Each step moves the drawing by the distance since the last one, so the origin has to
        // advance: a drag over x = 0, 2, 5 moves by 2 and then by 3. With a fixed origin the
        // second step would move by 5.
        dragOrigin_ = dragCurrent_ = point;
        break;
    case BaseMode::MoveSelection:
        MoveSelectionTo(point);
        return 1;
    default:
        selectRect_.StretchTo(point);
        break;
    }
    Redraw();
    return 1;
}

// Serves both ends of a gesture: pressed_ decides whether the tap is a press or a release. Enter
// at A and again at B presses at A and releases at B, while a stylus tap after the first Enter
// presses anew at its own point.
std::int32_t DEFAULT_FOCUS::OnTap(const Point2D& location, std::int32_t source)
{
    const Point2D point = location;
    if (!InBaseModes(GetMode()))
        return 0;
    if (source == LocationSource::Keyboard) {
        keyTap_ = true;
    } else if (keyTap_) {
        // The stylus after Enter starts afresh.
        pressed_ = 0;
        keyTap_ = false;
    }
    return pressed_ == 0 ? Press(point) : Release(point);
}

std::int32_t DEFAULT_FOCUS::Press(const Point2D& point)
{
    pressed_ = 1;
    CONTROL_SELECTOR* controller = Controller();
    if (controller)
        controller->SetCursorStyle(0);
    markerHit_ = false;
    switch (GetMode()) {
    case BaseMode::Select:
        // The press is left unclaimed, but pressed_ stays 1, so the next stylus tap still goes to
        // Release.
        if (MarkerPass(point))
            return 0;
        StartBand(point);
        Capture();
        SelectState(BasePrompt::Box);
        return 1;
    case BaseMode::ZoomWindow:
        StartBand(point);
        Capture();
        return 1;
    case BaseMode::MoveDrawing:
        if (WORLD* world = World())
            world->SetModified();
        [[fallthrough]];
    default:
        dragOrigin_ = dragCurrent_ = point;
        Capture();
        SelectState(BasePrompt::Place);
        return 1;
    }
}

// Goes on through the list after a hit, because the same pass brings back hidden markers on the
// current page, except those of texts while text markers are off. At most one marker is hidden per
// press, which is why Press clears markerHit_ beforehand.
bool DEFAULT_FOCUS::MarkerPass(const Point2D& point)
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return false;
    const SKETCH_SETTINGS* settings = Settings();
    const bool textMarkers = settings && settings->showTextMarkers != 0;
    bool changed = false;
    LLIST objects;
    holder->ListObjects(objects);
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto& object = *static_cast<SELECTABLE_OBJECT*>(item);
        if (!object.HasMarker() || !object.IsOnCurrentPage())
            continue;
        // The point is not looked at in this branch: a press anywhere counts as a hit while such a
        // marker is shown.
        if (IsText(object) && !textMarkers) {
            // Text markers are off: the first one still shown goes.
            if (!markerHit_ && object.IsMarkerShown()) {
                object.HideMarker();
                markerHit_ = true;
            }
            continue;
        }
        if (!object.IsMarkerShown()) {
            object.ShowMarker();
            changed = true;
            // A text marker that has only just appeared is not hit by the same press; other kinds
            // go on to the bounds test below.
            if (IsText(object))
                continue;
        }
        if (markerHit_ || !Contains(object, point))
            continue;
        if (object.GetTypeCode() == ObjectType::Symbol)
            SetText(static_cast<ICON_CONTAINER&>(object).GetSymbolName());
        object.HideMarker();
        markerHit_ = true;
    }
    if (markerHit_ || changed)
        Redraw();
    return markerHit_;
}

void DEFAULT_FOCUS::StartBand(const Point2D& point)
{
    selectRect_.Show();
    selectRect_.StartAt(point);
    Redraw();
}

std::int32_t DEFAULT_FOCUS::Release(const Point2D& point)
{
    const std::int32_t mode = GetMode();
    // Returning before pressed_ is cleared keeps the move alive, and the next stylus tap comes
    // here again to finish it. A release by Enter skips this step and ends the move at once.
    if (mode == BaseMode::MoveSelection && moveGrabPending_ && !keyTap_) {
        // The press that placed the selection on the stylus; the move goes on.
        moveGrabPending_ = false;
        SelectState(BasePrompt::Place);
        MoveSelectionTo(point);
        return 1;
    }
    pressed_ = 0;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->SetCursorStyle(1);
    switch (mode) {
    case BaseMode::Select:
        return ReleaseSelect(point);
    case BaseMode::ZoomWindow:
        ReleaseZoomWindow(point);
        break;
    case BaseMode::MoveSelection:
        ReleaseSelectionMove(point);
        break;
    case BaseMode::Pan:
        PanTo(point);
        Redraw();
        SetMode(BaseMode::Select);
        break;
    default: // Move Drawing
        dragCurrent_ = point;
        if (WORLD* world = World())
            world->MoveDrawing(dragCurrent_.x - dragOrigin_.x, dragCurrent_.y - dragOrigin_.y);
        dragOrigin_ = dragCurrent_;
        Redraw();
        SetMode(BaseMode::Select);
        break;
    }
    ReleaseCapture();
    return 1;
}

// The diagonal of the rectangle tells a tap from a band. Corners at (10, 20) and (12, 21) are
// about 2.24 apart, under TapDistance, so the handle at one point is tried first; if none is
// there, the small rectangle is used as a box. Ctrl toggles handles and leaves open editors alone.
std::int32_t DEFAULT_FOCUS::ReleaseSelect(const Point2D& point)
{
    if (markerHit_) {
        // A drag that began on a marker took the input: it goes back.
        ReleaseCapture();
        return 0;
    }
    selectRect_.Hide();
    selectRect_.StretchTo(point);
    ObjectStoreServices* holder = Holder();
    CONTROL_SELECTOR* controller = Controller();
    if (holder && controller) {
        const bool toggle = CtrlHeld();
        const Point2D* c = selectRect_.CornersRef();
        bool hit = false;
        if (Distance(c[0], c[2]) < TapDistance) {
            // Half-way between press and release across, at the press's height.
            const Point2D tap{(c[0].x + c[1].x) / 2.0, (c[0].y + c[1].y) / 2.0};
            if (!toggle)
                controller->RequestCloseEditors();
            hit = toggle ? holder->ToggleHandleAt(tap) : holder->SelectHandleAt(tap);
        }
        if (!hit) {
            WorldRect box;
            RectFromCorners(box, std::span<const Point2D, 4>(c, 4));
            if (toggle) {
                holder->ToggleHandlesInRect(box);
            } else {
                controller->RequestCloseEditors();
                holder->SelectHandlesInRect(box);
            }
        }
    }
    Redraw();
    ReleaseCapture();
    SelectState(BasePrompt::Select);
    return 1;
}

void DEFAULT_FOCUS::ReleaseZoomWindow(const Point2D& point)
{
    selectRect_.Hide();
    selectRect_.StretchTo(point);
    WorldRect box;
    RectFromCorners(box, std::span<const Point2D, 4>(selectRect_.CornersRef(), 4));
    // A window whose width or height rounds to zero is ignored: with two decimals a width of 0.004
    // becomes 0.00 and the view stays. Without settings, whole units are compared.
    const std::int32_t decimals = Settings() ? Settings()->decimalPlaces : 0;
    WORLDSCREEN* screen = Screen();
    if (screen && RoundToDecimals(box.top - box.bottom, decimals) != 0.0
        && RoundToDecimals(box.right - box.left, decimals) != 0.0) {
        WorldRect view;
        screen->GetViewRect(view);
        box = ExpandRectToAspect(box, view);
        POINT topLeft{};
        POINT bottomRight{};
        screen->WorldToScreenPoint(topLeft, {box.left, box.top});
        screen->WorldToScreenPoint(bottomRight, {box.right, box.bottom});
        // Measured in pixels, after the box has taken the view's proportions; a difference of
        // exactly 1 either way is still refused.
        if (std::abs(bottomRight.x - topLeft.x) > 1 && std::abs(bottomRight.y - topLeft.y) > 1)
            screen->ZoomToRect(box);
    }
    Redraw();
    SetMode(BaseMode::Select);
}

// The moved objects are listed and brought into view before the editors are asked to close, while
// they still count as selected.
void DEFAULT_FOCUS::ReleaseSelectionMove(const Point2D& point)
{
    MoveSelectionTo(point);
    SetMode(BaseMode::Select);
    CONTROL_SELECTOR* controller = Controller();
    if (!controller)
        return;
    controller->EndSelectionMove();
    if (ObjectStoreServices* holder = Holder()) {
        LLIST moved;
        holder->ListObjectsWithSelection(moved);
        KeepObjectsInView(moved);
    }
    if (deselectAfterMove_) {
        deselectAfterMove_ = false;
        controller->RequestCloseEditors();
    }
}

// Moves by the step since the last call; dragOrigin_ advances last because the offset is taken
// from it.
void DEFAULT_FOCUS::MoveSelectionTo(const Point2D& point)
{
    dragCurrent_ = point;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->MoveSelections(Minus(dragCurrent_, dragOrigin_));
    Redraw();
    dragOrigin_ = dragCurrent_;
}

// dragOrigin_ is kept, unlike in the move modes, because panning brings that world point back
// under the stylus. A drag from (10, 5) to (14, 5) pans by (-4, 0).
void DEFAULT_FOCUS::PanTo(const Point2D& point)
{
    // The grabbed world point stays under the stylus; so does the cursor.
    dragCurrent_ = point;
    if (CONTROL_SELECTOR* controller = Controller())
        controller->MoveLocation(dragOrigin_, LocationSource::Set);
    if (WORLDSCREEN* screen = Screen())
        screen->PanBy(Minus(dragOrigin_, dragCurrent_));
}
