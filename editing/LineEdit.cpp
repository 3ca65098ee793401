/*
 * Draws and reshapes objects defined by two points. TwoPointEditor holds the whole gesture and
 * reaches the object through StartPoint and EndPoint, which the line and arc editors answer with
 * pointers into the object's own data, so a write through them changes the object directly. A new
 * object has its end moved while its start stays; for an existing one, OnGrab notes the end that
 * stays. The arc editor adds sweep and direction, set for a new arc and stepped by key.
 */
#include "editing/LineEdit.h"

#include "data/SketchSettings.h"
#include "editing/ContextMenus.h"
#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"
#include "objects/ArcContainer.h"
#include "objects/LineContainer.h"
#include "objects/SelectionPoint.h"

namespace {

constexpr ShapeEditor::Rules TwoPointRules{};
// Sweeps stepped by 45 degrees gather rounding; they still count as the
// step they are meant to be.
constexpr double SweepTolerance = 1e-9;

} // namespace

// Both.

void TwoPointEditor::Activate(ComponentBlock* components, WorldMembers* document)
{
    ShapeEditor::Activate(components, document);
    AddStateText(0, u"Place the first point.");
    AddStateText(1, u"Place the second point.");
    AddStateText(2, u"Move the point to its new location.");
    SelectState(0);
    EnablePrompt(0);
}

void TwoPointEditor::PressNew(Point2D p)
{
    // The first press puts both ends on p, giving an object without length. Once the gesture is
    // active the start is left alone, so a later press moves only the end.
    if (!gestureActive_)
        *StartPoint() = p;
    *EndPoint() = p;
}

Point2D TwoPointEditor::NewOrigin()
{
    return *StartPoint();
}

bool TwoPointEditor::FollowNew(Point2D p)
{
    Point2D& end = *EndPoint();
    const bool changed = end.x != p.x || end.y != p.y;
    end = p;
    return changed;
}

void TwoPointEditor::OnGrab()
{
    Point2D grabbed;
    if (const SELECTION_POINT* handle = GrabbedHandle())
        handle->GetPoint(grabbed);
    // Whichever end matches the grabbed handle is the one that moves, so the other becomes the
    // anchor, the point DragOrigin hands out. The comparison allows a tolerance; a handle that
    // does not match the start makes the start the anchor.
    anchorPoint_ = PointsEqual(grabbed, *StartPoint(), 8) ? EndPoint() : StartPoint();
}

Point2D TwoPointEditor::DragOrigin()
{
    return anchorPoint_ ? *anchorPoint_ : *StartPoint();
}

// Lines.

LINE_EDIT::LINE_EDIT() : TwoPointEditor(EditorKind::Line, ObjectType::Line, TwoPointRules) {}

LINE_CONTAINER* LINE_EDIT::Line()
{
    return static_cast<LINE_CONTAINER*>(GetStubObject());
}

bool LINE_EDIT::Annotated() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->annotateFreeFormLines;
}

Point2D* LINE_EDIT::StartPoint()
{
    return &Line()->PointsRef()[0];
}

Point2D* LINE_EDIT::EndPoint()
{
    return &Line()->PointsRef()[1];
}

// Arcs.

ARC_EDIT::ARC_EDIT() : TwoPointEditor(EditorKind::Arc, ObjectType::Arc, TwoPointRules) {}

ARC_CONTAINER* ARC_EDIT::Arc()
{
    return static_cast<ARC_CONTAINER*>(GetStubObject());
}

bool ARC_EDIT::Annotated() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->annotateArcs;
}

Point2D* ARC_EDIT::StartPoint()
{
    return &Arc()->ArcDataRef()->start;
}

Point2D* ARC_EDIT::EndPoint()
{
    return &Arc()->ArcDataRef()->end;
}

bool ARC_EDIT::Draggable(const SELECTION_POINT& handle) const
{
    return handle.Index() != 5;
}

void ARC_EDIT::StartNew(OBJ_TEXTINFO& object)
{
    object.SetPage(HiddenPage);
    // Without settings the arc keeps the sweep and direction it already has.
    if (const SKETCH_SETTINGS* settings = Settings())
        SetNewArc(settings->arcDirection, settings->defaultArcAngle);
    if (Annotated())
        object.ShowLabels();
    else
        object.HideLabels();
}

void ARC_EDIT::SetNewArc(std::int32_t direction, double sweep)
{
    newSweep_ = sweep;
    newDirection_ = direction;
    if (ARC_CONTAINER* arc = Arc()) {
        // Changing a copy of the whole record carries the arc's two ends over unchanged.
        ArcRecord data = *arc->ArcDataRef();
        data.sweep = sweep;
        data.direction = direction;
        arc->SetArcData(data);
    }
}

std::int32_t ARC_EDIT::HandleChar(char16_t character)
{
    const bool towardsRight = character == u'K' || character == u'k';
    const bool towardsLeft = character == u'N' || character == u'n';
    ARC_CONTAINER* arc = (towardsRight || towardsLeft) && (GetMode() == NewMode || GetMode() == EditMode) ? Arc()
                                                                                                          : nullptr;
    if (!arc)
        return 0;
    // Stepping away from the direction narrows the arc down to 45 degrees,
    // then flips it; stepping towards it widens the arc up to 315 degrees.
    ArcRecord& data = *arc->ArcDataRef();
    // The direction value that this key works against. With direction 1 and a sweep of 90 degrees,
    // K gives 45, the next K flips to direction -1 at 45, and further ones widen to 90, 135 and so
    // on up to 315. At 315 nothing changes, but the key still counts as consumed. The tolerance
    // keeps a sweep a hair above 45 from being narrowed to almost nothing.
    const std::int32_t away = towardsRight ? 1 : -1;
    if (data.direction == away) {
        if (data.sweep <= ANGLE_45 + SweepTolerance) {
            data.direction = -away;
            data.sweep = ANGLE_45;
        } else {
            data.sweep -= ANGLE_45;
        }
    } else if (data.direction == -away && data.sweep < ANGLE_315 - SweepTolerance) {
        data.sweep += ANGLE_45;
    }
    KeepObjectInView();
    Redraw();
    return 1;
}

void LINE_EDIT::ShowMenu(USERINTERFACE* ui)
{
    LineMenu(Components()).Show(ui);
}

void ARC_EDIT::ShowMenu(USERINTERFACE* ui)
{
    ArcMenu(Components()).Show(ui);
}
