// The base tool: the responder at the bottom of the drawing cursor's stack,
// there as long as the document. When no other tool is active it reads the
// stylus: a tap selects the handles under it, a drag selects those inside a
// rubber band (Ctrl toggles either), and in its modes a drag pans the view,
// moves the whole drawing, chooses a window to zoom to or moves the
// selection. It takes a few letters, the view commands that switch its
// modes, and picks the context menu to show.
#pragma once

#include <cstdint>

#include "controllink/Lifetime.h"
#include "editing/ObjectEditor.h"
#include "editing/SelectRect.h"
#include "geometry/LinkedList.h"
#include "shell/Reciever.h"

class ObjectStoreServices;
class SELECTABLE_OBJECT;

// The base tool's modes.
namespace BaseMode {
constexpr std::int32_t Select = 4;
constexpr std::int32_t Pan = 5;
constexpr std::int32_t MoveDrawing = 6;
constexpr std::int32_t ZoomWindow = 7;
constexpr std::int32_t MoveSelection = 8;
} // namespace BaseMode

// The control codes the base tool hears.
namespace BaseCommand {
constexpr std::int32_t ZoomWindow = 26;
constexpr std::int32_t Pan = 29;
constexpr std::int32_t MoveDrawing = 32;
constexpr std::int32_t MoveKey = 36;
} // namespace BaseCommand

// The base tool's prompt states.
namespace BasePrompt {
constexpr std::int32_t Select = 0;
constexpr std::int32_t Box = 1;
constexpr std::int32_t Grab = 2;
constexpr std::int32_t Place = 3;
constexpr std::int32_t Zoom = 4;
} // namespace BasePrompt

class DEFAULT_FOCUS : public OBJECT_EDITOR, public RECIEVER {
public:
    DEFAULT_FOCUS();
    // Leaves the command receivers; the rubber band leaves the view.
    ~DEFAULT_FOCUS() override;

    // The base tool never closes.
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    std::int32_t HandleChar(char16_t character) override;
    std::int32_t ShowContextMenu(const Point2D& point) override;
    // Asks for every editor to close; 1.
    std::int32_t Cancel() override;
    // Hears the view commands from now on; registers its prompts.
    void Activate(ComponentBlock* components, WorldMembers* document) override;
    std::int32_t SetMode(std::int32_t mode) override;
    // Everything is deselected when the next selection move ends.
    virtual void SetDeselectAfterMove(bool deselect) { deselectAfterMove_ = deselect; }
    // KeepInView with the listed objects' bounds together.
    virtual std::int32_t KeepObjectsInView(LLIST& objects);

    // Zoom Window, Pan, Move Drawing and the move key; none while the tool
    // holds the input.
    void Receive(std::int32_t a, std::int32_t b, std::int32_t code, std::int32_t d) override;

    const SELECT_RECT& SelectRect() const { return selectRect_; }

private:
    // Input.
    void BeginDrag(const Point2D& point);
    std::int32_t Drag(const Point2D& point);
    std::int32_t Press(const Point2D& point);
    std::int32_t Release(const Point2D& point);
    std::int32_t ReleaseSelect(const Point2D& point);
    void ReleaseZoomWindow(const Point2D& point);
    void ReleaseSelectionMove(const Point2D& point);
    // Shows the markers due and hides the one pressed on; true for a hit.
    bool MarkerPass(const Point2D& point);
    // The rubber band shown from the point.
    void StartBand(const Point2D& point);
    void MoveSelectionTo(const Point2D& point);
    void PanTo(const Point2D& point);
    void Capture();
    void ReleaseCapture();

    void EnterSelectionMove();
    // The move key and M: the selection moves, else the whole drawing.
    void StartMove(bool onlyWithBaseAlone);
    void ShowEditorMenu(SELECTABLE_OBJECT& owner, const Point2D& point);
    // N: the cursor goes the typed or entered distance along the heading
    // chosen in the Turn dialog.
    void ShowTurnDialog();
    ObjectStoreServices* Holder() const;
    bool CtrlHeld() const;
    void Redraw() const;

    SELECT_RECT selectRect_;
    Point2D dragOrigin_;
    Point2D dragCurrent_;
    std::int32_t pressed_ = 0;
    bool keyTap_ = false;
    bool captured_ = false;
    bool moveGrabPending_ = false;
    bool markerHit_ = false;
    bool deselectAfterMove_ = false;
    // Dialogs run message loops that may replace the document.
    Lifetime lifetime_;
};
