#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/time.h"
#include "tests/platform/WindowFixture.h"

namespace {

std::u16string TextOf(HMENU menu, int position)
{
    WCHAR buffer[64]{};
    GetMenuStringW(menu, static_cast<UINT>(position), buffer, 64, MF_BYPOSITION);
    return buffer;
}

TEST(MenuTest, MainMenuLoadsAsATreeOfPopups)
{
    HMENU main = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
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
    EXPECT_EQ(GetMenuItemID(file, 8), static_cast<UINT>(-1));

    HMENU edit = GetSubMenu(main, 1);
    EXPECT_EQ(GetMenuItemID(edit, 6), static_cast<UINT>(-1)); // "Select" opens a submenu
    EXPECT_EQ(GetMenuState(edit, 6, MF_BYPOSITION), MF_POPUP | (3u << 8));
    // By command, submenus are searched; the template's grayed state is kept.
    EXPECT_EQ(GetMenuState(main, 40016, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(main, 12345, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Each load is a tree of its own.
    HMENU second = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
    CheckMenuItem(second, 40003, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_EQ(GetMenuState(main, 40003, MF_BYCOMMAND), 0u);

    EXPECT_TRUE(DestroyMenu(main));
    EXPECT_FALSE(IsMenu(main));
    EXPECT_FALSE(IsMenu(file)); // went with its parent
    EXPECT_TRUE(DestroyMenu(second));
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
}

TEST(MenuTest, EnableAndCheckReturnThePreviousState)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"One"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 20, u"Two"));

    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND), -1);

    EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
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
    ASSERT_TRUE(InsertMenuW(menu, 10, MF_BYCOMMAND, 5, u"Before"));
    ASSERT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION, 40, u"Last"));
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 5u);
    EXPECT_EQ(GetMenuItemID(menu, 3), 40u);
    EXPECT_EQ(GetSubMenu(menu, 2), sub);

    EXPECT_TRUE(RemoveMenu(menu, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub)); // kept for the caller
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_TRUE(DeleteMenu(menu, 5, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(menu, 5, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 1234, u"Not a menu"));
    DestroyMenu(menu);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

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
        SetPopupScript({});
        DestroyMenu(menu);
        WindowFixture::TearDown();
        SetClock(nullptr);
    }

    static POINT Centre(HWND popup, HMENU menu, UINT position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(popup, menu, position, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Tap(POINT point)
    {
        InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
        InjectStylus(WM_LBUTTONUP, point.x, point.y);
    }
    static void TapItem(HWND popup, HMENU menu, UINT position) { Tap(Centre(popup, menu, position)); }

    static constexpr POINT Outside{230, 300}; // clear of every popup the tests open

    VirtualClock clock;
    HWND owner = nullptr;
    HMENU menu = nullptr;
};

TEST_F(PopupMenuTest, TappedItemIsReturnedOrSentAsACommand)
{
    SetPopupScript([](HWND popup, HMENU shown) {
        TapItem(popup, shown, 1); // grayed: no choice
        TapItem(popup, shown, 2); // separator: no choice
        TapItem(popup, shown, 3);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 102);
    EXPECT_FALSE(IsWindow(FindWindowW(WC_POPUPMENU, nullptr)));

    SetPopupScript([](HWND popup, HMENU shown) { TapItem(popup, shown, 0); });
    log.clear();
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
        InjectKey(VK_ESCAPE, TRUE);
        InjectKey(VK_ESCAPE, FALSE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);

    SetPopupScript([](HWND, HMENU) {
        Tap(Outside);
    });
    log.clear();
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 20, 30, owner, nullptr));
    Pump();
    EXPECT_TRUE(Of(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, TimersKeepFiringWhileThePopupIsOpen)
{
    int ticks = 0;
    handlers[owner] = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER)
            return std::nullopt;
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

TEST_F(PopupMenuTest, QuitTakenInsideIsPostedAgain)
{
    SetPopupScript([](HWND, HMENU) { PostQuitMessage(7); });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr), 0);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(PopupMenuTest, PopupIsDrawnWithItsStates)
{
    const std::filesystem::path png = std::filesystem::temp_directory_path() / "velumar-popup-menu.png";
    COLORREF grayedText = 0;
    SetPopupScript([&](HWND popup, HMENU) {
        HBITMAP shot = CaptureWindow(popup);
        ASSERT_NE(shot, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, shot);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)); // frame
        EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
        for (int x = 16; x < 60 && !grayedText; ++x)
            for (int y = 19; y < 37; ++y)
                if (COLORREF c = GetPixel(dc, x, y); c != RGB(255, 255, 255))
                    grayedText = c;
        SaveBitmapAsPng(dc, png.string().c_str());
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        EndMenu();
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 30, owner, nullptr);
    EXPECT_NE(grayedText, 0u);
    EXPECT_NE(grayedText, RGB(0, 0, 0)); // grayed text is not black
}

// Menu 101's Edit menu, whose item 6 opens Select: All 40014, Area 40015,
// Types 40016 (grayed).
class SubmenuTest : public PopupMenuTest {
public:
    void SetUp() override
    {
        PopupMenuTest::SetUp();
        main = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
        edit = GetSubMenu(main, 1);
        select = GetSubMenu(edit, 6);
    }
    void TearDown() override
    {
        DestroyMenu(main);
        PopupMenuTest::TearDown();
    }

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
        SetPopupScript([&](HWND popup, HMENU shown) {
            if (shown == edit) {
                top = popup;
                if (!c.drag)
                    return TapItem(popup, edit, 6);
                const POINT first = Centre(popup, edit, 0);
                const POINT opener = Centre(popup, edit, 6);
                InjectStylus(WM_LBUTTONDOWN, first.x, first.y);
                InjectStylus(WM_MOUSEMOVE, opener.x, opener.y);
                return;
            }
            ASSERT_EQ(shown, select);
            parentShown = IsWindowVisible(top);
            if (!c.drag)
                return TapItem(popup, select, 1);
            const POINT area = Centre(popup, select, 1);
            InjectStylus(WM_MOUSEMOVE, area.x, area.y);
            InjectStylus(WM_LBUTTONUP, area.x, area.y);
        });
        log.clear();
        const BOOL result = TrackPopupMenuEx(edit, c.flags, 20, 30, owner, nullptr);
        EXPECT_TRUE(parentShown);
        EXPECT_FALSE(AnyPopupLeft());
        Pump();
        const std::vector<Received> commands = Of(WM_COMMAND);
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
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(later), u"Later"));
    int opened = 0;
    SetPopupScript([&](HWND popup, HMENU shown) {
        if (shown != menu) {
            ++opened;
            return;
        }
        const POINT point = Centre(popup, menu, 4);
        InjectStylus(WM_LBUTTONDOWN, point.x, point.y);
        InjectStylus(WM_MOUSEMOVE, point.x, point.y);
        InjectStylus(WM_LBUTTONUP, point.x, point.y);
        InjectKey(VK_RIGHT, TRUE);
        InjectKey(VK_RIGHT, FALSE);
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
            if (++shows > 1)
                return;
            const POINT area = Centre(popup, select, 1);
            InjectKey(key, TRUE);
            InjectKey(key, FALSE);
            // The parent still open keeps Select highlighted: Right opens it again.
            InjectKey(VK_RIGHT, TRUE);
            InjectKey(VK_RIGHT, FALSE);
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
            TapItem(nullptr, view, 3); // Sketch
            return Tap(Outside);       // ends the menu should Sketch not open
        }
        sketchShown = true;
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
            if (shown == edit)
                TapItem(popup, edit, 6);
            else
                cancels[i]();
        });
        log.clear();
        EXPECT_FALSE(TrackPopupMenuEx(edit, 0, 20, 30, owner, nullptr));
        EXPECT_FALSE(AnyPopupLeft());
        MSG quit{};
        EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, i == 2);
        Pump();
        EXPECT_TRUE(Of(WM_COMMAND).empty());
    }
}

TEST_F(SubmenuTest, SubmenuOpensBesideItsItemAndStaysOnTheScreen)
{
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    struct Case {
        UINT flags;
        POINT at;
        bool left; // no room on the right
    };
    for (const Case c : {Case{TPM_LEFTALIGN, {20, 30}, false},
                         Case{TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {screen.right, screen.bottom}, true}}) {
        SCOPED_TRACE(c.left);
        RECT parent{};
        RECT opener{};
        RECT sub{};
        SetPopupScript([&](HWND popup, HMENU shown) {
            if (shown == edit) {
                GetWindowRect(popup, &parent);
                GetMenuItemRect(popup, edit, 6, &opener);
                return TapItem(popup, edit, 6);
            }
            GetWindowRect(popup, &sub);
            EndMenu();
        });
        TrackPopupMenuEx(edit, c.flags, c.at.x, c.at.y, owner, nullptr);
        if (c.left) {
            EXPECT_EQ(sub.right, parent.left);
            EXPECT_EQ(sub.bottom, screen.bottom); // pushed up from below the screen
        } else {
            EXPECT_EQ(sub.left, parent.right);
            EXPECT_EQ(sub.top, opener.top - 1); // its first item level with Select
        }
    }
}

} // namespace
