/*
 * Checks focus, activation, mouse capture, stylus and key input, accelerators and the cursor by
 * acting on windows and reading back what the fixture logged. Messages caused by calls such as
 * SetFocus are in the log when the call returns, while injected input waits in the queue until
 * Pump or a test's own loop takes it. Where a test clears the log after its set-up, its counts and
 * indexes cover just the step under test. Top places windows at 0, 0, so screen and frame
 * coordinates agree.
 */
#include "WindowFixture.h"

using WindowInputTest = WindowFixture;

TEST_F(WindowInputTest, FocusMessagesNameTheOtherWindow)
{
    HWND frame = Top();
    HWND view = Child(frame, 1);
    HWND bar = Child(frame, 2);
    EXPECT_EQ(GetFocus(), frame); // activation gives the frame the focus
    log.clear();
    EXPECT_EQ(SetFocus(view), frame);
    EXPECT_EQ(SetFocus(bar), view);
    EXPECT_EQ(GetFocus(), bar);
    const std::vector<Received> kills = Of(WM_KILLFOCUS);
    const std::vector<Received> sets = Of(WM_SETFOCUS);
    // Two moves were made, frame to view and view to bar, so index 1 is the second move. In both
    // messages wParam names the window on the other side.
    ASSERT_EQ(kills.size(), 2u);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(kills[1].window, view);
    EXPECT_EQ(reinterpret_cast<HWND>(kills[1].wParam), bar);
    EXPECT_EQ(sets[1].window, bar);
    EXPECT_EQ(reinterpret_cast<HWND>(sets[1].wParam), view);

    // Destroying the window with the focus leaves no focus at all; it does not fall back to the
    // frame.
    DestroyWindow(bar);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowInputTest, ActivationAndTheForegroundWindow)
{
    HWND first = Top(u"First");
    HWND popup = CreateWindowExW(0, ClassName, u"Popup", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, first, nullptr, nullptr,
                                 nullptr);
    // Made without Top, so it has to be added by hand for TearDown to destroy it.
    created.push_back(popup);
    HWND second = Top(u"Second");
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetParent(popup), first); // a pop-up's owner

    log.clear();
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    const std::vector<Received> activations = Of(WM_ACTIVATE);
    // The window losing activation hears first. The one gaining it finds the loser in lParam.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].window, second);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].window, first);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activations[1].lParam), second);

    // The low bit asks for the window's last active pop-up.
    SetActiveWindow(popup);
    // Activating the pop-up and then second makes the pop-up the last active one of first while
    // another window is in front. The tagged handle must then lead to the pop-up and not to first
    // itself.
    SetActiveWindow(second);
    ASSERT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(first) | 1)));
    EXPECT_EQ(GetForegroundWindow(), popup);

    // Hiding or destroying the active window hands activation on, to its
    // owner first.
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), first);
    ShowWindow(popup, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), popup);
    // Puts second at the top of the order without activating it. If activation simply went to the
    // topmost window, second would get it; first getting it shows that the owner is preferred.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetForegroundWindow(), first);
}

TEST_F(WindowInputTest, CaptureChangesAreAnnounced)
{
    HWND window = Top();
    HWND other = Child(window, 1);
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    EXPECT_EQ(SetCapture(other), window);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<Received> changes = Of(WM_CAPTURECHANGED);
    // Each loser is told once: window hears that other took the capture, and other hears of the
    // release with a zero lParam, as no window follows.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].window, window);
    EXPECT_EQ(reinterpret_cast<HWND>(changes[0].lParam), other);
    EXPECT_EQ(changes[1].window, other);
    EXPECT_EQ(changes[1].lParam, 0);
}

TEST_F(WindowInputTest, StylusGoesToTheWindowUnderItOrTheCaptureWindow)
{
    HWND frame = Top();
    HWND view = Child(frame, 1, {10, 20, 60, 70});
    // Takes the messages of creation off the queue before the log is cleared, so that they cannot
    // mix with the stylus messages.
    Pump();
    log.clear();
    ASSERT_TRUE(InjectStylus(WM_LBUTTONDOWN, 15, 27));
    Pump();
    std::vector<Received> downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, view);
    // The message carries client coordinates: the view starts at 10, 20, so the screen point 15,
    // 27 arrives as 5, 7.
    EXPECT_EQ(LOWORD(downs[0].lParam), 5);
    EXPECT_EQ(HIWORD(downs[0].lParam), 7);
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    // The view is asked for its cursor, and asks its parent first.
    const std::vector<Received> cursors = Of(WM_SETCURSOR);
    // The fixture handles neither message, so it is the default procedure that passes the view's
    // question on to the frame.
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0].window, view);
    EXPECT_EQ(cursors[1].window, frame);
    EXPECT_EQ(HIWORD(cursors[0].lParam), WM_LBUTTONDOWN);

    // With the capture set, the view gets input from outside its area, still in its own
    // coordinates: 2 - 10 is -8 and 90 - 20 is 70.
    SetCapture(view);
    ASSERT_TRUE(InjectStylus(WM_MOUSEMOVE, 2, 90)); // outside the view
    ASSERT_TRUE(InjectStylus(WM_LBUTTONUP, 2, 90));
    Pump();
    const std::vector<Received> moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, view);
    EXPECT_EQ(LOWORD(moves[0].lParam), 0xFFF8); // -8 as an unsigned word
    EXPECT_EQ(HIWORD(moves[0].lParam), 70);
    const std::vector<Received> ups = Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // The button is already up when this message is made, so its flag is gone from wParam.
    EXPECT_EQ(ups[0].wParam, 0u);
    ReleaseCapture();
}

TEST_F(WindowInputTest, KeysReachTheFocusWindowAndMoveTheKeyState)
{
    HWND frame = Top();
    HWND view = Child(frame, 1);
    SetFocus(view);
    Pump();
    log.clear();
    // The low bit is the toggle state. It is noted beforehand because the test checks that it
    // flips, not which value it has.
    const bool numLockWas = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    ASSERT_TRUE(InjectKey(VK_CONTROL, TRUE));
    // A key that is down sets the high bit, which makes the signed result negative. The
    // asynchronous state changes on injection, the other one when the thread takes the message.
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0); // not yet retrieved
    Pump();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    InjectKey(VK_CONTROL, FALSE);
    InjectKey(VK_NUMLOCK, TRUE);
    InjectKey(VK_NUMLOCK, FALSE);
    InjectKey('S', TRUE);
    InjectKey('S', FALSE);
    Pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_NE((GetKeyState(VK_NUMLOCK) & 1) != 0, numLockWas);
    const std::vector<Received> characters = Of(WM_CHAR);
    // Control and Num Lock produce no character, and S comes after Control is released, so a
    // single plain s is expected.
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].window, view);
    EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>(u's'));
    const std::vector<Received> ups = Of(WM_KEYUP);
    ASSERT_FALSE(ups.empty());
    // Bit 31 of lParam marks a key being released.
    EXPECT_NE(static_cast<DWORD>(ups[0].lParam) & (1u << 31), 0u);

    // Posted key messages are not input: the key state stays.
    PostMessageW(view, WM_KEYDOWN, VK_SHIFT, 0);
    Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Typed ahead: a key goes to the window that has the focus when the thread
// takes it, and so do the keys after it; its character follows it there.
TEST_F(WindowInputTest, KeysTypedAheadGoWhereTheFocusIsWhenTaken)
{
    HWND frame = Top();
    HWND view = Child(frame, 1);
    HWND field = Child(frame, 2);
    SetFocus(view);
    Pump();
    handlers[view] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CHAR)
            SetFocus(field); // the key opens something that takes the focus
        return std::nullopt;
    };
    log.clear();
    for (const BYTE key : {BYTE{'A'}, BYTE{'B'}}) {
        InjectKey(key, TRUE);
        InjectKey(key, FALSE);
    }
    Pump();
    std::vector<std::pair<HWND, WPARAM>> typed;
    for (const Received& r : Of(WM_CHAR))
        typed.emplace_back(r.window, r.wParam);
    // The a reaches the view, whose handler then moves the focus. The release of A and everything
    // typed for B are still queued at that point and go to the field, which is why both key
    // releases below belong to it.
    EXPECT_EQ(typed, (std::vector<std::pair<HWND, WPARAM>>{{view, u'a'}, {field, u'b'}}));
    const std::vector<Received> ups = Of(WM_KEYUP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].window, field);
}

TEST_F(WindowInputTest, AcceleratorsSendCommandsToTheGivenWindow)
{
    HWND frame = Top();
    HWND view = Child(frame, 1);
    SetFocus(view);
    Pump();
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'Q', 40007}, {FVIRTKEY | FCONTROL, 'S', 40005}};
    HACCEL table = CreateAcceleratorTableW(entries, 2);
    ASSERT_NE(table, nullptr);
    log.clear();
    InjectKey(VK_CONTROL, TRUE);
    InjectKey('Q', TRUE);
    InjectKey('Q', FALSE);
    InjectKey(VK_CONTROL, FALSE);
    InjectKey('S', TRUE); // no Ctrl: not an accelerator
    MSG message;
    int translated = 0;
    // Pump cannot be used here, because the accelerator table has to see each message before it is
    // translated. A match is sent to the frame as WM_COMMAND, and the key itself is neither
    // translated nor dispatched.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateAcceleratorW(frame, table, &message)) {
            ++translated;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Of the five key events just Q going down with Ctrl held matches; its release does not
    // trigger the command again.
    EXPECT_EQ(translated, 1);
    const std::vector<Received> commands = Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, frame);
    EXPECT_EQ(LOWORD(commands[0].wParam), 40007);
    // A high word of 1 marks a command that came from an accelerator.
    EXPECT_EQ(HIWORD(commands[0].wParam), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    // Pairs the press of S above, so that the key is not left down.
    InjectKey('S', FALSE);
}

TEST_F(WindowInputTest, TheWaitCursorIsKeptWhenAWindowLeavesWmSetCursorAlone)
{
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), wait);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), wait);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    // Kept so that the cursor can be put back at the end.
    HCURSOR before = SetCursor(wait);
    HWND window = Top();
    Pump();
    InjectStylus(WM_MOUSEMOVE, 5, 5);
    Pump();
    EXPECT_EQ(GetCursor(), wait); // the class has no cursor of its own
    SetCursor(before);
    // ShowCursor returns a counter, not a success flag: it goes from 0 to 1 and back, which leaves
    // it balanced.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    (void)window;
}
