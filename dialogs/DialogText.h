// Texts of the dialogs' controls as wide strings.
#pragma once

#include <string>

#include "platform/types.h"

// The whole text of a window; empty for none.
std::u16string WindowText(HWND window);
