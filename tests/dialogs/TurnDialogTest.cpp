/*
 * Plays the user on the modal turn dialog and checks what its controls show and what it hands back
 * in the TurnRecord. The tests walk tables of cases through Run, which installs a modal script,
 * calls RunTurnDialog and returns its result once the script has closed the dialog. The scripts
 * copy control texts into locals while the window still exists, and the checks follow after it has
 * gone. The fixture's settings carry the decimal places into the dialog, and its message list
 * collects the refusals shown over it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/EditorDialogs.h"
#include "dialogs/TurnWnd.h"
#include "tests/dialogs/DialogUser.h"
#include "tests/support/TempDevice.h"

namespace {

constexpr int Distance = TurnWnd::DistanceField;
constexpr int Left = TurnWnd::LeftButton;
constexpr int Right = TurnWnd::RightButton;
constexpr int Deflection = TurnWnd::DeflectionField;
constexpr int Interior = TurnWnd::InteriorField;

// A tap on the up-down's upper (up) or lower (down) arrow.
void Spin(HWND dialog, int id, bool up)
{
    HWND spin = GetDlgItem(dialog, id);
    RECT client{};
    GetClientRect(spin, &client);
    // The y coordinate picks the arrow: row 1 lies in the upper half, and the last row but one in
    // the lower. With a client height of 20, a tap down lands at y = 18.
    const LPARAM point = MAKELPARAM(client.right / 2, up ? 1 : client.bottom - 2);
    SendMessageW(spin, WM_LBUTTONDOWN, 0, point);
    // The release follows at once, so the press counts as a single step and the up-down's
    // auto-repeat does not set in.
    SendMessageW(spin, WM_LBUTTONUP, 0, point);
}

class TurnDialogTest : public ::testing::Test {
protected:
    void SetUp() override { settings.decimalPlaces = 2; }
    void TearDown() override { SetModalScript({}); }

    // Runs the dialog on the record with the script as the user of the
    // dialog; message boxes over it are answered with OK and their texts
    // kept.
    std::int32_t Run(TurnRecord& record, std::function<void(HWND)> user)
    {
        // Null until the first modal window appears, which is taken to be the turn dialog; later
        // windows are treated as message boxes over it.
        HWND turn = nullptr;
        SetModalScript([&](HWND hwnd) {
            if (!turn) {
                // Set before the user's part runs: a click on OK in there can open a message box,
                // and that calls this script again while the first call is still active.
                turn = hwnd;
                user(hwnd);
                return;
            }
            // Kept as caption, colon and text, the form in which the expected refusals are
            // written.
            messages.push_back(TextOf(hwnd) + u": " + ItemText(hwnd, IDC_MESSAGEBOX_TEXT));
            Click(hwnd, IDOK);
        });
        const std::int32_t result = RunTurnDialog(nullptr, nullptr, record, settings);
        SetModalScript({});
        // Fails when no window came up at all, in which case the user's part never ran and the
        // caller's locals are still empty.
        EXPECT_NE(turn, nullptr);
        return result;
    }

    TempDevice folder;
    SKETCH_SETTINGS settings;
    std::vector<std::u16string> messages;
};

TEST_F(TurnDialogTest, TheControlsShowTheRecordAsTheDialogOpens)
{
    struct Case {
        TurnRecord record;
        std::int32_t decimals;
        std::u16string distance;
        int checked;
        std::u16string deflection, interior;
        int focus;
    };
    // The interior angle is 180 minus the deflection: 30 gives 150.00 and 179.5 gives 0.50. A turn
    // of -1 checks Right, while 0, 1 and 5 check Left. The decimals setting rules the distance
    // alone, so 12.345 shows as 12.35 or 12 while the angles keep two places. The focus starts on
    // the distance when it is zero and on the deflection otherwise.
    const std::vector<Case> cases = {
        {{0, 0, 90}, 2, u"0.00", Left, u"90.00", u"90.00", Distance},
        {{12.345, -1, 30}, 2, u"12.35", Right, u"30.00", u"150.00", Deflection},
        {{12.345, 1, 179.5}, 0, u"12", Left, u"179.50", u"0.50", Deflection},
        {{7, 5, 0}, 3, u"7.000", Left, u"0.00", u"180.00", Deflection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        settings.decimalPlaces = c.decimals;
        TurnRecord record = c.record;
        std::u16string caption, distance, deflection, interior;
        std::vector<int> checked;
        int focus = 0;
        DWORD selection = 0;
        Run(record, [&](HWND hwnd) {
            caption = TextOf(hwnd);
            distance = ItemText(hwnd, Distance);
            deflection = ItemText(hwnd, Deflection);
            interior = ItemText(hwnd, Interior);
            for (int id : {Left, Right})
                if (Checked(hwnd, id))
                    checked.push_back(id);
            // Focus and selection are read before the Cancel click, as both are gone once the
            // dialog closes.
            focus = GetDlgCtrlID(GetFocus());
            selection = static_cast<DWORD>(SendMessageW(GetFocus(), EM_GETSEL, 0, 0));
            Click(hwnd, IDCANCEL);
        });
        EXPECT_EQ(caption, u"Turn");
        EXPECT_EQ(distance, c.distance);
        // The whole list is compared, so both buttons checked, or neither, fails as well.
        EXPECT_EQ(checked, std::vector<int>{c.checked});
        EXPECT_EQ(deflection, c.deflection);
        EXPECT_EQ(interior, c.interior);
        EXPECT_EQ(focus, c.focus);
        const std::u16string focused = c.focus == Distance ? distance : deflection;
        // EM_GETSEL returns the start in the low word and the end in the high word, so a focused
        // "30.00" must give 0 and 5.
        EXPECT_EQ(selection, MAKELONG(0, focused.size())) << "the whole text is selected";
    }
}

TEST_F(TurnDialogTest, EachAngleFieldFollowsTheOtherAndTheArrowsStepByOneDegree)
{
    struct Case {
        const char* name;
        double angle;
        std::function<void(HWND)> act;
        std::u16string deflection, interior;
    };
    // The field typed into keeps its text as typed, "30", while the other is rewritten with two
    // decimals, "150.00". Text that is no number counts as 0, hence 180.00 opposite "abc". A step
    // that would leave the range 0 to 180 is not taken: 179.5 stays as it is and is not moved to
    // 180. Raising the interior angle by one lowers the deflection by one, and an emptied field
    // steps from 0, giving 1.00 and 179.00.
    const std::vector<Case> cases = {
        {"deflection typed", 90, [](HWND d) { Type(d, Deflection, u"30"); }, u"30", u"150.00"},
        {"interior typed", 90, [](HWND d) { Type(d, Interior, u"120"); }, u"60.00", u"120"},
        {"not a number", 90, [](HWND d) { Type(d, Deflection, u"abc"); }, u"abc", u"180.00"},
        // An emptied field leaves the angle; the other field shows it.
        {"deflection emptied", 40, [](HWND d) { Type(d, Deflection, u""); }, u"", u"140.00"},
        {"interior emptied", 40, [](HWND d) { Type(d, Interior, u""); }, u"40.00", u""},
        {"step up", 10.25, [](HWND d) { Spin(d, TurnWnd::DeflectionSpin, true); }, u"11.25", u"168.75"},
        {"step up past 180", 179.5, [](HWND d) { Spin(d, TurnWnd::DeflectionSpin, true); }, u"179.50", u"0.50"},
        {"step down", 10.25, [](HWND d) { Spin(d, TurnWnd::DeflectionSpin, false); }, u"9.25", u"170.75"},
        {"step down past 0", 0.5, [](HWND d) { Spin(d, TurnWnd::DeflectionSpin, false); }, u"0.50", u"179.50"},
        {"interior stepped", 90, [](HWND d) { Spin(d, TurnWnd::InteriorSpin, true); }, u"89.00", u"91.00"},
        {"empty field stepped", 90,
         [](HWND d) { Type(d, Interior, u""); Spin(d, TurnWnd::InteriorSpin, true); }, u"179.00", u"1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRecord record{12, 1, c.angle};
        std::u16string deflection, interior;
        Run(record, [&](HWND hwnd) {
            // The case acts first and both fields are read afterwards, so an update of the
            // opposite field has to happen during the typing or the tap, without OK.
            c.act(hwnd);
            deflection = ItemText(hwnd, Deflection);
            interior = ItemText(hwnd, Interior);
            Click(hwnd, IDCANCEL);
        });
        EXPECT_EQ(deflection, c.deflection);
        EXPECT_EQ(interior, c.interior);
    }
}

TEST_F(TurnDialogTest, OkHandsBackTheSideAndRefusesNoDistanceCancelChangesNothing)
{
    struct Case {
        const char* name;
        TurnRecord record;
        std::function<void(HWND)> act;
        std::int32_t result;
        TurnRecord out;
        std::vector<std::u16string> messages;
    };
    const std::u16string refusal = u"Please enter a distance.: No distance entered.";
    const auto ok = [](HWND d) { Click(d, IDOK); };
    // A result of 1 means accepted and 0 cancelled. An interior angle of 135.5 comes back as a
    // deflection of 44.5, and a turn of 0 as 1, the side shown checked. A refusal leaves the
    // dialog open, which is why "empty distance" can type 4 and press OK again. Zero, empty and
    // non-numeric distances are refused, but -2 is accepted.
    const std::vector<Case> cases = {
        {"right", {0, 0, 90},
         [&](HWND d) { Type(d, Distance, u"12"); Click(d, Right); ok(d); }, 1, {12, -1, 90}, {}},
        {"left by the interior angle", {5, -1, 90},
         [&](HWND d) { Click(d, Left); Type(d, Interior, u"135.5"); ok(d); }, 1, {5, 1, 44.5}, {}},
        // The angle is the one shown, and the distance the one typed.
        {"as shown", {3.14159, 1, 33.333}, ok, 1, {3.14, 1, 33.33}, {}},
        {"no turn yet", {2, 0, 90}, ok, 1, {2, 1, 90}, {}},
        {"empty distance", {0, 0, 90},
         [&](HWND d) { Type(d, Distance, u""); ok(d); Type(d, Distance, u"4"); ok(d); }, 1, {4, 1, 90}, {refusal}},
        {"zero and no number", {0, 1, 90},
         [&](HWND d) { ok(d); Type(d, Distance, u"abc"); ok(d); Click(d, IDCANCEL); }, 0, {0, 1, 90},
         {refusal, refusal}},
        {"cancel", {6, 1, 90},
         [&](HWND d) { Type(d, Deflection, u"20"); Click(d, Right); Type(d, Distance, u"9"); Click(d, IDCANCEL); }, 0,
         {6, 1, 90}, {}},
        {"negative distance", {0, 1, 90}, [&](HWND d) { Type(d, Distance, u"-2"); ok(d); }, 1, {-2, 1, 90}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives a single Run, so refusals of the previous
        // case must be dropped first.
        messages.clear();
        TurnRecord record = c.record;
        const std::int32_t result = Run(record, c.act);
        EXPECT_EQ(result, c.result);
        // The comparison is exact: a length of 3.14159 shown as "3.14" has to come back as 3.14,
        // with nothing left of the digits not shown.
        EXPECT_EQ(record.length, c.out.length);
        EXPECT_EQ(record.turn, c.out.turn);
        EXPECT_EQ(record.angle, c.out.angle);
        EXPECT_EQ(messages, c.messages);
    }
}

} // namespace
