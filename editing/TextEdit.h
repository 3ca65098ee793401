// The text editor: places a new free text, which hangs on the cursor until
// a tap or Enter puts it down, and moves, turns or re-edits an existing text
// or label. A text being placed or dragged is shown in red; its own colour
// stays in its font all the while. T opens the Text Library on a text, R
// turns a text or label by 45 degrees.
#pragma once

#include <cstdint>

#include "controllink/Lifetime.h"
#include "editing/SelectionEditor.h"

class OBJECTSTUB;
class TEXT_CONTAINER;

class TEXT_EDIT : public SELECTION_EDITOR {
public:
    // Prompt states.
    static constexpr std::int32_t PromptPlace = 0;
    static constexpr std::int32_t PromptMove = 2;

    TEXT_EDIT();
    // Gives the text its own colour back and drops its key, when no ending
    // did.
    ~TEXT_EDIT() override;

    DRAWABLE_OBJECT* GetEditedObject() override;
    std::int32_t CloseIfDeleted() override;
    std::int32_t CloseIfOffPage() override;
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    // T, t: the Text Library on a text; R, r: a turn by 45 degrees.
    std::int32_t HandleChar(char16_t character) override;
    // Delete (2) of an existing text deletes it (2); of a label, hides it (0).
    std::int32_t HandleCommand(std::uint32_t command) override;
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // Esc: a new text is discarded; a drag ends where the text was moved.
    std::int32_t Cancel() override;
    void Activate(ComponentBlock* components, WorldMembers* document) override;
    std::int32_t Finish() override;
    // Closed from outside: the text stays where it is.
    std::int32_t Abort() override;
    // The factory's binding: AttachText.
    void BindObject(OBJECTSTUB* stub) override;

    std::int32_t AttachText(OBJECTSTUB* stub);
    // Takes the first selected handle when the point lies inside the text's
    // bounds; false without selected handles or a renderer.
    bool GrabTextAt(const Point2D& point);
    // The text or label, reachable through this editor's key; an invalid
    // stub loses the key and is dropped.
    TEXT_CONTAINER* GetStubObject();

private:
    // The object while the stub is valid and holds this editor's key.
    TEXT_CONTAINER* Reachable() const;
    bool Placing();
    // Shows the text red while it moves; gives it its own colour back.
    void Lift(TEXT_CONTAINER& text);
    void Drop();
    // The point a stylus point snaps to on the grid from the origin, the
    // cursor set onto it; other points as they come.
    Point2D Placed(Point2D origin, Point2D p, bool stylus);
    Point2D Centre(TEXT_CONTAINER& text);
    std::int32_t Press(Point2D p);
    void Move(Point2D p, bool stylus);
    std::int32_t ReleaseAt(Point2D p, bool stylus);
    // The gesture gives the input back.
    void EndGesture();
    std::int32_t EditInLibrary(TEXT_CONTAINER& text);
    std::int32_t Turn(TEXT_CONTAINER& text);
    void DropStub();

    std::int32_t penPhase_ = 0;
    bool lifted_ = false;
    bool keyedPoint_ = false;
    bool gestureActive_ = false;
    // The Text Library runs a message loop in which the document, and this
    // editor with it, may be replaced.
    Lifetime lifetime_;
};
