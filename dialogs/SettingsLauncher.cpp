/*
 * Runs the Preferences sheet over its owner and, if the user committed it, saves the document's
 * settings to the registry.
 */
#include "dialogs/SettingsLauncher.h"

#include "dialogs/SettingsWindow.h"
#include "document/World.h"

namespace {

constexpr std::int32_t PreferencesKind = 0;

} // namespace

bool RunPreferencesSheet(HINSTANCE instance, HWND owner, ComponentBlock* block)
{
    SettingsWindow sheet(block, u"Preferences");
    sheet.Create(instance, owner);
    // The answer is read after Create, which must therefore last until the sheet has closed.
    return sheet.WasCommitted();
}

std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST*, std::int32_t kind)
{
    if (kind != PreferencesKind || !RunPreferencesSheet(instance, owner, block))
        return 0;
    // Committed: the block has a document with settings.
    block->world->Members()->settings->SaveToRegistry();
    return 0;
}
