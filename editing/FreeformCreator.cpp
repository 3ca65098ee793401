/*
 * Draws a chain of lines and arcs, a new segment starting from the end of the one before it. OnTap
 * and OnLocation drive three steps: BeginSegment creates a segment, MoveEnd drags its end and
 * PlaceEnd fixes it. The segment stays current, held by this editor's key on its stub, until
 * CommitSegment or LetGo gives the key back. penPhase_ tells whether an end is being dragged,
 * drawingSegment_ whether the segment is still unplaced, and lastPoint_ carries the chain on.
 * Deleted segments wait as records in removedSegments_ for Insert to restore them.
 */
#include "editing/FreeformCreator.h"


#include "data/SketchSettings.h"
#include "editing/ArcSolveData.h"
#include "editing/ContextMenus.h"
#include "editing/ControlSelector.h"
#include "geometry/Numeric.h"
#include "geometry/PlaneGeometry.h"
#include "objects/ArcContainer.h"
#include "objects/LineContainer.h"
#include "objects/ObjectStub.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::int32_t NewMode = 0;
constexpr std::uint32_t InsertCommand = 1;
constexpr std::uint32_t DeleteCommand = 2;
constexpr std::int32_t ArcKind = 1;

bool IsSegmentType(std::int32_t type)
{
    return type == ObjectType::Line || type == ObjectType::Arc;
}

} // namespace

FREEFORM_CREATOR::FREEFORM_CREATOR() : SELECTION_EDITOR(EditorKind::FreeForm) {}

// Gives the key back so that the stub does not go on naming an editor that is gone; the segment
// itself stays.
FREEFORM_CREATOR::~FREEFORM_CREATOR()
{
    if (segmentStub_)
        LetGo(false);
    removedSegments_.clear();
}

void FREEFORM_CREATOR::Activate(ComponentBlock* components, WorldMembers* document)
{
    OBJECT_EDITOR::Activate(components, document);
    AddStateText(PromptFirstPoint, u"Free form mode: Place the first point.");
    AddStateText(PromptNextPoint, u"Free form mode: Place the next point.");
    SelectState(PromptFirstPoint);
    EnablePrompt(0);
}

std::int32_t FREEFORM_CREATOR::SetMode(std::int32_t mode)
{
    OBJECT_EDITOR::SetMode(mode);
    if (mode != NewMode)
        return 0;
    EnablePrompt(1);
    SelectState(PromptFirstPoint);
    CursorStyle(1);
    SetModified();
    // The Free Form button shows pressed and the keypad latches its F key.
    if (USERINTERFACE* ui = UserInterface(); ui && !ui->GetState().freeForm) {
        // The whole state is copied and handed back with one field changed, so the other inputs
        // keep their values.
        InputState state = ui->GetState();
        state.freeForm = 1;
        ui->SetCommandBarState(state);
    }
    Capture();
    return 0;
}

// A second call does nothing. Passing drawingSegment_ to LetGo deletes a segment still being
// placed and keeps a placed one. The base Finish comes last, after the key has been given back.
std::int32_t FREEFORM_CREATOR::Finish()
{
    if (IsFinished())
        return 0;
    penPhase_ = 0;
    CursorStyle(1);
    ReturnToDrawnArea();
    if (segmentStub_)
        LetGo(drawingSegment_);
    Release();
    SelectState(PromptFirstPoint);
    EnablePrompt(0);
    Redraw();
    if (USERINTERFACE* ui = UserInterface(); ui && ui->GetState().freeForm) {
        InputState state = ui->GetState();
        state.freeForm = 0;
        ui->SetCommandBarState(state);
    }
    return OBJECT_EDITOR::Finish();
}

std::int32_t FREEFORM_CREATOR::KeepInView(DRAWABLE_OBJECT* object)
{
    // The count includes the segment just created, so the first of a chain gets the base treatment
    // and later ones go to AutoExpand.
    if (segmentCount_ < 2)
        return OBJECT_EDITOR::KeepInView(object);
    if (!object)
        return 0;
    WorldRect bounds{};
    object->GetBounds(bounds);
    return AutoExpand(bounds);
}

std::int32_t FREEFORM_CREATOR::ShowContextMenu(const Point2D& /*point*/)
{
    // The menu's choice may close this editor: nothing of it is touched
    // after the menu.
    FreeFormMenu(Components()).Show(UserInterface());
    return 1;
}

ObjectStoreServices* FREEFORM_CREATOR::Holder() const
{
    return Document() ? Document()->holder : nullptr;
}

bool FREEFORM_CREATOR::StylusDrawing() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->stylusDrawingInput;
}

// Input.

std::int32_t FREEFORM_CREATOR::OnLocation(const Point2D& location, std::int32_t source)
{
    if (GetMode() != NewMode)
        return 0;
    if (source == LocationSource::DrawingMoved) {
        FollowDrawing(location);
        return 0;
    }
    const bool stylus = source == LocationSource::Stylus;
    if (source < LocationSource::Jump || (stylus && !StylusDrawing()))
        return 0;
    // The pen moving without a press of its own, or the cursor moved on
    // from the end of the last segment, starts the next one.
    const bool starts = stylus ? penPhase_ == 0 || keyedPoint_ : penPhase_ == 0 && hasLastPoint_;
    // The location that starts a segment also drags its end, through MoveEnd below. A cursor move
    // before the first point starts nothing, as hasLastPoint_ is false. When the stylus takes over
    // from the keyboard, keyedPoint_ makes it start a new segment even while an end is being
    // dragged.
    if (starts) {
        keyedPoint_ = !stylus;
        if (!BeginSegment(location))
            return 1;
    }
    if (penPhase_ != 1)
        return 1;
    return MoveEnd(location, stylus);
}

std::int32_t FREEFORM_CREATOR::OnTap(const Point2D& location, std::int32_t source)
{
    if (GetMode() != NewMode)
        return 0;
    const bool stylus = source == LocationSource::Stylus;
    if (stylus) {
        if (!StylusDrawing())
            return 0;
        // After Enter the pen's tap is a press of its own.
        if (keyedPoint_) {
            keyedPoint_ = false;
            penPhase_ = 0;
        }
    } else if (source == LocationSource::Keyboard) {
        keyedPoint_ = true;
    } else {
        return 0;
    }
    return penPhase_ == 0 ? Press(location) : PlaceEnd(location, stylus);
}

std::int32_t FREEFORM_CREATOR::Press(Point2D p)
{
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (CurrentSegmentPoints(segment, start, end)) {
        // A press on the last segment's end ends the chain there; a segment
        // without length that cannot be let go goes.
        const bool degenerate = PointsEqual(*start, *end, Decimals());
        if (degenerate || PointsEqual(p, *end, Decimals())) {
            LetGo(degenerate);
            ResetChain();
            return 1;
        }
    }
    BeginSegment(p);
    return 1;
}

// CommitSegment answers false for a current segment without length, which is then used again
// instead of creating another. The start is lastPoint_, or p itself at the beginning of a chain: a
// first press at (0, 0) puts both ends there until MoveEnd pulls one away.
bool FREEFORM_CREATOR::BeginSegment(Point2D p)
{
    if (CommitSegment())
        StartSegment();
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (!CurrentSegmentPoints(segment, start, end))
        return false;
    penPhase_ = 1;
    CursorStyle(0);
    segment->MoveToCurrentPage();
    if (!hasLastPoint_) {
        lastPoint_ = p;
        hasLastPoint_ = true;
    }
    *start = lastPoint_;
    *end = p;
    ShowPlacing(*segment);
    KeepInView(segment);
    Redraw();
    SelectState(PromptNextPoint);
    return true;
}

std::int32_t FREEFORM_CREATOR::MoveEnd(Point2D p, bool stylus)
{
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (!CurrentSegmentPoints(segment, start, end))
        return 1;
    if (stylus) {
        p = Snapped(*start, p);
        MoveCursor(p, LocationSource::Set);
    }
    // Compared before the end is overwritten, so that an unmoved point costs no redraw.
    const bool moved = end->x != p.x || end->y != p.y;
    *end = p;
    lastPoint_ = p;
    KeepInView(segment);
    if (moved)
        Redraw();
    return 1;
}

std::int32_t FREEFORM_CREATOR::PlaceEnd(Point2D p, bool stylus)
{
    // Cleared first, so the next tap is a press again whichever way this one ends.
    penPhase_ = 0;
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (!CurrentSegmentPoints(segment, start, end))
        return 0;
    if (stylus) {
        p = Snapped(*start, p);
        MoveCursor(p, LocationSource::Set);
    }
    *end = p;
    if (PointsEqual(*start, *end, Decimals())) {
        // Zero-length segments never stay.
        LetGo(true);
        ResetChain();
        return 1;
    }
    // Placed, but still current: Press compares the next point with its end, and BeginSegment
    // commits it when the chain goes on.
    drawingSegment_ = false;
    segment->ShowWithPen(nullptr);
    lastPoint_ = p;
    SelectState(PromptNextPoint);
    KeepInView(segment);
    Redraw();
    return 1;
}

// Leaves removedSegments_ alone, so Insert still works after Delete or Cancel. With hasLastPoint_
// false, the next segment starts at its own first point instead of at lastPoint_.
void FREEFORM_CREATOR::ResetChain()
{
    if (segmentStub_)
        LetGo(false);
    penPhase_ = 0;
    keyedPoint_ = false;
    drawingSegment_ = false;
    nextIsArc_ = 0;
    hasLastPoint_ = false;
    segmentCount_ = 0;
    CursorStyle(1);
    SelectState(PromptFirstPoint);
    Redraw();
}

// Shifts the points remembered outside the document by the cursor's step. From (5, 5) to (7, 4)
// the step is (2, -1), and a lastPoint_ of (10, 10) becomes (12, 9). Without this the chain would
// go on from where the drawing used to be.
void FREEFORM_CREATOR::FollowDrawing(Point2D location)
{
    CONTROL_SELECTOR* controller = Controller();
    if (!controller)
        return;
    const Point2D& before = controller->Cursor().GetPreviousLocation();
    const double dx = location.x - before.x;
    const double dy = location.y - before.y;
    lastPoint_ = {lastPoint_.x + dx, lastPoint_.y + dy};
    for (ArcRecord& removed : removedSegments_) {
        removed.start = {removed.start.x + dx, removed.start.y + dy};
        removed.end = {removed.end.x + dx, removed.end.y + dy};
    }
}

// Characters and commands.

std::int32_t FREEFORM_CREATOR::HandleChar(char16_t character)
{
    if (GetMode() != NewMode || (character != u'S' && character != u's'))
        return 0;
    return ArcProperties();
}

std::int32_t FREEFORM_CREATOR::HandleCommand(std::uint32_t command)
{
    if (GetMode() != NewMode)
        return 0;
    if (command == DeleteCommand)
        return DeleteLatest();
    if (command == InsertCommand)
        return InsertRemoved();
    return 0;
}

// While a segment is being placed, its ends are kept and the chosen line or arc is built between
// them; otherwise the choice is only stored for the next StartSegment.
std::int32_t FREEFORM_CREATOR::ArcProperties()
{
    USERINTERFACE* ui = UserInterface();
    const SKETCH_SETTINGS* settings = Settings();
    if (!ui || !settings)
        return 0;
    ArcSolveData data{ArcKind, settings->defaultArcAngle, 0.0, settings->arcDirection};
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    const bool placing = drawingSegment_ && CurrentSegmentPoints(segment, start, end);
    Point2D from;
    Point2D to;
    if (placing) {
        // Copied before LetGo, which gives up the object that start and end point into.
        from = *start;
        to = *end;
        // The length is the chord: ends at (0, 0) and (3, 4) give 5. An arc being placed also
        // replaces the sweep and direction proposed from the settings.
        data.length = Distance(from, to);
        if (auto* arc = dynamic_cast<ARC_CONTAINER*>(segment)) {
            data.sweep = arc->ArcDataRef()->sweep;
            data.direction = arc->ArcDataRef()->direction;
        }
        // The choice remakes the segment: the one drawn so far goes, and
        // until a new one is made the chain goes on from where it began.
        LetGo(true);
        penPhase_ = 0;
        drawingSegment_ = false;
        lastPoint_ = from;
        Redraw();
    }
    // The editor may be destroyed while the dialog is open. The watch is a local and can still be
    // asked afterwards; once it has expired, no member may be touched.
    const Lifetime::Watch watch = Watched();
    const bool ok = ui->RunArcSolveDialog(ui->GetViewWindow(), data, nullptr) == 1;
    if (watch.expired())
        return 1;
    if (!ok)
        return 0;
    const bool arc = data.kind == ArcKind;
    nextIsArc_ = arc ? 1 : 0;
    nextSweep_ = arc ? data.sweep : 0.0;
    nextDirection_ = arc ? data.direction : 0;
    if (!placing)
        return 1;
    if (StartSegment() && CurrentSegmentPoints(segment, start, end)) {
        *start = from;
        *end = to;
        lastPoint_ = to;
        penPhase_ = 1;
        ShowPlacing(*segment);
    }
    Redraw();
    return 1;
}

// A segment being placed, or one without length, is simply removed. A placed one with length is
// first released by CommitSegment, and RemoveLatestSegment then deletes the latest line or arc on
// the page. The chain is reset in each case, so drawing does not go on from a deleted end.
std::int32_t FREEFORM_CREATOR::DeleteLatest()
{
    bool removeLatest = true;
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (CurrentSegmentPoints(segment, start, end)) {
        if (drawingSegment_) {
            MoveCursor(*start, LocationSource::Set);
            LetGo(true);
            removeLatest = false;
        } else if (!CommitSegment()) {
            LetGo(true);
            removeLatest = false;
        }
    }
    if (removeLatest)
        RemoveLatestSegment();
    ResetChain();
    return 1;
}

void FREEFORM_CREATOR::RemoveLatestSegment()
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return;
    LLIST objects;
    holder->ListObjects(objects);
    // Only what the user sees: the latest line or arc of the current page.
    for (void* item = objects.Last(); item; item = objects.Prev()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (!IsSegmentType(objects.CurrentKey()) || !object->IsOnCurrentPage())
            continue;
        ArcRecord removed;
        if (auto* arc = dynamic_cast<ARC_CONTAINER*>(object)) {
            removed = *arc->ArcDataRef();
        } else if (auto* line = dynamic_cast<LINE_CONTAINER*>(object)) {
            // A line leaves the record's sweep and direction at their defaults; InsertRemoved
            // takes a record with both at zero for a line.
            removed.start = line->PointsRef()[0];
            removed.end = line->PointsRef()[1];
        } else {
            continue;
        }
        removedSegments_.push_front(removed);
        MoveCursor(removed.start, LocationSource::Set);
        if (OBJECTSTUB* stub = holder->FindWrapper(object)) {
            // The deletion is marked under this editor's key, so the key is taken before and given
            // back after.
            stub->AddKey(this);
            stub->MarkDeletedFor(this);
            stub->RemoveKey(this);
        }
        return;
    }
}

// The newest record is at the front: after C and then B were deleted, Insert brings back B and
// then C. NewSegment is called directly because StartSegment would discard one more record.
std::int32_t FREEFORM_CREATOR::InsertRemoved()
{
    if (removedSegments_.empty())
        return 0;
    const ArcRecord removed = removedSegments_.front();
    removedSegments_.pop_front();
    if (!CommitSegment())
        LetGo(true);
    // The segment put back is placed: the cursor does not drag its end.
    penPhase_ = 0;
    drawingSegment_ = false;
    NewSegment(removed.sweep != 0.0 || removed.direction != 0, removed);
    MoveCursor(removed.end, LocationSource::Set);
    lastPoint_ = removed.end;
    Redraw();
    return 1;
}

// Unlike DeleteLatest, this keeps a placed segment that has length: CommitSegment only releases
// it.
std::int32_t FREEFORM_CREATOR::Cancel()
{
    if (GetMode() != NewMode)
        return 0;
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (CurrentSegmentPoints(segment, start, end)) {
        if (drawingSegment_) {
            MoveCursor(*start, LocationSource::Set);
            LetGo(true);
        } else if (!CommitSegment()) {
            LetGo(true);
        }
    }
    ResetChain();
    return 1;
}

// Segments.

SELECTABLE_OBJECT* FREEFORM_CREATOR::CurrentSegment()
{
    if (!segmentStub_)
        return nullptr;
    // An invalid stub still has this editor's key; it is given back and the pointer cleared, so
    // later calls find no current segment.
    if (!segmentStub_->IsValid()) {
        segmentStub_->RemoveKey(this);
        segmentStub_ = nullptr;
        return nullptr;
    }
    return segmentStub_->GetObjectFor(this);
}

LINE_CONTAINER* FREEFORM_CREATOR::CurrentLine()
{
    return dynamic_cast<LINE_CONTAINER*>(CurrentSegment());
}

ARC_CONTAINER* FREEFORM_CREATOR::CurrentArc()
{
    return dynamic_cast<ARC_CONTAINER*>(CurrentSegment());
}

// The three outputs are set only when the result is true. The points belong to the live line or
// arc: writing through them changes it, and they must not be used after LetGo.
bool FREEFORM_CREATOR::CurrentSegmentPoints(PEN_OBJECT*& object, Point2D*& start, Point2D*& end)
{
    if (LINE_CONTAINER* line = CurrentLine()) {
        object = line;
        start = &line->PointsRef()[0];
        end = &line->PointsRef()[1];
        return true;
    }
    if (ARC_CONTAINER* arc = CurrentArc()) {
        object = arc;
        start = &arc->ArcDataRef()->start;
        end = &arc->ArcDataRef()->end;
        return true;
    }
    return false;
}

bool FREEFORM_CREATOR::StartSegment()
{
    // Drawing on forgets the segment taken back last.
    if (!removedSegments_.empty())
        removedSegments_.pop_front();
    const bool arc = nextIsArc_ != 0;
    // The arc choice serves one segment. nextSweep_ and nextDirection_ keep their values, but
    // NewSegment ignores them for a line.
    nextIsArc_ = 0;
    ArcRecord data;
    data.sweep = nextSweep_;
    data.direction = nextDirection_;
    return NewSegment(arc, data) != nullptr;
}

// True means a new segment may be started: there was none, or it had length and was released.
// False leaves a zero-length one current, for the caller to reuse or remove.
bool FREEFORM_CREATOR::CommitSegment()
{
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (!CurrentSegmentPoints(segment, start, end))
        return true;
    if (PointsEqual(*start, *end, Decimals()))
        return false;
    LetGo(false);
    return true;
}

// Overwrites segmentStub_, so callers release the current segment first; otherwise its key would
// stay behind. Null leaves the editor's state unchanged. Without settings the labels are shown.
PEN_OBJECT* FREEFORM_CREATOR::NewSegment(bool arc, const ArcRecord& data)
{
    ObjectStoreServices* store = Document() ? Document()->holder : nullptr;
    OBJECTSTUB* stub = store ? store->CreateObject(arc ? ObjectType::Arc : ObjectType::Line, store->GetCurrentPage(), nullptr)
                             : nullptr;
    auto* segment = stub ? dynamic_cast<PEN_OBJECT*>(stub->GetObject()) : nullptr;
    if (!segment)
        return nullptr;
    stub->AddKey(this);
    segmentStub_ = stub;
    ++segmentCount_;
    segment->MoveToCurrentPage();
    const SKETCH_SETTINGS* settings = Settings();
    if (!settings || (arc ? settings->annotateArcs : settings->annotateFreeFormLines))
        segment->ShowLabels();
    else
        segment->HideLabels();
    if (arc)
        static_cast<ARC_CONTAINER*>(segment)->SetArcData(data);
    else
        static_cast<LINE_CONTAINER*>(segment)->SetPoints(data.start, data.end);
    return segment;
}

// The order matters: the pen is reset while the object can still be reached, the deletion is
// marked while the key is held, and the key goes last. segmentStub_ is tested after
// CurrentSegmentPoints because that call clears an invalid stub itself.
void FREEFORM_CREATOR::LetGo(bool remove)
{
    PEN_OBJECT* segment = nullptr;
    Point2D* start = nullptr;
    Point2D* end = nullptr;
    if (CurrentSegmentPoints(segment, start, end))
        segment->ShowWithPen(nullptr);
    if (!segmentStub_)
        return;
    if (remove)
        segmentStub_->MarkDeletedFor(this);
    segmentStub_->RemoveKey(this);
    segmentStub_ = nullptr;
}

void FREEFORM_CREATOR::ShowPlacing(PEN_OBJECT& segment)
{
    // Set even without a screen, since Finish, Cancel and DeleteLatest decide by it whether the
    // segment is removed.
    drawingSegment_ = true;
    if (WORLDSCREEN* screen = Screen()) {
        PenStyle red;
        segment.ShowWithPen(&screen->MakeStockPen(red, StockPen::Red));
    }
}
