// Free-form mode: while it is on, every point placed (a stylus press and
// its release, or a cursor move and Enter) draws the next segment of a
// chain of separate line and arc objects, each starting where the last one
// ended. The segment being placed is shown in red; it keeps its own pen in
// the document.
#pragma once

#include <cstdint>
#include <deque>

#include "editing/SelectionEditor.h"
#include "geometry/Point2D.h"

class ARC_CONTAINER;
class LINE_CONTAINER;
class ObjectStoreServices;
class OBJECTSTUB;
class PEN_OBJECT;
class SELECTABLE_OBJECT;

class FREEFORM_CREATOR : public SELECTION_EDITOR {
public:
    // Prompt states.
    static constexpr std::int32_t PromptFirstPoint = 0;
    static constexpr std::int32_t PromptNextPoint = 1;

    FREEFORM_CREATOR();
    // Drops its key from the segment it holds.
    ~FREEFORM_CREATOR() override;

    // The creator edits no single object and never closes on its own.
    DRAWABLE_OBJECT* GetEditedObject() override { return nullptr; }
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    // S, s: Arc Properties for the segment being placed, or the next one.
    std::int32_t HandleChar(char16_t character) override;
    // Delete (2) takes the latest line or arc of the page off, Insert (1)
    // puts the most recent one taken back.
    std::int32_t HandleCommand(std::uint32_t command) override;
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // Esc: the segment being placed goes and the chain ends; free-form mode
    // stays on.
    std::int32_t Cancel() override;
    void Activate(ComponentBlock* components, WorldMembers* document) override;
    // Free-form mode ends: a segment still being placed goes, the Free Form
    // button comes up and the keypad's F key is released.
    std::int32_t Finish() override;
    std::int32_t Abort() override { return Finish(); }
    // Mode 0 switches free-form mode on.
    std::int32_t SetMode(std::int32_t mode) override;
    // From the second segment of a chain on, only widens the view.
    std::int32_t KeepInView(DRAWABLE_OBJECT* object) override;

    // The segment being placed or the last one placed, when it is a line /
    // an arc; a stub no longer valid is dropped.
    LINE_CONTAINER* CurrentLine();
    ARC_CONTAINER* CurrentArc();
    // The segment, and where its ends are kept; false without one.
    bool CurrentSegmentPoints(PEN_OBJECT*& object, Point2D*& start, Point2D*& end);

private:
    SELECTABLE_OBJECT* CurrentSegment();

    // Input.
    std::int32_t Press(Point2D p);
    std::int32_t PlaceEnd(Point2D p, bool stylus);
    std::int32_t MoveEnd(Point2D p, bool stylus);
    // Lets the current segment go and starts the next at p, from the end of
    // the last one while a chain runs; false when none could be made.
    bool BeginSegment(Point2D p);
    // The chain ends; the next point starts a new one.
    void ResetChain();
    std::int32_t ArcProperties();
    std::int32_t DeleteLatest();
    std::int32_t InsertRemoved();
    // A move of the whole drawing takes the chain's end and the segments
    // kept for Insert along.
    void FollowDrawing(Point2D location);

    // Segments.
    bool StartSegment();
    // True when there is no current segment or it was let go; false for a
    // segment without length, which stays.
    bool CommitSegment();
    // A new line or arc of the data as the current segment.
    PEN_OBJECT* NewSegment(bool arc, const ArcRecord& data);
    // Drops the key of the current segment with its own pen, deleting it
    // when asked.
    void LetGo(bool remove);
    void ShowPlacing(PEN_OBJECT& segment);
    // The latest line or arc of the current page goes, kept for Insert.
    void RemoveLatestSegment();
    ObjectStoreServices* Holder() const;
    bool StylusDrawing() const;

    std::int32_t penPhase_ = 0;
    bool keyedPoint_ = false;
    bool drawingSegment_ = false;
    std::int32_t nextIsArc_ = 0;
    OBJECTSTUB* segmentStub_ = nullptr;
    Point2D lastPoint_;
    bool hasLastPoint_ = false;
    std::int32_t segmentCount_ = 0;
    double nextSweep_ = 0.0;
    std::int32_t nextDirection_ = 0;
    // The most recently removed first.
    std::deque<ArcRecord> removedSegments_;
};
