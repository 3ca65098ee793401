/*
 * Each dialog is a local object: Create runs it to its end over the owner, and the outcome is then
 * read from the object before it goes out of scope. Both text library entries share RunLibrary and
 * differ in what they load into the dialog first.
 */
#include "dialogs/LibraryDialogs.h"

#include "data/ComponentBlock.h"
#include "dialogs/IconsWindow.h"
#include "dialogs/TextEditWindow.h"
#include "dialogs/TextLibraryWindow.h"
#include "document/World.h"
#include "formats/DesktopBlock.h"

namespace {

bool RunLibrary(TextLibraryWindow& dialog, HINSTANCE instance, HWND owner, std::u16string& text, FontRecord& font)
{
    dialog.Create(instance, owner);
    if (!dialog.GetResult())
        return false;
    // Reached only after acceptance, so RunLibrary writes neither the text nor the font of a
    // cancelled dialog.
    dialog.GetText(text);
    font = dialog.font;
    return true;
}

} // namespace

bool RunTextLibraryDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, std::u16string& text,
                          FontRecord& style)
{
    TextLibraryWindow dialog(block, u"");
    return RunLibrary(dialog, instance, owner, text, style);
}

bool EditTextInLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block, std::u16string& text, FontRecord& font)
{
    TextLibraryWindow dialog(block, text);
    dialog.font = font;
    return RunLibrary(dialog, instance, owner, text, font);
}

std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsBrowser(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    WORLD* world = block ? block->world : nullptr;
    if (!world)
        return nullptr;
    IconsWindow browser(world->Members()->iconFolder, world->Members()->iconFavorites);
    browser.Create(instance, owner);
    // OK with no symbol selected ends like a cancel, with null.
    if (!browser.WasAccepted() || !browser.HasSelection())
        return nullptr;
    // The dialog's loop may have replaced the document.
    return browser.CreateSelectedSymbol(block->world);
}

bool RunTextListEditor(HINSTANCE instance, HWND owner, std::vector<std::u16string>& names, const std::u16string& name)
{
    // The record carries the address of the caller's vector, so nothing is copied back after the
    // dialog.
    TextListRecord record{&names, name};
    TextEditWindow editor(&record);
    editor.Create(instance, owner);
    return editor.GetResult();
}
