/*
 * Drives the keypad with stylus messages and timer ticks, then checks the keys it sent, their
 * pressed look, the mouse capture and the chosen layout. A change of options takes three steps in
 * this order: write the registry values, set the named event "OptionsChanged", let the panel's
 * timer tick. Most tests send the tick themselves instead of waiting for it. Tests that open
 * several panels run TearDown and SetUp between rounds and clear the recorded keys, because the
 * callback outlives each panel.
 */
#include "PanelFixture.h"
#include "RegistryValues.h"
#include "keypadcore/LayoutRegistry.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/time.h"

namespace {

using PanelWindowTest = PanelFixture;

// One stylus step; the coordinates go to Stylus unscaled, which suits the 96 dpi panel.
struct Gesture {
    char action; // 'd' down, 'm' move, 'u' up
    int x, y;
};

// Points on the keys the gestures use.
constexpr int SevenX = 10, SevenY = 10;
constexpr int FiveX = 30, FiveY = 30;
constexpr int UpX = 100, UpY = 10;
constexpr int CtrlX = 140, CtrlY = 50;
constexpr int FX = 225, FY = 70;
constexpr int EnterX = 150, EnterY = 30;
constexpr int DotX = 30, DotY = 70;
constexpr int InsertX = 100, InsertY = 25;
constexpr int OffX = 190, OffY = 10; // no key

// The expected list is the complete sequence, so an empty one means that the gesture sends
// nothing.
struct GestureCase {
    const char* what;
    std::vector<Gesture> gestures;
    std::vector<SentKey> expected;
};

} // namespace

// The cases fix when each kind of key sends. "7" sends press and release together when the stylus
// lifts on it, so sliding off cancels it. Up sends its press at once, its release on sliding off,
// and a new press on coming back. Ctrl latches: its release waits until the next key has been sent
// or Ctrl is tapped again, and a second press that slides off leaves it latched. F toggles: one
// tap presses it, the next releases it.
TEST_F(PanelWindowTest, GesturesSendTheirKeys)
{
    const std::vector<GestureCase> cases = {
        {"tap 7", {{'d', SevenX, SevenY}, {'u', SevenX, SevenY}}, {CharDown('7', u'7'), CharUp(u'7')}},
        {"slide off 7", {{'d', SevenX, SevenY}, {'m', OffX, OffY}, {'u', OffX, OffY}}, {}},
        {"slide off 7 and back", {{'d', SevenX, SevenY}, {'m', FiveX, FiveY}, {'m', SevenX, SevenY}, {'u', SevenX, SevenY}},
         {CharDown('7', u'7'), CharUp(u'7')}},
        {"hold Up", {{'d', UpX, UpY}, {'u', UpX, UpY}}, {Vk(38, 0), Vk(38, 2)}},
        {"Up slid off and back",
         {{'d', UpX, UpY}, {'m', OffX, OffY}, {'m', UpX, UpY}, {'u', OffX, OffY}},
         {Vk(38, 0), Vk(38, 2), Vk(38, 0), Vk(38, 2)}},
        {"tap Insert", {{'d', InsertX, InsertY}, {'u', InsertX, InsertY}}, {Vk(45, 0), Vk(45, 2)}},
        {"tap .", {{'d', DotX, DotY}, {'u', DotX, DotY}}, {CharDown(110, u'.'), Vk(110, 2)}},
        {"Ctrl then 5",
         {{'d', CtrlX, CtrlY}, {'u', CtrlX, CtrlY}, {'d', FiveX, FiveY}, {'u', FiveX, FiveY}},
         {Vk(17, 0), CharDown('5', u'5'), CharUp(u'5'), Vk(17, 2)}},
        {"Ctrl then Enter",
         {{'d', CtrlX, CtrlY}, {'u', CtrlX, CtrlY}, {'d', EnterX, EnterY}, {'u', EnterX, EnterY}},
         {Vk(17, 0), CharDown(13, u'\r'), CharUp(u'\r'), Vk(17, 2)}},
        {"Ctrl tapped twice", {{'d', CtrlX, CtrlY}, {'u', CtrlX, CtrlY}, {'d', CtrlX, CtrlY}, {'u', CtrlX, CtrlY}},
         {Vk(17, 0), Vk(17, 2)}},
        {"latched Ctrl slid off stays latched",
         {{'d', CtrlX, CtrlY}, {'u', CtrlX, CtrlY}, {'d', CtrlX, CtrlY}, {'m', OffX, OffY}, {'u', OffX, OffY}},
         {Vk(17, 0)}},
        {"tap F twice", {{'d', FX, FY}, {'u', FX, FY}, {'d', FX, FY}, {'u', FX, FY}},
         {CharDown(70, u'F'), Vk(70, 2)}},
        {"taps between and below keys", {{'d', 190, 10}, {'u', 190, 10}, {'d', 239, 70}, {'u', 239, 70},
                                         {'d', 100, 100}, {'u', 100, 100}}, {}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        for (const Gesture& g : c.gestures)
            Stylus(g.action == 'd' ? WM_LBUTTONDOWN : g.action == 'm' ? WM_MOUSEMOVE : WM_LBUTTONUP, g.x, g.y);
        // Compared before TearDown, so the latched Ctrl case sees only what the gestures
        // themselves sent.
        EXPECT_EQ(callback.sent, c.expected);
        // No gesture may leave the mouse captured, not even one that touched no key.
        EXPECT_EQ(GetCapture(), nullptr);
        TearDown();
        // Cleared after the panel is gone, so nothing recorded up to then reaches the next case.
        callback.sent.clear();
        SetUp();
    }
}

TEST_F(PanelWindowTest, PressedKeyIsDownWhileTouchedAndCaptured)
{
    Open();
    Entities::Key* seven = KeyAt(SevenX, SevenY);
    Stylus(WM_LBUTTONDOWN, SevenX, SevenY);
    EXPECT_TRUE(seven->down);
    EXPECT_EQ(GetCapture(), panel->Window());
    // Off the key the pressed look goes at once, before the stylus is lifted.
    Stylus(WM_MOUSEMOVE, OffX, OffY);
    EXPECT_FALSE(seven->down);
    Stylus(WM_LBUTTONUP, OffX, OffY);
    EXPECT_FALSE(seven->down);
}

TEST_F(PanelWindowTest, HostLatchDrawsFPressedWithoutSending)
{
    Open();
    Entities::Key* f = KeyAt(FX, FY);
    // 1 latches F, 0 and 2 release it, and 7 leaves it as it is. These calls change the look only
    // and send nothing.
    panel->ApplyHostLatch(1);
    EXPECT_TRUE(f->down);
    panel->ApplyHostLatch(7);
    EXPECT_TRUE(f->down);
    EXPECT_TRUE(callback.sent.empty());
    // A tap on F that the host has latched acts as the second tap of a pair: it sends the release
    // alone.
    Stylus(WM_LBUTTONDOWN, FX, FY);
    Stylus(WM_LBUTTONUP, FX, FY);
    EXPECT_FALSE(f->down);
    EXPECT_EQ(callback.sent, std::vector<SentKey>{Vk(70, 2)});

    for (const int release : {0, 2}) {
        panel->ApplyHostLatch(1);
        panel->ApplyHostLatch(release);
        EXPECT_FALSE(f->down) << release;
    }
    // Still the one release from the tap; the latch calls in the loop added none.
    EXPECT_EQ(callback.sent.size(), 1u);
}

TEST_F(PanelWindowTest, WithoutCallbackKeysChangeTheirLookOnly)
{
    Open();
    // The latch works without a callback too: the tap leaves Ctrl down, and the tap on "5" lets it
    // go.
    panel->SetCallback(nullptr);
    Entities::Key* ctrl = KeyAt(CtrlX, CtrlY);
    Stylus(WM_LBUTTONDOWN, CtrlX, CtrlY);
    Stylus(WM_LBUTTONUP, CtrlX, CtrlY);
    EXPECT_TRUE(ctrl->down);
    Stylus(WM_LBUTTONDOWN, FiveX, FiveY);
    Stylus(WM_LBUTTONUP, FiveX, FiveY);
    EXPECT_FALSE(ctrl->down);
    EXPECT_TRUE(callback.sent.empty());
}

TEST_F(PanelWindowTest, WindowSitsAtTheBottomLeftScaledToTheScreen)
{
    struct Case {
        int dpi;
        RECT expected;
    };
    // The parent ends at 300 and the keypad is 80 high, so its top is 220; at 192 dpi that is 600
    // less 160, or 440.
    for (const Case c : {Case{96, {0, 220, 240, 300}}, Case{192, {0, 440, 480, 600}}}) {
        SCOPED_TRACE(c.dpi);
        Open(c.dpi);
        RECT place{};
        GetWindowRect(panel->Window(), &place);
        // RECT has no comparison of its own, so the four sides are compared as tuples.
        EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom),
                  std::tie(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        EXPECT_EQ(GetDlgCtrlID(panel->Window()), 10);
        // WS_CHILD, WS_VISIBLE and WS_BORDER must all be set; the mask lets other style bits vary.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(panel->Window(), GWL_STYLE)) & 0x50800000u, 0x50800000u);
        // Stylus points are screen pixels, turned into panel units.
        const int scale = c.dpi / 96;
        // At 192 dpi this is pixel (120, 20), which must come back to unit (60, 10) on "9".
        Stylus(WM_LBUTTONDOWN, 60 * scale, 10 * scale);
        Stylus(WM_LBUTTONUP, 60 * scale, 10 * scale);
        EXPECT_EQ(callback.sent, (std::vector<SentKey>{CharDown('9', u'9'), CharUp(u'9')}));
        TearDown();
        callback.sent.clear();
        SetUp();
    }
}

TEST_F(PanelWindowTest, StoredLayoutIsSelectedAndUnknownNamesFallBackToBlack)
{
    {
        // With no name stored by the test, Black Layout is what reads back, even though this
        // keypad never gets a window. The block ends its life before the next one opens.
        PanelWindowClass fresh;
        EXPECT_EQ(ReadLayoutName(), u"Black Layout");
    }
    ASSERT_TRUE(WriteLayoutName(u"Yellow Layout"));
    Open();
    EXPECT_EQ(panel->CurrentLayout()->name, u"Yellow Layout");
    // Names match by exact case, so this one is unknown; the fallback is stored as well as shown.
    panel->SelectLayout(u"yellow layout");
    EXPECT_EQ(panel->CurrentLayout()->name, u"Black Layout");
    EXPECT_EQ(ReadLayoutName(), u"Black Layout");
    panel->SelectLayout(u"Maroon Layout");
    EXPECT_EQ(ReadLayoutName(), u"Maroon Layout");
}

TEST_F(PanelWindowTest, OptionsChangeIsTakenOnTheNextTick)
{
    Open();
    // Manual reset and not yet set. The panel and the test meet through the name alone.
    HANDLE options = CreateEventW(nullptr, TRUE, FALSE, u"OptionsChanged");
    ASSERT_NE(options, nullptr);
    // A tick while the event is not set must change nothing.
    SendMessageW(panel->Window(), WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    EXPECT_EQ(panel->CurrentLayout()->name, u"Black Layout");

    ASSERT_TRUE(WriteLayoutName(u"Custom Layout"));
    ASSERT_TRUE(WriteLayoutColors(u"Custom Layout", {0xFF, 0, 0, 0, 0, 0xFF, 0, 0}));
    // Set only after both values are written, since the panel reads them once it sees the event.
    SetEvent(options);
    SendMessageW(panel->Window(), WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    EXPECT_EQ(panel->CurrentLayout()->name, u"Custom Layout");
    // Waiting on a manual-reset event does not clear it, so this shows that the keypad did not
    // reset it either.
    EXPECT_EQ(WaitForSingleObject(options, 0), WAIT_OBJECT_0) << "left set for the other keypads";

    // A colour change alone keeps the layout and takes the new colours.
    ASSERT_TRUE(WriteLayoutColors(u"Custom Layout", {0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}));
    SetEvent(options);
    // The layout name is the same as before, so the colours must be taken even when the name has
    // not changed.
    SendMessageW(panel->Window(), WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    EXPECT_EQ(panel->CurrentLayout()->style.background, RGB(0, 0, 0xFF));
    EXPECT_EQ(panel->CurrentLayout()->style.foreground, RGB(0xFF, 0xFF, 0xFF));
    CloseHandle(options);
}

// One change reaches every keypad, whichever looks first; a keypad that
// shows the options already does not paint again for the event.
TEST_F(PanelWindowTest, EveryKeypadTakesAChangeOfTheOptions)
{
    Open();
    PanelWindowClass other;
    ASSERT_TRUE(other.Create(nullptr, inputPanel));
    HANDLE options = CreateEventW(nullptr, TRUE, FALSE, u"OptionsChanged");
    ASSERT_TRUE(WriteLayoutName(u"Maroon Layout"));
    SetEvent(options);
    // The first keypad ticks twice: the event is still set the second time, and the layout must
    // stay as chosen.
    for (HWND keypad : {panel->Window(), other.Window(), panel->Window()})
        SendMessageW(keypad, WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    EXPECT_EQ(panel->CurrentLayout()->name, u"Maroon Layout");
    EXPECT_EQ(other.CurrentLayout()->name, u"Maroon Layout");

    // Paints what the change left pending, so that an update region found afterwards could only
    // come from the next tick.
    Pump();
    SendMessageW(panel->Window(), WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(panel->Window(), &pending, FALSE));
    CloseHandle(options);
}

TEST_F(PanelWindowTest, AWindowMadeAgainShowsItsLayoutAgain)
{
    Open();
    // Only the window goes. The object keeps its callback, as the keys sent at the end show
    // without another SetCallback.
    ASSERT_TRUE(panel->Destroy());
    EXPECT_EQ(panel->Window(), nullptr);
    ASSERT_TRUE(panel->Create(nullptr, inputPanel));
    ASSERT_NE(panel->CurrentLayout(), nullptr);
    Stylus(WM_LBUTTONDOWN, SevenX, SevenY);
    Stylus(WM_LBUTTONUP, SevenX, SevenY);
    EXPECT_EQ(callback.sent, (std::vector<SentKey>{CharDown('7', u'7'), CharUp(u'7')}));
}

TEST_F(PanelWindowTest, ThePanelPollsForOptionChangesEveryFifthOfASecond)
{
    VirtualClock clock;
    // Installed before Open, so that the panel's timer runs on this clock.
    SetClock(&clock);
    // Puts the normal clock back even when an ASSERT leaves the test early, and does so before the
    // clock object is destroyed.
    struct Restore {
        ~Restore() { SetClock(nullptr); }
    } restore;
    Open();
    ASSERT_TRUE(WriteLayoutName(u"Maroon Layout"));
    HANDLE options = CreateEventW(nullptr, TRUE, FALSE, u"OptionsChanged");
    SetEvent(options);
    // 150 ms is short of the 200 ms period; the 50 ms below complete it.
    clock.Advance(150);
    Pump();
    EXPECT_EQ(panel->CurrentLayout()->name, u"Black Layout");
    clock.Advance(50);
    Pump();
    EXPECT_EQ(panel->CurrentLayout()->name, u"Maroon Layout");
    CloseHandle(options);
    // The panel and its timer go while the virtual clock is still installed.
    panel.reset();
}

TEST_F(PanelWindowTest, ALayoutChangeDuringAPressLetsTheKeyAndTheStylusGo)
{
    Open();
    HANDLE options = CreateEventW(nullptr, TRUE, FALSE, u"OptionsChanged");
    // Taken before the change, because KeyAt searches the current layout only. The key is read
    // again after the switch, so the old layout has to stay alive.
    Entities::Key* up = KeyAt(UpX, UpY);
    Stylus(WM_LBUTTONDOWN, UpX, UpY);
    ASSERT_EQ(GetCapture(), panel->Window());
    ASSERT_TRUE(WriteLayoutName(u"Blue Layout"));
    SetEvent(options);
    SendMessageW(panel->Window(), WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    EXPECT_EQ(panel->CurrentLayout()->name, u"Blue Layout");
    EXPECT_FALSE(up->down);
    EXPECT_EQ(GetCapture(), nullptr);
    // Up was already released by the layout change, so this late lift must not send a second
    // release.
    Stylus(WM_LBUTTONUP, UpX, UpY);
    EXPECT_EQ(callback.sent, (std::vector<SentKey>{Vk(38, 0), Vk(38, 2)}));
    CloseHandle(options);
}
