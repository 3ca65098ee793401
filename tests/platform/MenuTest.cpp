/*
 * Tests menus first as plain data and then as popups on the screen. The early tests build, query
 * and destroy menu trees; the fixtures below add an owner window, a virtual clock and a popup
 * script that acts as the user. The script runs once for each popup that opens, gets its window
 * and its menu, and injects pen or key input there. Tracking a menu blocks until a choice or a
 * cancel, so a test sets its script before the call and checks the result and the logged messages
 * after it.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/time.h"
#include "tests/platform/WindowFixture.h"

namespace {

// The buffer holds 63 characters and a terminator. It starts zeroed, so a call that writes nothing
// yields an empty string.
std::u16string TextOf(HMENU menu, int position)
{
    WCHAR buffer[64]{};
    GetMenuStringW(menu, static_cast<UINT>(position), buffer, 64, MF_BYPOSITION);
    return buffer;
}

TEST(MenuTest, MainMenuLoadsAsATreeOfPopups)
{
    HMENU main = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
    // A failed load must stop the test here, since the reads below would say nothing about the
    // menu.
    ASSERT_TRUE(IsMenu(main));
    ASSERT_EQ(GetMenuItemCount(main), 4);
    EXPECT_EQ(TextOf(main, 0), u"File");
    EXPECT_EQ(TextOf(main, 3), u"View");

    HMENU file = GetSubMenu(main, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 8);
    EXPECT_EQ(GetMenuItemID(file, 0), 40003u);
    EXPECT_EQ(GetMenuItemID(file, 5), 0u); // separator
    EXPECT_EQ(GetMenuState(file, 5, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // Positions run from 0 to 7, so 8 is one past the end. The answer is the same -1 that an item
    // with a submenu gives, so -1 alone does not tell the two apart.
    EXPECT_EQ(GetMenuItemID(file, 8), static_cast<UINT>(-1));

    HMENU edit = GetSubMenu(main, 1);
    EXPECT_EQ(GetMenuItemID(edit, 6), static_cast<UINT>(-1)); // "Select" opens a submenu
    // For an item that opens a submenu the state holds two values: the flags in the low byte and
    // the submenu's item count in the next. Select has three items, which gives MF_POPUP plus
    // 0x300.
    EXPECT_EQ(GetMenuState(edit, 6, MF_BYPOSITION), MF_POPUP | (3u << 8));
    // By command, submenus are searched; the template's grayed state is kept.
    EXPECT_EQ(GetMenuState(main, 40016, MF_BYCOMMAND), MF_GRAYED);
    // An unknown command must give -1, because 0 is a valid state: enabled and unchecked.
    EXPECT_EQ(GetMenuState(main, 12345, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Each load is a tree of its own.
    HMENU second = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
    // The command 40003 is the first item of File, so the call has to go down into a submenu to
    // find it. The same item of the first tree must still read 0.
    CheckMenuItem(second, 40003, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_EQ(GetMenuState(main, 40003, MF_BYCOMMAND), 0u);

    // Destroying the root destroys the submenus attached to it, so the handles from GetSubMenu are
    // dead from here on. The second tree needs a destroy of its own.
    EXPECT_TRUE(DestroyMenu(main));
    EXPECT_FALSE(IsMenu(main));
    EXPECT_FALSE(IsMenu(file)); // went with its parent
    EXPECT_TRUE(DestroyMenu(second));
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
}

// Both calls answer with the state from before the change, so each expected value is what an
// earlier line left behind.
TEST(MenuTest, EnableAndCheckReturnThePreviousState)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"One"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 20, u"Two"));

    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // Positions count the separator too, so 2 is "Two", which was appended grayed.
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // MF_ENABLED is 0, so a missing item has to be reported as -1 to be told from an enabled one.
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND), -1);

    EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Checking a checked item changes nothing, yet the answer must now be MF_CHECKED, the state
    // that the line above set.
    EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    // The state is MF_CHECKED and nothing more, since enabling by position above took the gray
    // away. With that step left out, MF_GRAYED would be in it too.
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_UNCHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_BYPOSITION), static_cast<DWORD>(-1));
    DestroyMenu(menu);
}

TEST(MenuTest, InsertRemoveAndDeleteItems)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 30, u"Inner");
    AppendMenuW(menu, MF_STRING, 10, u"First");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    // By command, the new item goes in front of the item with that id: 10 is at position 0, so
    // "Before" takes 0 and "First" moves to 1.
    ASSERT_TRUE(InsertMenuW(menu, 10, MF_BYCOMMAND, 5, u"Before"));
    // A position past the end appends. The order is now Before, First, Sub, Last.
    ASSERT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION, 40, u"Last"));
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 5u);
    EXPECT_EQ(GetMenuItemID(menu, 3), 40u);
    EXPECT_EQ(GetSubMenu(menu, 2), sub);

    // RemoveMenu detaches the submenu without destroying it, so whoever removed it must destroy it
    // or attach it again.
    EXPECT_TRUE(RemoveMenu(menu, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub)); // kept for the caller
    // Attached again, Sub comes last: Before, First, Last, Sub. That is why the delete below uses
    // position 3.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    // Unlike RemoveMenu, DeleteMenu destroys the submenu that the item opens.
    EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_TRUE(DeleteMenu(menu, 5, MF_BYCOMMAND));
    // The item with command 5 went with the line above, so a second delete finds nothing. First
    // and Last remain, hence the count of 2.
    EXPECT_FALSE(DeleteMenu(menu, 5, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // With MF_POPUP the id argument has to be a live menu handle, and 1234 is none.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 1234, u"Not a menu"));
    DestroyMenu(menu);
    // A handle that is already destroyed must be refused with a failure value, here and in the
    // count below.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

// Gives each test a visible owner and a menu with one item of each kind: 0 is plain (100), 1
// grayed (101), 2 a separator, 3 checked (102). Scripts aim by position, while results are
// compared by id.
class PopupMenuTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        SetClock(&clock);
        owner = Top(u"Owner", WS_VISIBLE);
        Pump();
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 100, u"Properties");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 101, u"Delete");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_CHECKED, 102, u"Snap to Grid");
    }
    void TearDown() override
    {
        // Scripts capture locals of the test by reference, and those are gone by now, so the
        // script is dropped before anything else is torn down.
        SetPopupScript({});
        DestroyMenu(menu);
        WindowFixture::TearDown();
        // The clock is a member of this fixture, so the platform has to let go of its address
        // before the object dies.
        SetClock(nullptr);
    }

    // The item's rectangle is in screen coordinates, which is what the stylus injection takes. An
    // item from y 31 to 67 gives 49. The check is an EXPECT because a fatal assertion cannot be
    // used in a function that returns a value.
    static POINT Centre(HWND popup, HMENU menu, UINT position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(popup, menu, position, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Presses and lifts at one point. A drag needs moves in between, so the tests that drag inject
    // its messages one by one.
    static void Tap(POINT point)
    {
        InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
        InjectStylus(WM_LBUTTONUP, point.x, point.y);
    }
    static void TapItem(HWND popup, HMENU menu, UINT position) { Tap(Centre(popup, menu, position)); }
    // Sends the release as well as the press. A menu that ends on the press leaves the release to
    // come to the owner afterwards.
    static void Press(BYTE key)
    {
        InjectKey(key, TRUE);
        InjectKey(key, FALSE);
    }

    // The point is on the screen at both resolutions used here, 240 by 320 at 96 dpi and 480 by
    // 640 at 192.
    static constexpr POINT Outside{230, 300}; // clear of every popup the tests open

    VirtualClock clock;
    HWND owner = nullptr;
    HMENU menu = nullptr;
};

TEST_F(PopupMenuTest, TappedItemIsReturnedOrSentAsACommand)
{
    // All three taps are injected in one go. If either of the first two ended the menu, the result
    // would not be 102.
    SetPopupScript([](HWND popup, HMENU shown) {
        TapItem(popup, shown, 1); // grayed: no choice
        TapItem(popup, shown, 2); // separator: no choice
        TapItem(popup, shown, 3);
    });
    // With TPM_RETURNCMD the BOOL carries the id of the chosen item, and 0 stands for no choice.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 102);
    EXPECT_FALSE(IsWindow(FindWindowW(WC_POPUPMENU, nullptr)));

    SetPopupScript([](HWND popup, HMENU shown) { TapItem(popup, shown, 0); });
    log.clear();
    // Without TPM_RETURNCMD the result says just whether an item was chosen. The id comes to the
    // owner as WM_COMMAND, which needs the Pump below to arrive.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 20, 30, 0, owner, nullptr));
    Pump();
    const std::vector<Received> commands = Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, owner);
    EXPECT_EQ(LOWORD(commands[0].wParam), 100);
}

TEST_F(PopupMenuTest, EscapeOrATapOutsideCancels)
{
    SetPopupScript([](HWND, HMENU) {
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);

    SetPopupScript([](HWND, HMENU) {
        Tap(Outside);
    });
    log.clear();
    // No TPM_RETURNCMD here, so a choice made by mistake would show up as a WM_COMMAND after the
    // Pump.
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 20, 30, owner, nullptr));
    Pump();
    EXPECT_TRUE(Of(WM_COMMAND).empty());
}

// The owner stays active and keeps the focus; the keys that come to it are
// the menu's, those the menu does not use go nowhere.
TEST_F(PopupMenuTest, OwnerKeepsActivationAndFocusWhileTheMenuTakesItsKeys)
{
    SetFocus(owner);
    ASSERT_EQ(GetActiveWindow(), owner);
    // Drops the messages that SetFocus itself caused, since the test later expects no activation
    // or focus message at all.
    log.clear();
    HWND activeInside = nullptr;
    HWND focusInside = nullptr;
    SetPopupScript([&](HWND, HMENU) {
        activeInside = GetActiveWindow();
        focusInside = GetFocus();
        // 'A' belongs to no item and must be swallowed. The first Down highlights Properties, the
        // second passes the grayed item and the separator to Snap to Grid, and Enter chooses it:
        // 102.
        for (const BYTE key : {BYTE{'A'}, BYTE{VK_DOWN}, BYTE{VK_DOWN}, BYTE{VK_RETURN}})
            Press(key);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 102);
    EXPECT_EQ(activeInside, owner);
    EXPECT_EQ(focusInside, owner);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    for (const UINT message : {WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_KEYDOWN, WM_CHAR})
        EXPECT_TRUE(Of(message).empty()) << message;
    // Only the release of the key that chose comes after the menu.
    Pump();
    const std::vector<Received> released = Of(WM_KEYUP);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].wParam, WPARAM{VK_RETURN});
}

// The owner hears the loop begin before the user acts and end once the
// popups are gone, before the choice it is sent.
TEST_F(PopupMenuTest, OwnerIsToldWhenTheMenuLoopBeginsAndEnds)
{
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        log.clear();
        bool enteredBeforeInput = false;
        bool popupGoneAtEnd = false;
        // Looks for the popup at the very moment the message comes, as a look after the call could
        // not tell which went first. Returning nullopt leaves each message to its normal handling.
        handlers[owner] = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_EXITMENULOOP)
                popupGoneAtEnd = !IsWindow(FindWindowW(WC_POPUPMENU, nullptr)) && wParam == TRUE;
            return std::nullopt;
        };
        SetPopupScript([&](HWND popup, HMENU shown) {
            // Has to be read before the script injects anything, or it would not show that the
            // owner was told ahead of the input.
            enteredBeforeInput = !Of(WM_ENTERMENULOOP).empty();
            if (choose)
                TapItem(popup, shown, 0);
            else
                Press(VK_ESCAPE);
        });
        TrackPopupMenuEx(menu, 0, 20, 30, owner, nullptr);
        Pump();
        EXPECT_TRUE(enteredBeforeInput);
        EXPECT_EQ(Of(WM_ENTERMENULOOP).size(), 1u);
        ASSERT_EQ(Of(WM_EXITMENULOOP).size(), 1u);
        EXPECT_TRUE(popupGoneAtEnd);
        // Keeps just these two messages from the log, so that others in between do not disturb the
        // comparison of their order.
        std::vector<UINT> order;
        for (const Received& r : log)
            if (r.message == WM_EXITMENULOOP || r.message == WM_COMMAND)
                order.push_back(r.message);
        EXPECT_EQ(order, choose ? (std::vector<UINT>{WM_EXITMENULOOP, WM_COMMAND}) : std::vector<UINT>{WM_EXITMENULOOP});
    }
}

TEST_F(PopupMenuTest, TimersKeepFiringWhileThePopupIsOpen)
{
    int ticks = 0;
    handlers[owner] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
        // Time moves when the test moves it. The script's advance makes the first tick due, that
        // tick advances the clock for the second, and the second ends the menu. A popup loop that
        // did not dispatch timers would never get there.
        if (++ticks == 1)
            clock.Advance(100);
        else
            EndMenu();
        return 0;
    };
    SetTimer(owner, 1, 100, nullptr);
    SetPopupScript([&](HWND, HMENU) { clock.Advance(100); });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
    EXPECT_EQ(ticks, 2);
    KillTimer(owner, 1);
}

TEST_F(PopupMenuTest, ThePopupIsNamedAfterItsHighlightedItem)
{
    std::vector<std::u16string> named;
    handlers[owner] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
        WCHAR text[32]{};
        // The handler gets no popup handle, so it finds the window by its class.
        GetWindowTextW(FindWindowW(WC_POPUPMENU, nullptr), text, 32);
        named.emplace_back(text);
        // Each tick records the name and then sets up the next one. The first finds no highlight
        // and an empty name, the second Properties, the third Snap to Grid. The key goes in before
        // the clock moves, so that the next tick sees its effect.
        if (named.size() < 3) {
            Press(VK_DOWN);
            clock.Advance(100);
        } else {
            EndMenu();
        }
        return 0;
    };
    SetTimer(owner, 1, 100, nullptr);
    SetPopupScript([&](HWND, HMENU) { clock.Advance(100); });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
    EXPECT_EQ(named, (std::vector<std::u16string>{u"", u"Properties", u"Snap to Grid"}));
    KillTimer(owner, 1);
}

TEST_F(PopupMenuTest, QuitTakenInsideIsPostedAgain)
{
    SetPopupScript([](HWND, HMENU) { PostQuitMessage(7); });
    // The quit ends the menu with no choice. The menu's loop has taken the message from the queue,
    // so it must put it back with its exit code, or the program's own loop would not learn of it.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(PopupMenuTest, PopupIsDrawnWithItsStates)
{
    const std::filesystem::path png = device.Host("popup-menu.png");
    COLORREF grayedText = 0;
    SetPopupScript([&](HWND popup, HMENU) {
        // The picture has to be taken inside the script, because the popup is gone once the
        // tracking call returns.
        HBITMAP shot = CaptureWindow(popup);
        ASSERT_NE(shot, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, shot);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)); // frame
        EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
        // With items 18 pixels high below a one-pixel frame, rows 19 to 36 belong to the second
        // item, the grayed one. The search ends after the first column that leaves a colour other
        // than 0.
        for (int x = 16; x < 60 && !grayedText; ++x)
            for (int y = 19; y < 37; ++y)
                if (COLORREF c = GetPixel(dc, x, y); c != RGB(255, 255, 255))
                    grayedText = c;
        SaveBitmapAsPng(dc, png.string().c_str());
        // The bitmap must be out of the device context before it is deleted, so the old one is
        // selected back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        EndMenu();
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr);
    EXPECT_NE(grayedText, 0u);
    EXPECT_NE(grayedText, RGB(0, 0, 0)); // grayed text is not black
}

TEST_F(PopupMenuTest, ItemsFollowTheScreenResolution)
{
    struct Case {
        int dpi;
        int itemHeight;
        int separatorHeight;
    };
    int widths[2]{};
    for (const Case c : {Case{192, 36, 14}, Case{96, 18, 7}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_TRUE(SetScreenDpi(c.dpi));
        RECT frame{};
        RECT items[4]{};
        SetPopupScript([&](HWND popup, HMENU shown) {
            GetWindowRect(popup, &frame);
            for (UINT i = 0; i < 4; ++i)
                EXPECT_TRUE(GetMenuItemRect(popup, shown, i, &items[i]));
            EndMenu();
        });
        TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr);
        // Item rectangles and the window rectangle share screen coordinates, so they can be
        // compared directly.
        EXPECT_EQ(items[0].top, frame.top + 1); // inside the one-pixel frame
        EXPECT_EQ(items[0].left, frame.left + 1);
        EXPECT_EQ(items[0].right, frame.right - 1);
        EXPECT_EQ(items[0].bottom - items[0].top, c.itemHeight);
        EXPECT_EQ(items[1].top, items[0].bottom);
        EXPECT_EQ(items[2].bottom - items[2].top, c.separatorHeight);
        EXPECT_EQ(items[3].bottom, frame.bottom - 1);
        // Maps 96 dpi to index 0 and 192 to index 1, so the check after the loop compares the
        // doubled width with the single one.
        widths[c.dpi / 96 - 1] = frame.right - frame.left;
    }
    // Text and margins double, give or take the font's hinting.
    EXPECT_NEAR(widths[1], 2 * widths[0], widths[0] / 5);
}

// Menu 101's Edit menu, whose item 6 opens Select: All 40014, Area 40015,
// Types 40016 (grayed).
class SubmenuTest : public PopupMenuTest {
public:
    void SetUp() override
    {
        PopupMenuTest::SetUp();
        main = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
        // Both submenu handles are borrowed from the loaded tree. Destroying the root in TearDown
        // frees them, so they need no destroy of their own.
        edit = GetSubMenu(main, 1);
        select = GetSubMenu(edit, 6);
    }
    void TearDown() override
    {
        DestroyMenu(main);
        PopupMenuTest::TearDown();
    }

    // The lookup is by class, so it finds a parent popup left open as well as a submenu's.
    static bool AnyPopupLeft() { return IsWindow(FindWindowW(WC_POPUPMENU, nullptr)); }

    HMENU main = nullptr;
    HMENU edit = nullptr;
    HMENU select = nullptr;
};

TEST_F(SubmenuTest, ItemOfASubmenuIsChosenByTapOrDrag)
{
    struct Case {
        bool drag;
        UINT flags;
    };
    for (const Case c : {Case{false, TPM_RETURNCMD}, Case{true, 0}}) {
        SCOPED_TRACE(c.drag ? "drag" : "tap");
        HWND top = nullptr;
        bool parentShown = false;
        // Runs first for Edit, where it opens Select, and again for Select, where it makes the
        // choice.
        SetPopupScript([&](HWND popup, HMENU shown) {
            if (shown == edit) {
                top = popup;
                if (!c.drag)
                    return TapItem(popup, edit, 6);
                const POINT first = Centre(popup, edit, 0);
                const POINT opener = Centre(popup, edit, 6);
                // The pen goes down on the first item and slides to the one that opens Select,
                // without lifting. The release is left to the script's second run, as lifting here
                // would end the stroke too early.
                InjectStylus(WM_LBUTTONDOWN, first.x, first.y);
                InjectStylus(WM_MOUSEMOVE, opener.x, opener.y);
                return;
            }
            ASSERT_EQ(shown, select);
            parentShown = IsWindowVisible(top);
            if (!c.drag)
                return TapItem(popup, select, 1);
            const POINT area = Centre(popup, select, 1);
            // Continues the stroke begun in the parent popup: the pen moves on to Area and lifts
            // there, which chooses 40015.
            InjectStylus(WM_MOUSEMOVE, area.x, area.y);
            InjectStylus(WM_LBUTTONUP, area.x, area.y);
        });
        log.clear();
        const BOOL result = TrackPopupMenuEx(edit, c.flags, 20, 30, owner, nullptr);
        EXPECT_TRUE(parentShown);
        EXPECT_FALSE(AnyPopupLeft());
        Pump();
        const std::vector<Received> commands = Of(WM_COMMAND);
        // The id comes back in one of two ways and not in both: as the result with nothing sent,
        // or as a single WM_COMMAND.
        if (c.flags & TPM_RETURNCMD) {
            EXPECT_EQ(result, 40015);
            EXPECT_TRUE(commands.empty());
        } else {
            EXPECT_TRUE(result);
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(LOWORD(commands[0].wParam), 40015);
        }
    }
}

TEST_F(SubmenuTest, GrayedSubmenuDoesNotOpen)
{
    HMENU later = CreatePopupMenu();
    AppendMenuW(later, MF_STRING, 7, u"Inner");
    // Once attached, the submenu belongs to the fixture's menu and is destroyed with it in
    // TearDown. Its item lands at position 4.
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(later), u"Later"));
    int opened = 0;
    SetPopupScript([&](HWND popup, HMENU shown) {
        // A run for any menu but the parent means that a submenu did open.
        if (shown != menu) {
            ++opened;
            return;
        }
        // Tries the pen, with a move as in a drag, and then the Right key. The tap outside ends
        // the menu, since nothing before it should.
        const POINT point = Centre(popup, menu, 4);
        InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
        InjectStylus(WM_MOUSEMOVE, point.x, point.y);
        InjectStylus(WM_LBUTTONUP, point.x, point.y);
        Press(VK_RIGHT);
        Tap(Outside);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
    EXPECT_EQ(opened, 0);
}

TEST_F(SubmenuTest, EscapeOrLeftClosesOnlyTheSubmenu)
{
    for (const BYTE key : {VK_ESCAPE, VK_LEFT}) {
        SCOPED_TRACE(key);
        int shows = 0;
        SetPopupScript([&](HWND popup, HMENU shown) {
            if (shown == edit)
                return TapItem(popup, edit, 6);
            // The second showing needs no input of its own: the tap that the first one injected is
            // meant for it.
            if (++shows > 1)
                return;
            // The point is taken while this popup is open, as the key below closes it. It still
            // fits later because the submenu opens again at the same place.
            const POINT area = Centre(popup, select, 1);
            Press(key);
            // The parent still open keeps Select highlighted: Right opens it again.
            Press(VK_RIGHT);
            Tap(area);
        });
        EXPECT_EQ(TrackPopupMenuEx(edit, TPM_RETURNCMD, 20, 30, owner, nullptr), 40015);
        EXPECT_EQ(shows, 2);
    }
}

TEST_F(SubmenuTest, TapOnAnotherItemOfTheParentClosesTheSubmenu)
{
    HMENU view = GetSubMenu(main, 3);
    HMENU zoom = GetSubMenu(view, 2);
    HWND zoomPopup = nullptr;
    bool sketchShown = false;
    bool zoomClosed = false;
    SetPopupScript([&](HWND popup, HMENU shown) {
        if (shown == view)
            return TapItem(popup, view, 2);
        if (shown == zoom) {
            zoomPopup = popup;
            // This script was handed the popup of Zoom, not that of View. A null window lets the
            // menu alone say which popup is meant.
            TapItem(nullptr, view, 3); // Sketch
            return Tap(Outside);       // ends the menu should Sketch not open
        }
        sketchShown = true;
        // Checked while the new submenu is open: the popup of Zoom must already be destroyed, not
        // just covered.
        zoomClosed = !IsWindow(zoomPopup);
        EndMenu();
    });
    TrackPopupMenuEx(view, TPM_RETURNCMD, 20, 30, owner, nullptr);
    EXPECT_TRUE(sketchShown);
    EXPECT_TRUE(zoomClosed);
}

TEST_F(SubmenuTest, CancellingInsideASubmenuClosesTheWholeChain)
{
    const std::vector<std::function<void()>> cancels = {
        [] { Tap(Outside); },
        [] { EndMenu(); },
        [] { PostQuitMessage(3); },
    };
    for (std::size_t i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        SetPopupScript([&](HWND popup, HMENU shown) {
            // The first run opens Select, so the cancel in the second run comes with two popups
            // open.
            if (shown == edit)
                TapItem(popup, edit, 6);
            else
                cancels[i]();
        });
        log.clear();
        EXPECT_FALSE(TrackPopupMenuEx(edit, 0, 20, 30, owner, nullptr));
        EXPECT_FALSE(AnyPopupLeft());
        MSG quit{};
        // Just the quit, at index 2, may leave a WM_QUIT behind. Taking it out here also keeps it
        // from the Pump below.
        EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, i == 2);
        Pump();
        EXPECT_TRUE(Of(WM_COMMAND).empty());
    }
}

TEST_F(SubmenuTest, SubmenuOpensBesideItsItemAndStaysOnTheScreen)
{
    struct Case {
        UINT flags;
        bool corner; // at the screen's bottom right, or at (20, 30)
    };
    for (const int dpi : {192, 96}) {
        SCOPED_TRACE(dpi);
        EXPECT_TRUE(SetScreenDpi(dpi));
        // The screen is 240 by 320 at 96 dpi and grows with the resolution, to 480 by 640 at 192.
        const RECT screen{0, 0, 240 * dpi / 96, 320 * dpi / 96};
        for (const Case c : {Case{TPM_LEFTALIGN, false}, Case{TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true}}) {
            SCOPED_TRACE(c.corner);
            RECT parent{};
            RECT opener{};
            RECT sub{};
            SetPopupScript([&](HWND popup, HMENU shown) {
                if (shown == edit) {
                    GetWindowRect(popup, &parent);
                    // The parent's rectangles are read before the tap, for comparison with the
                    // submenu's once both are known.
                    GetMenuItemRect(popup, edit, 6, &opener);
                    return TapItem(popup, edit, 6);
                }
                GetWindowRect(popup, &sub);
                EndMenu();
            });
            // Aligned right and bottom on the screen's corner, the parent ends exactly there and
            // leaves the submenu no room on the right or below.
            const POINT at = c.corner ? POINT{screen.right, screen.bottom} : POINT{20, 30};
            TrackPopupMenuEx(edit, c.flags, at.x, at.y, owner, nullptr);
            if (c.corner) {
                EXPECT_EQ(parent.right, screen.right);
                EXPECT_EQ(parent.bottom, screen.bottom);
                EXPECT_EQ(sub.right, parent.left);    // no room on the right
                EXPECT_EQ(sub.bottom, screen.bottom); // pushed up from below the screen
            } else {
                EXPECT_EQ(sub.left, parent.right);
                // The submenu's first item lies one pixel inside its frame, so the frame starts
                // one pixel above the item that opened it.
                EXPECT_EQ(sub.top, opener.top - 1); // its first item level with Select
            }
        }
    }
}

TEST_F(SubmenuTest, KeysMoveOverEnabledItemsAndEnterChooses)
{
    struct Case {
        HMENU top;
        std::vector<BYTE> keys;    // in the top popup
        std::vector<BYTE> subKeys; // in the submenu they open
        BOOL chosen;
    };
    // In the third case Up gives Snap to Grid and then Properties, hence 100. In the last, Up in
    // Select passes the grayed Types and stops on Area, hence 40015.
    const Case cases[] = {
        {menu, {VK_DOWN, VK_DOWN, VK_RETURN}, {}, 102},          // past the grayed item and the separator
        {menu, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {}, 100}, // round to the top
        {menu, {VK_RETURN, VK_UP, VK_UP, VK_RETURN}, {}, 100},   // Enter waits for a highlight; Up starts at the bottom
        {edit, {VK_UP, VK_UP, VK_RETURN}, {VK_UP, VK_RETURN}, 40015}, // Enter opens Select; keys then act in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // One script serves both levels: it sends the first list when the top menu is shown and
        // the second when the submenu is.
        SetPopupScript([&](HWND, HMENU shown) {
            for (const BYTE key : shown == c.top ? c.keys : c.subKeys)
                Press(key);
        });
        EXPECT_EQ(TrackPopupMenuEx(c.top, TPM_RETURNCMD, 20, 30, owner, nullptr), c.chosen);
        EXPECT_FALSE(AnyPopupLeft());
    }
}

TEST_F(SubmenuTest, MenuTakenAwayWhileShownCancelsTheChain)
{
    // Each takes away a menu the open chain shows, or an item of one.
    const std::vector<std::function<void(HMENU tree)>> takeAways = {
        [](HMENU tree) { DestroyMenu(tree); },
        [](HMENU tree) { DeleteMenu(GetSubMenu(tree, 1), 6, MF_BYPOSITION); },
        [](HMENU tree) { RemoveMenu(GetSubMenu(GetSubMenu(tree, 1), 6), 0, MF_BYPOSITION); },
    };
    for (std::size_t i = 0; i < takeAways.size(); ++i) {
        SCOPED_TRACE(i);
        // Each round loads a tree of its own, because what it takes away could not be used again
        // by the next.
        HMENU tree = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
        HMENU shownEdit = GetSubMenu(tree, 1);
        POINT firstItem{};
        // The timer message reaches the owner through the menu's own loop, so the menus are taken
        // away while both popups are open.
        handlers[owner] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_TIMER)
                return std::nullopt;
            // One tick is enough: a second would take things away from a tree that has already
            // changed.
            KillTimer(owner, 1);
            takeAways[i](tree);
            // Input the popups would take, were they still using the menus.
            Tap(firstItem);
            Press(VK_DOWN);
            Press(VK_RETURN);
            Tap(Outside);
            return 0;
        };
        SetPopupScript([&](HWND popup, HMENU shown) {
            if (shown == shownEdit)
                return TapItem(popup, shown, 6);
            // The item's place has to be read now, since the menu may no longer exist when the tap
            // is injected.
            firstItem = Centre(popup, shown, 0);
            SetTimer(owner, 1, 100, nullptr);
            clock.Advance(100);
        });
        log.clear();
        // The tap and Enter injected after the change would choose an item if the popups still
        // took input, so 0 shows that the chain was cancelled first.
        EXPECT_EQ(TrackPopupMenuEx(shownEdit, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
        EXPECT_FALSE(AnyPopupLeft());
        Pump();
        // In the first round the tree is already gone and this call simply fails. In the others it
        // frees what is left.
        DestroyMenu(tree);
    }
}

} // namespace
