// The Font dialog ("Font") on its own, as the Text Library opens it: the
// one place it plugs in.
#pragma once

#include "objects/StyleRecords.h"
#include "platform/types.h"

struct ComponentBlock;

// Runs the dialog on the font: true when the user applied it, and the font
// then holds the choice. Until the Font dialog is part of the program
// nothing opens, and the answer is false.
bool RunFontDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, FontRecord& font);
