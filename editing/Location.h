// The drawing cursor: the world point every drawing tool works from, drawn
// as a small red mark on every page, and the input machinery around it: the
// stack of responders (the base tool first, the top last), the capture list
// whose front responder receives input alone, the typed-entry field and
// the prompt line's texts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controllink/Lifetime.h"
#include "editing/InputResponder.h"
#include "editing/StateStrings.h"
#include "objects/KeyInputHandler.h"
#include "objects/PenObjects.h"
#include "shell/Focii.h"
#include "shell/IntStateMultiFontText.h"

class AREA_CONTAINER;
class CONTROL_SELECTOR;
class SKETCH_SETTINGS;

class LOCATION : public PEN_AND_BRUSH_OBJECT, public FOCII, public STATE_ACTIVATED_STRINGS, public INT_STATE_MULTIFONTTEXT {
public:
    // The owner is the tool controller whose cursor this is: a box typed in
    // is selected for moving through it.
    explicit LOCATION(CONTROL_SELECTOR* owner = nullptr) : owner_(owner) {}
    LOCATION(const LOCATION&) = delete;
    LOCATION& operator=(const LOCATION&) = delete;
    // Deletes every responder on the stack once.
    ~LOCATION() override;

    // Drawing object.
    void Attach(ComponentBlock* components, WorldMembers* document) override;
    std::int32_t SetUnit(std::int32_t unit) override;
    void Draw() override {}
    // The cursor mark.
    void DrawSelection() override;
    // The cursor never adds to the drawing's extent.
    void ExtendBounds(WorldRect& /*rect*/) override {}
    void GetBounds(WorldRect& /*rect*/) override {}

    // Input.
    void OnPointer(std::int32_t code, const Point2D& point) override;
    void OnCommand(std::uint32_t command) override;
    void OnChar(char16_t character) override;
    void OnContextMenu(const Point2D& point) override;

    // Prompt line.
    std::int32_t GetState() override;
    void GetPromptText(MULTIFONT_UNICODE2D& out) override;
    void GetEntryText(MULTIFONT_UNICODE2D& out) override;
    void GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second) override;

    // The responder stack; the stack owns what stands on it.
    std::int32_t PushResponder(INPUT_RESPONDER* responder);
    // Takes the top off (null for an empty stack); the caller owns it.
    INPUT_RESPONDER* PopResponder();
    INPUT_RESPONDER* TopResponder() const;
    bool IsOnStack(const INPUT_RESPONDER* responder) const;
    std::int32_t ResponderCount() const { return static_cast<std::int32_t>(responders_.size()); }
    // Null object: the base responder; else the top-most responder editing it.
    INPUT_RESPONDER* FindResponderByObject(const DRAWABLE_OBJECT* object) const;
    // Off the capture list entirely and once off the stack; not deleted.
    std::int32_t RemoveResponder(INPUT_RESPONDER* responder);
    void CaptureInput(INPUT_RESPONDER* responder);
    std::int32_t ReleaseInput();
    INPUT_RESPONDER* CapturedResponder() const { return captureList_.empty() ? nullptr : captureList_.front(); }

    // The location.
    void SetLocation(const Point2D& point, std::int32_t source);
    const Point2D* GetLocation() const { return &location_; }
    const Point2D& GetPreviousLocation() const { return previousLocation_; }
    void MoveSelections(const Point2D& delta);
    void NotifyPageChanged();
    // To the reference point of what the open editors edit.
    void MoveToSelection();
    std::int32_t SetCursorStyle(std::int32_t style);
    std::int32_t GetCursorStyle() const { return cursorStyle_; }
    // The base tool places the selection with the next press and then
    // deselects it.
    void StartBaseMove();
    bool ForwardToTextEditor();
    // 1: the settings sheet for the edited objects; 2: the base tool into
    // Move Selection.
    void StackCommand(std::int32_t action);

    // The typed-entry jumps: the nearest vertex or line end in view (the
    // key j), and the nearest point ahead in line with geometry (Ctrl with
    // a direction key).
    Point2D FindJumpPoint();
    Point2D FindJumpPointInDirection(double angle);
    // Where the ray from l at the angle crosses the horizontal or the
    // vertical line through p, the nearer when both count; l when neither.
    static Point2D RayAlignmentPoint(Point2D p, Point2D l, double angle);
    // The last completed side of the area or poly-line that holds the
    // capture; false when there is none.
    bool GetLastSide(Point2D& start, Point2D& end);

    bool AreEditorsOpen() const { return editorsOpen_; }
    void SetMovingSelection(bool moving) { movingSelection_ = moving ? 1 : 0; }
    bool IsMovingSelection() const { return movingSelection_ != 0; }
    double GetUnitFactor() const { return unitFactor_; }
    bool IsCtrlHeld() const { return ctrlHeld_ && *ctrlHeld_ != 0; }
    KEYINPUTHANDLER& Entry() { return entry_; }
    const FontRecord& SymbolFont() const { return symbolFont_; }
    std::int32_t CursorHalfSize() const { return cursorHalfSize_; }

private:
    // Asks the stack from the top down until one answers exactly 1; the
    // answer of the last one asked (0 for none). The walk ends early when
    // a responder's dialog took the cursor with its document.
    template <typename Ask>
    std::int32_t OfferDown(Ask ask);
    // The captured responder alone, or the stack from the top down.
    template <typename Ask>
    std::int32_t Offer(Ask ask);
    // Calls every responder from the base up.
    template <typename Call>
    void ForEachUp(Call call);
    INPUT_RESPONDER* FirstOfKind(std::int32_t kind) const;
    // Key commands (LocationKeys.cpp).
    void DeleteCommand();
    void BackspaceCommand();
    void EscapeCommand();
    void TabCommand();
    void EnterCommand();
    // True when the entry made a turn or a box and no tap follows.
    bool EnterTurn(const DistanceEntry& entry);
    bool EnterBox(const DistanceEntry& entry);
    bool BoxAsPolyline(double width, double height);
    void SelectForMoving(AREA_CONTAINER& area);
    bool DirectionCommand(std::uint32_t command);
    bool IsMetric() const;
    void Redraw();
    bool StylusDrawingInput() const;
    const std::u16string& ChosenPromptText() const;
    void DrawIdleMark(const POINT& centre);

    CONTROL_SELECTOR* const owner_;
    Point2D previousLocation_;
    Point2D location_;
    std::vector<INPUT_RESPONDER*> responders_;
    // Front first.
    std::vector<INPUT_RESPONDER*> captureList_;
    KEYINPUTHANDLER entry_;
    FontRecord symbolFont_{};
    double unitFactor_ = 1.0;
    const std::int32_t* ctrlHeld_ = nullptr;
    bool editorsOpen_ = false;
    std::int32_t cursorStyle_ = 1;
    std::int32_t movingSelection_ = 0;
    std::int32_t cursorHalfSize_ = 7;
    std::int32_t tickLength_ = 1;
    // Responders run dialogs whose message loops may replace the document,
    // and with it this cursor.
    Lifetime lifetime_;
};

// Responders may push, pop or capture from inside a call, so the walk goes
// by position and looks at the stack again after each call.
template <typename Ask>
std::int32_t LOCATION::OfferDown(Ask ask)
{
    const Lifetime::Watch watch = lifetime_.Watched();
    std::int32_t answer = 0;
    // Position of the next responder to ask, counted from 1.
    std::size_t next = responders_.size();
    while (next > 0) {
        INPUT_RESPONDER* responder = responders_[next - 1];
        if (responder) {
            answer = ask(*responder);
            if (answer == 1 || watch.expired())
                return answer;
        }
        // Responders below it may have left during the call: the walk goes
        // on below where the one just asked stands now.
        next = std::min(next - 1, responders_.size());
        for (std::size_t at = next + 1; at > 0; --at) {
            if (at <= responders_.size() && responders_[at - 1] == responder) {
                next = at - 1;
                break;
            }
        }
    }
    return answer;
}

template <typename Ask>
std::int32_t LOCATION::Offer(Ask ask)
{
    if (INPUT_RESPONDER* captured = CapturedResponder())
        return ask(*captured);
    return OfferDown(ask);
}

template <typename Call>
void LOCATION::ForEachUp(Call call)
{
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        if (INPUT_RESPONDER* responder = responders_[i])
            call(*responder);
    }
}
