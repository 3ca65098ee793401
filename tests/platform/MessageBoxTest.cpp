/*
 * Shows message boxes while a modal script plays the user: the script gets the box's window,
 * checks what it offers and ends it with a click, a key or EndDialog. MessageBoxW blocks until
 * then, so the script is set before the call and the answer compared after it.
 */
#include <algorithm>

#include "DialogFixture.h"

namespace {

std::u16string TextOf(HWND window)
{
    WCHAR text[256];
    GetWindowTextW(window, text, 256);
    return text;
}

} // namespace

using MessageBoxTest = DialogFixture;

TEST_F(MessageBoxTest, TheScriptSeesTheBoxAndAnswersIt)
{
    // One row is one box: its type, the buttons it must offer, what the script does and the id
    // that must come back.
    struct Case {
        const char* name;
        UINT type;
        std::vector<int> buttons;
        BYTE key; // 0: the script clicks `click`
        int click;
        int result;
    };
    const Case cases[] = {
        {"OK clicked", MB_OK, {IDOK}, 0, IDOK, IDOK},
        {"Esc on a lone OK", MB_OK | MB_ICONINFORMATION, {IDOK}, VK_ESCAPE, 0, IDOK},
        {"Yes clicked", MB_YESNO, {IDYES, IDNO}, 0, IDYES, IDYES},
        {"Enter takes the first", MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, VK_RETURN, 0, IDYES},
        {"Enter takes the second default", MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, VK_RETURN, 0, IDNO},
        {"Esc with Cancel", MB_YESNOCANCEL | MB_ICONEXCLAMATION, {IDYES, IDNO, IDCANCEL}, VK_ESCAPE, 0, IDCANCEL},
        {"Cancel of OK and Cancel", MB_OKCANCEL, {IDOK, IDCANCEL}, 0, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int scripts = 0;
        SetModalScript([&](HWND box) {
            ++scripts;
            EXPECT_EQ(TextOf(box), u"Want to save this file?");
            EXPECT_EQ(TextOf(GetDlgItem(box, IDC_MESSAGEBOX_TEXT)), u"The sketch has changed. Save it?");
            // Goes through all four ids, so a button that should not be there fails the test as
            // well as a missing one.
            for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
                const bool offered = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
                EXPECT_EQ(GetDlgItem(box, id) != nullptr, offered) << id;
            }
            // The icon control exists just when the type has icon bits set.
            EXPECT_EQ(GetDlgItem(box, IDC_MESSAGEBOX_ICON) != nullptr, (c.type & MB_ICONMASK) != 0);
            if (c.key)
                Press(box, c.key);
            else
                SendDlgItemMessageW(box, c.click, BM_CLICK, 0, 0);
        });
        EXPECT_EQ(MessageBoxW(nullptr, u"The sketch has changed. Save it?", u"Want to save this file?", c.type), c.result);
        // Shows that the script really ran, as its checks would otherwise be skipped in silence.
        EXPECT_EQ(scripts, 1);
    }
}

TEST_F(MessageBoxTest, EscapeIsIgnoredWithoutACancelButton)
{
    SetModalScript([](HWND box) {
        // A box with Yes and No has no answer that Esc could stand for, so it must stay open until
        // No is clicked.
        Press(box, VK_ESCAPE);
        EXPECT_TRUE(IsWindowVisible(box)); // still asking
        SendDlgItemMessageW(box, IDNO, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Do you wish to add a page?", u"Velumar", MB_YESNO), IDNO);
}

TEST_F(MessageBoxTest, TopmostAndForegroundBoxes)
{
    SetModalScript([](HWND box) {
        EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(GetForegroundWindow(), box);
        // Ends the box with this result directly, without pressing a button.
        EndDialog(box, IDOK);
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", MB_OK | MB_TOPMOST | MB_SETFOREGROUND), IDOK);
}

TEST_F(MessageBoxTest, BoxesCanBeShownWithAScriptOrAWindowOfTheThread)
{
    EXPECT_FALSE(CanShowMessageBoxes());
    SetModalScript([](HWND box) { EndDialog(box, IDOK); });
    EXPECT_TRUE(CanShowMessageBoxes());
    // Takes the script away, so that the window made below is the sole reason boxes can be shown.
    SetModalScript(nullptr);
    const DLGTEMPLATE empty{.caption = u"Main", .cx = 20, .cy = 20};
    HWND window = CreateDialogIndirectParamW(nullptr, &empty, nullptr, nullptr, 0);
    EXPECT_TRUE(CanShowMessageBoxes());
    DestroyWindow(window);
    // With the window destroyed and no script set, the answer goes back to what it was at the
    // start.
    EXPECT_FALSE(CanShowMessageBoxes());
}
