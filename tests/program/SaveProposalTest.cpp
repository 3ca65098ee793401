// The name and type the save dialog proposes for the document's path and
// format, run in this process: the dialog is read and cancelled by the
// modal script.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "sketch/Sketch.h"
#include "tests/program/FrameFixture.h"
#include "views/WindowQueries.h"

namespace {

constexpr WORD SaveAsCommand = 40006;

using SaveProposalTest = FrameFixture;

} // namespace

TEST_F(SaveProposalTest, TheProposedNameTakesTheExtensionOfTheFormat)
{
    MarkRunBefore();
    struct Case {
        std::u16string path;
        std::int32_t format;
        std::u16string name;
        LRESULT type; // from 0
    };
    const std::u16string longName(300, u'x');
    const Case cases[] = {
        {u"", 32, u"New Document.vn3", 0},
        {u"\\My Documents\\Vorn\\plan.vn2", 32, u"plan.vn3", 0},
        {u"\\My Documents\\Vorn\\plan.vn3", 29, u"plan.vn2", 1},
        {u"\\My Documents\\Vorn\\plan.vn3", 24, u"plan.vn2", 1},
        // An extension longer than four characters, the dot counted, stays.
        {u"\\My Documents\\Vorn\\plan.backup", 32, u"plan.backup.vn3", 0},
        // A dot of the folder is none of the name's.
        {u"\\My Documents\\Jobs.2004\\plan", 24, u"plan.vn2", 1},
        // Cut to what the dialog's buffer holds, the extension kept.
        {u"\\" + longName, 32, longName.substr(0, MAX_PATH - 6) + u".vn3", 0},
    };
    MainWindow& frame = StartFrame();
    SKETCH* document = frame.View().GetDocument();
    ASSERT_NE(document, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        document->SetCurrentPath(c.path);
        document->SetFormatCode(c.format);
        std::u16string name;
        LRESULT type = -1;
        SetModalScript([&](HWND dialog) {
            name = WindowText(GetDlgItem(dialog, edt1));
            type = SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0);
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        SendMessageW(frame.Window(), WM_COMMAND, SaveAsCommand, 0);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(type, c.type);
        // Cancelled: nothing changed.
        EXPECT_EQ(document->GetCurrentPath(), c.path);
        EXPECT_EQ(document->GetFormatCode(), c.format);
    }
}
