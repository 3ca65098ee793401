/*
 * Runs dialogs from template to result and checks what Procedure recorded in seen. A modal call
 * blocks until its dialog ends, so a test first installs a script with SetModalScript, which then
 * runs for each modal dialog and types keys or ends it. The call returns the value given to
 * EndDialog. Tests that need special behaviour set seen.handler, which gets each message before
 * the default handling. The modeless test calls the item functions directly instead.
 */
#include <algorithm>

#include "DialogFixture.h"
#include "platform/resources.h"

// Makes the template loadable by number for the tests that pass TestDialogId. No template is given
// for 9999, which the failure test relies on.
VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(TestDialogId, TestTemplate());
}

using DialogTest = DialogFixture;

TEST_F(DialogTest, RunsModallyFromItsTemplateAndTheUserTypesIntoItsItems)
{
    HWND shown = nullptr;
    SetModalScript([&](HWND dialog) {
        shown = dialog;
        WCHAR caption[32];
        GetWindowTextW(dialog, caption, 32);
        EXPECT_EQ(std::u16string(caption), u"Test Dialog");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, NameEdit)); // the first tab stop
        Press(dialog, VK_TAB); // to the number, all of it selected
        // The selected 7 is replaced by the 4, and the 2 is appended, giving 42.
        Press(dialog, '4');
        Press(dialog, '2');
        Press(dialog, VK_TAB); // to the check box
        Press(dialog, VK_SPACE);
        // The focus is on the check box, which is no push button, so Enter goes to the default
        // button, OK.
        Press(dialog, VK_RETURN);
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(TestDialogId), nullptr, &Procedure, 0), IDOK);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(seen.name, u"Ann");
    EXPECT_TRUE(seen.numberOk);
    EXPECT_EQ(seen.number, 42u);
    EXPECT_EQ(seen.remember, BST_CHECKED);
    EXPECT_EQ(seen.left, BST_CHECKED);
    // The number's edit reported each change: the program's own and the typing.
    const auto changes = std::count(seen.commands.begin(), seen.commands.end(), std::pair<int, WORD>{NumberEdit, EN_CHANGE});
    // One from SetDlgItemInt during WM_INITDIALOG and one for each typed digit. Replacing the
    // selected 7 with 4 counts as a single change.
    EXPECT_EQ(changes, 3);
    EXPECT_NE(std::find(seen.commands.begin(), seen.commands.end(), std::pair<int, WORD>{RememberCheck, BN_CLICKED}),
              seen.commands.end());
}

TEST_F(DialogTest, EnterAndEscapeGiveTheDialogItsCommands)
{
    struct Case {
        const char* name;
        std::vector<BYTE> keys;
        INT_PTR result;
    };
    // Five Tabs lead from the name through number, Remember, Left and OK to Cancel. Right is no
    // tab stop. Enter then presses the focused button rather than the default one. Adding a tab
    // stop to the template changes these counts.
    const Case cases[] = {
        {"Enter in an edit: the default button", {VK_RETURN}, IDOK},
        {"Esc", {VK_ESCAPE}, IDCANCEL},
        {"Enter on the focused Cancel button", {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL},
        {"Shift+Tab back round to Cancel", {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetModalScript([&](HWND dialog) {
            // An empty key list marks the Shift case: Press sends a key down and up at once, so it
            // cannot hold Shift across two Tabs.
            if (c.keys.empty()) {
                Key(dialog, VK_SHIFT, TRUE); // from the name edit back to Cancel: More, then Cancel
                Press(dialog, VK_TAB);
                Press(dialog, VK_TAB);
                Key(dialog, VK_SHIFT, FALSE);
                Press(dialog, VK_RETURN);
            }
            for (BYTE key : c.keys)
                Press(dialog, key);
        });
        EXPECT_EQ(Run(), c.result);
    }
}

TEST_F(DialogTest, ANestedModalDialogKeepsItsOwnerDisabledUntilItEnds)
{
    HWND outer = nullptr;
    INT_PTR nestedResult = 0;
    BOOL outerEnabledInside = TRUE;
    BOOL outerEnabledAfter = FALSE;
    int scripts = 0;
    seen.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // The nested dialog shares this handler, so the comparison with outer keeps the branch
        // from running for it.
        if (message == WM_COMMAND && LOWORD(wParam) == MoreButton && dialog == outer) {
            nestedResult = Run(dialog);
            outerEnabledAfter = IsWindowEnabled(outer);
            return TRUE;
        }
        return std::nullopt;
    };
    SetModalScript([&](HWND dialog) {
        if (++scripts == 1) {
            // Must be set before the click, since the handler compares against it.
            outer = dialog;
            // The click is sent, not posted: the handler calls Run, this script runs a second time
            // and ends the nested dialog with 77, and only then does the Enter below reach the
            // outer one.
            SendDlgItemMessageW(dialog, MoreButton, BM_CLICK, 0, 0); // runs the nested dialog to its end
            Press(dialog, VK_RETURN);
            return;
        }
        outerEnabledInside = IsWindowEnabled(outer);
        EXPECT_EQ(GetParent(dialog), outer); // its owner
        EndDialog(dialog, 77);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(scripts, 2);
    EXPECT_EQ(nestedResult, 77);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_TRUE(outerEnabledAfter);
}

TEST_F(DialogTest, TimersFireInsideTheModalLoop)
{
    int ticks = 0;
    seen.handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        // Still returns no value, so the default initialization follows.
        if (message == WM_INITDIALOG)
            SetTimer(dialog, 5, 10, nullptr);
        // The tick is counted only when the message is timer 5. The third one ends the dialog with
        // 300 + 3, which is why no script is needed.
        if (message == WM_TIMER && wParam == 5 && ++ticks == 3)
            EndDialog(dialog, 300 + ticks);
        return std::nullopt;
    };
    EXPECT_EQ(Run(), 303);
}

TEST_F(DialogTest, AQuitTakenByTheModalLoopIsPostedAgain)
{
    SetModalScript([](HWND) { PostQuitMessage(9); });
    EXPECT_EQ(Run(), IDCANCEL);
    MSG message;
    // The loop ended its dialog with IDCANCEL but must leave the quit, with its exit code 9, for
    // the loops outside it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 9u);
}

TEST_F(DialogTest, AMissingTemplateFails)
{
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(9999), nullptr, &Procedure, 0), -1);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(9999), nullptr, &Procedure, 0), nullptr);
}

TEST_F(DialogTest, ItemCallsOnAModelessDialog)
{
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(TestDialogId), nullptr, &Procedure, 0);
    ASSERT_NE(dialog, nullptr);
    // Already set when the create call returns, because WM_INITDIALOG is handled during it.
    EXPECT_EQ(IsDlgButtonChecked(dialog, LeftRadio), BST_CHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog, RememberCheck, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageW(dialog, RememberCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    // An automatic radio button clicked clears the other of its group.
    SendDlgItemMessageW(dialog, RightRadio, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, LeftRadio), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, RightRadio), BST_CHECKED);
    // The low word carries the default button's id and the high word the flag that there is one.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));

    struct IntCase {
        const char16_t* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    // The limits are those of 32 bits: 4294967295 fits unsigned and one more fails, while signed
    // values run from -2147483648 to 2147483647. A failure yields 0, so only the flag tells it
    // from a real zero.
    const IntCase cases[] = {
        {u" 12 ", FALSE, TRUE, 12},          {u"-5", TRUE, TRUE, static_cast<UINT>(-5)},
        {u"-5", FALSE, FALSE, 0},            {u"12a", FALSE, FALSE, 0},
        {u"", FALSE, FALSE, 0},              {u"4294967295", FALSE, TRUE, 4294967295u},
        {u"4294967296", FALSE, FALSE, 0},    {u"2147483648", TRUE, FALSE, 0},
        {u"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const IntCase& c : cases) {
        SetDlgItemTextW(dialog, NameEdit, c.text);
        // Neither TRUE nor FALSE, so the check below also proves that the call wrote the flag.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, NameEdit, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    SetDlgItemInt(dialog, NameEdit, static_cast<UINT>(-17), TRUE);
    WCHAR text[16];
    // The length leaves out the terminator: a minus sign and two digits.
    EXPECT_EQ(GetDlgItemTextW(dialog, NameEdit, text, 16), 3u);
    EXPECT_EQ(std::u16string(text), u"-17");
    EXPECT_EQ(GetDlgItemTextW(dialog, 4242, text, 16), 0u);
    EXPECT_TRUE(EndDialog(dialog, 0));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, F1AsksTheDialogForHelpOnTheFocusedItem)
{
    int helpItem = 0;
    seen.handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message == WM_HELP) {
            // The id is copied here because the structure is only lent for the duration of the
            // message.
            helpItem = reinterpret_cast<const HELPINFO*>(lParam)->iCtrlId;
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return std::nullopt;
    };
    SetModalScript([](HWND dialog) {
        // Moves the focus off the first item, so the answer shows that help follows the focus.
        Press(dialog, VK_TAB);
        Press(dialog, VK_F1);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(helpItem, NumberEdit);
}
