/*
 * Launches the program's dialogs and carries their results into the document of a ComponentBlock.
 * RunSettingsDialog and RunSketchDialog choose a launcher by kind, and ProgramDocumentDialogs
 * offers the same functions through the DocumentDialogs interface. The area sheets work on an
 * AreaDefinitionModel built from the document; once the sheet is closed, an accepted definition is
 * used and the areas then refresh their display attributes. Launchers that need the controller or
 * the settings after a dialog fetch them only when it has closed.
 */
#include "dialogs/DialogLaunchers.h"

#include <optional>
#include <vector>

#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "data/ComponentBlock.h"
#include "data/ProgramRegistry.h"
#include "data/SketchSettings.h"
#include "dialogs/AreaDefinitionChoose.h"
#include "dialogs/AreaDefinitionModel.h"
#include "dialogs/AreaReOpenWnd.h"
#include "dialogs/EditorDialogs.h"
#include "dialogs/LaterDialogs.h"
#include "dialogs/LibraryDialogs.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "editing/ObjectEditor.h"
#include "formats/DesktopBlock.h"
#include "objects/AreaContainer.h"
#include "platform/dialog.h"

namespace {

constexpr const char16_t* EditingCaption = u"Editing Area Properties";
// A setting since it left the code; the text it always had is the default.
constexpr const char16_t* LandscapeCodeValue = u"LandscapeAccessCode";
constexpr const char16_t* BuiltInLandscapeCode = u"Tr9ok4v";
constexpr DWORD MaxLandscapeCodeBytes = 1024;

// Points to a sheet on DefineArea's stack, so it must be null again before that sheet goes out of
// scope. The sheet of EditAreaDefinition is not recorded here.
AreaDefinitionChoose* activeDefineSheet = nullptr;

WORLD* WorldOf(const ComponentBlock* block)
{
    return block ? block->world : nullptr;
}

// The document's parts as they are now: a dialog's loop may have replaced
// the document's controller and store.
WorldMembers* MembersOf(const ComponentBlock* block)
{
    WORLD* world = WorldOf(block);
    return world ? world->Members() : nullptr;
}

// The area-code tree, the display attributes, the drawing's areas, the
// settings and the table.
AreaDefinitionModel ModelOf(WORLD& world)
{
    WorldMembers& members = *world.Members();
    AreaDefinitionModel::Definitions tree;
    // Without a definition table the tree stays empty and the model is still built.
    if (members.areaDefinitions)
        tree = members.areaDefinitions->Table().Members();
    std::vector<AREA_CONTAINER*> areas;
    if (OBJECT_HOLDER* holder = world.Holder()) {
        LLIST listed;
        holder->ListAreas(listed);
        // The list hands out untyped pointers, so this cast holds only as long as ListAreas enters
        // AREA_CONTAINER pointers.
        for (void* item = listed.First(); item; item = listed.Next())
            areas.push_back(static_cast<AREA_CONTAINER*>(item));
    }
    const AreaAttributeMap noAttributes;
    AreaDefinitionModel model(tree, members.areaAttributes ? *members.areaAttributes : noAttributes, areas);
    // The constructor reads the tree before the next line moves it away; in the other order it
    // would be given a moved-from tree.
    model.allDefinitions = std::move(tree);
    // The settings and the table are the document's own objects, reached through pointers, so a
    // change made through the model is a change to the document.
    model.settings = members.settings;
    model.definitionTable = members.areaDefinitions;
    return model;
}

// Every area re-reads its display attributes, from the document's map
// brought up to what the Display page wrote to the attribute file.
void ApplyAreaAttributes(const ComponentBlock* block, const AreaDefinitionModel& model)
{
    WORLD* world = WorldOf(block);
    if (!world)
        return;
    WorldMembers& members = *world->Members();
    // The model's attributes replace the document's map only when the settings ask for display per
    // device. Otherwise the map stays as it is, and the areas still apply it below.
    if (members.areaAttributes && model.settings && model.settings->perDeviceAreaDisplay)
        *members.areaAttributes = model.attributes;
    if (OBJECT_HOLDER* holder = world->Holder())
        holder->ApplyAreaAttributes();
}

// The new area's definition before the sheet: the settings' label font,
// free-form pen and auto-post choices, adding to the totals.
void PrepareNewDefinition(AreaDefinition& definition, const SKETCH_SETTINGS* settings)
{
    // Set before the settings are tested, so that a document without settings also gets an area
    // that adds to the totals.
    definition.positive = 1;
    if (!settings)
        return;
    definition.dimensionFont = settings->textFont;
    definition.labelFont = settings->textFont;
    definition.linePen = settings->freeFormPen;
    definition.postName = settings->autoPostAreaName;
    definition.postAreaCalc = settings->autoPostAreaCalculation;
    definition.postCode = settings->autoPostAreaCode;
}

void StartDefinedArea(const ComponentBlock* block, AreaDefinitionModel& model)
{
    // Looked up after the sheet has closed, so the area starts in the controller that is current
    // by then.
    CONTROL_SELECTOR* controller = CONTROL_SELECTOR::Current(block);
    if (!controller)
        return;
    INPUT_RESPONDER* editor = controller->StartArea(&model.definition);
    // The area editor gives the outline it draws, not its area.
    auto* shape = editor ? dynamic_cast<AREA_SHAPE_OBJECT*>(editor->GetEditedObject()) : nullptr;
    // A missing editor, an edited object of another type or an outline without a container leaves
    // the parent area unset; the editor that was started carries on.
    if (shape && shape->GetContainer())
        shape->GetContainer()->SetParentArea(model.subtractFrom);
}

void DefineArea(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    WORLD* world = WorldOf(block);
    // The modal sheet runs a message loop, through which this function can be entered again. A
    // second run would overwrite the pointer to the first sheet and then clear it while that sheet
    // is still open.
    if (activeDefineSheet || !world)
        return;
    AreaDefinitionModel model = ModelOf(*world);
    PrepareNewDefinition(model.definition, model.settings);
    bool accepted = false;
    {
        // The inner scope ends the sheet, which holds a pointer to the model, before the model is
        // used to start the area.
        AreaDefinitionChoose sheet(&model, DefineAreaCaption);
        activeDefineSheet = &sheet;
        sheet.Create(instance, owner);
        accepted = sheet.IsAccepted();
        activeDefineSheet = nullptr;
    }
    if (accepted)
        StartDefinedArea(block, model);
    // Runs after Cancel as well, because the Display page may already have written its choices.
    ApplyAreaAttributes(block, model);
}

void SetPage(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    // A zero result ends here, and the controller is not told of a page change.
    if (!RunChoosePage(instance, owner, block))
        return;
    if (CONTROL_SELECTOR* controller = CONTROL_SELECTOR::Current(block))
        controller->OnPageChanged();
}

void PlaceText(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    const TextLibraryChoice choice = RunTextLibrary(instance, owner, block);
    // Fetched after the library has closed, not before; the document may have new parts by then,
    // or none.
    WorldMembers* members = MembersOf(block);
    if (choice.accepted && members)
        PlaceLibraryText(owner, *members, choice.text, choice.style);
}

void ReopenArea(const ComponentBlock* block, AREA_CONTAINER& area)
{
    CONTROL_SELECTOR* controller = CONTROL_SELECTOR::Current(block);
    OBJECT_EDITOR* editor = controller ? controller->CreateEditor(EditorKind::Area, 0, &area) : nullptr;
    if (!editor)
        return;
    // An editor created here has to go back to the controller on both paths: pushed when the
    // outline could be reopened, destroyed when it could not. Returning without either would leave
    // it behind.
    if (ReopenAreaOutline(*editor))
        controller->PushEditor(editor);
    else
        controller->DestroyEditor(editor);
}

void SelectArea(const ComponentBlock* block, AREA_CONTAINER& area)
{
    WorldMembers* members = MembersOf(block);
    if (members && members->controller)
        members->controller->SelectObjects(area.GetHandles());
}

// Choose Area, then what the kind does with the area chosen.
void ChooseArea(HINSTANCE instance, HWND owner, ComponentBlock* block, std::uint32_t kind)
{
    // Null means that no area was chosen, and nothing follows.
    AREA_CONTAINER* area = RunChooseArea(instance, owner, block);
    if (!area)
        return;
    // RunSketchDialog passes just three kinds, so the last branch stands for SelectArea.
    if (kind == SketchDialog::ReopenArea)
        ReopenArea(block, *area);
    else if (kind == SketchDialog::AreaProperties)
        EditAreaDefinition(instance, owner, block, *area);
    else
        SelectArea(block, *area);
}

// Adapts the free launchers to the DocumentDialogs interface and holds no state of its own. Where
// a method has the same name as the function it forwards to, the leading :: is essential: without
// it the name would find the method itself, which for matching arguments means endless recursion.
class ProgramDocumentDialogs : public DocumentDialogs {
public:
    std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection,
                                   std::int32_t kind) override
    {
        return ::RunSettingsDialog(instance, owner, block, selection, kind);
    }
    std::int32_t RunSketchDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, std::uint32_t kind) override
    {
        return ::RunSketchDialog(instance, owner, block, kind);
    }
    bool IsDefineAreaSheetOpen() override { return GetActiveDefineAreaSheet() != nullptr; }
    void EditAreaProperties(HINSTANCE instance, HWND owner, ComponentBlock* block, AREA_CONTAINER& area) override
    {
        EditAreaDefinition(instance, owner, block, area);
    }
    std::int32_t RunPagePropertiesDialog(HINSTANCE instance, HWND owner, ComponentBlock* block) override
    {
        return RunPageProperties(instance, owner, block);
    }
    std::int32_t RunEditAreaDialog(HINSTANCE instance, HWND owner) override
    {
        AreaReOpenWnd question;
        question.Create(instance, owner);
        // The window is a local object that outlives its dialog, so the answer can still be read
        // after Create returns.
        return question.result;
    }
    std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog(HINSTANCE instance, HWND owner,
                                                                 ComponentBlock* block) override
    {
        return RunSymbols(instance, owner, block);
    }
    std::int32_t RunArcSolveDialog(HINSTANCE instance, HWND owner, ArcSolveData& data, DistoDevice* meter) override
    {
        return ::RunArcSolveDialog(instance, owner, data, meter);
    }
    std::int32_t RunTurnDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, TurnRecord& record) override
    {
        WorldMembers* members = MembersOf(block);
        // The dialog needs settings by reference, so without a document or its settings it is not
        // opened and the answer is 0.
        return members && members->settings ? ::RunTurnDialog(instance, owner, record, *members->settings) : 0;
    }
    std::int32_t EditTextInLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block, std::u16string& text,
                                   FontRecord& font) override
    {
        return ::EditTextInLibrary(instance, owner, block, text, font) ? 1 : 0;
    }
};

} // namespace

std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection,
                               std::int32_t kind)
{
    if (kind == SettingsDialog::Preferences) {
        // Only a nonzero result saves the settings, and they are looked up after the sheet has
        // closed.
        if (RunPreferencesSheet(instance, owner, block))
            if (WorldMembers* members = MembersOf(block); members && members->settings)
                members->settings->SaveToRegistry();
    } else if (kind == SettingsDialog::Selection) {
        RunSelectionSheet(instance, owner, block, selection);
    }
    return 0;
}

std::int32_t RunSketchDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, std::uint32_t kind)
{
    switch (kind) {
    case SketchDialog::Page:
        SetPage(instance, owner, block);
        break;
    case SketchDialog::DefineArea:
        DefineArea(instance, owner, block);
        break;
    case SketchDialog::Calculations:
        RunCalculations(instance, owner, block);
        break;
    case SketchDialog::TextLibrary:
        PlaceText(instance, owner, block);
        break;
    // These three share the area chooser; the kind is passed on to decide what happens to the area
    // picked.
    case SketchDialog::ReopenArea:
    case SketchDialog::AreaProperties:
    case SketchDialog::SelectArea:
        ChooseArea(instance, owner, block, kind);
        break;
    default:
        break;
    }
    return 0;
}

AreaDefinitionChoose* GetActiveDefineAreaSheet()
{
    return activeDefineSheet;
}

void EditAreaDefinition(HINSTANCE instance, HWND owner, ComponentBlock* block, AREA_CONTAINER& area)
{
    WORLD* world = WorldOf(block);
    if (!world)
        return;
    AreaDefinitionModel model = ModelOf(*world);
    AREA_SHAPE_OBJECT& shape = area.Member();
    // The area's present definition goes in as the starting point, while the edited one comes back
    // in model.definition. Until OK the area itself is not touched here.
    model.initialDefinition = shape.GetDefinition();
    model.editedAreaId = shape.AreaIdRef();
    bool accepted = false;
    {
        // The sheet starts from the area's whole definition.
        AreaDefinitionChoose sheet(&model, EditingCaption);
        sheet.Create(instance, owner);
        accepted = sheet.IsAccepted();
    }
    // Cancel leaves definition, parent and modified state alone, yet the attributes are still
    // applied below.
    if (accepted) {
        area.SetDefinition(model.definition);
        area.SetParentArea(model.subtractFrom);
        world->SetModified();
    }
    ApplyAreaAttributes(block, model);
}

std::u16string LandscapeAccessCode()
{
    const std::optional<std::u16string> code = ReadProgramText(LandscapeCodeValue, MaxLandscapeCodeBytes);
    // A missing value and an empty one both fall back to the built-in text.
    return code && !code->empty() ? *code : std::u16string(BuiltInLandscapeCode);
}

void PlaceLibraryText(HWND owner, WorldMembers& members, const std::u16string& text, const FontRecord& style)
{
    // The whole text has to match exactly, including case and blanks. Without settings there is
    // nothing to toggle, and the text is placed like any other.
    if (members.settings && text == LandscapeAccessCode()) {
        SKETCH_SETTINGS& settings = *members.settings;
        // The question offers the opposite of the present state: with landscapeLocked at 1 it asks
        // about enabling, and Yes stores 0.
        const bool locked = settings.landscapeLocked != 0;
        const int answer = MessageBoxW(
            owner, locked ? u"Do you want to enable landscape mode?" : u"Do you want to disable landscape mode?",
            locked ? u"Enable landscape mode?" : u"Disable landscape mode?", MB_YESNO);
        // Kept in memory, where the main frame reads it; the next save of the
        // settings stores it.
        if (answer == IDYES) {
            settings.landscapeLocked = locked ? 0 : 1;
            return;
        }
    }
    if (members.tools)
        members.tools->StartText(text, style);
}

DocumentDialogs& ProgramDialogs()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static ProgramDocumentDialogs dialogs;
    return dialogs;
}
