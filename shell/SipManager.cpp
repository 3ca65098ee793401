/*
 * Switches the soft input panel's method through the platform's Sip calls and keeps snapshots of
 * its state. SwitchTo does the switching for the select calls and the keypad: it stores the state
 * from before, sets the method, reads the result back and tells the watcher. The two restore calls
 * go straight to the platform and leave the snapshots as they are.
 */
#include "shell/SipManager.h"

#include "keypadcore/KeypadSelection.h"
#include "platform/shell.h"

namespace {

SipState EmptyState()
{
    SipState state{};
    state.info.cbSize = sizeof(SipState);
    return state;
}

SIPINFO ReadInfo()
{
    SIPINFO info{};
    info.cbSize = sizeof(SIPINFO);
    SipGetInfo(&info);
    return info;
}

} // namespace

SIPMANAGER::SIPMANAGER() : saved(EmptyState()), current(EmptyState()), original(EmptyState()) {}

void SIPMANAGER::ReadCurrent()
{
    SipGetCurrentIM(&current.clsid);
    SipGetInfo(&current.info);
}

void SIPMANAGER::SwitchTo(const CLSID& clsid)
{
    if (!switched) {
        // Read afresh: `current` may never have been read by this manager.
        ReadCurrent();
        original = current;
        switched = true;
    }
    // With A current at first, switching to B and then to C leaves saved at B and original at A.
    saved = current;
    SipSetCurrentIM(&clsid);
    // Read back instead of assumed, so that current shows what the platform made of the request.
    ReadCurrent();
    TellPanelChanged();
}

void SIPMANAGER::TellPanelChanged() const
{
    if (panelChanged)
        panelChanged();
}

SipState* SIPMANAGER::Capture(SipState& out)
{
    ReadCurrent();
    out = current;
    return &out;
}

SipState* SIPMANAGER::GetSaved(SipState& out)
{
    out = saved;
    return &out;
}

SipState* SIPMANAGER::SelectInputMethod(SipState& out, const CLSID& clsid)
{
    SwitchTo(clsid);
    out = current;
    return &out;
}

SipState* SIPMANAGER::SelectNullInputMethod(SipState& out) { return SelectInputMethod(out, IID_NULL); }

std::int32_t SIPMANAGER::RestoreInputMethod(SipState state)
{
    SipSetCurrentIM(&state.clsid);
    return 0;
}

std::int32_t SIPMANAGER::RestoreOriginalInputMethod()
{
    if (switched)
        SipSetCurrentIM(&original.clsid);
    return 0;
}

std::int32_t SIPMANAGER::Show()
{
    SipShowIM(SIPF_ON);
    ReadCurrent();
    TellPanelChanged();
    return 0;
}

void SIPMANAGER::SetCompletionDisabled(bool disabled)
{
    SIPINFO info = ReadInfo();
    // Nothing is written when the flag already has the wanted value. Past this test it is known to
    // be the opposite, so the exclusive-or below sets it right either way.
    if (((info.fdwFlags & SIPF_DISABLECOMPLETION) != 0) == disabled)
        return;
    info.fdwFlags ^= SIPF_DISABLECOMPLETION;
    // Only the flags go back: no data block for the method.
    info.dwImDataSize = 0;
    info.pvImData = nullptr;
    SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
}

std::int32_t SIPMANAGER::DisableCompletion()
{
    SetCompletionDisabled(true);
    return 0;
}

std::int32_t SIPMANAGER::EnableCompletion()
{
    SetCompletionDisabled(false);
    return 0;
}

std::int32_t SIPMANAGER::SendKeypadState(std::int32_t latchCommand, bool switchToKeypad)
{
    CLSID was{};
    SipGetCurrentIM(&was);
    // The data block is meant for the keypad only. With another method current the call either
    // stops or switches first, and then asks the platform again, because the switch may not have
    // taken effect.
    if (was != CLSID_Panel) {
        if (!switchToKeypad)
            return 0;
        SwitchTo(CLSID_Panel);
        CLSID now{};
        SipGetCurrentIM(&now);
        if (now != CLSID_Panel)
            return 0;
    }
    KeypadImData data{0, latchCommand};
    // The present information is read first, so that the flags and rectangles go back unchanged
    // with the data block.
    SIPINFO info = ReadInfo();
    info.dwImDataSize = sizeof(data);
    info.pvImData = &data;
    SipSetInfo(&info);
    return 0;
}
