/*
 * Manages the stack of editors held by the drawing cursor and defers most opening and deleting to
 * the update after an input event. Finished editors collect in removalQueue_ and selected objects
 * in selectionQueue_; UpdateEditors handles a pending close-all first, then removals, then
 * openings. This lets an editor ask for its own removal while one of its methods is still running.
 * Attach has to come first, since it supplies the document and user interface and puts the base
 * editor at the bottom of the stack.
 */
#include "editing/ControlSelector.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/ComponentBlock.h"
#include "document/World.h"
#include "editing/InputResponder.h"
#include "editing/ObjectEditor.h"
#include "objects/AreaContainer.h"
#include "objects/SelectionPoint.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// The editor kind for a selected object; -1 for objects without an editor.
std::int32_t EditorKindFor(SELECTABLE_OBJECT& object)
{
    switch (object.GetTypeCode()) {
    case ObjectType::Line:
        return EditorKind::Line;
    case ObjectType::Arc:
        return EditorKind::Arc;
    case ObjectType::Rectangle:
        return EditorKind::Rectangle;
    case ObjectType::Circle:
        return EditorKind::Circle;
    case ObjectType::Area: {
        auto* area = dynamic_cast<AREA_CONTAINER*>(&object);
        // Areas are the one type with two editors, chosen by IsPolyline. If the cast fails, the
        // area editor's kind is returned.
        return area && area->IsPolyline() ? EditorKind::Poly : EditorKind::Area;
    }
    case ObjectType::Text:
    case ObjectType::Label:
        return EditorKind::Text;
    case ObjectType::Symbol:
        return EditorKind::Icon;
    default:
        return -1;
    }
}

bool IsOn(const std::vector<INPUT_RESPONDER*>& list, const INPUT_RESPONDER* responder)
{
    return std::find(list.begin(), list.end(), responder) != list.end();
}

} // namespace

CONTROL_SELECTOR::~CONTROL_SELECTOR()
{
    // Registration is undone only if Attach completed it. The selector slot is cleared only while
    // it still names this controller, so that a successor's entry survives.
    if (USERINTERFACE* ui = attachedToUi_ ? Ui() : nullptr) {
        ui->RemoveCommandReceiver(this);
        if (ui->GetControlSelector() == this)
            ui->SetControlSelector(nullptr);
    }
    // The cursor clears the input target itself; it must not be left to
    // a router that outlives it whichever way the controller was attached.
    if (USERINTERFACE* ui = Ui(); ui && ui->GetInputResponder() == static_cast<FOCII*>(&cursor_))
        ui->SetInputResponder(nullptr);
    // What is found through the members after a dialog must not be a
    // deleted controller.
    if (document_ && document_->tools == this)
        document_->tools = nullptr;
    areaEditorsInProgress_.clear();
    selectionQueue_.clear();
    // Finished editors already off the stack are deleted here; the cursor
    // deletes those still on it.
    std::vector<INPUT_RESPONDER*> queued = std::exchange(removalQueue_, {});
    // The queue was moved into a local because DestroyEditor erases from removalQueue_ and would
    // disturb a loop over it. The set keeps one pointer from being deleted twice.
    std::unordered_set<INPUT_RESPONDER*> deleted;
    for (INPUT_RESPONDER* editor : queued) {
        if (editor && !cursor_.IsOnStack(editor) && deleted.insert(editor).second)
            DestroyEditor(editor);
    }
}

ToolController* CONTROL_SELECTOR::Make()
{
    return new CONTROL_SELECTOR;
}

CONTROL_SELECTOR* CONTROL_SELECTOR::Current(const ComponentBlock* components)
{
    WORLD* world = components ? components->world : nullptr;
    return world ? world->Members()->tools : nullptr;
}

void CONTROL_SELECTOR::Attach(ComponentBlock* components, WorldMembers* members)
{
    components_ = components;
    document_ = members;
    // Only the controller the document itself names may enter the tools slot; any other leaves the
    // present entry alone.
    if (document_ && document_->controller == this)
        document_->tools = this;
    // The cursor is attached before it becomes the input target, so no event can reach it without
    // its components.
    cursor_.Attach(components, members);
    USERINTERFACE* ui = Ui();
    if (!ui)
        return;
    ui->SetInputResponder(&cursor_);
    // Without a world screen the cursor remains the input target, but no commands are received and
    // no base editor is opened. attachedToUi_ stays false, so the destructor skips the matching
    // removal.
    if (!components_->worldScreen)
        return;
    ui->AddCommandReceiver(this);
    ui->SetControlSelector(this);
    attachedToUi_ = true;
    PushEditor(CreateEditor(EditorKind::Default, 1, nullptr));
}

USERINTERFACE* CONTROL_SELECTOR::Ui() const
{
    return components_ ? components_->userInterface : nullptr;
}

ObjectStoreServices* CONTROL_SELECTOR::Holder() const
{
    return document_ ? document_->holder : nullptr;
}

void CONTROL_SELECTOR::Redraw() const
{
    if (WORLDSCREEN* screen = components_ ? components_->worldScreen : nullptr)
        screen->Redraw();
}

bool CONTROL_SELECTOR::TopIs(std::int32_t kind) const
{
    INPUT_RESPONDER* top = cursor_.TopResponder();
    return top && top->GetKind() == kind;
}

// Stack.

std::int32_t CONTROL_SELECTOR::PushEditor(INPUT_RESPONDER* editor)
{
    // An empty entry would count as an open editor and block every tool.
    if (editor)
        cursor_.PushResponder(editor);
    return 0;
}

void CONTROL_SELECTOR::QueueRemoval(INPUT_RESPONDER* editor)
{
    if (editor && !IsOn(removalQueue_, editor))
        removalQueue_.push_back(editor);
}

void CONTROL_SELECTOR::DestroyEditor(INPUT_RESPONDER* editor)
{
    if (!editor)
        return;
    const std::int32_t kind = editor->GetKind();
    // Returning here leaves an editor of an unknown kind undeleted and wherever it is on the
    // stack.
    if (kind < EditorKind::Default || kind > EditorKind::Icon)
        return;
    // Nothing may still reach it.
    cursor_.RemoveResponder(editor);
    // The list holds plain pointers, so the entry has to go before the editor is deleted.
    std::erase(areaEditorsInProgress_, editor);
    delete editor;
    // Its destructor may have finished it once more.
    std::erase(removalQueue_, editor);
}

std::int32_t CONTROL_SELECTOR::CaptureInput(INPUT_RESPONDER* editor)
{
    cursor_.CaptureInput(editor);
    return 0;
}

std::int32_t CONTROL_SELECTOR::ReleaseInput()
{
    return cursor_.ReleaseInput();
}

void CONTROL_SELECTOR::RequestCloseEditors()
{
    if (ObjectStoreServices* holder = Holder())
        holder->DeselectAll();
    closeAllRequested_ = true;
}

std::int32_t CONTROL_SELECTOR::CloseEditors()
{
    // Clearing the flag cancels a pending close-all; otherwise the next update would also abort
    // editors opened after this call.
    closeAllRequested_ = false;
    // The caller may be one of these editors (an object command from its
    // menu): they leave the stack and the capture now and are deleted after
    // the input event.
    while (cursor_.ResponderCount() > 1) {
        INPUT_RESPONDER* top = cursor_.PopResponder();
        if (top && top->GetKind() != EditorKind::Default)
            QueueRemoval(top);
    }
    return 0;
}

void CONTROL_SELECTOR::UpdateEditors()
{
    if (closeAllRequested_) {
        // Cleared before the aborts, so a close-all requested by one of them is kept for the next
        // update.
        closeAllRequested_ = false;
        while (cursor_.ResponderCount() > 1) {
            INPUT_RESPONDER* top = cursor_.PopResponder();
            if (!top || top->GetKind() == EditorKind::Default)
                continue;
            top->Abort();
            // Off the stack it must be deleted even if its abort did not
            // finish it.
            QueueRemoval(top);
        }
    }
    // Removal comes before opening, so new editors are pushed onto a stack already rid of the
    // finished ones.
    DestroyRemovalQueue();
    OpenQueuedSelection();
}

void CONTROL_SELECTOR::DestroyRemovalQueue()
{
    // Deleting an editor may queue another; each goes once.
    while (!removalQueue_.empty()) {
        // The entry is taken off the list before any work on it, and no iterator is held, because
        // deleting an editor can change the queue.
        INPUT_RESPONDER* editor = removalQueue_.front();
        removalQueue_.erase(removalQueue_.begin());
        cursor_.RemoveResponder(editor);
        if (editor->GetKind() != EditorKind::Default)
            DestroyEditor(editor);
    }
}

void CONTROL_SELECTOR::OpenQueuedSelection()
{
    if (!selectionQueued_)
        return;
    // Cleared before any editor opens, so a selection made while opening sets it again and waits
    // for a later call.
    selectionQueued_ = false;
    // Opening an editor may select again and refill the queue.
    const std::vector<SELECTABLE_OBJECT*> objects = std::exchange(selectionQueue_, {});
    for (SELECTABLE_OBJECT* object : objects) {
        const std::int32_t kind = EditorKindFor(*object);
        // A kind of -1 is skipped, so objects without an editor stay selected but open nothing.
        // The 0 says that the object already exists.
        if (kind >= 0)
            PushEditor(CreateEditor(static_cast<std::uint32_t>(kind), 0, object));
    }
}

std::int32_t CONTROL_SELECTOR::OpenSelectionEditors()
{
    OpenQueuedSelection();
    return 0;
}

void CONTROL_SELECTOR::SelectObjects(LLIST handles)
{
    // An empty list leaves an earlier queued selection in place, whereas a non-empty one replaces
    // it.
    if (handles.Count() == 0)
        return;
    selectionQueue_.clear();
    for (void* item = handles.First(); item; item = handles.Next()) {
        const auto* handle = static_cast<const SELECTION_POINT*>(item);
        SELECTABLE_OBJECT* owner = handle ? handle->Owner() : nullptr;
        LLIST selected;
        // Only the nonzero result decides whether the owner is queued; the list passed along is
        // not read afterwards.
        if (owner && owner->SelectByHandle(handle, selected) != 0)
            selectionQueue_.push_back(owner);
    }
    // Set even if no owner accepted the selection; the next update then finds an empty queue and
    // opens nothing.
    selectionQueued_ = true;
}

void CONTROL_SELECTOR::StopFreeForm()
{
    // Stops at the first editor of another kind, so free-form editors lower in the stack are
    // untouched. TopIs also guarantees that the popped pointer is not null.
    while (TopIs(EditorKind::FreeForm)) {
        INPUT_RESPONDER* top = cursor_.PopResponder();
        top->Finish();
        // Queued here in case Finish did not do so; QueueRemoval ignores a repeat.
        QueueRemoval(top);
    }
}

INPUT_RESPONDER* CONTROL_SELECTOR::FindEditorFor(const DRAWABLE_OBJECT* object)
{
    return cursor_.FindResponderByObject(object);
}

void CONTROL_SELECTOR::OnPageChanged()
{
    cursor_.NotifyPageChanged();
    // Only removals are handled at this point; a queued selection stays for the next
    // UpdateEditors.
    DestroyRemovalQueue();
}

std::int32_t CONTROL_SELECTOR::GetEditorDepth()
{
    return cursor_.ResponderCount();
}

void CONTROL_SELECTOR::StackCommand(std::int32_t action)
{
    cursor_.StackCommand(action);
}

bool CONTROL_SELECTOR::StartMoveSelection()
{
    // A refusal comes before any change, so the caller can try something else.
    if (cursor_.CapturedResponder() || BaseAlone())
        return false;
    StackCommand(2);
    Redraw();
    return true;
}

// The cursor.

INT_STATE_MULTIFONTTEXT* CONTROL_SELECTOR::GetStatusText()
{
    // The pointer refers to a member of this controller and is valid only as long as the
    // controller lives.
    return &cursor_;
}

void CONTROL_SELECTOR::CenterLocation()
{
    WORLDSCREEN* screen = components_ ? components_->worldScreen : nullptr;
    // With no screen there is no view centre to read, and the location stays as it was.
    if (!screen)
        return;
    Point2D centre;
    screen->GetViewCenter(centre);
    cursor_.SetLocation(centre, LocationSource::Set);
    Redraw();
}

std::int32_t CONTROL_SELECTOR::MoveLocation(const Point2D& location, std::int32_t source)
{
    // Unlike CenterLocation, this requests no redraw of its own.
    cursor_.SetLocation(location, source);
    return 0;
}

const Point2D* CONTROL_SELECTOR::GetLocation()
{
    return cursor_.GetLocation();
}

void CONTROL_SELECTOR::MoveSelections(const Point2D& delta)
{
    cursor_.MoveSelections(delta);
}

std::int32_t CONTROL_SELECTOR::SetCursorStyle(std::int32_t style)
{
    return cursor_.SetCursorStyle(style);
}

std::int32_t CONTROL_SELECTOR::SetUnit(std::int32_t unit)
{
    return cursor_.SetUnit(unit);
}

std::int32_t CONTROL_SELECTOR::GetUnit()
{
    return cursor_.GetUnit();
}

void CONTROL_SELECTOR::BeginSelectionMove()
{
    // The moving flag is raised first, so it is already set when the cursor goes to the selection.
    // It stays set until EndSelectionMove, so the two calls must be paired.
    cursor_.SetMovingSelection(true);
    cursor_.MoveToSelection();
}

void CONTROL_SELECTOR::EndSelectionMove()
{
    cursor_.SetMovingSelection(false);
}
