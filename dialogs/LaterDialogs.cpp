// The dialogs that plug in here: see LaterDialogs.h.
#include "dialogs/LaterDialogs.h"

#include "dialogs/AreaCalculations2.h"
#include "dialogs/AreaChoose.h"
#include "dialogs/ChoosePageWindow.h"
#include "dialogs/EditSelectionWindow.h"
#include "dialogs/LibraryDialogs.h"
#include "dialogs/PagePropWnd.h"
#include "dialogs/SettingsWindow.h"
#include "editing/AreaEdit.h"
#include "formats/DesktopBlock.h"

// The sheet object outlives its window, so whether it was committed can still be read after Create
// returns.
bool RunPreferencesSheet(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    SettingsWindow sheet(block, u"Preferences");
    sheet.Create(instance, owner);
    return sheet.WasCommitted();
}

void RunSelectionSheet(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection)
{
    // With no object selected there is no page to offer, so no sheet opens. The caller gets no
    // result either way; the sheet itself applies the changes to the objects.
    if (!selection || selection->Count() == 0)
        return;
    EditSelectionWindow sheet(selection, block, u"Settings & Defaults");
    sheet.Create(instance, owner);
}

bool RunChoosePage(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    ChoosePageWindow dialog(block);
    dialog.Create(instance, owner);
    return dialog.GetResult();
}

void RunCalculations(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    AreaCalculations2 view(block);
    view.Create(instance, owner);
}

// The dialog writes text and style straight into the choice, so a caller should look at accepted
// before using them.
TextLibraryChoice RunTextLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    TextLibraryChoice choice;
    choice.accepted = RunTextLibraryDialog(instance, owner, block, choice.text, choice.style);
    return choice;
}

// A result of 0 gives null, whatever area the chooser may hold. The area is read while the chooser
// still exists.
AREA_CONTAINER* RunChooseArea(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    AreaChoose chooser(block);
    chooser.Create(instance, owner);
    return chooser.GetResult() ? chooser.GetChosenArea() : nullptr;
}

// An editor of another type is left untouched and gives false. For an area editor, success is
// judged by the edit state after Reopen: only state 2 counts.
bool ReopenAreaOutline(OBJECT_EDITOR& areaEditor)
{
    auto* editor = dynamic_cast<AREA_EDIT*>(&areaEditor);
    if (!editor)
        return false;
    editor->Reopen();
    return editor->GetEditState() == 2;
}

// Returns 0 however the dialog ended, so the value tells a caller nothing about OK or Cancel.
std::int32_t RunPageProperties(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    PagePropWnd dialog(block);
    dialog.Create(instance, owner);
    return 0;
}

// The symbol handed back belongs to the caller.
std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbols(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    return RunSymbolsBrowser(instance, owner, block);
}

bool RunNameListEditor(HINSTANCE instance, HWND owner, std::vector<std::u16string>& names,
                       const std::u16string& name)
{
    return RunTextListEditor(instance, owner, names, name);
}
