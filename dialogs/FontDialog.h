// The Font dialog ("Font") on its own, as the Text Library opens it.
#pragma once

#include "platform/types.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;

// Runs the dialog on the font: true when the user applied it, and the font
// then holds the choice with its own escapement (the dialog shows the font
// upright, the text keeps its rotation); false, and the font as it was,
// otherwise.
bool RunFontDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, FontRecord& font);
