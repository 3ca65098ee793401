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

    static void TapItem(HWND popup, HMENU menu, UINT position)
    {
        RECT r{};
        ASSERT_TRUE(GetMenuItemRect(popup, menu, position, &r));
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        InjectStylus(WM_LBUTTONDOWN, x, y);
        InjectStylus(WM_LBUTTONUP, x, y);
    }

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
        InjectStylus(WM_LBUTTONDOWN, 230, 300);
        InjectStylus(WM_LBUTTONUP, 230, 300);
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

} // namespace
