// The launcher of the settings sheets, which the input router calls for the
// Preferences command.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"
#include "objects/ComponentBlock.h"
#include "platform/types.h"

// "Preferences" on the settings of the block's document, modal over the
// owner: true when the sheet committed them.
bool RunPreferencesSheet(HINSTANCE instance, HWND owner, ComponentBlock* block);

// Kind 0 runs the Preferences sheet and saves the settings it committed
// to the registry. The selection's sheet (kind 1) is not part of the
// program yet: it and every other kind open nothing. Always 0.
std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection,
                               std::int32_t kind);
