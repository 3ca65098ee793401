// What the area editor and the poly-line editor share: an outline of
// straight and arc sides, drawn side by side with stylus taps or with the
// cursor moved by typed lengths, turns or the laser meter and fixed with
// Enter; its moving end, closing on the first vertex, sides taken back and
// put again, reversing, turns and arcs; and in edit mode the vertices
// dragged by their handles, lines added from a chosen vertex and the
// outline reopened. The two editors differ in the rules they are made with
// and in the hooks they override.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "editing/SelectionEditor.h"

class AREA_CONTAINER;
class AREA_SEGMENT;
class AREA_SHAPE_OBJECT;
class OBJECTSTUB;

struct OutlineRules {
    // An arc among two sides lets the outline close.
    bool twoSidesWithArcClose = false;
    // "Default.wav" when the moving end lands on the first vertex and when
    // the drawing direction is reversed.
    bool sounds = false;
    // Locations set by tools and dialogs, and moves of the whole drawing,
    // move the moving end too, to the exact point.
    bool followsSetLocations = false;
    // The prompt asks to move the point while a vertex is pressed and names
    // the object again after it is dropped.
    bool vertexPrompts = false;
    // Arc Properties starts from the last side as it is, without the meter.
    bool arcFromSide = false;
    // Taking back sides keeps the drawing in view only while sides remain,
    // and shows the idle mark when none is left.
    bool idleMarkWithoutSides = false;
    // Asked before a new outline without sides is abandoned.
    std::u16string_view abandonText;
    std::u16string_view abandonCaption;
};

class OutlineEditor : public SELECTION_EDITOR {
public:
    // Prompt states.
    static constexpr std::int32_t PromptFirstPoint = 0;
    static constexpr std::int32_t PromptNextPoint = 1;
    static constexpr std::int32_t PromptMovePoint = 2;
    static constexpr std::int32_t PromptChooseStart = 3;
    // The area's name; poly-lines have no such state.
    static constexpr std::int32_t PromptName = 4;

    // Drops its key and deletes the sides kept for Insert.
    ~OutlineEditor() override;

    // The object's shape, null when the object is gone.
    DRAWABLE_OBJECT* GetEditedObject() override;
    std::int32_t CloseIfDeleted() override;
    std::int32_t CloseIfOffPage() override;
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    // A, a, # close; M, m reverse; N, n turn; S, s arc properties.
    std::int32_t HandleChar(char16_t character) override;
    // Insert (1) and Delete (2).
    std::int32_t HandleCommand(std::uint32_t command) override;
    // Esc: ends a new outline as the editor decides, or a drag.
    std::int32_t Cancel() override;
    std::int32_t Finish() override;
    // Closed from outside: the object is left as it is.
    std::int32_t Abort() override;
    std::int32_t SetMode(std::int32_t mode) override;

    // Opens the closed outline after its last side and draws on from there.
    std::int32_t Reopen();
    // The object, reachable through this editor's key; null drops the key
    // of a stub whose object is gone.
    AREA_CONTAINER* GetStubObject();
    // Whether the points coincide at the shown decimals, or with the jump
    // distance, lie within it of each other.
    bool WithinJumpDistance(Point2D a, Point2D b, bool useJumpDistance) const;
    // Drawing goes on from the first vertex, the sides in reverse order.
    void ReverseDirection();
    // The point that follows the pen or the cursor.
    Point2D MovingEnd();

    std::int32_t GetEditState() const { return editState_; }

protected:
    OutlineEditor(std::int32_t kind, const OutlineRules& rules);

    // Drawing: a new outline, or a reopened one.
    bool Drawing();
    bool InEditMode();
    AREA_SHAPE_OBJECT* Shape();
    virtual bool CanClose();
    void SetMovingEnd(Point2D p);
    Point2D FirstVertex();
    Point2D LastVertex();
    void TakeUnit();
    void KeepShapeInView();
    // Binds the stub with this editor's key; the object, or null.
    AREA_CONTAINER* AttachStub(OBJECTSTUB* stub);
    // Prompt states 0 to 3 after the object's code; the separator also
    // after an empty code when asked. The prefix.
    std::u16string RegisterPrompts(bool separatorAlways);
    // Placing the next vertex where the moving end is.
    void PlaceVertex();
    void DiscardRemovedSide();
    void DeleteSide(AREA_SEGMENT* side);
    void RemoveSide(AREA_SEGMENT* side);
    void TakeSelectedHandles();
    // A Yes/No question over the view; Gone when this editor did not
    // outlive the question's message loop.
    enum class Answer { Yes, No, Gone };
    Answer Ask(std::u16string_view text, std::u16string_view caption);
    // Marks the new object deleted and ends.
    std::int32_t Abandon();
    // Abandons the new object when the user says Yes to the question.
    std::int32_t AbandonIfAsked();
    void DropStub();
    // Drawing goes on from the vertex, the moving end collapsed onto it.
    void DrawOnFrom(Point2D vertex);
    // The cursor onto a point the editor sets itself; the move is not
    // followed again.
    void SetLocation(Point2D p);

    // Hooks for the editors' own rules.
    // Esc while drawing.
    virtual std::int32_t CancelDrawing() = 0;
    // Delete of the selected vertices in edit mode.
    virtual std::int32_t DeleteVertices() = 0;
    // After the outline closed, before it is kept in view.
    virtual void RestorePointOfBeginning() {}
    // A reopened outline closed again, before edit mode takes over.
    virtual void MergeAtStart() {}
    // Auto-close, before the outline is closed on the first vertex.
    virtual void BeforeAutoClose() {}
    virtual void ReverseSides(AREA_SHAPE_OBJECT& shape);
    // Leaving the areas drawn at the end; an object that finishes is given.
    virtual void LeaveAreasInProgress(AREA_CONTAINER* /*finishing*/) {}

    std::int32_t penPhase_ = 0;
    std::int32_t editState_ = 0;

private:
    // A side taken off by Delete, and where its vertex lay from the moving
    // end left behind.
    struct RemovedSide {
        AREA_SEGMENT* side = nullptr;
        Point2D offset;
    };

    void PlayPointSound();

    // Drawing (OutlineEditorDrawing.cpp).
    std::int32_t TrackLocation(Point2D p, std::int32_t source, std::int32_t result);
    std::int32_t StylusPress(Point2D p);
    std::int32_t StylusRelease(Point2D p);
    std::int32_t EnterPoint(Point2D p);
    std::int32_t StylusWithoutDrawing(Point2D p);
    void CloseOutline();
    // A closed reopened outline goes back to edit mode.
    void BackToEditMode();
    std::int32_t AutoClose();
    std::int32_t DeleteWhileDrawing();
    std::int32_t InsertWhileDrawing();
    std::int32_t Turn();
    std::int32_t ArcProperties();

    // Edit mode (OutlineEditorVertices.cpp).
    std::int32_t GrabVertex(Point2D p);
    std::int32_t DragVertex(Point2D p, std::int32_t source);
    std::int32_t DropVertex(Point2D p, std::int32_t source);
    std::int32_t EditModeTap(Point2D p, std::int32_t source);
    std::int32_t EditModeMove(Point2D p, std::int32_t source);
    std::int32_t InsertInEditMode();
    std::int32_t StartAtSelectedVertex(Point2D p);

    const OutlineRules& rules_;
    bool keyedPoint_ = false;
    bool draggingHandle_ = false;
    bool startTapPending_ = false;
    bool jumpedToStart_ = false;
    bool nearStart_ = false;
    // The editor moves the cursor onto a point it sets itself.
    bool settingLocation_ = false;
    // The most recent last.
    std::vector<std::unique_ptr<RemovedSide>> removedSides_;
    Point2D anchorPoint_;
    Point2D handleStartPoint_;
};
