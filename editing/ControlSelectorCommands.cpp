// The tool commands and the object commands of the tool controller.
#include <memory>

#include "data/ComponentBlock.h"
#include "data/DocumentMessages.h"
#include "editing/ControlSelector.h"
#include "editing/InputResponder.h"
#include "editing/ObjectEditor.h"
#include "formats/DesktopBlock.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

// ShowBusyNotice shows this text for any top editor but Free Form, which has its own text because
// its button, not Esc, is the way out.
constexpr std::u16string_view BusyText = u"Another operation may be active.  Tap 'Esc' on the keyboard and try again.";
constexpr std::u16string_view FreeFormBusyText = u"Free Form is on. Tap the Free Form button to proceed.";

// A Symbols browser is open; a second Symbols command waits for it.
bool symbolsDialogOpen = false;

// A dialog runs a message loop of its own, in which the document may be
// replaced: what follows it goes to the document's current controller,
// reached through the shell's components, which outlive documents. Without
// a document root nothing can replace the caller.
CONTROL_SELECTOR* CurrentController(const ComponentBlock* components, CONTROL_SELECTOR* caller)
{
    // The result can be null when a document root exists but has no controller, so callers test it
    // before use.
    return components && components->world ? CONTROL_SELECTOR::Current(components) : caller;
}

void RedrawView(const ComponentBlock* components)
{
    if (WORLDSCREEN* screen = components ? components->worldScreen : nullptr)
        screen->Redraw();
}

void RunSketchDialog(const ComponentBlock* components, std::int32_t kind)
{
    // Works from the components rather than a controller, so nothing here depends on the caller
    // once the dialog has run.
    if (USERINTERFACE* ui = components ? components->userInterface : nullptr)
        ui->RunSketchDialog(kind);
}

} // namespace

std::int32_t CONTROL_SELECTOR::ShowBusyNotice()
{
    // TopIs picks the text: with Free Form on top the user is sent to its button, which
    // ToggleFreeForm answers by stopping it.
    DocumentMessage message;
    message.text = TopIs(EditorKind::FreeForm) ? FreeFormBusyText : BusyText;
    message.caption = u"Notice";
    return static_cast<std::int32_t>(ShowDocumentMessage(message));
}

// Maps a command code to a tool, a dialog or a letter for the cursor. Codes come from outside and
// also from the base tool, whose letters I, S and T call this directly. A case that runs a dialog
// finishes through the local components or CurrentController, since this object may have been
// destroyed in the dialog's loop.
void CONTROL_SELECTOR::Receive(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t code, std::int32_t /*d*/)
{
    // Kept apart from the members: after a dialog this controller may be gone.
    ComponentBlock* const components = components_;
    switch (code) {
    case ToolCommand::ReopenClosedArea:
        // Reopening needs the base tool alone on the stack; otherwise the busy notice takes the
        // dialog's place and the cursor style stays as it was.
        if (!BaseAlone()) {
            ShowBusyNotice();
        } else {
            RunSketchDialog(components, SketchDialog::ReopenArea);
            // The style is set on the controller found after the dialog, which need not be the one
            // that received the command.
            if (CONTROL_SELECTOR* current = CurrentController(components, this))
                current->SetCursorStyle(0);
        }
        RedrawView(components);
        return;
    case ToolCommand::AreaProperties:
        if (!BaseAlone())
            ShowBusyNotice();
        else
            RunSketchDialog(components, SketchDialog::AreaProperties);
        RedrawView(components);
        return;
    case ToolCommand::MoveSelection:
        StartMoveSelection();
        return;
    case ToolCommand::SelectAll:
    case ToolCommand::SelectArea:
        SelectAll(code);
        return;
    case ToolCommand::PageProperties:
        if (USERINTERFACE* ui = Ui())
            ui->RunPagePropertiesDialog();
        return;
    case ToolCommand::Circle:
        StartTool(EditorKind::Circle);
        return;
    case ToolCommand::Box:
        StartTool(EditorKind::Rectangle);
        return;
    case ToolCommand::Arc:
        StartTool(EditorKind::Arc);
        return;
    case ToolCommand::Line:
        StartTool(EditorKind::Line);
        return;
    case ToolCommand::MultiLine:
        StartTool(EditorKind::Poly);
        return;
    case ToolCommand::TextLibrary:
        // An open text editor gets first claim on the command. If it takes it, no second dialog
        // runs and MayStartTool is not asked.
        if (cursor_.AreEditorsOpen() && cursor_.ForwardToTextEditor()) {
            RedrawView(components);
            return;
        }
        if (MayStartTool())
            RunSketchDialog(components, SketchDialog::TextLibrary);
        else
            ShowBusyNotice();
        RedrawView(components);
        return;
    case ToolCommand::FreeForm:
        ToggleFreeForm();
        return;
    case ToolCommand::DefineArea:
        if (MayStartTool())
            RunSketchDialog(components, SketchDialog::DefineArea);
        else
            ShowBusyNotice();
        RedrawView(components);
        return;
    case ToolCommand::AutoClose:
        // Sent as if the letter had been typed, so the responders on the cursor's stack decide
        // what it does.
        cursor_.OnChar(u'A');
        return;
    case ToolCommand::CenterCursor:
        CenterLocation();
        return;
    case ToolCommand::Symbol:
        ChooseSymbol();
        return;
    case ToolCommand::AreaKey:
        // The letter goes out just when an area editor is on top. Without this test the base tool
        // could receive M, which it reads as its move letter.
        if (cursor_.AreEditorsOpen() && TopIs(EditorKind::Area))
            cursor_.OnChar(u'M');
        return;
    default:
        // Types, and the document root's codes.
        return;
    }
}

// Starts a drawing tool on a new object: the 1 asks CreateEditor for a new one, and the null data
// leaves that object without starting values.
void CONTROL_SELECTOR::StartTool(std::int32_t kind)
{
    if (MayStartTool())
        PushEditor(CreateEditor(static_cast<std::uint32_t>(kind), 1, nullptr));
    else
        ShowBusyNotice();
    Redraw();
}

void CONTROL_SELECTOR::ToggleFreeForm()
{
    // Tested before StartTool, so that the same button turns Free Form off again, as the busy
    // notice promises.
    if (TopIs(EditorKind::FreeForm)) {
        StopFreeForm();
        return;
    }
    StartTool(EditorKind::FreeForm);
}

// Serves both selection commands: SelectArea asks through a dialog, and the other code selects
// everything on the page and opens the matching editors.
void CONTROL_SELECTOR::SelectAll(std::int32_t code)
{
    ComponentBlock* const components = components_;
    // A responder that has captured the input is in the middle of a gesture; its editors are left
    // open and the user is told.
    if (cursor_.CapturedResponder()) {
        ShowBusyNotice();
        RedrawView(components);
        return;
    }
    // The request marks the editors and CloseEditors carries it out at once. The base is then
    // tested again, because an editor still open rules out a new selection.
    if (!BaseAlone()) {
        RequestCloseEditors();
        CloseEditors();
    }
    if (BaseAlone()) {
        if (code == ToolCommand::SelectArea) {
            if (!Holder())
                return;
            RunSketchDialog(components, SketchDialog::SelectArea);
        } else if (ObjectStoreServices* holder = Holder()) {
            // The selection comes first, since the editors opened next are those of the selected
            // objects.
            holder->SelectAllOnPage();
            OpenSelectionEditors();
        }
    }
    RedrawView(components);
}

void CONTROL_SELECTOR::ChooseSymbol()
{
    USERINTERFACE* ui = Ui();
    // The flag lives outside the controller, so it also stops a second browser when the document,
    // and its controller, were replaced while the first was open.
    if (symbolsDialogOpen || !ui)
        return;
    ComponentBlock* const components = components_;
    symbolsDialogOpen = true;
    std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> chosen = ui->RunSymbolsDialog();
    symbolsDialogOpen = false;
    // From here on everything goes through current; touching a member of this object could reach
    // freed memory.
    CONTROL_SELECTOR* current = CurrentController(components, this);
    if (!chosen || !current)
        return;
    // Asked after the dialog, not before, because the state that counts is that of the current
    // controller once the user has chosen.
    if (current->MayStartTool()) {
        // The block joins the store before the editor is made from it. The local pointer frees the
        // chosen block when this function returns.
        if (ObjectStoreServices* holder = current->Holder())
            holder->AddBlock(*chosen);
        current->PushEditor(current->CreateEditor(EditorKind::Icon, 1, chosen.get()));
    } else {
        current->ShowBusyNotice();
    }
    RedrawView(components);
}

// Pushes without asking MayStartTool, so an area can start over another area, which CreateEditor
// answers with a mode of its own. The result is null when no area object could be made.
INPUT_RESPONDER* CONTROL_SELECTOR::StartArea(AreaDefinition* definition)
{
    OBJECT_EDITOR* editor = CreateEditor(EditorKind::Area, 1, definition);
    PushEditor(editor);
    return editor;
}

void CONTROL_SELECTOR::StartText(std::u16string_view text, const FontRecord& style)
{
    if (MayStartTool()) {
        // Lives on the stack, so the editor must take what it needs during CreateEditor;
        // BindObject copies the text into a string of its own there.
        NewTextData start{text, style};
        PushEditor(CreateEditor(EditorKind::Text, 1, &start));
    } else {
        ShowBusyNotice();
    }
    Redraw();
}

// The direct form of ChooseSymbol: the caller already has the block and keeps ownership, and no
// dialog stands between the test and the push.
void CONTROL_SELECTOR::StartSymbol(VNF_OBJECT_TG_BLOCK_OBJECT& block)
{
    if (MayStartTool()) {
        if (ObjectStoreServices* holder = Holder())
            holder->AddBlock(block);
        PushEditor(CreateEditor(EditorKind::Icon, 1, &block));
    } else {
        ShowBusyNotice();
    }
    Redraw();
}
