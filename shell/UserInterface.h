// The input router: turns the drawing view's input into the program's own
// and keeps the lists through which the document is driven and drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/ComponentBlock.h"
#include "distometer/DistoDevice.h"
#include "geometry/LinkedList.h"
#include "platform/types.h"
#include "shell/DocumentDialogs.h"
#include "shell/Reciever.h"
#include "shell/WorldScreen.h"

class AREA_CONTAINER;
class ToolController;
class FOCII;
struct ArcSolveData;
struct TurnRecord;
class ObjectStoreServices;
class VNF_OBJECT_TG_BLOCK_OBJECT;
struct ScreenRect;

// Told of every change of the nine input-state values, the zoomed flag first.
class UserInterfaceEvents {
public:
    virtual ~UserInterfaceEvents() = default;
    virtual void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown,
        std::int32_t numLockOn, std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput,
        std::int32_t textMarkers, std::int32_t symbolMarkersHidden)
        = 0;
};

// The command buttons that show input-state values.
namespace CommandButton {
constexpr std::int32_t Zoom = 41118;
constexpr std::int32_t FreeForm = 41119;
constexpr std::int32_t AutoShade = 41121;
constexpr std::int32_t Laser = 41123;
} // namespace CommandButton

// Shows the bar's button pressed or not; nothing without a bar.
void ShowButtonPressed(HWND bar, std::int32_t command, bool pressed);

// The nine input-state values, each 0 or 1.
struct InputState {
    std::int32_t zoomed = 0;
    std::int32_t freeForm = 0;
    std::int32_t ctrlDown = 0;
    std::int32_t numLockOn = 0;
    std::int32_t autoShade = 0;
    std::int32_t laserInput = 0;
    std::int32_t stylusInput = 0;
    std::int32_t textMarkers = 0;
    std::int32_t symbolMarkersHidden = 0;
};

class USERINTERFACE : public ZoomStateUpdate {
public:
    USERINTERFACE() = default;
    USERINTERFACE(const USERINTERFACE&) = delete;
    USERINTERFACE& operator=(const USERINTERFACE&) = delete;
    ~USERINTERFACE() override = default;

    // Follows the renderer's zoom into the input state.
    void OnZoomStateChanged(const bool* zoomed) override;
    // Stores the handles, registers as the renderer's zoom listener and
    // sets the prompt text height for the screen's resolution.
    virtual void Attach(ComponentBlock* components, HINSTANCE instance, HWND view, HWND menuBar);
    virtual void OnCreate();
    virtual void OnCommand(std::uint32_t message, std::uint32_t identifier);
    // Every drawable draws itself in list order; with all set, each then
    // draws its selection marks from the last to the first.
    virtual void OnPaint(const ScreenRect& area, bool all);
    virtual void OnDestroy();
    // The view's pen, key and character input for the input responder, with
    // the message it came in; without a responder the input goes nowhere.
    // The tool controller is refreshed after each pen, key and character.
    virtual void OnMouse(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    virtual void OnChar(std::uint32_t message, std::uint32_t character);
    // Only the keys the tools use are passed on; Ctrl and NumLock also
    // update the input state.
    virtual void OnKey(std::uint32_t message, std::uint32_t virtualKey);
    // A context-menu request at the pen's point; no refresh.
    virtual void OnRightButtonDown(LPARAM lParam);
    // Re-reads the Ctrl and NumLock states from the keyboard.
    virtual void OnActivate();

    // The Define Area sheet is on screen.
    virtual bool IsDefineAreaDialogOpen();
    // Asks an open Define Area sheet to cancel: its Cancel button pressed
    // by a posted message, which its modal loop takes.
    virtual void PostToDefineAreaDialog();
    // Makes an open Define Area sheet the active window.
    virtual void ActivateDefineAreaDialog();
    // The tool controller's question; always 0.
    std::int32_t StubQuery() { return 0; }

    // Set by the tool controller; whoever deletes them sets null first.
    void SetInputResponder(FOCII* responder) { responder_ = responder; }
    void SetControlSelector(ToolController* controller) { controller_ = controller; }
    FOCII* GetInputResponder() const { return responder_; }
    ToolController* GetControlSelector() const { return controller_; }
    void SetHolder(ObjectStoreServices* holder) { holder_ = holder; }
    ObjectStoreServices* GetHolder() const { return holder_; }
    // The laser meter lives exactly as long as the router; destroying the
    // router disconnects it.
    DistoDevice& GetMeter() { return meter_; }
    HWND GetViewWindow() const { return view_; }
    std::int32_t GetTextSize() const { return textSize_; }

    // Command receivers, offered every command code in registration order.
    void AddCommandReceiver(RECIEVER* receiver);
    void RemoveCommandReceiver(RECIEVER* receiver);

    // The drawing list: first drawn first, the last on top. Not owned.
    void AddDrawable(RECIEVER* drawable);
    void RemoveDrawable(RECIEVER* drawable);
    void ClearDrawables();
    bool BringDrawableToFront(RECIEVER* drawable);
    bool SendDrawableToBack(RECIEVER* drawable);
    const std::vector<RECIEVER*>& Drawables() const { return drawList_; }

    // While a batch is open, removals from the drawing list are collected
    // and done in one pass when it closes, so that purging many objects
    // stays linear. Nothing may walk the list while the batch is open.
    class DrawListBatch {
    public:
        explicit DrawListBatch(USERINTERFACE* ui);
        ~DrawListBatch();
        DrawListBatch(const DrawListBatch&) = delete;
        DrawListBatch& operator=(const DrawListBatch&) = delete;

    private:
        USERINTERFACE* ui_;
    };

    // Stores the nine values, shows them on the command buttons of the menu
    // bar, gives the keypad its F-key latch and tells every listener.
    void SetCommandBarState(const InputState& state);
    const InputState& GetState() const { return state_; }

    void AddListener(UserInterfaceEvents* listener);
    void RemoveListener(UserInterfaceEvents* listener);

    // The document's modal dialogs (DocumentDialogs.h), owned by the view's
    // parent: a settings sheet of a SettingsDialog kind or a sketch dialog
    // of a SketchDialog kind. They return when the dialog closes; 0. Nothing
    // opens while the program has installed no dialogs.
    virtual std::int32_t RunSettingsDialog(LLIST* selection, std::int32_t kind);
    virtual std::int32_t RunSketchDialog(std::int32_t kind);
    // The tool controller's own dialogs, owned by the view's parent: Page
    // Properties (0), and the Symbols browser, which returns a copy of the
    // symbol chosen, or null.
    virtual std::int32_t RunPagePropertiesDialog();
    virtual std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog();
    // "Editing Area Properties" for the area, owned by the view.
    virtual void EditAreaProperties(AREA_CONTAINER& area);
    // The editors' dialogs on the side being drawn, modal over owner:
    // Arc Properties, filled by the meter's readings while it is open when
    // a meter is given (the area editor gives GetMeter()), and Turn, with the
    // document's decimal places. 1 when the user ended them with OK, the
    // record then edited; otherwise 0 and the record as it was.
    virtual std::int32_t RunArcSolveDialog(HWND owner, ArcSolveData& data, DistoDevice* meter);
    virtual std::int32_t RunTurnDialog(HWND owner, TurnRecord& record);
    // "Text Library" for a text being edited, owned by the view's parent:
    // 1 when the user ended it with OK, the string and font then the
    // dialog's; otherwise 0 and both as they were.
    virtual std::int32_t EditTextInLibrary(std::u16string& text, FontRecord& font);
    // "Edit Area" over owner for a run of an area's corners: 6 reopens the
    // outline there, 7 deletes them, 2 cancels; it cancels while the program
    // has installed no dialogs.
    virtual std::int32_t RunEditAreaDialog(HWND owner);

    // Asks the object store to destroy the objects marked deleted; 0.
    std::int32_t PurgeDeletedObjects();

    // The code a command identifier is broadcast as; -1 for one without.
    static std::int32_t ControlCodeOf(std::uint32_t identifier);

private:
    // Offers the code to every entry in order; a change of either list
    // during the walk, by the entry or by a dialog it runs, ends it after
    // that entry. A broadcast from within such a dialog walks the lists as
    // they are then.
    void Broadcast(const std::vector<RECIEVER*>& list, std::int32_t code);
    void Changed() { ++listChanges_; }
    void FlushRemovals();
    // The pen's client point, or the last accepted one when the pen left
    // the window to the left or above it; then in world units. False when
    // nothing can be converted.
    bool PenPoint(LPARAM lParam, Point2D& out);
    void ReadKeyboardState();
    void UpdateEditors();
    // The dialogs' owner: the view's parent.
    HWND DialogOwner() const;

    ComponentBlock* components_ = nullptr;
    ToolController* controller_ = nullptr;
    ObjectStoreServices* holder_ = nullptr;
    FOCII* responder_ = nullptr;
    std::vector<RECIEVER*> receivers_;
    std::vector<RECIEVER*> drawList_;
    int batchDepth_ = 0;
    // How many entries of each drawable the open batch removes.
    std::unordered_map<RECIEVER*, std::size_t> pendingRemovals_;
    HINSTANCE instance_ = nullptr;
    HWND view_ = nullptr;
    HWND menuBar_ = nullptr;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    std::int32_t textSize_ = -11;
    InputState state_;
    DistoDevice meter_;
    std::vector<UserInterfaceEvents*> listeners_;
    std::uint64_t listChanges_ = 0;
};
