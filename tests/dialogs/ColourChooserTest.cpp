/*
 * Works the colour chooser as a user would and checks what it returns, how it paints and whether
 * its colours can be stored. The dialog is modal, so Create returns after the dialog has ended; a
 * test that opens it therefore installs a script first, which runs inside the dialog, keeps what
 * it sees in the test's locals and ends it. The checks on those values follow after Create.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/AreaCodeTables.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

namespace {

class ColourChooserTest : public ::testing::Test {
protected:
    // The scripts hold references to a test's locals, so none may stay installed once the test has
    // returned.
    void TearDown() override { SetModalScript({}); }
};

// Used inside EXPECT_TRUE, because gtest's own templates would not find an operator declared in
// this unnamed namespace.
bool operator==(const RgbBytes& a, const RgbBytes& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Handles the messages already waiting and returns once the queue is empty. The frame test needs
// this so that pending paints are done before it captures the window.
void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST_F(ColourChooserTest, TheIncomingColourIsSelectedAndTheChoiceReturnedOnlyWithOk)
{
    struct Case {
        RgbBytes in;
        int selectedAtStart;
        int tapped; // 0: none
        int button;
        bool accepted;
        RgbBytes out;
    };
    // A colour outside the palette, {1, 2, 3}, starts on the first button; OK then returns that
    // button's black, while refusing hands back {1, 2, 3} itself. 1001 accepts like IDOK and 1002
    // refuses like IDCANCEL.
    const std::vector<Case> cases = {
        {{255, 0, 0}, 1090, 0, IDOK, true, {255, 0, 0}},
        {{1, 2, 3}, 1085, 0, IDOK, true, {0, 0, 0}},
        {{0, 0, 0}, 1085, 1096, IDOK, true, {0, 255, 255}},
        {{255, 255, 255}, 1100, 1087, 1001, true, {0, 0, 128}},
        {{128, 128, 0}, 1097, 1096, IDCANCEL, false, {128, 128, 0}},
        {{1, 2, 3}, 1085, 1093, 1002, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        VRN4WinColorsWindow chooser(c.in);
        std::u16string caption;
        int selected = 0;
        HWND focus = nullptr, expectedFocus = nullptr;
        SetModalScript([&](HWND dialog) {
            WCHAR text[32] = {};
            GetWindowTextW(dialog, text, 32);
            caption = text;
            selected = VRN4WinColorsWindow::FirstButton + chooser.SelectedIndex();
            focus = GetFocus();
            expectedFocus = GetDlgItem(dialog, c.selectedAtStart);
            if (c.tapped)
                SendDlgItemMessageW(dialog, c.tapped, BM_CLICK, 0, 0);
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        // Create returns true for a cancelled dialog too; the user's answer is in accepted.
        EXPECT_TRUE(chooser.Create(nullptr, nullptr));
        EXPECT_EQ(caption, u"Color");
        EXPECT_EQ(selected, c.selectedAtStart);
        EXPECT_EQ(focus, expectedFocus);
        EXPECT_EQ(chooser.accepted, c.accepted);
        EXPECT_TRUE(chooser.colour == c.out);
    }
}

// Each button shows its colour, and a dashed black frame surrounds the
// selected one.
TEST_F(ColourChooserTest, TheButtonsShowTheirColoursAndTheSelectionIsFramed)
{
    VRN4WinColorsWindow chooser({255, 0, 0});
    std::vector<COLORREF> faces;
    RECT frame{}, button{};
    int framePixels = 0;
    SetModalScript([&](HWND dialog) {
        PumpMessages();
        HBITMAP shot = CaptureWindow(dialog);
        SaveBitmapAsPng(shot, "colours.png");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, shot);
        for (int id = 1085; id <= 1100; ++id) {
            RECT r;
            GetWindowRect(GetDlgItem(dialog, id), &r);
            POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ScreenToClient(dialog, &centre);
            faces.push_back(GetPixel(dc, centre.x, centre.y));
        }
        frame = chooser.SelectionFrame();
        GetWindowRect(GetDlgItem(dialog, 1090), &button);
        POINT corner{button.left, button.top};
        ScreenToClient(dialog, &corner);
        button = {corner.x, corner.y, corner.x + (button.right - button.left), corner.y + (button.bottom - button.top)};
        // Scans the pixel row just above the frame from left - 1 to right + 1. For a frame from 10
        // to 30 that is x = 9 to 31, 23 pixels, the same count as width below.
        for (int x = frame.left - 1; x < frame.right + 2; ++x)
            framePixels += GetPixel(dc, x, frame.top - 1) == RGB(0, 0, 0);
        // A bitmap cannot be deleted while it is selected into a DC, so the earlier one goes back
        // first.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(shot);
        EndDialog(dialog, IDCANCEL);
    });
    chooser.Create(nullptr, nullptr);
    ASSERT_EQ(faces.size(), VRN4WinColorsWindow::Palette.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(faces[i], VRN4WinColorsWindow::Palette[i]) << i;
    EXPECT_EQ(frame.left, button.left);
    EXPECT_EQ(frame.top, button.top);
    EXPECT_EQ(frame.right, button.right);
    EXPECT_EQ(frame.bottom, button.bottom);
    const int width = frame.right - frame.left + 3;
    EXPECT_GT(framePixels, width / 2); // dashed: mostly on
    EXPECT_LT(framePixels, width);     // but not all
}

// Every colour offered is one the desktop format has a code for, so a
// chosen colour survives being stored.
TEST_F(ColourChooserTest, EveryPaletteColourHasADesktopCode)
{
    // The value printed on failure is a COLORREF in hex, with red in the lowest byte: pure red
    // shows as ff.
    for (const COLORREF colour : VRN4WinColorsWindow::Palette)
        EXPECT_EQ(ColorFromIndex(ColorToCode(colour)), colour) << std::hex << colour;
}

} // namespace
