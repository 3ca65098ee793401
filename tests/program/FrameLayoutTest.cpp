// The frame's layout in the running program: the view, the status strip and
// the scroll bars lie where a fresh start puts them for the same state of the
// input panel, after the file dialogs and after the menu bar's input-panel
// button hid or showed the keypad.
#include "tests/program/ProgramFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/SketchSettings.h"
#include "platform/dialog.h"

namespace {

constexpr WORD OpenCommand = 40004;
constexpr WORD SaveAsCommand = 40006;
constexpr WORD ExitCommand = 40007;

// The frame's windows, each by class and control id.
struct Part {
    const char* name;
    const char* className;
    long id;
};
constexpr Part FrameParts[] = {
    {"frame", "POCKETPC2002", 0},
    {"view", "PVDrawWndCls", 0},
    {"strip's bar", "ToolbarWindow32", 41103},
    {"strip", "ToolbarText", 41105},
    {"horizontal bar", "SCROLLBAR", 41101},
    {"vertical bar", "SCROLLBAR", 41102},
    {"input panel", "SipWndClass", 0},
};

struct Placed {
    bool shown = false;
    RECT rect{};
};

std::vector<Placed> LayoutOf(const Snapshot& shot)
{
    std::vector<Placed> layout;
    for (const Part& part : FrameParts) {
        const ProbeWindow* w = shot.Find(part.className, part.id);
        layout.push_back(w && w->visible ? Placed{true, w->rect} : Placed{});
    }
    return layout;
}

// One line per window, hidden ones without a place: a difference reads as
// which window went where.
std::string Describe(const std::vector<Placed>& layout)
{
    std::string text;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const RECT& r = layout[i].rect;
        text += std::string(FrameParts[i].name) + ": ";
        text += layout[i].shown ? std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
                                      std::to_string(r.right) + "," + std::to_string(r.bottom)
                                : std::string("hidden");
        text += "\n";
    }
    return text;
}

// The layout of a fresh start with the keypad lowered: the frame reaches
// down to the menu bar, what lies along its bottom moves down by the panel's
// height and the view grows by it.
std::vector<Placed> WithoutPanel(std::vector<Placed> layout)
{
    const RECT panel = layout.back().rect;
    const LONG shift = panel.bottom - panel.top;
    const auto down = [&](const char* name, bool top) {
        for (std::size_t i = 0; i < layout.size(); ++i)
            if (std::string_view(FrameParts[i].name) == name && layout[i].shown) {
                layout[i].rect.bottom += shift;
                if (top)
                    layout[i].rect.top += shift;
            }
    };
    down("frame", false);
    down("view", false);
    down("strip's bar", true);
    down("strip", true);
    down("horizontal bar", true);
    down("vertical bar", false);
    layout.back() = Placed{};
    return layout;
}

class FrameLayoutTest : public ProgramFixture {
protected:
    // The file dialog of the caption answered with OK as it proposes.
    void AcceptFileDialog(HWND main, WORD command, const char16_t* caption)
    {
        Command(main, command);
        HWND dialog = WaitForWindow(nullptr, caption);
        ASSERT_NE(dialog, nullptr);
        TakeSnapshot(main);
        Answer(dialog, IDOK);
        ASSERT_TRUE(WaitUntilGone(dialog));
    }

    // A tap on the keyboard of the menu bar's input-panel button.
    void TapInputPanelButton(HWND main)
    {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* button = shot.Find("ShellInputPanelButton");
        ASSERT_NE(button, nullptr);
        const RECT& r = button->rect;
        Tap(main, (r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4);
    }
};

TEST_F(FrameLayoutTest, TheFileDialogsAndTheInputPanelButtonLeaveTheFrameAsAFreshStartLaysItOut)
{
    MarkRunBefore();
    ChangeSettings([](SKETCH_SETTINGS& s) { s.defineAreaOnCreation = 0; });
    for (const char* dpi : {"96", "192"}) {
        SCOPED_TRACE(std::string(dpi) + " dpi");
        // Each run saves its new sketch anew.
        std::filesystem::remove(device_.Host("My Documents/New Document.vn3"));
        const pid_t program = Start({}, {std::string("VELUMAR_DPI=") + dpi});
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        const std::vector<Placed> fresh = LayoutOf(TakeSnapshot(main));
        ASSERT_TRUE(fresh.back().shown) << "the keypad is up at the start";
        const std::string withPanel = Describe(fresh);
        const std::string withoutPanel = Describe(WithoutPanel(fresh));

        // The keypad hidden and shown again with the bar's button.
        TapInputPanelButton(main);
        EXPECT_EQ(Describe(LayoutOf(TakeSnapshot(main))), withoutPanel) << "keypad hidden";
        TapInputPanelButton(main);
        EXPECT_EQ(Describe(LayoutOf(TakeSnapshot(main))), withPanel) << "keypad shown again";

        // The first Save As of the new sketch, then File > Open of it.
        AcceptFileDialog(main, SaveAsCommand, u"Save As");
        EXPECT_EQ(WaitForText(main, u"Vorn - New Document - Page 1:1"), u"Vorn - New Document - Page 1:1");
        EXPECT_EQ(Describe(LayoutOf(TakeSnapshot(main))), withPanel) << "after Save As";
        AcceptFileDialog(main, OpenCommand, u"Open");
        EXPECT_EQ(Describe(LayoutOf(TakeSnapshot(main))), withPanel) << "after Open";

        Command(main, ExitCommand);
        EXPECT_EQ(WaitForExit(program), 0);
    }
}

} // namespace
