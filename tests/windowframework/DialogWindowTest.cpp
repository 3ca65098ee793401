/*
 * Runs dialog objects from template resources and checks which object a dialog's messages reach.
 * FindDialog puts its input into the edit at WM_INITDIALOG and copies the edit back to text on OK,
 * while a modal script plays the user inside the dialog's loop. An object is tied to its dialog by
 * caption, so the tests vary the template and the caption to get a match, a mismatch or two nested
 * dialogs. The quit tests check that WM_QUIT is still queued after the loops have ended.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "windowframework/DefaultWindowClass.h"

namespace {

constexpr WORD FindTemplate = 9001;
constexpr WORD MislabelledTemplate = 9002;
constexpr WORD MissingTemplate = 9003;
constexpr int TextEdit = 101;

// Both templates have the same controls and differ in caption alone, so only the caption can
// decide whether an object claims the dialog.
DLGTEMPLATE FindDialogTemplate(LPCWSTR caption)
{
    return DLGTEMPLATE{
        .caption = caption,
        .style = WS_POPUP | WS_CAPTION,
        .cx = 120,
        .cy = 60,
        .items = {
            {.className = WC_EDIT, .id = TextEdit, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 4, .cx = 100, .cy = 12},
            {.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
             .x = 4, .y = 24, .cx = 40, .cy = 14},
        }};
}

} // namespace

// MissingTemplate is left out on purpose: running it has to fail.
VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(FindTemplate, FindDialogTemplate(u"Find"));
    module.Dialog(MislabelledTemplate, FindDialogTemplate(u"Search"));
}

namespace {

// A modal dialog object as the system's dialogs are made: input members
// set before the run, results read after it.
class FindDialog : public DefaultWindowClass {
public:
    explicit FindDialog(WORD templateNumber, LPCWSTR caption = u"Find")
        : DefaultWindowClass(caption, ByCaption), templateNumber(templateNumber)
    {
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM) override
    {
        seen.push_back(message);
        // Runs before the object's own handling, so a dialog opened from here at WM_INITDIALOG
        // ends before the outer edit gets its input.
        if (also)
            also(hwnd, message);
        if (message == WM_INITDIALOG) {
            SetDlgItemTextW(hwnd, TextEdit, input.c_str());
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            WCHAR buffer[64] = {};
            // Room for 63 characters and the terminator; longer text is cut.
            GetDlgItemTextW(hwnd, TextEdit, buffer, 64);
            text = buffer;
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        // FALSE leaves the message to the dialog's default handling.
        return FALSE;
    }

    std::int32_t Open(HWND parent) override { return RunDialogResource(templateNumber, parent); }

    std::u16string input;
    std::u16string text;
    std::vector<UINT> seen;
    std::function<void(HWND, UINT)> also;
    WORD templateNumber;
};

class DialogWindowTest : public ::testing::Test {
protected:
    // The script outlives the test that set it and may refer to that test's locals, so it is
    // cleared each time.
    void TearDown() override { SetModalScript({}); }
};

TEST_F(DialogWindowTest, ADialogObjectRunsModallyAndKeepsItsResults)
{
    FindDialog find(FindTemplate);
    find.input = u"wall";
    std::u16string shown;
    SetModalScript([&](HWND dialog) {
        WCHAR buffer[64] = {};
        GetDlgItemTextW(dialog, TextEdit, buffer, 64);
        shown = buffer;
        SetDlgItemTextW(dialog, TextEdit, u"door");
        // The click sends WM_COMMAND with IDOK to the dialog, which reads "door" from the edit and
        // ends the loop.
        SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_TRUE(find.Create(nullptr, nullptr));
    EXPECT_EQ(shown, u"wall");
    EXPECT_EQ(find.text, u"door");
    ASSERT_FALSE(find.seen.empty());
    // Nothing before WM_INITDIALOG reached the object.
    EXPECT_EQ(find.seen.front(), WM_INITDIALOG);
    // Bound for good: a second run is refused.
    EXPECT_FALSE(find.Create(nullptr, nullptr));
}

TEST_F(DialogWindowTest, ADialogWhoseCaptionIsNotTheObjectsIsNeverClaimed)
{
    FindDialog find(MislabelledTemplate);
    // No object handles the click here, as the caption is "Search" and the object's is "Find"; the
    // script has to end the dialog itself.
    SetModalScript([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); EndDialog(dialog, IDCANCEL); });
    find.Create(nullptr, nullptr);
    EXPECT_TRUE(find.seen.empty());
    EXPECT_EQ(find.Window(), nullptr);

    FindDialog missing(MissingTemplate);
    EXPECT_FALSE(missing.Create(nullptr, nullptr));
    EXPECT_TRUE(missing.seen.empty());
}

TEST_F(DialogWindowTest, AQuitTakenByTheDialogsLoopIsPostedAgain)
{
    FindDialog find(FindTemplate);
    SetModalScript([](HWND) { PostQuitMessage(9); });
    EXPECT_TRUE(find.Create(nullptr, nullptr)); // ended with IDCANCEL
    // The quit ended the dialog without an OK, so the edit was never copied back.
    EXPECT_TRUE(find.text.empty());
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 9u);
}

} // namespace

namespace {

TEST_F(DialogWindowTest, NestedDialogsEachHaveTheirObjectAndPassTheQuitOutwards)
{
    FindDialog outer(FindTemplate);
    FindDialog inner(MislabelledTemplate, u"Search");
    outer.also = [&](HWND hwnd, UINT message) {
        if (message == WM_INITDIALOG) {
            EXPECT_TRUE(inner.Create(nullptr, hwnd));
        }
    };
    // The script runs for both dialogs. "Find" has 4 characters and "Search" 6, so only the inner
    // one posts the quit.
    SetModalScript([](HWND dialog) {
        if (GetWindowTextLengthW(dialog) == 6) // the inner "Search"
            PostQuitMessage(4);
    });
    EXPECT_TRUE(outer.Create(nullptr, nullptr));
    EXPECT_NE(inner.Window(), nullptr);
    EXPECT_NE(inner.Window(), outer.Window());
    EXPECT_EQ(inner.seen.front(), WM_INITDIALOG);
    // The inner dialog's WM_INITDIALOG must not reach the outer object, which would make this 2.
    EXPECT_EQ(std::count(outer.seen.begin(), outer.seen.end(), WM_INITDIALOG), 1);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 4u);
    // Two loops have passed the quit on, yet only one may be left in the queue.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
