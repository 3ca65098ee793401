// The program's single contact with the soft input panel: which input method
// it shows, the method to give back, word completion, and the keypad's
// latching F key.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sip.h"

// The panel's information with the input method it belongs to. Kept in
// memory only.
struct SipState {
    SIPINFO info;
    CLSID clsid;
};

class SIPMANAGER {
public:
    // Latch commands of the keypad's data block.
    static constexpr std::int32_t LatchOn = 1;
    static constexpr std::int32_t LatchOff = 2;

    SIPMANAGER();
    virtual ~SIPMANAGER() = default;

    SipState* Capture(SipState& out);
    SipState* GetSaved(SipState& out);
    SipState* SelectInputMethod(SipState& out, const CLSID& clsid);
    SipState* SelectNullInputMethod(SipState& out);
    std::int32_t RestoreInputMethod(SipState state);
    // Gives back the method that was current before this manager first
    // switched; nothing when it never switched.
    std::int32_t RestoreOriginalInputMethod();
    std::int32_t Show();
    std::int32_t DisableCompletion();
    std::int32_t EnableCompletion();
    // Sends the keypad its F-key latch when the keypad is current; a call
    // that has to switch to the keypad sends the latch right after.
    std::int32_t SendKeypadState(std::int32_t latchCommand, bool switchToKeypad);
    // Called after every switch of the input method and every show: the
    // panel may have come, gone or moved, and the windows around it follow.
    // An empty function stops the calls.
    void WatchPanel(std::function<void()> changed) { panelChanged = std::move(changed); }

private:
    void ReadCurrent();
    void SwitchTo(const CLSID& clsid);
    void SetCompletionDisabled(bool disabled);
    void TellPanelChanged() const;

    SipState saved;
    SipState current;
    // The user's method from before the first switch, for the exit.
    SipState original;
    bool switched = false;
    std::function<void()> panelChanged;
};
