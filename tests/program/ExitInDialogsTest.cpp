// Exit, New and their kin asked for from outside while a dialog over the
// sketch is open: a command posted to the frame, or a host's quit message,
// is taken inside the dialog's loop. The program finishes the dialog first
// and then carries the command out as a user's command, asking to save a
// modified sketch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DialogLaunchers.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "sketch/Sketch.h"
#include "tests/program/FrameFixture.h"
#include "views/WindowQueries.h"

namespace {

constexpr WORD NewCommand = 40003;
constexpr WORD ExitCommand = 40007;
constexpr WORD PreferencesCommand = 40009;
constexpr const char16_t* DefineSheet = u"Define Area";

UINT QuitMessage() { return RegisterWindowMessageW(u"QuitMessage"); }

using ExitInDialogsTest = ProgramFixture;

} // namespace

// A start without a sketch opens the Define Area sheet by itself; the first
// start asks for the default format before that.
TEST_F(ExitInDialogsTest, ExitWhileADialogOfTheStartIsOpenEndsTheProgram)
{
    struct Case {
        const char* name;
        const char16_t* dialog;
        bool fromHost;
        // A question without Cancel, answered by the user.
        int answer;
    };
    // The first start first: it leaves the device started before.
    const Case cases[] = {
        {"the first start's question", u"Default file format", false, IDYES},
        {"the Define Area sheet, the host's quit message", DefineSheet, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t program = Start({});
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        HWND dialog = WaitForWindow(nullptr, c.dialog);
        ASSERT_NE(dialog, nullptr);
        if (c.fromHost)
            PostMessageW(main, QuitMessage(), 0, 0);
        else
            Command(main, ExitCommand);
        if (c.answer)
            Answer(dialog, c.answer);
        EXPECT_EQ(WaitForExit(program), 0);
    }
}

namespace {

class DocumentCommandsInDialogsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        InstallDocumentDialogs(&ProgramDialogs());
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        InstallDocumentDialogs(nullptr);
    }
};

// Until nothing is left to do; bounded.
void PumpUntilIdle()
{
    MSG message;
    for (int i = 0; i < 10000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

// Each way to the command arrives while Preferences is open on a changed
// sketch; the answer to the save question is No.
TEST_F(DocumentCommandsInDialogsTest, TheSheetClosesFirstThenTheCommandAsksToSave)
{
    MarkRunBefore();
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool closes;
    };
    const Case cases[] = {
        {"Exit", WM_COMMAND, ExitCommand, true},
        {"the window closed", WM_CLOSE, 0, true},
        {"the window's OK", WM_COMMAND, IDOK, true},
        {"the host's quit message", QuitMessage(), 0, true},
        {"New", WM_COMMAND, NewCommand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& frame = StartFrame();
        HWND main = frame.Window();
        frame.View().GetDocument()->Components()->world->SetModified();
        // The dialogs in the order they came, and whether Preferences was
        // still there when the question came.
        std::vector<std::u16string> shown;
        HWND preferences = nullptr;
        bool sheetLeftOpen = false;
        SetModalScript([&](HWND dialog) {
            shown.push_back(WindowText(dialog));
            if (shown.back() == u"Preferences") {
                preferences = dialog;
                PostMessageW(main, c.message, c.wParam, 0);
            } else if (shown.back() == u"Save?") {
                sheetLeftOpen = IsWindow(preferences) != FALSE;
                SendMessageW(GetDlgItem(dialog, IDNO), BM_CLICK, 0, 0);
            }
        });
        SendMessageW(main, WM_COMMAND, PreferencesCommand, 0);
        EXPECT_EQ(shown, std::vector<std::u16string>{u"Preferences"}) << "nothing more while the sheet was open";
        PumpUntilIdle();
        SetModalScript({});
        EXPECT_EQ(shown, (std::vector<std::u16string>{u"Preferences", u"Save?"}));
        EXPECT_FALSE(sheetLeftOpen);
        EXPECT_EQ(!IsWindow(main), c.closes);
        if (!c.closes) {
            EXPECT_FALSE(frame.View().GetDocument()->IsModified()) << "a new sketch";
        }
        CloseFrame();
    }
}

// Exit asked for while a menu of the bar is dropped: the menu closes first,
// then the question comes.
TEST_F(DocumentCommandsInDialogsTest, ExitWhileAMenuIsDroppedClosesTheMenuFirst)
{
    MarkRunBefore();
    MainWindow& frame = StartFrame();
    HWND main = frame.Window();
    frame.View().GetDocument()->Components()->world->SetModified();
    bool menuShown = false;
    bool menuUpAtQuestion = false;
    SetPopupScript([&](HWND, HMENU) {
        menuShown = true;
        PostMessageW(main, WM_COMMAND, ExitCommand, 0);
    });
    SetModalScript([&](HWND dialog) {
        menuUpAtQuestion = IsWindow(FindWindowW(WC_POPUPMENU, nullptr)) != FALSE;
        SendMessageW(GetDlgItem(dialog, IDNO), BM_CLICK, 0, 0);
    });
    // A tap on the bar's first menu, File.
    HWND bar = FindWindowW(u"ToolbarWindow32", nullptr);
    ASSERT_NE(bar, nullptr);
    RECT place{};
    GetWindowRect(bar, &place);
    InjectStylus(WM_LBUTTONDOWN, place.left + 8, (place.top + place.bottom) / 2);
    InjectStylus(WM_LBUTTONUP, place.left + 8, (place.top + place.bottom) / 2);
    PumpUntilIdle();
    SetPopupScript({});
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(menuUpAtQuestion);
    EXPECT_FALSE(IsWindow(main)) << "No to the question, and the program closes";
}
