// The dialogs of other steps that the launchers and the Name page open.
// Each function is the one place its dialog plugs in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/LinkedList.h"
#include "platform/types.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;
class AREA_CONTAINER;
class OBJECT_EDITOR;
class VNF_OBJECT_TG_BLOCK_OBJECT;

// What the Text Library gives back.
struct TextLibraryChoice {
    bool accepted = false;
    std::u16string text;
    // The style chosen in the dialog.
    FontRecord style{};
};

// "Preferences" (SettingsWindow) on the document's settings: true when the
// sheet committed them.
bool RunPreferencesSheet(HINSTANCE instance, HWND owner, ComponentBlock* block);
// "Settings & Defaults" (EditSelectionWindow) for the objects of the
// selection; the sheet applies its own changes.
void RunSelectionSheet(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection);
// "Set the page" (ChoosePageWindow): its result flag.
bool RunChoosePage(HINSTANCE instance, HWND owner, ComponentBlock* block);
// "Calculations" (AreaCalculations2).
void RunCalculations(HINSTANCE instance, HWND owner, ComponentBlock* block);
// "Text Library" (TextLibraryWindow), started with an empty text.
TextLibraryChoice RunTextLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block);
// "Choose Area" (AreaChoose): the area chosen, or null.
AREA_CONTAINER* RunChooseArea(HINSTANCE instance, HWND owner, ComponentBlock* block);
// Reopens the outline of the area an area editor was made for
// (AREA_EDIT::Reopen): false when it cannot.
bool ReopenAreaOutline(OBJECT_EDITOR& areaEditor);
// "Page Properties" (PagePropWnd); 0.
std::int32_t RunPageProperties(HINSTANCE instance, HWND owner, ComponentBlock* block);
// "Symbols" (IconsWindow) on the document's symbol library: a copy of the
// symbol chosen, or null.
std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbols(HINSTANCE instance, HWND owner, ComponentBlock* block);
// The name list editor "Text Edit" (TextEditWindow) over the names, at the
// name: true when it changed them.
bool RunNameListEditor(HINSTANCE instance, HWND owner, std::vector<std::u16string>& names,
                       const std::u16string& name);
