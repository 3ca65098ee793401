/*
 * Keeps the drawing cursor's position and passes input to the tools stacked on it. The bottom of
 * the stack is the base tool and editors are pushed above it; a separate list of captures, newest
 * first, lets one responder take pointer input ahead of the stack. Pointer events and SetLocation
 * update the position and then offer it to the responders, while the prompt methods pick whose
 * text is shown from the same stack, captures and editorsOpen_ flag. Push, pop, capture and
 * release therefore have to keep that flag in step.
 */
#include "editing/Location.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "editing/DefaultFocus.h"
#include "editing/InputResponder.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/AreaSegment.h"
#include "objects/AreaShape.h"
#include "objects/CircleContainer.h"
#include "objects/IconContainer.h"
#include "objects/LineContainer.h"
#include "objects/RectangleContainer.h"
#include "objects/SelectionPoint.h"
#include "objects/TextContainer.h"
#include "platform/gdi.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr double FeetPerMetre = 3.28083989501312;
constexpr std::int32_t MetricUnit = 1;
constexpr int HighDpi = 192;
constexpr std::int32_t OwnPromptState = 0;

const std::u16string& NoText()
{
    // ChosenPromptText returns a reference, so the empty text has to outlive the call; a static
    // string does.
    static const std::u16string empty;
    return empty;
}

// The point an edited object is found by: false for objects without one.
bool ReferencePoint(DRAWABLE_OBJECT& object, Point2D& out)
{
    switch (object.GetTypeCode()) {
    case ObjectType::Line:
        out = static_cast<LINE_CONTAINER&>(object).PointsRef()[0];
        return true;
    case ObjectType::Arc:
        out = static_cast<ARC_CONTAINER&>(object).ArcDataRef()->start;
        return true;
    case ObjectType::Rectangle:
        out = static_cast<RECTANGLE_CONTAINER&>(object).CornersRef()[0];
        return true;
    case ObjectType::Circle:
        out = static_cast<CIRCLE_CONTAINER&>(object).GeometryRef()->centre;
        return true;
    // An area hands out the end of its first segment, which stays put while further sides are
    // added.
    case ObjectType::Area:
        // The point of beginning, not the moving end of an open outline.
        static_cast<AREA_CONTAINER&>(object).Member().GetFirstSegmentEnd(out);
        return true;
    case ObjectType::Text:
    case ObjectType::Label:
        out = static_cast<TEXT_CONTAINER&>(object).GetTextObject()->GetPosition();
        return true;
    case ObjectType::Symbol:
        out = *static_cast<ICON_CONTAINER&>(object).GetPosition();
        return true;
    default:
        return false;
    }
}

// The first selected handle of the area whose outline is being edited.
bool FirstSelectedHandle(AREA_SHAPE_OBJECT& shape, Point2D& out)
{
    AREA_CONTAINER* area = shape.GetContainer();
    if (!area)
        return false;
    // An empty selection yields no first handle, and the caller then leaves the cursor where it
    // is.
    LLIST handles = area->GetSelectedHandles();
    const auto* first = static_cast<SELECTION_POINT*>(handles.First());
    if (!first)
        return false;
    first->GetPoint(out);
    return true;
}

} // namespace

// Whatever is still on the stack is owned here and deleted. A responder that was popped or removed
// earlier is no longer on it and is left to whoever took it off.
LOCATION::~LOCATION()
{
    // No pen or key may reach the cursor once it is gone.
    if (USERINTERFACE* ui = UserInterface(); ui && ui->GetInputResponder() == static_cast<FOCII*>(this))
        ui->SetInputResponder(nullptr);
    // Responders may call back while they are deleted: the lists are
    // emptied first.
    std::vector<INPUT_RESPONDER*> owned = std::exchange(responders_, {});
    captureList_.clear();
    // A responder may stand on the stack more than once; the set makes sure it is deleted a single
    // time.
    std::unordered_set<INPUT_RESPONDER*> deleted;
    for (INPUT_RESPONDER* responder : owned) {
        if (responder && deleted.insert(responder).second)
            delete responder;
    }
    ClearStates();
}

void LOCATION::Attach(ComponentBlock* components, WorldMembers* document)
{
    PEN_AND_BRUSH_OBJECT::Attach(components, document);
    entry_.Attach(components, document);
    const int dpi = GetScreenDpi();
    if (WORLDSCREEN* screen = Screen()) {
        screen->MakeStockFont(symbolFont_, StockFont::Symbol);
        if (const USERINTERFACE* ui = UserInterface())
            symbolFont_.height = ui->GetTextSize();
        PenStyle pen;
        screen->MakeStockPen(pen, StockPen::Red);
        // Only a value of exactly 192 dpi takes the thicker pen, and the same test picks the
        // larger cursor below.
        pen.width = dpi == HighDpi ? 2 : 0;
        SetPen(pen);
        BrushStyle brush;
        screen->MakeStockBrush(brush, StockBrush::Hollow);
        *GetBrush() = brush;
        SetPage(EveryPage);
        screen->GetFrameCenter(location_);
    }
    editorsOpen_ = false;
    AddStateText(OwnPromptState, u"Choose an operation.");
    SelectState(OwnPromptState);
    // Keeps the address of the live flag, not its value, so later reads see Ctrl as it is at that
    // moment. The user interface must exist for as long as the pointer is read.
    if (const USERINTERFACE* ui = UserInterface())
        ctrlHeld_ = &ui->GetState().ctrlDown;
    tickLength_ = 1;
    // DrawIdleMark recognises a dense screen by the value 11, so the two places must change
    // together.
    cursorHalfSize_ = dpi == HighDpi ? 11 : 7;
}

std::int32_t LOCATION::SetUnit(std::int32_t unit)
{
    // Metric drawings get about 3.28 feet to the unit; for every other unit the factor is 1.
    unitFactor_ = unit == MetricUnit ? FeetPerMetre : 1.0;
    return PEN_AND_BRUSH_OBJECT::SetUnit(unit);
}

// Stack and capture.

std::int32_t LOCATION::PushResponder(INPUT_RESPONDER* responder)
{
    responders_.push_back(responder);
    // The first responder pushed is the base tool and does not count as an open editor. From the
    // second on, the cursor's own prompt is put in place for the moments when no editor supplies
    // one.
    if (responders_.size() > 1) {
        editorsOpen_ = true;
        SelectState(OwnPromptState);
    }
    return 0;
}

INPUT_RESPONDER* LOCATION::PopResponder()
{
    if (responders_.empty())
        return nullptr;
    INPUT_RESPONDER* top = responders_.back();
    responders_.pop_back();
    // The caller may delete what it popped: it must not keep the capture.
    if (std::find(responders_.begin(), responders_.end(), top) == responders_.end())
        std::erase(captureList_, top);
    // Only the base tool is left, so the prompt goes back to it.
    if (responders_.size() == 1)
        editorsOpen_ = false;
    return top;
}

INPUT_RESPONDER* LOCATION::TopResponder() const
{
    return responders_.empty() ? nullptr : responders_.back();
}

bool LOCATION::IsOnStack(const INPUT_RESPONDER* responder) const
{
    return std::find(responders_.begin(), responders_.end(), responder) != responders_.end();
}

INPUT_RESPONDER* LOCATION::FindResponderByObject(const DRAWABLE_OBJECT* object) const
{
    // Null stands for the base tool, which sits at the bottom. Otherwise the search runs from the
    // top, so when two editors hold the same object the one opened last is found.
    if (!object)
        return responders_.empty() ? nullptr : responders_.front();
    for (auto it = responders_.rbegin(); it != responders_.rend(); ++it) {
        if (*it && (*it)->GetEditedObject() == object)
            return *it;
    }
    return nullptr;
}

std::int32_t LOCATION::RemoveResponder(INPUT_RESPONDER* responder)
{
    // All captures of the responder go, but just its lowest entry on the stack. Nothing is deleted
    // here.
    std::erase(captureList_, responder);
    const auto it = std::find(responders_.begin(), responders_.end(), responder);
    if (it != responders_.end())
        responders_.erase(it);
    if (responders_.size() == 1)
        editorsOpen_ = false;
    return 0;
}

void LOCATION::CaptureInput(INPUT_RESPONDER* responder)
{
    // Captures nest: if A captures and then B, the list is B, A, and ReleaseInput drops B and
    // leaves A.
    captureList_.insert(captureList_.begin(), responder);
    editorsOpen_ = false;
    Redraw();
}

std::int32_t LOCATION::ReleaseInput()
{
    // A release without a capture changes nothing, not even editorsOpen_.
    if (captureList_.empty())
        return 0;
    // CaptureInput cleared the flag, so it is worked out again from the stack: the base tool plus
    // at least one editor.
    editorsOpen_ = responders_.size() >= 2;
    if (editorsOpen_)
        SelectState(OwnPromptState);
    captureList_.erase(captureList_.begin());
    return 0;
}

// Walks. Responders may push, pop or capture from inside a call, so the
// walks go by position and look at the stack's size again after each call.

INPUT_RESPONDER* LOCATION::FirstOfKind(std::int32_t kind) const
{
    // Runs from the bottom, so the base tool is met before any editor above it.
    for (INPUT_RESPONDER* responder : responders_) {
        if (responder && responder->GetKind() == kind)
            return responder;
    }
    return nullptr;
}

// Location.

void LOCATION::Redraw()
{
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

bool LOCATION::StylusDrawingInput() const
{
    const SKETCH_SETTINGS* settings = Settings();
    return settings && settings->stylusDrawingInput;
}

void LOCATION::SetLocation(const Point2D& point, std::int32_t source)
{
    // OnPointer moves location_ without touching this value, so it holds the position before the
    // latest call of SetLocation, not before the latest stylus move.
    previousLocation_ = location_;
    location_ = point;
    // A responder may bring about the deletion of the cursor while it handles the move. The watch
    // outlives the cursor and tells whether Redraw may still use it.
    const Lifetime::Watch watch = lifetime_.Watched();
    OfferDown([&](INPUT_RESPONDER& r) { return r.OnLocation(location_, source); });
    if (!watch.expired())
        Redraw();
}

void LOCATION::MoveSelections(const Point2D& delta)
{
    ForEachUp([&](INPUT_RESPONDER& r) { r.MoveSelection(delta); });
}

void LOCATION::NotifyPageChanged()
{
    // The results are not needed: an editor that closes is only marked as finished, and the tool
    // controller deletes it later, so the walk does not free what it is visiting.
    ForEachUp([](INPUT_RESPONDER& r) { r.CloseIfOffPage(); });
}

std::int32_t LOCATION::SetCursorStyle(std::int32_t style)
{
    // Handing back the old style lets a caller restore it afterwards.
    return std::exchange(cursorStyle_, style);
}

void LOCATION::MoveToSelection()
{
    // An outline being edited decides alone, even without a selected handle.
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        DRAWABLE_OBJECT* object = responders_[i] ? responders_[i]->GetEditedObject() : nullptr;
        if (!object || object->GetTypeCode() != ObjectType::AreaShape)
            continue;
        Point2D point;
        if (FirstSelectedHandle(static_cast<AREA_SHAPE_OBJECT&>(*object), point))
            SetLocation(point, LocationSource::Set);
        return;
    }
    // With no outline open, the lowest responder whose object has a reference point decides. The
    // walk ends right after SetLocation, since that call runs the responders and may change the
    // stack.
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        DRAWABLE_OBJECT* object = responders_[i] ? responders_[i]->GetEditedObject() : nullptr;
        Point2D point;
        if (object && ReferencePoint(*object, point)) {
            SetLocation(point, LocationSource::Set);
            return;
        }
    }
}

void LOCATION::StartBaseMove()
{
    INPUT_RESPONDER* base = FirstOfKind(EditorKind::Default);
    if (!base)
        return;
    base->SetMode(BaseMode::MoveSelection);
    // Sets this move apart from the one StackCommand starts with action 2, which enters the same
    // mode but leaves the deselect setting as it is.
    if (auto* tool = dynamic_cast<DEFAULT_FOCUS*>(base))
        tool->SetDeselectAfterMove(true);
}

bool LOCATION::ForwardToTextEditor()
{
    bool answered = false;
    std::unordered_set<INPUT_RESPONDER*> asked;
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        INPUT_RESPONDER* responder = responders_[i];
        // An editor that stands on the stack twice is asked once, so a single command does not
        // reach it as two keystrokes.
        if (!responder || responder->GetKind() != EditorKind::Text || !asked.insert(responder).second)
            continue;
        const std::int32_t result = responder->HandleChar(u'T');
        // Any result but 0 counts as an answer, yet only 1 ends the walk. Results of 2 and then 0
        // from two editors return true after both were asked.
        answered = answered || result != 0;
        if (result == 1)
            break;
    }
    return answered;
}

void LOCATION::StackCommand(std::int32_t action)
{
    if (action == 2) {
        if (INPUT_RESPONDER* base = FirstOfKind(EditorKind::Default))
            base->SetMode(BaseMode::MoveSelection);
        return;
    }
    if (action != 1)
        return;
    LLIST edited;
    ForEachUp([&](INPUT_RESPONDER& r) {
        DRAWABLE_OBJECT* object = r.GetEditedObject();
        if (!object)
            return;
        // Each object goes in ahead of its own sides: a line editor and an outline with two
        // selected sides give four entries, with the sides directly after the outline.
        edited.AddTail(object, 0);
        if (object->GetTypeCode() != ObjectType::AreaShape)
            return;
        // The sides come after what was collected, which stays.
        LLIST sides;
        static_cast<AREA_SHAPE_OBJECT*>(object)->GetSelectedSegments(sides);
        // The list stores untyped pointers, so the value is first turned back into the segment
        // type it was stored as. The second cast then gives the drawable part, the type the rest
        // of the list holds.
        for (void* side = sides.First(); side; side = sides.Next())
            edited.AddTail(static_cast<DRAWABLE_OBJECT*>(static_cast<AREA_SEGMENT*>(side)), 0);
    });
    USERINTERFACE* ui = UserInterface();
    // The list is local to this call, so the dialog may not keep its address after returning.
    if (edited.Count() > 0 && ui)
        ui->RunSettingsDialog(&edited, SettingsDialog::Selection);
}

// Input.

void LOCATION::OnPointer(std::int32_t code, const Point2D& point)
{
    const bool move = code == PointerCode::Moved;
    const bool tap = code == PointerCode::Down || code == PointerCode::Up;
    if (INPUT_RESPONDER* captured = CapturedResponder()) {
        // The captured responder sees the new position at once, but it is only provisional. With
        // stylus drawing off and an answer of 0, the cursor returns to where it was, as if the
        // stylus had not touched the drawing. Any other answer, not just 1, keeps the new
        // position, which lets editors that work without stylus drawing move the cursor.
        const Point2D before = location_;
        location_ = point;
        std::int32_t result = 0;
        if (move)
            result = captured->OnLocation(location_, LocationSource::Stylus);
        else if (tap)
            result = captured->OnTap(location_, LocationSource::Stylus);
        if (StylusDrawingInput() || result != 0)
            Redraw();
        else
            location_ = before;
        return;
    }
    // Without a capture the new position stays whatever the responders answer. The redraw comes
    // before they are asked, so nothing of the cursor is needed after the walk.
    location_ = point;
    Redraw();
    if (move)
        OfferDown([&](INPUT_RESPONDER& r) { return r.OnLocation(location_, LocationSource::Stylus); });
    else if (tap)
        OfferDown([&](INPUT_RESPONDER& r) { return r.OnTap(location_, LocationSource::Stylus); });
}

void LOCATION::OnContextMenu(const Point2D& point)
{
    // Unlike taps, the menu request is not offered down the stack: an editor above the base tool
    // gets it only while it holds the capture.
    if (INPUT_RESPONDER* captured = CapturedResponder())
        captured->ShowContextMenu(point);
    else if (!responders_.empty() && responders_.front())
        responders_.front()->ShowContextMenu(point);
}

// Prompt line.

std::int32_t LOCATION::GetState()
{
    // Same order of choice as the prompt text, but simpler: the capture, then the cursor's own
    // state while editors are open, then the base tool. Editors without the capture are not asked.
    if (INPUT_RESPONDER* captured = CapturedResponder())
        return captured->GetState();
    if (editorsOpen_)
        return STATE_ACTIVATED_STRINGS::GetState();
    if (!responders_.empty() && responders_.front())
        return responders_.front()->GetState();
    return STATE_ACTIVATED_STRINGS::GetState();
}

const std::u16string& LOCATION::ChosenPromptText() const
{
    // A capture wins even when its prompt is disabled or its text is empty.
    if (const INPUT_RESPONDER* captured = CapturedResponder())
        return captured->Text();
    // Counting down to 2 leaves the base tool out: with three responders, positions 2 and 1 are
    // looked at, the newest first.
    for (std::size_t i = responders_.size(); i > 1; --i) {
        INPUT_RESPONDER* responder = responders_[i - 1];
        if (!responder)
            continue;
        const std::int32_t kind = responder->GetKind();
        // An area or symbol editor alone above the base tool shows its prompt even when it is
        // disabled. Once another editor joins it, the prompt has to be enabled to be shown.
        const bool onlyEditor = responders_.size() == 2 && (kind == EditorKind::Area || kind == EditorKind::Icon);
        if ((responder->IsPromptEnabled() || onlyEditor) && !responder->Text().empty())
            return responder->Text();
    }
    const INPUT_RESPONDER* base = responders_.empty() ? nullptr : responders_.front();
    // An empty stack shows nothing, while an empty bottom entry falls back to the cursor's own
    // text.
    if (!base)
        return responders_.empty() ? NoText() : Text();
    // With editors open, a base tool whose prompt is disabled gives way to the cursor's "Choose an
    // operation."
    if (base->IsPromptEnabled() || !editorsOpen_)
        return base->Text();
    return Text();
}

void LOCATION::GetPromptText(MULTIFONT_UNICODE2D& out)
{
    out.Clear();
    FontRecord font{};
    if (WORLDSCREEN* screen = Screen())
        screen->GetFont(font);
    if (const USERINTERFACE* ui = UserInterface())
        font.height = ui->GetTextSize();
    out.AppendText(&font, ChosenPromptText());
}

void LOCATION::GetEntryText(MULTIFONT_UNICODE2D& out)
{
    out.Clear();
    entry_.BuildPromptText(out);
}

void LOCATION::GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second)
{
    // Cleared before any early return, so texts from an earlier segment do not linger when there
    // is nothing to show.
    first.Clear();
    second.Clear();
    INPUT_RESPONDER* captured = CapturedResponder();
    if (!captured)
        return;
    const std::int32_t kind = captured->GetKind();
    if (kind != EditorKind::Area && kind != EditorKind::Poly)
        return;
    DRAWABLE_OBJECT* object = captured->GetEditedObject();
    // The edited object can be the outline itself or the area that contains it; both lead to the
    // same shape. A null object passes through both casts as null.
    AREA_SHAPE_OBJECT* shape = dynamic_cast<AREA_SHAPE_OBJECT*>(object);
    if (!shape) {
        if (auto* area = dynamic_cast<AREA_CONTAINER*>(object))
            shape = &area->Member();
    }
    // With one or two segments both texts stay empty.
    if (shape && shape->SegmentCount() > 2)
        shape->BuildSideText(first, second);
}

// Drawing.

void LOCATION::DrawSelection()
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    POINT c{};
    // A location that cannot be turned into a screen point draws no cursor.
    if (!screen->WorldToScreenPoint(c, location_))
        return;
    const LONG s = cursorHalfSize_;
    // Style 0 is a cross and style 1 a ring around the idle mark; any other value draws nothing.
    if (cursorStyle_ == 0) {
        const POINT across[2] = {{c.x - s, c.y}, {c.x + s, c.y}};
        const POINT down[2] = {{c.x, c.y - s}, {c.x, c.y + s}};
        screen->DrawLine(across, *GetPen());
        screen->DrawLine(down, *GetPen());
    } else if (cursorStyle_ == 1) {
        DrawIdleMark(c);
        // The box is given as top, left, bottom, right. GDI leaves out the far edges, hence the
        // added 1: with the centre at 100 and a half size of 7, the box runs from 93 to 108 and
        // the ring covers 93 to 107, even on both sides.
        screen->DrawEllipse({c.y - s, c.x - s, c.y + s + 1, c.x + s + 1}, *GetPen(), *GetBrush());
    }
}

// Called from DrawSelection, which has already made sure there is a screen.
void LOCATION::DrawIdleMark(const POINT& c)
{
    WORLDSCREEN* screen = Screen();
    PenStyle tickPen;
    screen->MakeStockPen(tickPen, StockPen::Red);
    tickPen.width = 0;
    const bool highDpi = cursorHalfSize_ == 11;
    const LONG t = tickLength_;
    // Four strokes from one pixel off the centre: straight out on a dense
    // screen, one diagonal pixel step elsewhere.
    const POINT starts[4] = {{c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}, {c.x, c.y - 1}};
    const POINT outward[4] = {{t, 0}, {0, t}, {-t, 0}, {0, -t}};
    const POINT diagonal[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        // For a centre of (50, 50) and a tick length of 1, the first stroke runs from (51, 50) to
        // (52, 50) on a dense screen and to (52, 51) elsewhere. The other three are the same
        // stroke turned by quarter circles, and the centre pixel stays free.
        const POINT step = highDpi ? outward[i] : diagonal[i];
        const POINT stroke[2] = {starts[i], {starts[i].x + step.x, starts[i].y + step.y}};
        screen->DrawLine(stroke, tickPen);
    }
}
