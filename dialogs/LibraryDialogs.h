// The text library, the symbol browser and the text list as their callers
// run them: each dialog built on the stack, run modally over the owner and
// read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;
class VNF_OBJECT_TG_BLOCK_OBJECT;

// "Text Library", started with an empty text: true when it was accepted,
// with its text and the style chosen in it.
bool RunTextLibraryDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, std::u16string& text,
                          FontRecord& style);
// "Text Library" on a text's string and font: true when it was accepted,
// both then the dialog's.
bool EditTextInLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block, std::u16string& text, FontRecord& font);
// "Symbols" on the document's symbol libraries: a copy of the symbol chosen
// with OK, for the document as it is after the dialog; null otherwise.
std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsBrowser(HINSTANCE instance, HWND owner,
                                                              ComponentBlock* block);
// "Text Edit" on the names, at the name: true when OK handed the edited
// names back.
bool RunTextListEditor(HINSTANCE instance, HWND owner, std::vector<std::u16string>& names,
                       const std::u16string& name);
