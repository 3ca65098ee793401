/*
 * Drives a toolbar control through window messages and injected stylus input, once at 96 and once
 * at 192 dpi. The fixture makes a parent window with one bar in it; the tests add images first and
 * then buttons that refer to those images by index. What the bar does is seen in three ways: the
 * answers to its messages, the WM_COMMAND messages logged for the parent, and pixels captured from
 * the bar. Buttons are addressed by command number in some messages and by position in others, and
 * ItemRect bridges the two.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "tests/platform/WindowCapture.h"
#include "tests/platform/WindowFixture.h"

// Gives the program's own module a bitmap 9001, which the tests load through
// GetModuleHandleW(nullptr). The picture is 32 x 4, so two images take 16 columns each: the red
// bar fills columns 2 to 13 of the first, the blue one columns 4 to 15 of the second.
VEL_RESOURCES(u"Velumar.exe")
{
    // Two images on a transparent white: a red bar and a blue one, 12 x 2 each.
    module.Bitmap(9001, BITMAPTEMPLATE{{{u'.', RGB(255, 255, 255)}, {u'r', RGB(255, 0, 0)}, {u'b', RGB(0, 0, 255)}},
                                       {u"................................",
                                        u"..rrrrrrrrrrrr......bbbbbbbbbbbb",
                                        u"..rrrrrrrrrrrr......bbbbbbbbbbbb",
                                        u"................................"}});
}

namespace {

constexpr COLORREF Face = RGB(212, 208, 200);
constexpr COLORREF Shadow = RGB(128, 128, 128);
constexpr COLORREF Red = RGB(255, 0, 0);

// Two image buttons around a separator, and a disabled text button.
const TBBUTTON TestButtons[] = {
    {0, 10, TBSTATE_ENABLED, TBSTYLE_BUTTON, 7, 0},
    {0, 0, 0, TBSTYLE_SEP, 0, 0},
    {1, 11, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, 0},
    {I_IMAGENONE, 12, 0, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, 0, reinterpret_cast<INT_PTR>(u"Text")},
};

} // namespace

// The parameter is the screen's dpi. Sizes in the tests are written for 96 dpi and go through
// Scaled.
class ToolbarTest : public WindowFixture, public ::testing::WithParamInterface<int> {
public:
    void SetUp() override
    {
        // The dpi is set before any window is made, so that the bar is created at the resolution
        // under test.
        ASSERT_TRUE(SetScreenDpi(GetParam()));
        WindowFixture::SetUp();
        InitControls();
        parent = Top(u"Parent");
        MoveWindow(parent, 0, 0, Scaled(240), Scaled(100), TRUE);
        bar = CreateWindowExW(0, TOOLBARCLASSNAME, u"", WS_CHILD | WS_VISIBLE | CCS_NORESIZE, 0, Scaled(10),
                              Scaled(200), Scaled(26), parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The windows go first, then the dpi returns to 96 for whichever test runs next.
        WindowFixture::TearDown();
        SetScreenDpi(96);
    }

    // At 192 dpi a height of 26 becomes 26 * 192 / 96 = 52.
    static int Scaled(int pixels) { return pixels * GetParam() / 96; }

    // Returns the index of the first image added, or -1 on failure. With a null module, id is a
    // bitmap handle instead of a resource number.
    LRESULT AddImages(int count, HINSTANCE module, UINT_PTR id)
    {
        TBADDBITMAP add{module, id};
        return SendMessageW(bar, TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add));
    }

    void AddTestButtons()
    {
        // The answer 0 shows that the bar had no images yet, so indexes 0 and 1 in TestButtons
        // mean the red and the blue bar.
        ASSERT_EQ(AddImages(2, GetModuleHandleW(nullptr), 9001), 0);
        ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(TestButtons)));
    }

    // Turns the command into a position first, because TB_GETITEMRECT takes a position. A command
    // the bar lacks fails the expectation.
    RECT ItemRect(int command)
    {
        RECT r{};
        const LRESULT index = SendMessageW(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
        EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    void Tap(POINT client, bool moveOff = false)
    {
        // From here on the variable holds screen coordinates, which the injected stylus events
        // take.
        ClientToScreen(bar, &client);
        InjectStylus(WM_LBUTTONDOWN, client.x, client.y);
        Pump();
        // The centre of a button is 13 down in a bar 26 high; 60 more puts the stylus at 73, well
        // below the bar, when it is lifted.
        if (moveOff)
            client.y += Scaled(60);
        InjectStylus(WM_MOUSEMOVE, client.x, client.y);
        InjectStylus(WM_LBUTTONUP, client.x, client.y);
        Pump();
    }

    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HWND parent = nullptr;
    HWND bar = nullptr;
};

// Both values are whole multiples of 96, so scaled sizes and pixel counts come out exact.
INSTANTIATE_TEST_SUITE_P(Dpi, ToolbarTest, ::testing::Values(96, 192));

TEST_P(ToolbarTest, ImagesAndButtonsAreAddedInOrder)
{
    HBITMAP handle = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(9001));
    const struct {
        const char* name;
        int count;
        HINSTANCE module;
        UINT_PTR id;
        LRESULT first;
    } adds[] = {
        {"two images of a module's bitmap", 2, GetModuleHandleW(nullptr), 9001, 0},
        {"a bitmap the module lacks", 3, GetModuleHandleW(nullptr), 9999, -1},
        {"the program's nine images", 9, GetModuleHandleW(nullptr), 139, 2},
        {"a bitmap handle", 2, nullptr, reinterpret_cast<UINT_PTR>(handle), 11},
        {"no images", 0, GetModuleHandleW(nullptr), 9001, -1},
    };
    for (const auto& add : adds) {
        SCOPED_TRACE(add.name);
        // The rows build on one another. The missing bitmap uses up no indexes, so the nine images
        // start at 2 and the handle's images at 2 + 9 = 11.
        EXPECT_EQ(AddImages(add.count, add.module, add.id), add.first);
    }
    DeleteObject(handle);

    ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(TestButtons)));
    // The second batch continues after the first, which puts command 11 at position 2, after the
    // separator.
    ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(TestButtons + 2)));
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 11, 0), 2);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 99, 0), -1);

    TBBUTTON got{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.idCommand, 12);
    EXPECT_EQ(got.fsStyle, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE);
    EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(got.iString)), u"Text");
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.dwData, 7u) << "the caller's data";
    // Positions run from 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(SendMessageW(bar, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&got)));

    // Left to right over the bar's height, a gap for the separator; the
    // image buttons share one width.
    const RECT first = ItemRect(10);
    const RECT second = ItemRect(11);
    const RECT text = ItemRect(12);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, Scaled(26));
    EXPECT_GT(second.left, first.right);
    EXPECT_EQ(second.right - second.left, first.right - first.left);
    EXPECT_EQ(text.left, second.right);
    // This point lies inside the bar but between the two image buttons, and the hit test must not
    // count it as a button.
    POINT onGap{(first.right + second.left) / 2, Scaled(5)};
    EXPECT_EQ(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onGap)), -1);
    POINT onText = Centre(text);
    EXPECT_EQ(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onText)), 3);
}

TEST_P(ToolbarTest, ButtonInfoAndStatesAreSetByCommandAndAbsentOnesAreLeftAlone)
{
    AddTestButtons();
    const struct {
        const char* name;
        int command;
        UINT size;
        BYTE state;
        LRESULT set;
        LRESULT index;
    } cases[] = {
        {"pressed and enabled", 10, sizeof(TBBUTTONINFO), TBSTATE_PRESSED | TBSTATE_ENABLED, TRUE, 0},
        {"back to enabled", 10, sizeof(TBBUTTONINFO), TBSTATE_ENABLED, TRUE, 0},
        {"checked", 11, sizeof(TBBUTTONINFO), TBSTATE_CHECKED | TBSTATE_ENABLED, TRUE, 2},
        {"a button the bar lacks", 41117, sizeof(TBBUTTONINFO), TBSTATE_PRESSED | TBSTATE_ENABLED, FALSE, -1},
        {"a record too small", 12, sizeof(TBBUTTONINFO) - 1, TBSTATE_ENABLED, FALSE, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBBUTTONINFO info{};
        // One byte less than the full record has to be refused for setting and for reading alike.
        info.cbSize = c.size;
        info.dwMask = TBIF_STATE;
        info.fsState = c.state;
        EXPECT_EQ(SendMessageW(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(c.command), reinterpret_cast<LPARAM>(&info)),
                  c.set);
        TBBUTTONINFO read{};
        read.cbSize = c.size;
        read.dwMask = TBIF_STATE | TBIF_COMMAND | TBIF_IMAGE;
        EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFO, static_cast<WPARAM>(c.command), reinterpret_cast<LPARAM>(&read)),
                  c.index);
        if (c.index >= 0) {
            EXPECT_EQ(read.fsState, c.state);
            EXPECT_EQ(read.idCommand, c.command);
            // Rows that reach this line use command 10 with image 0 or command 11 with image 1;
            // setting the state must leave the image alone.
            EXPECT_EQ(read.iImage, c.command == 10 ? 0 : 1);
        }
    }
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4) << "no button was added for an absent one";
    // The record that was too small asked for the enabled state, so 0 shows that nothing of it was
    // applied.
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 12, 0), 0);

    // A longer text widens an autosized button; reading it back is cut to the buffer.
    const LONG narrow = ItemRect(12).right - ItemRect(12).left;
    TBBUTTONINFO text{};
    text.cbSize = sizeof text;
    text.dwMask = TBIF_TEXT;
    text.pszText = const_cast<LPWSTR>(u"Longer text");
    ASSERT_TRUE(SendMessageW(bar, TB_SETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&text)));
    EXPECT_GT(ItemRect(12).right - ItemRect(12).left, narrow);
    // Five characters hold four letters and the terminator, so "Longer text" is read back as
    // "Long". The answer is still the button's position, 3.
    WCHAR buffer[5]{};
    text.pszText = buffer;
    text.cchText = 5;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&text)), 3);
    EXPECT_EQ(std::u16string(buffer), u"Long");

    const struct {
        UINT set;
        UINT ask;
        int command;
    } states[] = {
        {TB_CHECKBUTTON, TB_ISBUTTONCHECKED, 11},
        {TB_ENABLEBUTTON, TB_ISBUTTONENABLED, 12},
        {TB_PRESSBUTTON, TB_ISBUTTONPRESSED, 10},
    };
    // Each state is switched on, asked for, and switched off again, so the buttons finish with
    // that state clear. The absent command 99 must fail in both directions.
    for (const auto& s : states) {
        SCOPED_TRACE(s.command);
        EXPECT_TRUE(SendMessageW(bar, s.set, static_cast<WPARAM>(s.command), TRUE));
        EXPECT_TRUE(SendMessageW(bar, s.ask, static_cast<WPARAM>(s.command), 0));
        EXPECT_TRUE(SendMessageW(bar, s.set, static_cast<WPARAM>(s.command), FALSE));
        EXPECT_FALSE(SendMessageW(bar, s.ask, static_cast<WPARAM>(s.command), 0));
        EXPECT_FALSE(SendMessageW(bar, s.set, 99, TRUE));
        EXPECT_FALSE(SendMessageW(bar, s.ask, 99, 0));
    }
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 99, 0), -1);
}

TEST_P(ToolbarTest, ATapOnAnEnabledButtonTellsTheParent)
{
    AddTestButtons();
    SendMessageW(bar, TB_PRESSBUTTON, 10, TRUE); // the program's "on" look
    const struct {
        const char* name;
        int command;
        bool moveOff;
        bool barDisabled;
        bool commandSent;
    } cases[] = {
        {"enabled button", 10, false, false, true},
        {"check button", 11, false, false, true},
        {"disabled button", 12, false, false, false},
        {"stylus moved off before it was lifted", 10, true, false, false},
        {"disabled toolbar", 10, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Set afresh in each row, as the disabled bar of one row would otherwise swallow the taps
        // of a row added after it.
        EnableWindow(bar, !c.barDisabled);
        Tap(Centre(ItemRect(c.command)), c.moveOff);
        const std::vector<Received> commands = Of(WM_COMMAND);
        ASSERT_EQ(commands.size(), c.commandSent ? 1u : 0u);
        if (c.commandSent) {
            EXPECT_EQ(commands[0].window, parent);
            // The low word carries the command and the high word BN_CLICKED, while lParam names
            // the bar the tap came from.
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(static_cast<WORD>(c.command), BN_CLICKED));
            EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(bar));
        }
    }
    EnableWindow(bar, TRUE);
    // Command 11 is tapped in one row of the table, so the check from that tap is still there. A
    // second row for it would need this line looked at again.
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 11, 0)) << "a tap checks a check button";
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONPRESSED, 10, 0)) << "taps leave the program's pressed state";
    log.clear();
    Tap(POINT{(ItemRect(10).right + ItemRect(11).left) / 2, Scaled(5)});
    EXPECT_TRUE(Of(WM_COMMAND).empty()) << "the separator takes no tap";
}

TEST_P(ToolbarTest, PressedButtonsLookSunkenAndDisabledImagesGrey)
{
    AddTestButtons();
    const RECT button = ItemRect(10);
    const int scale = GetParam() / 96;
    // The red bar is 12 x 2, which makes 24 pixels at scale 1 and 96 at scale 2. The pixels are
    // counted over the whole button, so the test does not depend on where the image is placed.
    const int imagePixels = 12 * 2 * scale * scale;
    // Paints what is pending, so that the capture shows the current state.
    UpdateWindow(bar);
    {
        Capture up(bar);
        EXPECT_EQ(up.Count(button, Red), imagePixels) << "the image at the screen's scale";
        EXPECT_EQ(up.At(button.left, button.top), Face);
        EXPECT_EQ(up.Count(button, RGB(255, 255, 255)), 0) << "the image's white is transparent";
    }
    SendMessageW(bar, TB_PRESSBUTTON, 10, TRUE);
    UpdateWindow(bar);
    {
        Capture pressed(bar);
        EXPECT_EQ(pressed.At(button.left, button.top), Shadow);
        // The raised button had no white at all, so white just inside the edge belongs to the
        // pressed look and not to the image.
        EXPECT_EQ(pressed.At(button.left + 2, button.top + 2), RGB(255, 255, 255));
        EXPECT_EQ(pressed.Count(button, Red), imagePixels);
    }
    // Released before it is disabled: a sunken edge is drawn in Shadow too and would add to the
    // count of grey image pixels below.
    SendMessageW(bar, TB_PRESSBUTTON, 10, FALSE);
    SendMessageW(bar, TB_ENABLEBUTTON, 10, FALSE);
    UpdateWindow(bar);
    Capture disabled(bar);
    EXPECT_EQ(disabled.Count(button, Red), 0);
    EXPECT_EQ(disabled.Count(button, Shadow), imagePixels);
}
