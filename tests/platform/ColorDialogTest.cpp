// The colour dialog: the colour it starts from, taps on its colours, typed
// values, OK, the title bar's OK and Cancel, and what it refuses.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/sip.h"
#include "tests/support/TempDevice.h"

namespace {

// Empties the queue without waiting: PeekMessageW returns FALSE when nothing is left, where
// GetMessageW would block inside the modal script.
void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Sent, not posted, so the button's action has run by the time this returns.
void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// The colour shown at the middle of an item.
COLORREF ShownAt(HWND dialog, int id)
{
    // Lets pending paints run first; otherwise the capture could show the colour from before the
    // last click.
    Pump();
    RECT item{};
    GetWindowRect(GetDlgItem(dialog, id), &item);
    RECT whole{};
    GetWindowRect(dialog, &whole);
    HBITMAP image = CaptureWindow(dialog);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, image);
    // Window rectangles are in screen coordinates, the image starts at the dialog's corner. An
    // item from 20 to 40 in a dialog whose left edge is at 5 is read at x = 30 - 5 = 25.
    const COLORREF colour =
        GetPixel(dc, (item.left + item.right) / 2 - whole.left, (item.top + item.bottom) / 2 - whole.top);
    // The bitmap has to leave the device context before it is deleted, as GDI does not delete a
    // selected one.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(image);
    return colour;
}

class ColorDialogTest : public ::testing::Test {
protected:
    void SetUp() override { InitControls(); }
    // The scripts capture locals of the test by reference, so none may stay installed after it.
    void TearDown() override { SetModalScript({}); }

    // The record points into the fixture's custom colours and is valid only as long as the
    // fixture.
    CHOOSECOLORW Choice(COLORREF start, DWORD flags)
    {
        CHOOSECOLORW choice{};
        choice.lStructSize = sizeof choice;
        choice.rgbResult = start;
        choice.lpCustColors = custom.data();
        choice.Flags = flags;
        return choice;
    }

    TempDevice device;
    // The thirteen colours not listed are zero, which is black.
    std::array<COLORREF, 16> custom{RGB(1, 2, 3), RGB(40, 50, 60), RGB(200, 100, 50)};
};

} // namespace

TEST_F(ColorDialogTest, TheColourComesFromTheFieldsAsTapsAndTypingSetThem)
{
    struct Case {
        const char* what;
        COLORREF start;
        DWORD flags;
        std::function<void(HWND)> user;
        BOOL chosen;
        COLORREF result;
    };
    // Makes a user action that types into one field; the id and the text are captured by value, so
    // the action can outlive this call.
    const auto type = [](int id, const char16_t* text) {
        return [id, text](HWND dialog) { SetDlgItemTextW(dialog, id, text); };
    };
    const std::vector<Case> cases = {
        {"the start colour", RGB(10, 20, 30), CC_RGBINIT | CC_SOLIDCOLOR | CC_ANYCOLOR, [](HWND) {}, TRUE,
         RGB(10, 20, 30)},
        {"black without CC_RGBINIT", RGB(10, 20, 30), 0, [](HWND) {}, TRUE, RGB(0, 0, 0)},
        {"a basic colour", RGB(10, 20, 30), CC_RGBINIT, [](HWND d) { Click(d, COLOR_BASIC_FIRST + 6); }, TRUE,
         RGB(255, 0, 0)},
        {"a custom colour", 0, 0, [](HWND d) { Click(d, COLOR_CUSTOM_FIRST + 2); }, TRUE, RGB(200, 100, 50)},
        {"typed beyond and empty", RGB(10, 20, 30), CC_RGBINIT,
         [&](HWND d) {
             // A value above the range is taken as 255 and an empty field as 0, while the blue of
             // the start colour stays at 30.
             type(COLOR_RED, u"300")(d);
             type(COLOR_GREEN, u"")(d);
         },
         TRUE, RGB(255, 0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHOOSECOLORW choice = Choice(c.start, c.flags);
        std::u16string caption;
        std::vector<UINT> shownFields;
        COLORREF sample = 0;
        // Runs while ChooseColorW is still inside its modal loop, so it only collects what it
        // sees; most checks follow once the dialog has closed.
        SetModalScript([&](HWND dialog) {
            WCHAR text[16] = {};
            GetWindowTextW(dialog, text, 16);
            caption = text;
            // Read before the user's action, so these are the values the dialog started with.
            for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
                shownFields.push_back(GetDlgItemInt(dialog, id, nullptr, FALSE));
            c.user(dialog);
            // Has to come before OK, which ends the dialog and its windows with it.
            sample = ShownAt(dialog, COLOR_SAMPLE);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(ChooseColorW(&choice), c.chosen);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(caption, u"Color");
        // Without CC_RGBINIT the colour passed in is ignored and the fields start at black.
        const COLORREF start = (c.flags & CC_RGBINIT) ? c.start : 0;
        EXPECT_EQ(shownFields, (std::vector<UINT>{GetRValue(start), GetGValue(start), GetBValue(start)}));
        EXPECT_EQ(choice.rgbResult, c.result);
        EXPECT_EQ(sample, c.result) << "the colour is shown beside the fields";
    }
    EXPECT_EQ(custom[2], RGB(200, 100, 50)) << "the custom colours stay the caller's";
}

// Each colour's button shows its colour; the title bar's OK is OK, Cancel
// changes nothing.
TEST_F(ColorDialogTest, ButtonsShowTheirColoursAndCancelKeepsTheStart)
{
    CHOOSECOLORW choice = Choice(RGB(1, 1, 1), CC_RGBINIT);
    COLORREF red = 0, customShown = 0;
    // Starts as true, so the check fails if the script never runs; the input panel is raised
    // before the dialog and has to be down by the time the script looks.
    bool panelUp = true;
    SipShowIM(SIPF_ON);
    SetModalScript([&](HWND dialog) {
        red = ShownAt(dialog, COLOR_BASIC_FIRST + 6);
        customShown = ShownAt(dialog, COLOR_CUSTOM_FIRST + 1);
        SIPINFO info{};
        // The size tells SipGetInfo which record it is given and has to be set before the call.
        info.cbSize = sizeof info;
        SipGetInfo(&info);
        panelUp = (info.fdwFlags & SIPF_ON) != 0;
        // Another colour is picked before cancelling, so an unchanged result shows that the pick
        // was dropped.
        Click(dialog, COLOR_BASIC_FIRST + 9);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ChooseColorW(&choice));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(choice.rgbResult, RGB(1, 1, 1));
    EXPECT_EQ(red, RGB(255, 0, 0));
    EXPECT_EQ(customShown, RGB(40, 50, 60));
    EXPECT_FALSE(panelUp);

    SetModalScript([](HWND dialog) {
        Click(dialog, COLOR_BASIC_FIRST + 9);
        // A tap is a press and a release at the same point; here it lands on the OK button of the
        // title bar.
        InjectStylus(WM_LBUTTONDOWN, 224, 13);
        InjectStylus(WM_LBUTTONUP, 224, 13);
    });
    EXPECT_TRUE(ChooseColorW(&choice));
    EXPECT_EQ(choice.rgbResult, RGB(255, 255, 0));
}

// Each record differs from a valid one in a single point, and the refusal has to come before a
// dialog opens.
TEST_F(ColorDialogTest, WhatCannotBeShownIsRefused)
{
    CHOOSECOLORW small = Choice(0, 0);
    // One byte short of the full record is enough to be refused.
    small.lStructSize = sizeof small - 1;
    CHOOSECOLORW noCustom = Choice(0, 0);
    noCustom.lpCustColors = nullptr;
    CHOOSECOLORW fullOpen = Choice(0, 0x2);
    bool shown = false;
    SetModalScript([&](HWND dialog) {
        shown = true;
        // Closes a dialog that opens against expectation, so the test fails instead of hanging in
        // the modal loop.
        EndDialog(dialog, IDCANCEL);
    });
    const std::pair<CHOOSECOLORW*, DWORD> cases[] = {
        {nullptr, CDERR_STRUCTSIZE},
        {&small, CDERR_STRUCTSIZE},
        {&noCustom, CDERR_INITIALIZATION},
        {&fullOpen, CDERR_INITIALIZATION},
    };
    for (const auto& [choice, error] : cases) {
        EXPECT_FALSE(ChooseColorW(choice));
        // Read right after each call, since the next one sets the error anew.
        EXPECT_EQ(CommDlgExtendedError(), error);
    }
    EXPECT_FALSE(shown);
}
