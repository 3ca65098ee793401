// Exit with unsaved changes, run in this process: the program's main frame
// on a device of its own, its question answered by the modal script.
#include <gtest/gtest.h>

#include <string>

#include "document/World.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "sketch/Sketch.h"
#include "tests/program/FrameFixture.h"
#include "views/MainWindow.h"
#include "views/WindowQueries.h"

VEL_MODULE(u"Velumar.exe", u"1.0.0.0", ModuleKind::Program)

namespace {

constexpr WORD ExitCommand = 40007;

using ExitQuestionTest = FrameFixture;

} // namespace

TEST_F(ExitQuestionTest, ExitAsksToSaveAModifiedSketchAndStopsUnlessAllowed)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Kept.vn3");
    // Exit, and closing the window or its OK, which ask the same.
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool named;
        int answer;
        bool closed;
    };
    const Case cases[] = {
        {"Cancel keeps the program", WM_COMMAND, ExitCommand, true, IDCANCEL, false},
        {"Closed: No closes without saving", WM_CLOSE, 0, true, IDNO, true},
        // Saved in place: the program may close.
        {"OK: Yes saves the named sketch and closes", WM_COMMAND, IDOK, true, IDYES, true},
        // The save dialog asks for a name and is cancelled: nothing is saved.
        {"Yes without a name keeps the program", WM_COMMAND, ExitCommand, false, IDYES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& frame = StartFrame();
        if (c.named) {
            ASSERT_TRUE(frame.OpenCommandLine(u"\\My Documents\\Kept.vn3"));
        }
        SKETCH* document = frame.View().GetDocument();
        ASSERT_NE(document, nullptr);
        document->Components()->world->SetModified();
        std::u16string caption;
        std::u16string question;
        SetModalScript([&](HWND dialog) {
            if (WindowText(dialog) == u"Save As") {
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            caption = WindowText(dialog);
            question = WindowText(GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT));
            SendMessageW(GetDlgItem(dialog, c.answer), BM_CLICK, 0, 0);
        });
        SendMessageW(frame.Window(), c.message, c.wParam, 0);
        SetModalScript({});
        EXPECT_EQ(caption, u"Save?");
        EXPECT_EQ(question, u"Want to save this file?");
        EXPECT_EQ(!IsWindow(frame.Window()), c.closed);
        if (!c.closed) {
            EXPECT_TRUE(frame.View().GetDocument()->IsModified());
        }
        CloseFrame();
    }
}
