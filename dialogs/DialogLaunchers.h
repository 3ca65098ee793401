// The launchers of the document's dialogs. Each builds its dialog on its
// own stack, runs it modally over the owner, applies the result to the
// document of the block and returns 0. A block without a document skips
// what needs one.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/LinkedList.h"
#include "platform/types.h"
#include "shell/DocumentDialogs.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;
struct WorldMembers;
class AREA_CONTAINER;
class AreaDefinitionChoose;

// Kinds of SettingsDialog (DocumentDialogs.h); others open nothing.
std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection,
                               std::int32_t kind);
// Kinds of SketchDialog; 3 and those above 7 open nothing.
std::int32_t RunSketchDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, std::uint32_t kind);

// The Define Area sheet while RunSketchDialog shows it; null otherwise. A
// second Define Area while it is open does nothing.
AreaDefinitionChoose* GetActiveDefineAreaSheet();

// "Editing Area Properties" for an area of the document: on OK the area
// takes the definition and the area it is subtracted from, and the document
// is modified. Every area re-reads its display attributes in any case.
void EditAreaDefinition(HINSTANCE instance, HWND owner, ComponentBlock* block, AREA_CONTAINER& area);

// A text the Text Library gave: the landscape access code toggles the
// landscape guard of the settings in memory after a Yes; any other text,
// or the code answered No, starts a new text object in the style.
void PlaceLibraryText(HWND owner, WorldMembers& members, const std::u16string& text, const FontRecord& style);
// The registry value "LandscapeAccessCode" of the program's key, else the
// built-in code.
std::u16string LandscapeAccessCode();

// The program's dialogs for the input routers (InstallDocumentDialogs).
DocumentDialogs& ProgramDialogs();
