// The input-panel manager against the real panel host with the keypad
// library registered in a temporary device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keypadcore/KeypadSelection.h"
#include "platform/com.h"
#include "platform/sip.h"
#include "platform/window.h"
#include "shell/SipManager.h"
#include "tests/keypad/KeypadHostFixture.h"

namespace {

constexpr int FX = 225, FY = 70;

std::vector<UINT>& Keys()
{
    // The window procedure is a plain function with no test object at hand, so it and the tests
    // share this one list.
    static std::vector<UINT> keys;
    return keys;
}

LRESULT SketchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) && wParam == 'F')
        Keys().push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

CLSID CurrentMethod()
{
    // One bit is flipped so that the start value differs from the keypad's identifier; a call that
    // succeeded without writing could not pass for it.
    CLSID current = CLSID_Panel;
    current.Data1 ^= 1;
    EXPECT_TRUE(SipGetCurrentIM(&current));
    return current;
}

DWORD PanelFlags()
{
    SIPINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(SipGetInfo(&info));
    return info.fdwFlags;
}

class SipManagerTest : public KeypadHostTest {
protected:
    SipManagerTest() : KeypadHostTest(u"SipManagerSketch", &SketchProc) {}

    void SetUp() override
    {
        // The key list outlives each test, so it is emptied before the next one begins.
        KeypadHostTest::SetUp();
        Keys().clear();
    }

    // What one tap on the keypad's F key sends: a latched key only goes up.
    static std::vector<UINT> TapF()
    {
        // Messages still queued are delivered before the list is emptied, so none of them counts
        // as part of the tap.
        Pump();
        Keys().clear();
        TapKeypad(FX, FY);
        return Keys();
    }

    // The main frame's start-up.
    void StartUp(SIPMANAGER& manager)
    {
        // The state is captured before the switch, and the switch itself happens while the panel
        // is hidden. SelectInputMethod hands back the record it was given, filled with the method
        // now in use.
        SipState state{};
        manager.Capture(state);
        manager.DisableCompletion();
        SipShowIM(SIPF_OFF);
        EXPECT_EQ(manager.SelectInputMethod(state, CLSID_Panel), &state);
        EXPECT_EQ(state.clsid, CLSID_Panel);
        SipShowIM(SIPF_ON);
    }

    const std::vector<UINT> latchedTap{WM_KEYUP};
    // A free key gives a press and its character; no release is expected in the list read right
    // after the tap.
    const std::vector<UINT> freeTap{WM_KEYDOWN, WM_CHAR};
};

TEST_F(SipManagerTest, StartUpSelectsTheKeypadAndExitGivesBackTheMethodFromBefore)
{
    for (const CLSID& before : {IID_NULL, CLSID_Panel}) {
        SCOPED_TRACE(before == IID_NULL ? "no method before" : "keypad before");
        ASSERT_TRUE(SipSetCurrentIM(&before));
        SIPMANAGER manager;
        SipState state{};
        EXPECT_EQ(manager.Capture(state), &state);
        EXPECT_EQ(state.clsid, before);
        // The size stored in the embedded info is that of the whole SipState, not of SIPINFO
        // alone.
        EXPECT_EQ(state.info.cbSize, sizeof(SipState));

        StartUp(manager);
        EXPECT_EQ(CurrentMethod(), CLSID_Panel);
        // GetSaved reports the method that was in place before the last switch, here the one from
        // before the start-up.
        EXPECT_EQ(manager.GetSaved(state)->clsid, before);

        // A file dialog in between: the last switch came from the null method.
        manager.SelectNullInputMethod(state);
        EXPECT_EQ(state.clsid, IID_NULL);
        EXPECT_EQ(CurrentMethod(), IID_NULL);
        manager.Show();
        manager.SelectInputMethod(state, CLSID_Panel);
        manager.Show();
        EXPECT_EQ(manager.GetSaved(state)->clsid, IID_NULL);

        // The exit still gives back the method from before the program.
        manager.EnableCompletion();
        // The last saved method is the null one in both rounds, so the round that began with the
        // keypad passes only if the first method is remembered apart from it.
        manager.RestoreOriginalInputMethod();
        EXPECT_EQ(CurrentMethod(), before);
    }
}

TEST_F(SipManagerTest, RestoreAppliesOnlyTheMethodAndAManagerThatNeverSwitchedRestoresNothing)
{
    SIPMANAGER manager;
    SipState state{};
    manager.Capture(state);
    // The method changes without the manager. Capture alone must not arm the restore, or the next
    // call would put the captured method back over the keypad.
    ASSERT_TRUE(SipSetCurrentIM(&CLSID_Panel));
    manager.RestoreOriginalInputMethod();
    EXPECT_EQ(CurrentMethod(), CLSID_Panel);

    // The flag is set only in the record. It would turn up in the panel's flags if the restore
    // applied more than the method.
    state.info.fdwFlags = SIPF_LOCKED;
    EXPECT_EQ(manager.RestoreInputMethod(state), 0);
    EXPECT_EQ(CurrentMethod(), IID_NULL);
    EXPECT_EQ(PanelFlags() & SIPF_LOCKED, 0u);
}

TEST_F(SipManagerTest, CompletionTogglesOnlyItsOwnFlag)
{
    SIPINFO info{};
    info.cbSize = sizeof(info);
    info.fdwFlags = SIPF_DOCKED | SIPF_LOCKED;
    ASSERT_TRUE(SipSetInfo(&info));
    SIPMANAGER manager;
    // The second round repeats the call on a flag that is already set; an implementation that
    // flipped the bit would clear it here.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(manager.DisableCompletion(), 0);
        EXPECT_EQ(PanelFlags(), SIPF_DOCKED | SIPF_LOCKED | SIPF_DISABLECOMPLETION);
    }
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(manager.EnableCompletion(), 0);
        EXPECT_EQ(PanelFlags(), SIPF_DOCKED | SIPF_LOCKED);
    }
}

TEST_F(SipManagerTest, TheKeypadShowsFreeFormDrawingOnItsFKey)
{
    SIPMANAGER frame;
    StartUp(frame);
    // The input router sends through a manager of its own.
    SIPMANAGER router;
    EXPECT_EQ(router.SendKeypadState(SIPMANAGER::LatchOn, false), 0);
    EXPECT_EQ(TapF(), latchedTap);
    router.SendKeypadState(SIPMANAGER::LatchOn, false);
    // The later message wins: the latch set just before is released again, so the next tap is a
    // full press.
    router.SendKeypadState(SIPMANAGER::LatchOff, false);
    EXPECT_EQ(TapF(), freeTap);
    TapF();
}

TEST_F(SipManagerTest, WithoutTheKeypadTheLatchIsSentOnlyWhenASwitchIsAsked)
{
    SIPMANAGER manager;
    manager.SendKeypadState(SIPMANAGER::LatchOn, false);
    EXPECT_EQ(CurrentMethod(), IID_NULL);
    SipState state{};
    EXPECT_EQ(manager.GetSaved(state)->clsid, IID_NULL);

    // A switch that was asked for delivers the latch at once.
    manager.SendKeypadState(SIPMANAGER::LatchOn, true);
    EXPECT_EQ(CurrentMethod(), CLSID_Panel);
    SipShowIM(SIPF_ON);
    EXPECT_EQ(TapF(), latchedTap);
    // The switch made for the latch is recorded like any other, which is why the restore below
    // finds its way back to the null method.
    EXPECT_EQ(manager.GetSaved(state)->clsid, IID_NULL);
    manager.RestoreOriginalInputMethod();
    EXPECT_EQ(CurrentMethod(), IID_NULL);
}

TEST_F(SipManagerTest, AKeypadThatIsNotRegisteredLeavesNoMethodAndNothingToLatch)
{
    ASSERT_EQ(UnregisterServerLibrary(KeypadLibrary().c_str()), S_OK);
    SIPMANAGER manager;
    SipState state{};
    manager.SelectInputMethod(state, CLSID_Panel);
    // The record reports the method really in use after the call, not the one that was asked for.
    EXPECT_EQ(state.clsid, IID_NULL);
    EXPECT_EQ(manager.SendKeypadState(SIPMANAGER::LatchOn, true), 0);
    EXPECT_EQ(CurrentMethod(), IID_NULL);
    EXPECT_EQ(manager.Show(), 0);
    manager.RestoreOriginalInputMethod();
    EXPECT_EQ(CurrentMethod(), IID_NULL);
}

} // namespace
