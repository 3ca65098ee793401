// The handheld shell: the bottom menu bar, full-screen dialogs and the
// shell's extra dialog controls, the input panel's place on the screen,
// gestures, starting programs and special folders.
#pragma once

#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/window.h"

// ---------------------------------------------------------------------------
// The menu bar.

// ---------------------------------------------------------------------------
// Dialogs, activation and the input panel.

// ---------------------------------------------------------------------------
// Gestures.

// ---------------------------------------------------------------------------
// Programs and folders.
