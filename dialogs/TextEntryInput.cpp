/*
 * Switches the input method at both ends of a dialog, so a start needs its matching end, which
 * selects the keypad before it closes the dialog.
 */
#include "dialogs/TextEntryInput.h"

#include "dialogs/PocketDialog.h"
#include "keypadcore/KeypadSelection.h"
#include "platform/dialog.h"
#include "platform/shell.h"

void PrepareTextEntryDialog()
{
    SHInitExtraControls();
}

void StartTextEntryDialog(HWND dialog, SIPMANAGER& sip)
{
    StartPocketDialog(dialog, FullScreenPanelDown);
    SipState state;
    sip.SelectNullInputMethod(state);
}

void EndTextEntryDialog(HWND dialog, SIPMANAGER& sip, int button)
{
    SipState state;
    sip.SelectInputMethod(state, CLSID_Panel);
    EndDialog(dialog, button);
}
