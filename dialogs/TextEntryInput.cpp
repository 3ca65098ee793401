#include "dialogs/TextEntryInput.h"

#include "keypad/Panel.h"
#include "platform/shell.h"

void PrepareTextEntryDialog()
{
    SHInitExtraControls();
}

void SelectStandardInputMethod(SIPMANAGER& sip)
{
    SipState state;
    sip.SelectNullInputMethod(state);
}

void SelectKeypadInputMethod(SIPMANAGER& sip)
{
    SipState state;
    sip.SelectInputMethod(state, CLSID_Panel);
}
