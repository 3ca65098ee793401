/*
 * Drives the input router directly, without a main window, and compares what it passes on with
 * expected logs. Receivers note the control codes of paint, create, destroy and command
 * broadcasts, while a recording cursor and tool controller note pointer, key and character input
 * and the refreshes that follow it. A recording renderer supplies the page, the zoom and the
 * conversion from pixels to world units. Most fixtures attach the router to a component block that
 * points back at both router and renderer, so these must outlive the block's use.
 */
#include <functional>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/window.h"
#include "shell/Focii.h"
#include "shell/UserInterface.h"
#include "tests/document/StoreFixture.h"
#include "tests/shell/RecordingScreen.h"
#include "tests/support/FakeMeter.h"
#include "tests/support/TempDevice.h"

namespace {

using Log = std::vector<std::pair<char, std::int32_t>>;

class Receiver : public RECIEVER {
public:
    Receiver(char name, Log& log) : name_(name), log_(log) {}
    void Receive(std::int32_t, std::int32_t, std::int32_t code, std::int32_t) override
    {
        // The code is logged before the hook runs, so entries from a broadcast started inside the
        // hook come after it.
        log_.push_back({name_, code});
        if (onReceive)
            onReceive(code);
    }
    std::function<void(std::int32_t)> onReceive;

private:
    char name_;
    Log& log_;
};

struct Shell {
    Shell() { ui.Attach(&component, nullptr, nullptr, nullptr); }
    USERINTERFACE ui;
    RecordingScreen screen;
    // Declared last because it takes the addresses of the router and the renderer above.
    ComponentBlock component{&ui, &screen, nullptr};
};

TEST(InputRouter, DrawingListOrder)
{
    Log log;
    Receiver a('a', log), b('b', log), c('c', log);
    USERINTERFACE ui;
    ui.AddDrawable(&a);
    ui.AddDrawable(&b);
    ui.AddDrawable(&a);
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&a, &b, &a})) << "no test for duplicates";
    ui.RemoveDrawable(&a);
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&b, &a})) << "the first entry only";
    // Removing an entry that is not in the list leaves the list as it is.
    ui.RemoveDrawable(&c);
    ui.AddDrawable(&c);
    EXPECT_TRUE(ui.SendDrawableToBack(&c));
    // The back is the start of the list: painting walks from the start, so later entries cover
    // earlier ones.
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&c, &b, &a}));
    EXPECT_TRUE(ui.BringDrawableToFront(&c));
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&b, &a, &c}));
    ui.RemoveDrawable(&b);
    EXPECT_FALSE(ui.BringDrawableToFront(&b));
    EXPECT_FALSE(ui.SendDrawableToBack(&b));
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&a, &c}));
    ui.ClearDrawables();
    EXPECT_TRUE(ui.Drawables().empty());
}

TEST(InputRouter, PaintDrawsInOrderAndSelectionInReverse)
{
    Log log;
    Receiver a('a', log), b('b', log), c('c', log);
    Shell shell;
    for (RECIEVER* r : {&a, &b, &c})
        shell.ui.AddDrawable(r);
    shell.ui.OnPaint({}, true);
    // Code 0 is the paint pass and 1 the selection pass; the second runs only when the last
    // argument of OnPaint is true.
    EXPECT_EQ(log, (Log{{'a', 0}, {'b', 0}, {'c', 0}, {'c', 1}, {'b', 1}, {'a', 1}}));
    log.clear();
    shell.ui.OnPaint({}, false);
    EXPECT_EQ(log, (Log{{'a', 0}, {'b', 0}, {'c', 0}}));
    log.clear();
    shell.ui.OnCreate();
    shell.ui.OnDestroy();
    EXPECT_EQ(log, (Log{{'a', 3}, {'b', 3}, {'c', 3}, {'a', 2}, {'b', 2}, {'c', 2}}));

    log.clear();
    USERINTERFACE unattached;
    unattached.AddDrawable(&a);
    unattached.OnPaint({}, true);
    // Being attached is not enough; the component block must also name a renderer.
    ComponentBlock noScreen{&unattached, nullptr, nullptr};
    unattached.Attach(&noScreen, nullptr, nullptr, nullptr);
    unattached.OnPaint({}, true);
    EXPECT_TRUE(log.empty()) << "no painting without the renderer";
}

TEST(InputRouter, ABroadcastEndsWhenAListChanges)
{
    Log log;
    Receiver a('a', log), b('b', log), c('c', log);
    Shell shell;
    for (RECIEVER* r : {&a, &b, &c})
        shell.ui.AddDrawable(r);
    a.onReceive = [&](std::int32_t code) {
        if (code == 0)
            shell.ui.RemoveDrawable(&a);
    };
    shell.ui.OnPaint({}, false);
    // The removal happens while the list is being walked, so the walk stops there and neither b
    // nor c is painted.
    EXPECT_EQ(log, (Log{{'a', 0}}));

    // A broadcast started from a receiver after such a change (from a
    // dialog the receiver runs) reaches the list as it is then; the walk
    // that ran the receiver still ends.
    log.clear();
    a.onReceive = nullptr;
    b.onReceive = [&](std::int32_t code) {
        if (code == 3) {
            shell.ui.AddDrawable(&a);
            shell.ui.OnDestroy();
        }
    };
    shell.ui.OnCreate();
    // The list starts as b, c. On code 3, b appends a and starts the destroy broadcast, which
    // reaches b, c and a with code 2. The outer walk then ends, so c never gets code 3.
    EXPECT_EQ(log, (Log{{'b', 3}, {'b', 2}, {'c', 2}, {'a', 2}}));
    log.clear();
    b.onReceive = nullptr;
    shell.ui.OnCreate();
    EXPECT_EQ(log.size(), 3u) << "the next broadcast starts afresh";
}

TEST(InputRouter, CommandsReachEveryReceiverAsControlCodes)
{
    Log log;
    Receiver world('w', log), tools('t', log);
    Shell shell;
    shell.ui.AddCommandReceiver(&world);
    shell.ui.AddCommandReceiver(&tools);
    shell.ui.OnCommand(0, 40005);
    shell.ui.OnCommand(0, 40006);
    shell.ui.OnCommand(0, 45143);
    // Each command goes to all receivers in the order they were added before the next one is
    // handled: 40005 becomes 2, 40006 becomes -1 and 45143 becomes 37.
    EXPECT_EQ(log, (Log{{'w', 2}, {'t', 2}, {'w', -1}, {'t', -1}, {'w', 37}, {'t', 37}}));
    EXPECT_EQ(USERINTERFACE::ControlCodeOf(40044), 23);
    // The codes do not follow the order of the command numbers: 40031 gives 24, above the 23 of
    // 40044.
    EXPECT_EQ(USERINTERFACE::ControlCodeOf(40031), 24);
    shell.ui.RemoveCommandReceiver(&world);
    log.clear();
    shell.ui.OnCommand(0, 40003);
    EXPECT_EQ(log, (Log{{'t', 0}}));
}

} // namespace

namespace {

class StateLog : public UserInterfaceEvents {
public:
    void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        // Only the first two of the nine values matter to the tests; the rest are ignored.
        states.push_back({zoomed, freeForm});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> states;
};

TEST(InputRouter, FollowsTheRenderersZoomAndTheScreensResolution)
{
    Shell shell;
    EXPECT_EQ(shell.ui.GetTextSize(), -11);
    StateLog log;
    shell.ui.AddListener(&log);
    InputState state;
    state.freeForm = 1;
    shell.ui.SetCommandBarState(state);
    shell.screen.pages[1] = {10, 100, 0, 0, 100};
    shell.screen.ZoomToFrame();
    shell.screen.ZoomBy(0.5);
    shell.screen.ResetZoom();
    // The first entry comes from setting the state, the second from ZoomBy and the third from
    // ResetZoom. Fitting the page adds none, and the free-form flag survives each zoom change.
    EXPECT_EQ(log.states, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 1}, {1, 1}, {0, 1}}));
    shell.ui.RemoveListener(&log);
    shell.screen.ZoomBy(0.5);
    EXPECT_EQ(log.states.size(), 3u);
    // The router itself still follows the renderer after its listener is gone.
    EXPECT_EQ(shell.ui.GetState().zoomed, 1);

    ASSERT_TRUE(SetScreenDpi(192));
    USERINTERFACE sharp;
    sharp.Attach(nullptr, nullptr, nullptr, nullptr);
    // The size does not simply double with the resolution: -11 at 96, -19 at 192.
    EXPECT_EQ(sharp.GetTextSize(), -19);
    SetScreenDpi(96);
}

TEST(InputRouter, TheMenuBarsButtonsShowTheInputState)
{
    TempDevice device;
    InitControls();
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAME, u"", WS_POPUP, 0, 0, 240, 26, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    const int buttons[] = {CommandButton::Zoom, CommandButton::FreeForm, CommandButton::AutoShade,
                           CommandButton::Laser};
    for (int id : buttons) {
        TBBUTTON button{I_IMAGENONE, id, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
        SendMessageW(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
    }
    USERINTERFACE ui;
    ui.Attach(nullptr, nullptr, nullptr, bar);
    // The enabled bit is set in the same state value, so the pressed bit is masked out.
    const auto pressed = [bar](int id) { return (SendMessageW(bar, TB_GETSTATE, id, 0) & TBSTATE_PRESSED) != 0; };
    InputState state;
    state.zoomed = 1;
    state.autoShade = 1;
    ui.SetCommandBarState(state);
    EXPECT_EQ(std::vector<bool>({pressed(buttons[0]), pressed(buttons[1]), pressed(buttons[2]), pressed(buttons[3])}),
              (std::vector<bool>{true, false, true, false}));
    // A fresh state clears the first two flags, so this round also checks that pressed buttons are
    // released.
    state = InputState{};
    state.freeForm = 1;
    state.laserInput = 1;
    ui.SetCommandBarState(state);
    EXPECT_EQ(std::vector<bool>({pressed(buttons[0]), pressed(buttons[1]), pressed(buttons[2]), pressed(buttons[3])}),
              (std::vector<bool>{false, true, false, true}));
    DestroyWindow(bar);
}

} // namespace

TEST(InputRouter, BatchedRemovalsTakeTheFirstEntriesInOnePass)
{
    Log log;
    Receiver a('a', log), b('b', log), c('c', log);
    USERINTERFACE ui;
    for (RECIEVER* r : {&a, &b, &a, &c, &a})
        ui.AddDrawable(r);
    {
        const USERINTERFACE::DrawListBatch outer(&ui);
        ui.RemoveDrawable(&a);
        {
            const USERINTERFACE::DrawListBatch inner(&ui);
            ui.RemoveDrawable(&a);
            ui.RemoveDrawable(&c);
        }
        // Closing the inner batch applies nothing; its removals wait together with the outer
        // one's.
        EXPECT_EQ(ui.Drawables().size(), 5u) << "nothing leaves before the outer batch closes";
    }
    // From a, b, a, c, a the two removals of a take the first and third entries and the removal of
    // c the fourth, which leaves b and the last a.
    EXPECT_EQ(ui.Drawables(), (std::vector<RECIEVER*>{&b, &a}));
}

namespace {

// Notes what the input router hands the drawing cursor.
class InputLog : public FOCII {
public:
    void OnPointer(std::int32_t code, const Point2D& point) override { pointers.push_back({code, point}); }
    void OnCommand(std::uint32_t command) override { commands.push_back(command); }
    void OnChar(char16_t character) override { characters.push_back(character); }
    void OnContextMenu(const Point2D& point) override { menus.push_back(point); }

    std::vector<std::pair<std::int32_t, Point2D>> pointers;
    std::vector<std::uint32_t> commands;
    std::u16string characters;
    std::vector<Point2D> menus;
};

LPARAM ClientPoint(std::uint32_t x, std::uint32_t y)
{
    // Packed as in a mouse message: x in the low word, y in the high word. A coordinate left of
    // the window is passed as its 16-bit pattern, so 0xFFFE stands for -2.
    return static_cast<LPARAM>(x | (y << 16));
}

// A fitted page, the cursor's input noted and the tool controller counting
// its refreshes.
struct CursorShell : Shell {
    CursorShell()
    {
        screen.pages[1] = {10, 20, 0, 0, 20};
        // The page must be fitted before any input, since pointer positions are converted to world
        // units through the renderer's zoom.
        screen.ZoomToFrame();
        ui.SetInputResponder(&input);
        ui.SetControlSelector(&controller);
    }
    InputLog input;
    RecordingController controller;
};

TEST(InputRouter, PenInputReachesTheCursorInWorldUnits)
{
    CursorShell shell;
    shell.ui.OnMouse(WM_LBUTTONDOWN, 0, ClientPoint(100, 100));
    shell.ui.OnMouse(WM_MOUSEMOVE, 0, ClientPoint(110, 100));
    // Dragged out of the window to the left: the last point inside.
    shell.ui.OnMouse(WM_MOUSEMOVE, 0, ClientPoint(0xFFFE, 100));
    shell.ui.OnMouse(WM_LBUTTONUP, 0, ClientPoint(100, 90));
    shell.ui.OnMouse(WM_LBUTTONDBLCLK, 0, ClientPoint(100, 90));
    // Press is 1, move 0, release 2 and double click -1.
    const std::int32_t codes[] = {1, 0, 0, 2, -1};
    const POINT pixels[] = {{100, 100}, {110, 100}, {110, 100}, {100, 90}, {100, 90}};
    ASSERT_EQ(shell.input.pointers.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        Point2D expected;
        ASSERT_TRUE(shell.screen.ScreenToWorldPoint(expected, pixels[i]));
        EXPECT_EQ(shell.input.pointers[i].first, codes[i]) << i;
        // Guards against a conversion that leaves the point at zero, which would make the
        // comparisons below empty.
        EXPECT_NE(expected.x, 0.0);
        EXPECT_EQ(shell.input.pointers[i].second.x, expected.x) << i;
        EXPECT_EQ(shell.input.pointers[i].second.y, expected.y) << i;
    }
    EXPECT_EQ(shell.controller.updates, 5);

    shell.ui.OnRightButtonDown(ClientPoint(100, 100));
    ASSERT_EQ(shell.input.menus.size(), 1u);
    EXPECT_EQ(shell.input.menus[0].x, shell.input.pointers[0].second.x);
    EXPECT_EQ(shell.controller.updates, 5) << "a context menu refreshes nothing";
}

TEST(InputRouter, KeysBecomeKeyCommands)
{
    CursorShell shell;
    // The digits and function keys run on in sequence: the number pad from 15 to 15 + 9 = 24, then
    // F1 at 25 up to F9 at 33. Codes 7 to 10 are absent because they come from characters, not
    // keys.
    const std::pair<std::uint32_t, std::uint32_t> keys[] = {
        {VK_CONTROL, 0}, {VK_INSERT, 1}, {VK_DELETE, 2}, {VK_HOME, 3}, {VK_END, 4}, {VK_PRIOR, 5},
        {VK_NEXT, 6}, {VK_LEFT, 11}, {VK_UP, 12}, {VK_RIGHT, 13}, {VK_DOWN, 14}, {VK_NUMPAD0, 15},
        {VK_NUMPAD9, 24}, {VK_F1, 25}, {VK_F9, 33}, {VK_NUMLOCK, static_cast<std::uint32_t>(-1)},
    };
    for (const auto& [key, code] : keys) {
        shell.input.commands.clear();
        shell.ui.OnKey(WM_KEYDOWN, key);
        EXPECT_EQ(shell.input.commands, std::vector<std::uint32_t>{code}) << key;
    }
    shell.input.commands.clear();
    // The letter A, Enter, F10 and F12 give no key command. Enter is handled when it arrives as a
    // character.
    for (std::uint32_t ignored : {0x41u, 0x0Du, 0x79u, 0x7Bu})
        shell.ui.OnKey(WM_KEYDOWN, ignored);
    EXPECT_TRUE(shell.input.commands.empty());
    // One refresh for each of the sixteen listed keys; the ignored ones cause none.
    EXPECT_EQ(shell.controller.updates, 16);
}

TEST(InputRouter, CtrlAndNumLockFollowTheirKeys)
{
    CursorShell shell;
    shell.ui.OnKey(WM_KEYDOWN, VK_CONTROL);
    shell.ui.OnKey(WM_KEYDOWN, VK_NUMLOCK);
    EXPECT_EQ(shell.ui.GetState().ctrlDown, 1);
    EXPECT_EQ(shell.ui.GetState().numLockOn, 1);
    shell.ui.OnKey(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(shell.ui.GetState().ctrlDown, 0);
    // Activation reads the keyboard again.
    shell.ui.OnActivate();
    // Any nonzero key state counts as on, whether the key is held or toggled. The value noted from
    // the key press above is overwritten.
    EXPECT_EQ(shell.ui.GetState().numLockOn, static_cast<std::uint16_t>(GetKeyState(VK_NUMLOCK)) != 0 ? 1 : 0);
}

TEST(InputRouter, CharactersAndTheirKeyCommands)
{
    CursorShell shell;
    for (std::uint32_t c : {8u, 9u, 13u, 27u, 0x61u, 0x35u, 0xE9u})
        shell.ui.OnChar(WM_CHAR, c);
    // Backspace gives 7, Tab 10, Enter 9 and Escape 8; the other three arrive as characters. All
    // seven refresh the tools.
    EXPECT_EQ(shell.input.commands, (std::vector<std::uint32_t>{7, 10, 9, 8}));
    EXPECT_EQ(shell.input.characters, u"a5\u00e9");
    EXPECT_EQ(shell.controller.updates, 7);
}

TEST(InputRouter, InputWithoutAResponderGoesNowhere)
{
    CursorShell shell;
    shell.ui.SetInputResponder(nullptr);
    shell.ui.OnMouse(WM_LBUTTONDOWN, 0, ClientPoint(1, 1));
    shell.ui.OnChar(WM_CHAR, 0x61);
    shell.ui.OnKey(WM_KEYDOWN, VK_DELETE);
    shell.ui.OnRightButtonDown(ClientPoint(1, 1));
    // The controller is still attached, so a count of zero means the input was dropped before the
    // refresh.
    EXPECT_EQ(shell.controller.updates, 0);
    // Commands still refresh the tools.
    shell.ui.OnCommand(0, 40040);
    EXPECT_EQ(shell.controller.updates, 1);
}

TEST(InputRouter, TheMeterLivesAndDiesWithTheRouter)
{
    TempDevice folder;
    FakeMeter meter(u"COM5:");
    // The replies are scripted before the router connects, because the meter has to answer from
    // then on.
    meter.Script("c", {"?\r\n"});
    meter.Script("N00N", {"13..00+00720001 \r\n"});
    {
        USERINTERFACE ui;
        EXPECT_FALSE(ui.GetMeter().IsConnected());
        ASSERT_TRUE(ui.GetMeter().Connect(u"COM5:"));
    }
    DistoPort port;
    // The port can be opened again only after the router's destructor at the end of the inner
    // scope has let go of it.
    EXPECT_TRUE(port.Open(u"COM5:")) << "the router's end disconnected the meter";
}

} // namespace
