// Sides drawn through Arc Properties and Turn in the running program, by
// the main frame's commands (Draw > Arc, and Turn of the dimension pop-up)
// while an area is drawn; the saved sketch tells a host the closed area.
#include "tests/program/ProgramFixture.h"

#include <string>
#include <string_view>

#include "controllink/ICCommunicationData.h"
#include "dialogs/ArcSolveWnd.h"
#include "dialogs/ArcSolving.h"
#include "dialogs/TurnWnd.h"
#include "geometry/Angles.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "sketch/Sketch.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD DefineAreaCommand = 40026;
constexpr WORD ArcCommand = 40045;
constexpr WORD TurnCommand = 41126;

class ArcTurnInProgram : public ProgramFixture {
protected:
    static void WriteEmptySketch(const std::u16string& devicePath)
    {
        SKETCH sketch(nullptr, nullptr, nullptr, 0);
        CreateDirectoryW(u"\\My Documents", nullptr);
        ASSERT_EQ(sketch.Save(devicePath), 1);
    }

    // A tap on a radio button's circle.
    void TapRadio(HWND main, long id)
    {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* button = shot.Find("BUTTON", id);
        ASSERT_NE(button, nullptr) << id;
        Tap(main, button->rect.left + 5, (button->rect.top + button->rect.bottom) / 2);
    }

    std::string TextOf(HWND main, std::string_view className, long id)
    {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* control = shot.Find(className, id);
        return control ? control->text : "(none)";
    }
};

} // namespace

TEST_F(ArcTurnInProgram, ASquareWithAnOutwardHalfCircleDrawnThroughArcPropertiesAndTurn)
{
    MarkRunBefore();
    const std::u16string file = u"\\My Documents\\Arc.vn3";
    WriteEmptySketch(file);
    const pid_t program = Start({"\\My Documents\\Arc.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Arc - Page 1:1"), u"Vorn - Arc - Page 1:1");
    Command(main, DefineAreaCommand);
    AcceptDefineArea(main);

    // The first side, 10 east, bent by Arc Properties (Draw > Arc) into a
    // half circle out of the square: an arc turning left bulges to the right
    // of its way.
    Type(main, "\r10>");
    Command(main, ArcCommand);
    HWND arc = WaitForWindow(nullptr, u"Arc Properties");
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(TextOf(main, "EDIT", ArcSolveWnd::LengthField), "10.00");
    TapRadio(main, IDC_ARC_ANGLE_180);
    TapRadio(main, ArcSolveWnd::LeftButton);
    Key(main, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(arc));
    Type(main, "\r");

    // The second, 10 turning left by 90 degrees from the first's chord,
    // through the Turn command.
    Command(main, TurnCommand);
    HWND turn = WaitForWindow(nullptr, u"Turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(TextOf(main, "EDIT", TurnWnd::DeflectionField), "90.00");
    Type(main, "10");
    EXPECT_EQ(TextOf(main, "EDIT", TurnWnd::DistanceField), "10");
    Key(main, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(turn));

    // The rest typed; the last Enter lands on the first corner and closes.
    // Exit, saving the sketch in place.
    Type(main, "\r10<\r10v\r");
    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    ASSERT_EQ(WaitForExit(program), 0);

    // What a host is told of the saved sketch.
    SKETCH saved(nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(saved.Open(file), 1);
    const ICCommunicationData data = saved.BuildCommunicationData();
    ASSERT_EQ(data.GetAreas().Count(), 1);
    AreaCommunication area;
    data.GetAreas().GetAt(area, 0);
    EXPECT_EQ(area.code, u"GLA1");
    EXPECT_NEAR(area.size, 100 + 12.5 * PI, 1e-6);
    EXPECT_NEAR(area.perimeter, 30 + 5 * PI, 1e-6);
}
