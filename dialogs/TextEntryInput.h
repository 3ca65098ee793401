// While a text-entry dialog is open, the input panel offers the system's
// standard input method in place of the program's keypad.
#pragma once

#include "shell/SipManager.h"

// Registers the shell's extra dialog controls (the capitalising edit and
// the input-panel preference) that the text dialogs' templates use.
void PrepareTextEntryDialog();
// On the dialog's start: the whole work area, the input panel down until a
// text field takes the focus, and the standard input method selected.
void StartTextEntryDialog(HWND dialog, SIPMANAGER& sip);
// Ends the dialog with OK or Cancel, the keypad selected again.
void EndTextEntryDialog(HWND dialog, SIPMANAGER& sip, int button);
