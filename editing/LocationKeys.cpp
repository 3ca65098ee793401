// The drawing cursor's keys and typed entry: Delete, Backspace, Esc, Tab,
// Enter with its turns and boxes, the direction keys, and the jumps to
// nearby geometry.
#include <array>
#include <cmath>

#include "data/DocumentMessages.h"
#include "data/SketchSettings.h"
#include "editing/AreaEdit.h"
#include "editing/ControlSelector.h"
#include "editing/InputResponder.h"
#include "editing/Location.h"
#include "geometry/Angles.h"
#include "geometry/PlaneGeometry.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "platform/window.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

namespace Key {
constexpr std::uint32_t Delete = 2;
constexpr std::uint32_t Backspace = 7;
constexpr std::uint32_t Escape = 8;
constexpr std::uint32_t Enter = 9;
constexpr std::uint32_t Tab = 10;
constexpr std::uint32_t NumPadFirst = 15;
constexpr std::uint32_t NumPadFive = 20;
constexpr std::uint32_t NumPadLast = 24;
} // namespace Key

constexpr double FeetPerMetre = 3.28083989501312;
constexpr std::int32_t MetricUnit = 1;
// The area labels a typed box's poly-line is selected with.
constexpr std::int32_t BoxLabels[] = {0, 1};

// X and Y steps change one coordinate exactly; Diagonal steps go through cosine and sine and
// change both.
enum class Axis { X, Y, Diagonal };

// A direction: its cursor key, its numeric-pad key, its angle, the arrow of
// the symbol font that stands for it, and the coordinate a step changes.
struct Direction {
    std::uint32_t key;
    std::uint32_t numPad;
    double angle;
    char16_t arrow;
    Axis axis;
    // Multiplies the distance for X and Y steps only. A diagonal step takes its signs from the
    // cosine and sine of the angle, so its entry here has no effect.
    double sign;
};

// A direction added here needs both of its keys, since DirectionOf matches either column.
// Numeric-pad keys 15 and 20 are left out: DirectionCommand swallows 20 itself and lets 15 go on
// to the responders.
constexpr std::array<Direction, 8> Directions{{
    {13, 21, 0.0, u'b', Axis::X, 1.0},
    {12, 23, ANGLE_90, u'c', Axis::Y, 1.0},
    {11, 19, ANGLE_180, u'a', Axis::X, -1.0},
    {14, 17, ANGLE_270, u'd', Axis::Y, -1.0},
    {3, 22, ANGLE_135, u'e', Axis::Diagonal, 1.0},
    {5, 24, ANGLE_45, u'f', Axis::Diagonal, 1.0},
    {4, 16, ANGLE_225, u'g', Axis::Diagonal, 1.0},
    {6, 18, ANGLE_315, u'h', Axis::Diagonal, 1.0},
}};

// Null means the command is no direction key; DirectionCommand then hands it back to OnCommand for
// the responders.
const Direction* DirectionOf(std::uint32_t command)
{
    for (const Direction& direction : Directions) {
        if (direction.key == command || direction.numPad == command)
            return &direction;
    }
    return nullptr;
}

// Matches a letter in either case by adding the fixed distance between the cases, so upper must be
// a capital from A to Z. With u'L', both L and l match.
bool IsKey(char16_t key, char16_t upper)
{
    return key == upper || key == upper + (u'a' - u'A');
}

// Exact comparison, without tolerance. The jump searches use it to tell that the best point is
// still the cursor's own location, which was copied and so matches to the bit.
bool Same(Point2D a, Point2D b)
{
    return a.x == b.x && a.y == b.y;
}

// Within 45 degrees of the angle, across 0 degrees as well.
bool WithinQuarter(double direction, double angle)
{
    // The plain difference fails where the circle wraps, so the other two tests cover it. For an
    // angle of 0 and a direction of 350 degrees the difference is 350, but 350 is at least 0 + 315
    // and counts. For an angle of 330 and a direction of 10, 10 is at most 330 - 315 = 15 and
    // counts too. Both angles are taken to lie within one turn from 0.
    const double off = direction - angle;
    return (off >= -ANGLE_45 && off <= ANGLE_45) || (angle <= ANGLE_45 && direction >= angle + ANGLE_315)
        || (angle >= ANGLE_315 && direction <= angle - ANGLE_315);
}

// An editor may edit the shape itself or the area container around it, so both are tried. Null
// comes back for other objects and for an editor without one.
AREA_SHAPE_OBJECT* ShapeOf(INPUT_RESPONDER& responder)
{
    DRAWABLE_OBJECT* object = responder.GetEditedObject();
    if (auto* shape = dynamic_cast<AREA_SHAPE_OBJECT*>(object))
        return shape;
    auto* area = dynamic_cast<AREA_CONTAINER*>(object);
    return area ? &area->Member() : nullptr;
}

} // namespace

// Decides whether typed turn and box sizes are converted from metres to feet. Without settings the
// sizes are taken as they stand.
bool LOCATION::IsMetric() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->currentUnit == MetricUnit;
}

// Keys that also touch the typed entry or the stack as a whole have handlers of their own, then
// the direction keys get their turn, and what is left goes to the captured responder or down the
// stack.
void LOCATION::OnCommand(std::uint32_t command)
{
    // The handlers rely on at least one responder: DeleteCommand, for one, reads position 1 once
    // it has ruled out a stack of exactly one.
    if (responders_.empty())
        return;
    switch (command) {
    case Key::Delete:
        DeleteCommand();
        return;
    case Key::Backspace:
        BackspaceCommand();
        return;
    case Key::Escape:
        EscapeCommand();
        return;
    case Key::Tab:
        TabCommand();
        return;
    case Key::Enter:
        EnterCommand();
        return;
    default:
        break;
    }
    if (DirectionCommand(command))
        return;
    Offer([&](INPUT_RESPONDER& r) { return r.HandleCommand(command); });
}

// The responders come first, then the typed entry, and last the jump key, so a j typed into an
// editor that answers it is not taken as a jump. An answer other than 0 counts as handled.
void LOCATION::OnChar(char16_t character)
{
    // A responder's dialog may replace the document and destroy this cursor. The watch lives on
    // the stack, so it can still be asked afterwards, and it has to be asked before a member is
    // used again.
    const Lifetime::Watch watch = lifetime_.Watched();
    if (Offer([&](INPUT_RESPONDER& r) { return r.HandleChar(character); }) != 0 || watch.expired())
        return;
    if (entry_.HandleKey(character)) {
        Redraw();
        return;
    }
    if (character != u'j' && character != u'J')
        return;
    // Read before the move, because the responders may change the capture while they handle it.
    const bool captured = CapturedResponder() != nullptr;
    SetLocation(FindJumpPoint(), captured ? LocationSource::Jump : LocationSource::Set);
    if (!watch.expired())
        Redraw();
}

// Key commands.

void LOCATION::DeleteCommand()
{
    // The entry is cleared before anything is asked or deleted, while this cursor is certain to
    // exist.
    const Lifetime::Watch watch = lifetime_.Watched();
    entry_.Clear();
    entry_.ClearPrompt();
    const auto remove = [](INPUT_RESPONDER& r) { return r.HandleCommand(Key::Delete); };
    // A responder holding the capture gets Delete alone and without a question. With only the base
    // tool on the stack there is no question either.
    if (CapturedResponder()) {
        Offer(remove);
    } else if (responders_.size() == 1) {
        OfferDown(remove);
    } else {
        // Deleting what an editor other than a lone area editor holds is
        // asked first.
        const bool ask = responders_.size() > 2 || !responders_[1] || responders_[1]->GetKind() != EditorKind::Area;
        bool confirmed = true;
        if (ask) {
            DocumentMessage question{u"Are you sure you want to delete?", u"Confirm", MessageButtons::YesNo};
            const USERINTERFACE* ui = UserInterface();
            question.owner = ui && ui->GetViewWindow() ? GetParent(ui->GetViewWindow()) : nullptr;
            confirmed = ShowDocumentMessage(question) == MessageAnswer::Yes;
        }
        // The message box runs its own message loop, so the cursor may be gone by the time it is
        // answered. This must come before OfferDown reads the stack.
        if (watch.expired())
            return;
        if (confirmed)
            OfferDown(remove);
    }
    // Runs after a No as well. Editors are told only after the whole offer, so that the stack is
    // not thinned out while the deletion is still walking down it.
    if (!watch.expired())
        ForEachUp([](INPUT_RESPONDER& r) { r.CloseIfDeleted(); });
}

// The typed entry is parsed again only when the responders answer 0, so an editor that handles
// Backspace itself leaves the entry alone.
void LOCATION::BackspaceCommand()
{
    const Lifetime::Watch watch = lifetime_.Watched();
    if (Offer([](INPUT_RESPONDER& r) { return r.HandleCommand(Key::Backspace); }) != 0 || watch.expired())
        return;
    entry_.ParseEntry();
    Redraw();
}

void LOCATION::EscapeCommand()
{
    const Lifetime::Watch watch = lifetime_.Watched();
    entry_.Clear();
    entry_.ClearPrompt();
    // With a capture only its holder is cancelled. Otherwise the walk goes down from the top and
    // stops at the first responder that answers 1, so one Esc need not cancel the whole stack.
    Offer([](INPUT_RESPONDER& r) { return r.Cancel(); });
    if (!watch.expired())
        Redraw();
}

void LOCATION::TabCommand()
{
    // The page dialog opens only while the base tool stands alone; with an editor open the
    // controller shows its notice instead.
    if (responders_.size() == 1) {
        if (USERINTERFACE* ui = UserInterface())
            ui->RunSketchDialog(SketchDialog::Page);
    } else if (ToolController* controller = Members() ? Members()->controller : nullptr) {
        controller->ShowBusyNotice();
    }
}

void LOCATION::EnterCommand()
{
    const Lifetime::Watch watch = lifetime_.Watched();
    // Taken as a copy, because the branches below clear the entry while its numbers are still
    // needed.
    const DistanceEntry entry = entry_.GetEntry();
    if (IsKey(entry.key, u'L') || IsKey(entry.key, u'R')) {
        EnterTurn(entry);
        return;
    }
    if (IsKey(entry.key, u'X')) {
        // False means that Enter still has to place its point, so the code goes on to the tap
        // below. The watch is asked as well, since closing editors or showing a notice may have
        // ended this cursor.
        if (EnterBox(entry) || watch.expired())
            return;
    } else {
        entry_.ClearPrompt();
    }
    // Enter places the cursor's point as a tap there would.
    entry_.Clear();
    Offer([&](INPUT_RESPONDER& r) { return r.OnTap(location_, LocationSource::Keyboard); });
    if (!watch.expired())
        Redraw();
}

// The first number is the length and the second the turn in degrees, measured from the last
// completed side: L adds to the direction and R subtracts. After a side running at 0 degrees, a
// length of 10 with L and 90 leads to the point 10 straight up from the cursor.
bool LOCATION::EnterTurn(const DistanceEntry& entry)
{
    // These defaults give a direction of 0 degrees. GetLastSide leaves them untouched when it
    // finds no side, which is why its answer is not needed here.
    Point2D start{0, 0};
    Point2D end{1, 0};
    GetLastSide(start, end);
    const double turn = entry.second * PI / 180.0;
    const double direction = DirectionAngle(start, end) + (IsKey(entry.key, u'L') ? turn : -turn);
    entry_.BuildDisplayText();
    // Only the length is converted, 3 metres becoming about 9.84 feet; the angle has no unit.
    const double length = IsMetric() ? entry.first * FeetPerMetre : entry.first;
    const Point2D to = PolarPoint(location_, direction, length);
    entry_.Clear();
    // The responders see the move; a further Enter places the point.
    SetLocation(to, LocationSource::Jump);
    return true;
}

// With nothing but the base tool the box becomes a new poly-line at the cursor; with an area
// editor holding the capture it becomes that editor's outline. Either way it ends up selected for
// moving and the answer is true. False sends EnterCommand on to its tap.
bool LOCATION::EnterBox(const DistanceEntry& entry)
{
    const double factor = IsMetric() ? FeetPerMetre : 1.0;
    const double width = entry.first * factor;
    const double height = entry.second * factor;
    INPUT_RESPONDER* captured = CapturedResponder();
    if (responders_.size() <= 1) {
        if (captured || !BoxAsPolyline(width, height))
            return false;
        entry_.Clear();
        return true;
    }
    auto* editor = captured && captured->GetKind() == EditorKind::Area ? dynamic_cast<AREA_EDIT*>(captured) : nullptr;
    // Fetched before the editor leaves the stack, because SelectForMoving needs the area
    // afterwards. An area is found only through an editor, so testing the area covers the editor
    // in the condition below.
    AREA_CONTAINER* area = editor ? editor->GetStubObject() : nullptr;
    if (!area || !editor->DrawBox(width, height)) {
        if (owner_)
            owner_->ShowBusyNotice();
        Redraw();
        return false;
    }
    RemoveResponder(editor);
    // Another editor is still open above the base tool, so the box is drawn but not picked up for
    // moving.
    if (responders_.size() > 1) {
        Redraw();
        return false;
    }
    SelectForMoving(*area);
    entry_.Clear();
    return true;
}

// Fails only when no area could be created; nothing is selected then. The kind is set before the
// outline is drawn, and the selection comes last, once the outline stands on the current page.
bool LOCATION::BoxAsPolyline(double width, double height)
{
    auto* holder = Members() ? Members()->holder : nullptr;
    OBJECTSTUB* stub = holder ? holder->CreateObject(ObjectType::Area, holder->GetCurrentPage(), nullptr) : nullptr;
    auto* area = stub ? dynamic_cast<AREA_CONTAINER*>(stub->GetObject()) : nullptr;
    if (!area)
        return false;
    AREA_SHAPE_OBJECT& shape = area->Member();
    shape.SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    const SKETCH_SETTINGS* settings = Settings();
    if (settings && settings->annotateMultiLines)
        area->ShowLabels();
    else
        area->HideLabels();
    AREA_EDIT::OutlineBox(shape, location_, width, height);
    area->MoveToCurrentPage();
    SelectForMoving(*area);
    return true;
}

// The order matters: the open editors are closed first, then the handles are collected and
// selected, and the base move starts only when there is a selection to carry. Without an owner
// nothing is selected and the box stays where it was drawn.
void LOCATION::SelectForMoving(AREA_CONTAINER& area)
{
    if (!owner_)
        return;
    owner_->RequestCloseEditors();
    owner_->CloseEditors();
    LLIST handles = area.GetHandles();
    // The labels' handles are added to the area's own so that the labels travel with the box. A
    // label the area does not have is passed over.
    for (const std::int32_t kind : BoxLabels) {
        if (SELECTABLE_OBJECT* label = area.FindLabel(kind)) {
            LLIST own = label->GetHandles();
            handles.Concat(own);
        }
    }
    owner_->SelectObjects(handles);
    owner_->OpenSelectionEditors();
    StartBaseMove();
}

// True means the key is used up, even when nothing moved; false lets OnCommand offer it to the
// responders.
bool LOCATION::DirectionCommand(std::uint32_t command)
{
    // Numeric-pad 5 does nothing; numeric-pad 0 is a command for the tools.
    if (command == Key::NumPadFive)
        return true;
    const Direction* direction = DirectionOf(command);
    if (!direction)
        return false;
    const bool numPad = command >= Key::NumPadFirst && command <= Key::NumPadLast;
    const USERINTERFACE* ui = UserInterface();
    // With NumLock the key arrives as a digit too.
    if (numPad && ui && ui->GetState().numLockOn)
        return true;
    const Lifetime::Watch watch = lifetime_.Watched();
    // Ctrl goes before the typed distance: the jump ignores the entry and leaves it standing.
    if (IsCtrlHeld()) {
        SetLocation(FindJumpPointInDirection(direction->angle), LocationSource::Jump);
        if (!watch.expired())
            Redraw();
        return true;
    }
    const DistanceEntry entry = entry_.GetEntry();
    double d = 0.0;
    // A typed distance wins over the step size from the settings, and 0 counts as nothing typed.
    // The arrow joins the prompt only for typed distances, so the prompt shows the moves the user
    // entered.
    if (entry.first != 0.0) {
        entry_.AppendToPrompt(direction->arrow, &symbolFont_);
        d = entry.first * unitFactor_;
    } else {
        const SKETCH_SETTINGS* settings = Settings();
        d = (settings ? settings->stepSize : 0.0) * unitFactor_;
    }
    // Straight steps avoid the trigonometry because the cosine of 90 degrees is not exactly 0 in
    // floating point, and repeated steps would drift sideways. A diagonal step of 10 at 45 degrees
    // adds about 7.07 to each coordinate, so 10 is the length along the diagonal.
    switch (direction->axis) {
    case Axis::X:
        location_.x += direction->sign * d;
        break;
    case Axis::Y:
        location_.y += direction->sign * d;
        break;
    case Axis::Diagonal:
        location_.x += d * std::cos(direction->angle);
        location_.y += d * std::sin(direction->angle);
        break;
    }
    entry_.Clear();
    // The location was changed directly above, so the responders have to be told here. The entry
    // is cleared before that, as the call may end this cursor.
    Offer([&](INPUT_RESPONDER& r) { return r.OnLocation(location_, LocationSource::Keyboard); });
    if (!watch.expired())
        Redraw();
    return true;
}

// Jumps.

bool LOCATION::GetLastSide(Point2D& start, Point2D& end)
{
    INPUT_RESPONDER* captured = CapturedResponder();
    if (!captured || (captured->GetKind() != EditorKind::Area && captured->GetKind() != EditorKind::Poly))
        return false;
    const AREA_SHAPE_OBJECT* shape = ShapeOf(*captured);
    const std::int32_t count = shape ? shape->SegmentCount() : 0;
    // With three segments, index 2 is the side being drawn and index 1 the last completed one. A
    // single segment is still being drawn and gives no answer.
    if (count < 2)
        return false;
    // The last side still follows the cursor.
    const SideGeometry side = shape->GetSegmentAt(count - 2)->GetSegmentData();
    start = side.arc.start;
    end = side.arc.end;
    return true;
}

// Returns the location itself when no other point qualifies, so the caller's move then goes
// nowhere. Only objects on the current page and points inside the view are considered.
Point2D LOCATION::FindJumpPoint()
{
    auto* holder = Members() ? Members()->holder : nullptr;
    WORLDSCREEN* screen = Screen();
    Point2D best = location_;
    if (!holder || !screen)
        return best;
    WorldRect view;
    screen->GetViewRect(view);
    const auto consider = [&](Point2D c) {
        // While best is still the location its distance is 0 and nothing could be nearer, so the
        // first candidate is taken unconditionally. After that only a nearer one replaces it.
        if (Same(best, location_) || Distance(c, location_) < Distance(best, location_))
            best = c;
    };
    LLIST objects;
    holder->ListObjects(objects);
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (!object->IsOnCurrentPage())
            continue;
        // The list's key names the type of the item just fetched, and the static casts below
        // depend on it.
        switch (objects.CurrentKey()) {
        case ObjectType::Area: {
            const Point2D c = static_cast<AREA_CONTAINER*>(object)->Member().ClosestOutlinePoint(location_,
                movingSelection_ == 0);
            // The outline point is a computed one, so it is compared with a tolerance. Without
            // that, rounding could offer the point the cursor already stands on.
            if (PointInRect(c, view) && !PointsEqual(c, location_, 6))
                consider(c);
            break;
        }
        case ObjectType::Line:
        case ObjectType::Arc: {
            const bool line = objects.CurrentKey() == ObjectType::Line;
            const Point2D* ends = line ? static_cast<LINE_CONTAINER*>(object)->PointsRef() : nullptr;
            const ArcRecord* arc = line ? nullptr : static_cast<ARC_CONTAINER*>(object)->ArcDataRef();
            // Just one of the two pointers is set, and each conditional reads only that one.
            for (const Point2D c : {line ? ends[0] : arc->start, line ? ends[1] : arc->end}) {
                if (PointInRect(c, view) && !Same(c, location_))
                    consider(c);
            }
            break;
        }
        default:
            break;
        }
    }
    return best;
}

// Areas work out their own outline point in the direction; line and arc ends are lined up with the
// cursor's ray by RayAlignmentPoint. The nearest result in view wins, or the location itself when
// there is none.
Point2D LOCATION::FindJumpPointInDirection(double angle)
{
    auto* holder = Members() ? Members()->holder : nullptr;
    WORLDSCREEN* screen = Screen();
    Point2D best = location_;
    if (!holder || !screen)
        return best;
    WorldRect view;
    screen->GetViewRect(view);
    const auto consider = [&](Point2D w) {
        // RayAlignmentPoint returns the location when it finds no crossing, and that result is
        // dropped here.
        if (Same(w, location_) || !PointInRect(w, view))
            return;
        const bool bestAtCursor = PointsEqual(best, location_, 2);
        // The first real candidate replaces the location, whose distance of 0 could not be beaten.
        // A candidate within tolerance of the cursor does not count as one.
        if ((bestAtCursor && !PointsEqual(w, location_, 2)) || Distance(w, location_) < Distance(best, location_))
            best = w;
    };
    LLIST objects;
    holder->ListObjects(objects);
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (!object->IsOnCurrentPage())
            continue;
        const std::int32_t type = objects.CurrentKey();
        if (type == ObjectType::Area) {
            consider(static_cast<AREA_CONTAINER*>(object)->Member().OutlinePointByDirection(location_, angle,
                movingSelection_ == 0));
            continue;
        }
        if (type != ObjectType::Line && type != ObjectType::Arc)
            continue;
        // What is being moved is no target.
        if (movingSelection_ && object->GetSelectedHandles().Count() > 0)
            continue;
        const bool line = type == ObjectType::Line;
        const Point2D* ends = line ? static_cast<LINE_CONTAINER*>(object)->PointsRef() : nullptr;
        const ArcRecord* arc = line ? nullptr : static_cast<ARC_CONTAINER*>(object)->ArcDataRef();
        for (const Point2D p : {line ? ends[0] : arc->start, line ? ends[1] : arc->end})
            consider(RayAlignmentPoint(p, location_, angle));
    }
    return best;
}

// From (0, 0) at 45 degrees with p at (5, 3), the horizontal line is met at (3, 3) and the
// vertical one at (5, 5); (3, 3) is nearer and is returned. At 0 degrees the horizontal line runs
// parallel and only (5, 0) is left.
Point2D LOCATION::RayAlignmentPoint(Point2D p, Point2D l, double angle)
{
    // A second point one unit along the ray, needed only to define the line. Points behind the
    // cursor lie on that line too, so the crossing's direction is checked below.
    const Point2D ahead{l.x + std::cos(angle), l.y + std::sin(angle)};
    Point2D best = l;
    bool found = false;
    for (const Point2D along : {Point2D{p.x + 1.0, p.y}, Point2D{p.x, p.y + 1.0}}) {
        Point2D x;
        std::int32_t status = 0;
        if (!IntersectLines(l, ahead, p, along, x, status) || status != INTERSECT_FOUND)
            continue;
        // Drops crossings at the cursor, where a direction means nothing, and those behind it.
        // With the cursor at (0, 0), an angle of 0 and p at (-5, 3), the crossing (-5, 0) lies at
        // 180 degrees and is refused.
        if (PointsEqual(x, best, 2) || PointsEqual(x, l, 2) || !WithinQuarter(DirectionAngle(l, x), angle))
            continue;
        if (!found || Distance(l, x) < Distance(l, best)) {
            best = x;
            found = true;
        }
    }
    return best;
}
