// The tool controller of a document: it owns the drawing cursor with its
// stack of editors, makes every editor (the editor factory), decides when a
// new tool may start, opens editors for what the user selects and closes
// and deletes finished editors after each input event. It takes the tool
// commands the document root leaves to it.
//
// The object store hands it picked handles and closes the open editors; the
// document root attaches it and asks for its editor depth, location and
// prompt texts; the editors queue themselves for removal when they finish
// and the input router refreshes it after every input event. Those entry
// points are virtual so that tests of the document can stand in for it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "editing/EditorFactory.h"
#include "editing/InputResponder.h"
#include "editing/Location.h"
#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"
#include "shell/Reciever.h"
#include "shell/ToolController.h"
#include "styles/StyleRecords.h"

struct AreaDefinition;
class AREA_CONTAINER;
class INPUT_RESPONDER;
class OBJECT_EDITOR;
class ObjectStoreServices;
class SELECTABLE_OBJECT;
class VNF_OBJECT_TG_BLOCK_OBJECT;

// Control codes the tool controller handles.
namespace ToolCommand {
constexpr std::int32_t ReopenClosedArea = 5;
constexpr std::int32_t AreaProperties = 6;
constexpr std::int32_t MoveSelection = 8;
constexpr std::int32_t SelectAll = 9;
constexpr std::int32_t SelectArea = 10;
constexpr std::int32_t Types = 11;
constexpr std::int32_t PageProperties = 12;
constexpr std::int32_t Circle = 13;
constexpr std::int32_t Box = 14;
constexpr std::int32_t Arc = 15;
constexpr std::int32_t Line = 16;
constexpr std::int32_t MultiLine = 17;
constexpr std::int32_t TextLibrary = 18;
constexpr std::int32_t FreeForm = 19;
constexpr std::int32_t DefineArea = 20;
constexpr std::int32_t AutoClose = 21;
constexpr std::int32_t CenterCursor = 22;
constexpr std::int32_t Symbol = 23;
constexpr std::int32_t AreaKey = 37;
} // namespace ToolCommand

// What a new text editor is started with.
struct NewTextData {
    std::u16string_view text;
    FontRecord style{};
};

class CONTROL_SELECTOR : public RECIEVER, public ToolController {
public:
    CONTROL_SELECTOR() = default;
    CONTROL_SELECTOR(const CONTROL_SELECTOR&) = delete;
    CONTROL_SELECTOR& operator=(const CONTROL_SELECTOR&) = delete;
    // Leaves the input router without input target, command receiver or
    // controller of its own before the cursor and the editors go.
    ~CONTROL_SELECTOR() override;

    // The program's tool controller for a new document.
    static ToolController* Make();
    // The current controller of the components' document, found afresh: a
    // dialog's or a menu's loop may have replaced the document, and with it
    // the controller that opened it. Null without a document or a
    // controller of this kind.
    static CONTROL_SELECTOR* Current(const ComponentBlock* components);

    // The tool commands; only the code is read.
    void Receive(std::int32_t a, std::int32_t b, std::int32_t code, std::int32_t d) override;

    // Attaches the drawing cursor and makes it the input target; with a
    // user interface and a renderer, registers with the input router (after
    // the document root) and opens the base tool. As the document's
    // controller it enters itself as the members' tools.
    void Attach(ComponentBlock* components, WorldMembers* members) override;
    // The drawing cursor's prompt texts.
    INT_STATE_MULTIFONTTEXT* GetStatusText() override;
    // The number of tools on the editor stack; 1 is the base tool alone.
    std::int32_t GetEditorDepth() override;
    // 1 opens the settings sheet for the objects of all open editors, 2 puts
    // the base tool into Move Selection.
    void StackCommand(std::int32_t action) override;
    // "Notice" that another operation holds the drawing; the box's answer.
    std::int32_t ShowBusyNotice() override;
    // Moves the drawing location to the centre of the view and redraws.
    void CenterLocation() override;
    const Point2D* GetLocation() override;
    // Sets the drawing location; source tells who moved it. 0.
    std::int32_t MoveLocation(const Point2D& location, std::int32_t source) override;

    // Selects the object of every listed handle that accepts selection and
    // queues it for an editor, which the next editor update opens.
    void SelectObjects(LLIST handles) override;
    // Clears the document's selection and marks every editor above the base
    // tool to be closed at the next editor update.
    void RequestCloseEditors() override;

    // Takes a finished editor off the stack and deletes it at the next
    // editor update; an editor is queued once.
    virtual void QueueRemoval(INPUT_RESPONDER* editor);
    // Runs after every input event: closes the editors a close-all asked
    // for, removes and deletes the finished editors and opens editors for
    // the objects queued by a selection.
    void UpdateEditors() override;
    // The document's unit code; 1 is metric.
    virtual std::int32_t GetUnit();
    std::int32_t SetUnit(std::int32_t unit);

    // The factory: a new editor of the kind, activated, with its mode set
    // and bound to its object (a new one, or data for an existing one).
    // Null for an unknown kind, a kind that cannot be made yet, and
    // poly-line, area and symbol editors without their object. The caller
    // pushes it.
    OBJECT_EDITOR* CreateEditor(std::uint32_t kind, std::int32_t isNew, void* data);
    EditorFactory& Factory() { return factory_; }
    // Pushes a responder; null is never pushed. 0.
    std::int32_t PushEditor(INPUT_RESPONDER* editor);
    // Deletes editors of the known kinds, others are left alone; nothing
    // keeps a deleted editor, even one that queued itself on the way out.
    void DestroyEditor(INPUT_RESPONDER* editor);
    std::int32_t CaptureInput(INPUT_RESPONDER* editor);
    std::int32_t ReleaseInput();
    // Takes every editor above the base off the stack now; they are deleted
    // at the next editor update, never under their own call.
    std::int32_t CloseEditors();
    // Opens the editors of the queued selection now.
    std::int32_t OpenSelectionEditors();
    // Finishes the free-form creators on top of the stack.
    void StopFreeForm();
    INPUT_RESPONDER* FindEditorFor(const DRAWABLE_OBJECT* object);
    // Tells the editors of a page change and deletes those that finished.
    void OnPageChanged();
    // The base tool into Move Selection; false while a tool holds the
    // input or nothing but the base tool is open.
    bool StartMoveSelection();
    // A new area of the definition over what is open; the editor or null.
    INPUT_RESPONDER* StartArea(AreaDefinition* definition);
    // A new text, or a placed copy of a symbol, when a tool may start; else
    // the busy notice. Both redraw.
    void StartText(std::u16string_view text, const FontRecord& style);
    void StartSymbol(VNF_OBJECT_TG_BLOCK_OBJECT& block);
    // The objects with a selection, moved to the top or the bottom of the
    // drawing order, keeping their order among themselves.
    void BringToFront();
    void SendToBack();
    // A copy of the area named "Clone of " and its name, moved by a third
    // of its first side to the right and down, selected and left to the
    // base tool to place with the next press.
    void CloneArea(AREA_CONTAINER& source);
    // "Editing Area Properties" for the area, owned by the view: on OK the
    // area takes the definition and the area it is subtracted from, and the
    // document is modified; every area re-reads its display attributes
    // whatever the outcome.
    void EditAreaProperties(AREA_CONTAINER& area);

    void MoveSelections(const Point2D& delta);
    std::int32_t SetCursorStyle(std::int32_t style);
    void BeginSelectionMove();
    void EndSelectionMove();
    // Area editors drawing a new area, in the order they started.
    std::vector<INPUT_RESPONDER*>& AreaEditorsInProgress() { return areaEditorsInProgress_; }
    LOCATION& Cursor() { return cursor_; }
    // The document's object store; null before the controller is attached.
    ObjectStoreServices* Holder() const;

private:
    // Only the base tool is open (or not even that).
    bool BaseAlone() const { return cursor_.ResponderCount() <= 1; }
    bool TopIs(std::int32_t kind) const;
    // The base tool alone, or an area editor on top.
    bool MayStartTool() const { return BaseAlone() || TopIs(EditorKind::Area); }
    void StartTool(std::int32_t kind);
    void SelectAll(std::int32_t code);
    void ToggleFreeForm();
    void ChooseSymbol();
    void DestroyRemovalQueue();
    void OpenQueuedSelection();
    void BindObject(OBJECT_EDITOR& editor, std::uint32_t kind, std::int32_t isNew, void* data);
    USERINTERFACE* Ui() const;
    void Redraw() const;

    ComponentBlock* components_ = nullptr;
    WorldMembers* document_ = nullptr;
    bool attachedToUi_ = false;
    bool closeAllRequested_ = false;
    bool selectionQueued_ = false;
    std::vector<SELECTABLE_OBJECT*> selectionQueue_;
    std::vector<INPUT_RESPONDER*> removalQueue_;
    std::vector<INPUT_RESPONDER*> areaEditorsInProgress_;
    EditorFactory factory_;
    // Last: the editors it deletes may still call back into the lists.
    LOCATION cursor_{this};
};
