// The area editor: draws the outline of a new area side by side (stylus
// taps, or the cursor moved by typed lengths, turns or the laser meter and
// fixed with Enter), closes it on the point of beginning, and changes the
// outline of an existing area by its corner handles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "controllink/Lifetime.h"
#include "document/AreaDefinition.h"
#include "editing/SelectionEditor.h"

class AREA_CONTAINER;
class AREA_SEGMENT;
class AREA_SHAPE_OBJECT;
class OBJECTSTUB;

class AREA_EDIT : public SELECTION_EDITOR {
public:
    // Prompt states.
    static constexpr std::int32_t PromptFirstPoint = 0;
    static constexpr std::int32_t PromptNextPoint = 1;
    static constexpr std::int32_t PromptMovePoint = 2;
    static constexpr std::int32_t PromptChooseStart = 3;
    static constexpr std::int32_t PromptName = 4;

    AREA_EDIT();
    // Leaves the areas in progress, gives the dimmed areas their looks back
    // and drops its key, when no ending did.
    ~AREA_EDIT() override;

    DRAWABLE_OBJECT* GetEditedObject() override;
    std::int32_t CloseIfDeleted() override;
    std::int32_t CloseIfOffPage() override;
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    // A, a, # close; M, m reverse; N, n turn; S, s arc properties.
    std::int32_t HandleChar(char16_t character) override;
    // Insert (1) and Delete (2).
    std::int32_t HandleCommand(std::uint32_t command) override;
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // Esc: abandons a new area (asked first) or ends a drag.
    std::int32_t Cancel() override;
    std::int32_t Finish() override;
    // Closed from outside: the area is left as it is.
    std::int32_t Abort() override;
    std::int32_t SetMode(std::int32_t mode) override;
    // The factory's binding: AttachArea.
    void BindObject(OBJECTSTUB* stub) override;

    std::int32_t AttachArea(OBJECTSTUB* stub);
    std::int32_t SetDefinition(AreaDefinition definition);
    // Opens the closed outline after its last side and draws on from there.
    std::int32_t Reopen();
    // A w by h box east and south of the cursor as the whole outline of the
    // new area; false when the area already has sides.
    bool DrawBox(double width, double height);
    // The closed outline of a box w east and h south of the corner.
    static void OutlineBox(AREA_SHAPE_OBJECT& shape, Point2D corner, double width, double height);
    // The area, reachable through this editor's key; null drops the key of
    // a stub whose object is gone.
    AREA_CONTAINER* GetStubObject();
    // Whether the points coincide at the shown decimals, or with the jump
    // distance, lie within it of each other.
    bool WithinJumpDistance(Point2D a, Point2D b, bool useJumpDistance) const;
    // Drawing goes on from the first vertex, the sides in reverse order.
    void ReverseDirection();
    // Lightens another area while this one is drawn; true when it has sides.
    bool DimArea(AREA_CONTAINER* other);

    std::int32_t GetEditState() const { return editState_; }

private:
    // A side taken off by Delete, and where its vertex lay from the moving
    // end left behind.
    struct RemovedSide {
        AREA_SEGMENT* side = nullptr;
        Point2D offset;
    };
    // An area's looks before this editor dimmed it.
    struct DimmedArea {
        float shade = 0.0f;
        std::int32_t level = 0;
    };

    // Drawing: a new area, or a reopened outline.
    bool Drawing();
    bool InEditMode();
    AREA_SHAPE_OBJECT* Shape();
    bool CanClose();
    Point2D MovingEnd();
    void SetMovingEnd(Point2D p);
    Point2D FirstVertex();
    Point2D LastVertex();
    // The point snapped to angle and grid from the origin.
    Point2D Snapped(Point2D origin, Point2D p);
    void MoveCursor(Point2D p, std::int32_t source);
    void CursorStyle(std::int32_t style);
    void TakeUnit();
    void Capture();
    void Release();
    void SetModified();
    void Redraw();
    void KeepShapeInView();
    std::int32_t Decimals() const;
    // The prompts with the area's code before them; the separator also
    // after an empty code when asked.
    void RegisterPrompts(bool separatorAlways);
    void PlayPointSound();
    // Placing the next vertex where the moving end is, then moving it on.
    void PlaceVertex();
    void DiscardRemovedSide();
    void DeleteSide(AREA_SEGMENT* side);
    void RemoveSide(AREA_SEGMENT* side);
    void LeaveAreasInProgress();
    void DimOtherAreas();
    void RestoreDimmedAreas();
    // A Yes/No question over the view; Gone when this editor did not
    // outlive the question's message loop.
    enum class Answer { Yes, No, Gone };
    Answer Ask(std::u16string_view text, std::u16string_view caption);
    HWND DialogOwner() const;
    // Marks the new area deleted and ends.
    std::int32_t Abandon();
    void DropStub();

    // Drawing (AreaEditDrawing.cpp).
    std::int32_t TrackLocation(Point2D p, std::int32_t source, std::int32_t result);
    std::int32_t StylusPress(Point2D p);
    std::int32_t StylusRelease(Point2D p);
    std::int32_t EnterPoint(Point2D p);
    std::int32_t StylusWithoutDrawing(Point2D p);
    void CloseOutline();
    // A closed reopened outline: the collinear sides at the point of
    // beginning become one and the editor goes back to edit mode.
    void BackToEditMode();
    void RestorePointOfBeginning();
    std::int32_t AutoClose();
    void CompleteRectangle();
    std::int32_t DeleteWhileDrawing();
    std::int32_t InsertWhileDrawing();
    std::int32_t Turn();
    std::int32_t ArcProperties();

    // Edit mode (AreaEditVertices.cpp).
    std::int32_t GrabVertex(Point2D p);
    std::int32_t DragVertex(Point2D p, std::int32_t source);
    std::int32_t DropVertex(Point2D p, std::int32_t source);
    std::int32_t EditModeTap(Point2D p, std::int32_t source);
    std::int32_t EditModeMove(Point2D p, std::int32_t source);
    std::int32_t InsertInEditMode();
    std::int32_t StartAtSelectedVertex(Point2D p);
    std::int32_t DeleteVertices();
    bool SelectionIsRun(std::int32_t count) const;
    // The run's corners after its first go (their sides given, in order)
    // and drawing goes on from the first.
    std::int32_t ReopenRun(std::int32_t first, const std::vector<AREA_SEGMENT*>& sides);
    void TakeSelectedHandles();

    std::int32_t penPhase_ = 0;
    std::int32_t editState_ = 0;
    bool keyedPoint_ = false;
    bool inputCaptured_ = false;
    bool draggingHandle_ = false;
    bool startTapPending_ = false;
    bool jumpedToStart_ = false;
    bool nearStart_ = false;
    // The most recent last.
    std::vector<std::unique_ptr<RemovedSide>> removedSides_;
    Point2D anchorPoint_;
    Point2D handleStartPoint_;
    bool directionReversed_ = false;
    AREA_SEGMENT* firstDrawnSide_ = nullptr;
    std::map<AREA_SHAPE_OBJECT*, DimmedArea> dimmedAreas_;
    // Dialogs and questions run message loops in which the document, and
    // this editor with it, may be replaced.
    Lifetime lifetime_;
};
