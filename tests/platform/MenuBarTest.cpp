/*
 * Drives the shell's menu bar through a real top-level window, at two screen densities. The
 * fixture sets the density, makes a frame and has SHCreateMenuBar build the bar from menu 101.
 * Tests then inject stylus taps, pump messages and read back what the frame received from the
 * shared message log, or look at captured pixels. A popup runs while the tap that opened it is
 * still being pumped, so a test must install its popup script before tapping, and the script has
 * to close the popup. Tests clear the log just before the action whose messages they count.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "tests/platform/WindowCapture.h"
#include "tests/platform/WindowFixture.h"

class MenuBarTest : public WindowFixture, public ::testing::WithParamInterface<int> {
public:
    void SetUp() override
    {
        // The density has to be set before any window exists, so that the frame and the bar are
        // both created at the tested scale.
        ASSERT_TRUE(SetScreenDpi(GetParam()));
        WindowFixture::SetUp();
        frame = Top(u"Frame");
        // The bar handle goes in as null and is filled in by the call. 101 names the menu
        // template, looked up in this program's own resources.
        SHMENUBARINFO info{sizeof(SHMENUBARINFO), frame, 0, 101, Program(), 0, 0, nullptr, 0};
        ASSERT_TRUE(SHCreateMenuBar(&info));
        bar = info.hwndMB;
        ASSERT_NE(bar, nullptr);
        Pump();
    }
    void TearDown() override
    {
        // Scripts hold references to locals of a test body that has already returned, so the
        // script is dropped before the windows are torn down.
        SetPopupScript({});
        WindowFixture::TearDown();
        // Density outlives the fixture; 96 is put back so that later tests start from the usual
        // scale.
        SetScreenDpi(96);
    }

    static HINSTANCE Program() { return GetModuleHandleW(nullptr); }

    // Asks the bar for its menu on every call, so there is no stored handle to go stale. The menu
    // belongs to the bar and is destroyed along with it, so callers must not destroy it.
    HMENU Menu() { return reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0)); }

    // What the main window adds: four command buttons with images of bitmap 139.
    void AddCommandButtons()
    {
        TBADDBITMAP images{Program(), 139};
        const LRESULT b = SendMessageW(bar, TB_ADDBITMAP, 9, reinterpret_cast<LPARAM>(&images));
        // TB_ADDBITMAP returns the index of the first image added. Zero shows that the menu
        // buttons brought no images of their own. A failed ASSERT here leaves just this helper,
        // and the calling test carries on.
        ASSERT_EQ(b, 0);
        // Images are picked by offset within the nine just added, so valid offsets run from 0 to
        // 8. The buttons follow the four menus in this order, which makes 41123 the rightmost; the
        // input-panel test relies on that.
        const TBBUTTON buttons[] = {{static_cast<int>(b) + 7, 41124, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
                                    {static_cast<int>(b) + 8, 41125, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
                                    {static_cast<int>(b) + 5, 41121, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
                                    {static_cast<int>(b) + 4, 41123, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
        ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons)));
    }

    // Finds a button's rectangle by command id, in the bar's client coordinates. The toolbar wants
    // a position, so the id is turned into an index first.
    RECT ItemRect(int command)
    {
        RECT r{};
        const LRESULT index = SendMessageW(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // Taps the middle of a button. Injected input takes screen coordinates, hence the conversion.
    // Pumping delivers the tap, and for a menu button it also runs the popup and its script before
    // this returns.
    void Tap(int command)
    {
        const RECT r = ItemRect(command);
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(bar, &at);
        InjectStylus(WM_LBUTTONDOWN, at.x, at.y);
        InjectStylus(WM_LBUTTONUP, at.x, at.y);
        Pump();
    }

    // Command ids in the order they arrived since the log was last cleared. Commands sent to other
    // windows are left out, so an empty result means the frame heard nothing.
    std::vector<WORD> CommandsToFrame() const
    {
        std::vector<WORD> commands;
        for (const Received& r : Of(WM_COMMAND))
            if (r.window == frame)
                commands.push_back(LOWORD(r.wParam));
        return commands;
    }

    // Meant to be called from a popup script. Menu item rectangles are already in screen
    // coordinates, so nothing is converted, and there is no pump because the open popup's own loop
    // takes the input.
    static void TapItem(HWND popup, HMENU menu, UINT position)
    {
        RECT r{};
        ASSERT_TRUE(GetMenuItemRect(popup, menu, position, &r));
        InjectStylus(WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        InjectStylus(WM_LBUTTONUP, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // The shell's input-panel button on the bar, and a tap on its keyboard
    // (above) or its arrow (below).
    HWND InputPanelButton() const { return GetWindow(bar, GW_CHILD); }
    void TapInputPanel(bool arrow)
    {
        RECT r{};
        GetWindowRect(InputPanelButton(), &r);
        // Offsets are written for 96 dpi and multiplied before dividing to stay exact: at 192 the
        // arrow is hit 6 pixels above the bottom edge and the keyboard 16 below the top.
        const int y = arrow ? r.bottom - 3 * GetParam() / 96 : r.top + 8 * GetParam() / 96;
        InjectStylus(WM_LBUTTONDOWN, (r.left + r.right) / 2, y);
        InjectStylus(WM_LBUTTONUP, (r.left + r.right) / 2, y);
        Pump();
    }
    // A failed query counts as a hidden panel.
    static bool PanelShown()
    {
        SIPINFO info{};
        info.cbSize = sizeof info;
        return SipGetInfo(&info) && (info.fdwFlags & SIPF_ON);
    }
    // Writes the key's default value, creating missing parent keys on the way.
    static void Register(const std::u16string& key, const char16_t* text)
    {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
                  0);
        const std::u16string value = text;
        // The size is in bytes and includes the terminating null: "1" is stored as 4 bytes.
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
        RegCloseKey(opened);
    }

    HWND frame = nullptr;
    HWND bar = nullptr;
};

// Use whole multiples of 96 here. The image test computes its scale by integer division, so 144
// would give 1 instead of 1.5.
INSTANTIATE_TEST_SUITE_P(Dpi, MenuBarTest, ::testing::Values(96, 192));

TEST_P(MenuBarTest, TheProgramsBarHoldsItsFourMenusAlongTheBottomOfTheScreen)
{
    RECT place{};
    GetWindowRect(bar, &place);
    EXPECT_EQ(place.left, 0);
    // At 192 dpi the expected width is 480 and the bottom edge 640.
    EXPECT_EQ(place.right, 240 * GetParam() / 96);
    EXPECT_EQ(place.bottom, 320 * GetParam() / 96);
    EXPECT_EQ(place.bottom - place.top, MENU_BAR_HEIGHT * GetParam() / 96);
    EXPECT_EQ(GetParent(bar), frame);
    WCHAR className[32]{};
    GetClassNameW(bar, className, 32);
    EXPECT_EQ(std::u16string(className), TOOLBARCLASSNAME);

    const struct {
        int command;
        const char16_t* text;
    } menus[] = {{40001, u"File"}, {40008, u"Edit"}, {40018, u"Draw"}, {40029, u"View"}};
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, menus[i].command);
        // The string field holds a pointer to the text here, not an index into the toolbar's
        // string list.
        EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(button.iString)), menus[i].text);
        EXPECT_EQ(button.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
        EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
        EXPECT_EQ(button.iBitmap, I_IMAGENONE);
    }

    // Menu 101, the menu the popups show, for the program to change.
    HMENU menu = Menu();
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 40003u);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40008)), GetSubMenu(menu, 1));
    // An id that has no menu on this bar yields null rather than some other submenu.
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 41124), 0);

    // Showing the bar leaves the frame active.
    ASSERT_EQ(GetActiveWindow(), frame);
    ShowWindow(bar, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_P(MenuBarTest, TheFramesCommandButtonsShowTheirImagesAndState)
{
    AddCommandButtons();
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 8);
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    // The state is replaced as a whole, so the enabled bit must be given again or the button would
    // be disabled while it looks pressed.
    info.fsState = TBSTATE_PRESSED | TBSTATE_ENABLED;
    EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFO, 41121, reinterpret_cast<LPARAM>(&info)));
    // These two ids were not added to the bar, and changing an absent button must report failure.
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFO, 41117, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(SendMessageW(bar, TB_SETBUTTONINFO, 41118, reinterpret_cast<LPARAM>(&info)));
    UpdateWindow(bar);

    const int scale = GetParam() / 96;
    Capture shown(bar);
    shown.Save(device.Host(GetParam() == 96 ? "bar96.png" : "bar192.png").c_str());
    // The laser meter's red beam (11 pixels of image 4) on its button.
    EXPECT_EQ(shown.Count(ItemRect(41123), RGB(255, 0, 0)), 11 * scale * scale);
    EXPECT_EQ(shown.Count(ItemRect(41124), RGB(255, 0, 0)), 0);
    const RECT shading = ItemRect(41121);
    EXPECT_EQ(shown.At(shading.left, shading.top), RGB(128, 128, 128)) << "pressed looks sunken";
    const RECT zoomIn = ItemRect(41124);
    EXPECT_EQ(shown.At(zoomIn.left, zoomIn.top), RGB(212, 208, 200));

    log.clear();
    Tap(41124);
    EXPECT_EQ(CommandsToFrame(), std::vector<WORD>{41124});
}

// The shell's button takes the bar's right end beyond the program's
// buttons; its keyboard shows and hides the panel, and the frame hears of it.
TEST_P(MenuBarTest, TheInputPanelButtonAtTheRightEndShowsAndHidesThePanel)
{
    AddCommandButtons();
    HWND button = InputPanelButton();
    WCHAR className[32]{};
    GetClassNameW(button, className, 32);
    ASSERT_EQ(std::u16string(className), INPUT_PANEL_BUTTON_CLASS);
    RECT place{};
    RECT barPlace{};
    GetWindowRect(button, &place);
    GetWindowRect(bar, &barPlace);
    // Subtracting the bar's left edge brings the button's screen position close to the client
    // coordinates ItemRect returns.
    EXPECT_GE(place.left - barPlace.left, ItemRect(41123).right) << "right of the program's last button";
    EXPECT_EQ(place.right, barPlace.right - 1) << "at the bar's right end, inside its border";
    // The one-pixel border is the same at both densities, unlike the other measurements.
    EXPECT_EQ(place.top, barPlace.top + 1);
    EXPECT_EQ(place.bottom, barPlace.bottom - 1);

    // A hidden panel is the known start: the first tap must show it and the second hide it.
    SipShowIM(SIPF_OFF);
    for (const bool shown : {true, false}) {
        log.clear();
        TapInputPanel(false);
        EXPECT_EQ(PanelShown(), shown);
        int told = 0;
        // Counts just the frame's input-panel notices, so one tap has to produce exactly one of
        // them.
        for (const Received& r : Of(WM_SETTINGCHANGE))
            told += r.window == frame && r.wParam == SPI_SETSIPINFO;
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(CommandsToFrame().empty());
    }
}

// The arrow lists the classes registered as input methods, and the
// options, greyed while no method is current.
TEST_P(MenuBarTest, TheInputPanelMenuListsTheInstalledMethods)
{
    // Three registrations try the filter: a class id marked "1" is listed, one marked "0" is not,
    // and neither is a key that is not a class id even though it is marked "1".
    const std::u16string method = u"CLSID\\{6A0C61B2-2F6B-4C8E-9A51-0B8C3D7E1F20}";
    const std::u16string other = u"CLSID\\{6A0C61B2-2F6B-4C8E-9A51-0B8C3D7E1F21}";
    Register(method, u"Letter Pad");
    Register(method + u"\\IsSIPInputMethod", u"1");
    Register(other, u"A Control");
    Register(other + u"\\IsSIPInputMethod", u"0");
    Register(u"CLSID\\NotAClassId\\IsSIPInputMethod", u"1");
    // Selecting the null id leaves no current method, which is what greys the options entry.
    ASSERT_TRUE(SipSetCurrentIM(&IID_NULL));
    RECT place{};
    RECT barPlace{};
    GetWindowRect(InputPanelButton(), &place);
    GetWindowRect(bar, &barPlace);
    std::vector<std::u16string> items;
    UINT options = 0;
    SetPopupScript([&](HWND popup, HMENU menu) {
        RECT shown{};
        GetWindowRect(popup, &shown);
        EXPECT_EQ(shown.bottom, barPlace.top);
        // This popup lines up with its button's right edge, while the program's menus start from
        // the left edge.
        EXPECT_EQ(shown.right, place.right);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            WCHAR text[64]{};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            items.emplace_back(text);
        }
        options = GetMenuState(menu, static_cast<UINT>(items.size() - 1), MF_BYPOSITION);
        // Escape ends the popup's loop; without it the tap below would not return.
        InjectKey(VK_ESCAPE, TRUE);
        InjectKey(VK_ESCAPE, FALSE);
    });
    TapInputPanel(true);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Letter Pad", u"", u"Options..."}));
    EXPECT_TRUE(options & MF_GRAYED);
    EXPECT_FALSE(IsWindow(FindWindowW(WC_POPUPMENU, nullptr)));
}

TEST_P(MenuBarTest, AMenuButtonOpensItsPopupUpwardAndTheChoiceReachesTheFrame)
{
    // Items are given by position within the popup, and a zero grey means nothing is greyed. The
    // greyed case must stay last: it changes the bar's live menu, and the first case needs 40003
    // enabled.
    const struct {
        const char* name;
        int button;
        int popup;
        UINT item;
        UINT grey; // a command the program greys first
        std::vector<WORD> commands;
    } cases[] = {
        {"File, New", 40001, 0, 0, 0, {40003}},
        {"Edit, Preferences", 40008, 1, 0, 0, {40009}},
        {"View, Show Help/Status Line", 40029, 3, 0, 0, {40030}},
        {"Draw, Free Form", 40018, 2, 5, 0, {40025}},
        {"File, New greyed by the program", 40001, 0, 0, 40003, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (c.grey)
            EnableMenuItem(Menu(), c.grey, MF_BYCOMMAND | MF_GRAYED);
        RECT barPlace{};
        GetWindowRect(bar, &barPlace);
        RECT button = ItemRect(c.button);
        POINT buttonCorner{button.left, button.top};
        ClientToScreen(bar, &buttonCorner);
        int opened = 0;
        SetPopupScript([&](HWND popup, HMENU shown) {
            ++opened;
            EXPECT_EQ(shown, GetSubMenu(Menu(), c.popup));
            RECT place{};
            GetWindowRect(popup, &place);
            EXPECT_EQ(place.bottom, barPlace.top) << "opens upward from the bar";
            const LONG screenWidth = 240 * GetParam() / 96;
            // With a popup 100 pixels wide at 96 dpi, the limit is 240 - 100 = 140: a button at 10
            // opens it at 10, and one at 150 has it pushed back to 140.
            EXPECT_EQ(place.left, std::min(buttonCorner.x, screenWidth - (place.right - place.left)))
                << "at the button, kept on the screen";
            // Checked before the item is tapped, because the button is released again once the
            // popup closes.
            EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONPRESSED, static_cast<WPARAM>(c.button), 0));
            EXPECT_EQ(Capture(bar).At(button.left, button.top), RGB(128, 128, 128)) << "the button looks pressed";
            TapItem(popup, shown, c.item);
            if (c.grey) {
                InjectKey(VK_ESCAPE, TRUE); // a greyed item keeps the popup open
                InjectKey(VK_ESCAPE, FALSE);
            }
        });
        Tap(c.button);
        EXPECT_EQ(opened, 1);
        // Comparing the whole list also catches a command sent twice, and for the greyed item any
        // command at all.
        EXPECT_EQ(CommandsToFrame(), c.commands);
        EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONPRESSED, static_cast<WPARAM>(c.button), 0));
        EXPECT_FALSE(IsWindow(FindWindowW(WC_POPUPMENU, nullptr)));
    }
}

TEST_P(MenuBarTest, TheBarTakesNoTapWhileTheFrameIsDisabled)
{
    AddCommandButtons();
    int opened = 0;
    SetPopupScript([&](HWND, HMENU) {
        ++opened;
        // Closes the popup at once, so a bar that wrongly opens one fails the count instead of
        // hanging the test.
        EndMenu();
    });
    EnableWindow(frame, FALSE);
    // Starting from a hidden panel lets the later check reveal a tap that got through.
    SipShowIM(SIPF_OFF);
    log.clear();
    Tap(40001);
    Tap(41124);
    TapInputPanel(false);
    TapInputPanel(true);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(CommandsToFrame().empty());
    EXPECT_FALSE(PanelShown());
    EnableWindow(frame, TRUE);
    // The same tap works once the frame is enabled, which shows that the zero count came from the
    // disabled frame and not from missing the button.
    Tap(40001);
    EXPECT_EQ(opened, 1);
}

TEST_P(MenuBarTest, TheBarAndItsMenuGoWithTheFrame)
{
    // The handle is fetched first because a destroyed bar can no longer answer for it.
    HMENU menu = Menu();
    ASSERT_TRUE(IsMenu(menu));
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsMenu(menu));
}

TEST_P(MenuBarTest, BadRequestsMakeNoBar)
{
    // Each row spoils one field of the request that succeeds in SetUp, so a refusal can be traced
    // to that field.
    const struct {
        const char* name;
        DWORD size;
        bool parent;
        DWORD flags;
        UINT id;
    } cases[] = {
        {"a template the program lacks", sizeof(SHMENUBARINFO), true, 0, 9999},
        {"a shell flag", sizeof(SHMENUBARINFO), true, 1, 101},
        {"no parent", sizeof(SHMENUBARINFO), false, 0, 101},
        {"a record too small", sizeof(SHMENUBARINFO) - 1, true, 0, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SHMENUBARINFO info{c.size, c.parent ? frame : nullptr, c.flags, c.id, Program(), 0, 0, nullptr, 0};
        EXPECT_FALSE(SHCreateMenuBar(&info));
        // The handle started as null, so this shows that a refused request writes no window into
        // the record.
        EXPECT_EQ(info.hwndMB, nullptr);
    }
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
}
