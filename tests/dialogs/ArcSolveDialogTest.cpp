/*
 * Runs the arc dialog modally with a scripted user and checks both what its controls show and what
 * the caller's record holds afterwards. A test hands Run a record and a script; the script acts on
 * the open window, copies out what it wants to check and closes it with OK or Cancel, after which
 * the assertions run. The meter tests add a simulated distance meter on a virtual clock and check
 * who receives its readings while the dialog is open and after it has closed.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/ArcSolveWnd.h"
#include "dialogs/ArcSolving.h"
#include "dialogs/EditorDialogs.h"
#include "geometry/Angles.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "tests/dialogs/DialogUser.h"
#include "tests/support/FakeMeter.h"
#include "tests/support/TempDevice.h"

using Ventrix::Disto::DistoDistance;
using Ventrix::Disto::DistoKey;
using Ventrix::System::EventHandler1;

namespace {

constexpr int Angle0 = IDC_ARC_ANGLE_0;
constexpr int Angle90 = IDC_ARC_ANGLE_90;
constexpr int Angle180 = IDC_ARC_ANGLE_180;
constexpr int AngleTyped = IDC_ARC_ANGLE_TYPED;
constexpr int Arc = ArcSolveWnd::ArcButton;
constexpr int Line = ArcSolveWnd::LineButton;
constexpr int Typed = ArcSolveWnd::TypedAngle;
constexpr int Left = ArcSolveWnd::LeftButton;
constexpr int Right = ArcSolveWnd::RightButton;
constexpr int Length = ArcSolveWnd::LengthField;
constexpr int Height = ArcSolveWnd::HeightField;

// The controls that are disabled for a line. The ids are listed in ascending order because Look
// reports the enabled ones in this order and the tests compare whole vectors.
const int ArcOnlyControls[] = {1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1159, 1160, 1161};

// Gives the sweep in radians, the unit of the record. Several results are compared for exact
// equality, so an expected sweep must not be a rounded decimal.
double Degrees(double degrees)
{
    return angles_detail::Degrees(degrees);
}

class ArcSolveDialogTest : public ::testing::Test {
protected:
    // Scripts capture locals of their test by reference, so none may stay installed once the test
    // has ended.
    void TearDown() override { SetModalScript({}); }

    // Runs the dialog on the record with the script as its user.
    static std::int32_t Run(ArcSolveData& record, std::function<void(HWND)> user, DistoDevice* meter = nullptr)
    {
        // The script has to be installed first, since the next call returns only when the dialog
        // has closed. The result is 1 after OK and 0 after Cancel.
        SetModalScript(std::move(user));
        const std::int32_t result = RunArcSolveDialog(nullptr, nullptr, record, meter);
        SetModalScript({});
        return result;
    }

    TempDevice folder;
};

// What the dialog shows as it opens.
struct Shown {
    std::u16string caption, typed, length, height;
    std::vector<int> checked;
    bool typedEnabled = false, lengthEnabled = false;
    std::vector<int> arcControlsEnabled;
    int focus = 0;
};

// Must be called from the script while the window exists, because texts, states and focus are read
// from live controls. Checked ids come out in a fixed order: kind, angle, then direction.
Shown Look(HWND dialog)
{
    Shown shown;
    shown.caption = TextOf(dialog);
    shown.typed = ItemText(dialog, Typed);
    shown.length = ItemText(dialog, Length);
    shown.height = ItemText(dialog, Height);
    for (int id : {Arc, Line, 1053, 1054, 1055, 1056, 1057, 1058, Left, Right})
        if (Checked(dialog, id))
            shown.checked.push_back(id);
    shown.typedEnabled = Enabled(dialog, Typed);
    shown.lengthEnabled = Enabled(dialog, Length);
    for (int id : ArcOnlyControls)
        if (Enabled(dialog, id))
            shown.arcControlsEnabled.push_back(id);
    // Stored as a control id, since the window handle means nothing once the dialog has closed.
    shown.focus = GetDlgCtrlID(GetFocus());
    return shown;
}

TEST_F(ArcSolveDialogTest, TheControlsShowTheRecordAsTheDialogOpens)
{
    const std::vector<int> all(std::begin(ArcOnlyControls), std::end(ArcOnlyControls));
    // Id 1060 is the one left out: it is enabled only in the case whose sweep matches no fixed
    // button.
    const std::vector<int> allButTyped = {1053, 1054, 1055, 1056, 1057, 1058, 1059, 1061, 1062, 1159, 1160, 1161};
    struct Case {
        ArcSolveData record;
        std::vector<int> checked;
        std::u16string typed, length, height;
        bool typedEnabled;
        std::vector<int> arcControlsEnabled;
    };
    const std::vector<Case> cases = {
        {{1, ANGLE_180, 10, 1}, {Arc, Angle180, Left}, u"180", u"10.00", u"5.00", false, allButTyped},
        {{1, ANGLE_90, 10, -1}, {Arc, Angle90, Right}, u"90", u"10.00", u"2.07", false, allButTyped},
        // Any other sweep is a typed angle, shown in whole degrees.
        {{1, Degrees(87.2), 10, 1}, {Arc, AngleTyped, Left}, u"87", u"10.00", u"2.00", true, all},
        // A line keeps Length and nothing else; no direction selects neither.
        {{0, 0, 12.345, 0}, {Line, Angle0}, u"0", u"12.35", u"0.00", false, {}},
    };
    for (const Case& c : cases) {
        // The dialog takes the record by reference and may write to it, so each case works on a
        // copy.
        ArcSolveData record = c.record;
        Shown shown;
        Run(record, [&](HWND hwnd) {
            shown = Look(hwnd);
            Click(hwnd, IDCANCEL);
        });
        SCOPED_TRACE(Utf16ToUtf8(shown.length));
        EXPECT_EQ(shown.caption, u"Arc Properties");
        EXPECT_EQ(shown.checked, c.checked);
        EXPECT_EQ(shown.typed, c.typed);
        EXPECT_EQ(shown.length, c.length);
        EXPECT_EQ(shown.height, c.height);
        EXPECT_EQ(shown.typedEnabled, c.typedEnabled);
        EXPECT_TRUE(shown.lengthEnabled);
        EXPECT_EQ(shown.arcControlsEnabled, c.arcControlsEnabled);
        // The focus starts on the Arc button even when the record describes a line.
        EXPECT_EQ(shown.focus, Arc);
    }
}

// What the user does, and the record the dialog hands back.
TEST_F(ArcSolveDialogTest, TheRecordHoldsWhatTheUserChoseAfterOkAndWhatItHeldAfterCancel)
{
    // One row is a starting record, the user's actions, the button that ends the dialog, and the
    // expected return value and record.
    struct Case {
        const char* name;
        ArcSolveData record;
        std::function<void(HWND)> act;
        int end;
        std::int32_t result;
        ArcSolveData out;
    };
    const auto none = [](HWND) {};
    // The untouched case would fail if OK read the fields back: 10.123 is displayed with two
    // decimals and 87.2 degrees as 87. In the typed-angle button case, clicking the 0 degree
    // button in between must leave the text alone, and reading stops at the decimal point, giving
    // 123. Choosing a line keeps the sweep and direction in the record although their controls are
    // disabled. After a swap only the length changes, from 12 to 3; the sweep stays at 90 degrees
    // until it is solved again.
    const std::vector<Case> cases = {
        // The record comes back as it went in, not as the fields round it.
        {"untouched", {1, Degrees(87.2), 10.123, 1}, none, IDOK, 1, {1, Degrees(87.2), 10.123, 1}},
        {"fixed angle and direction", {1, ANGLE_180, 10, 1},
         [](HWND d) { Click(d, Angle90); Click(d, Right); }, IDOK, 1, {1, ANGLE_90, 10, -1}},
        {"typed angle", {1, ANGLE_180, 10, 1},
         [](HWND d) { Click(d, AngleTyped); Type(d, Typed, u"30"); }, IDOK, 1, {1, Degrees(30), 10, 1}},
        // The typed-angle button reads the whole degrees its field holds.
        {"typed-angle button", {1, ANGLE_90, 10, 1},
         [](HWND d) { SetDlgItemTextW(d, Typed, u"  123.9 and more"); Click(d, Angle0); Click(d, AngleTyped); },
         IDOK, 1, {1, Degrees(123), 10, 1}},
        {"line with a typed length", {1, ANGLE_180, 10, 1},
         [](HWND d) { Click(d, Line); Type(d, Length, u"7.5"); }, IDOK, 1, {0, ANGLE_180, 7.5, 1}},
        {"empty length", {1, ANGLE_180, 10, 1}, [](HWND d) { Type(d, Length, u""); }, IDOK, 1, {1, ANGLE_180, 0, 1}},
        {"exact solve", {1, ANGLE_90, 1, 1},
         [](HWND d) { Type(d, Length, u"10"); Type(d, Height, u"5"); Click(d, ArcSolveWnd::SolveButton); },
         IDOK, 1, {1, ANGLE_180, 10, 1}},
        // Height is only read by Solve Angle.
        {"height alone", {1, ANGLE_90, 10, 1}, [](HWND d) { Type(d, Height, u"5"); }, IDOK, 1, {1, ANGLE_90, 10, 1}},
        {"swap", {1, ANGLE_90, 10, 1},
         [](HWND d) { Type(d, Length, u"12"); Type(d, Height, u"3"); Click(d, ArcSolveWnd::SwapButton); },
         IDOK, 1, {1, ANGLE_90, 3, 1}},
        {"cancel", {1, ANGLE_180, 10, 1},
         [](HWND d) { Click(d, Line); Click(d, Right); Type(d, Length, u"4"); }, IDCANCEL, 0, {1, ANGLE_180, 10, 1}},
        {"direction kept", {1, ANGLE_180, 10, 0}, none, IDOK, 1, {1, ANGLE_180, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArcSolveData record = c.record;
        const std::int32_t result = Run(record, [&](HWND hwnd) {
            // The actions run before the closing click, so OK and Cancel are tested on a dialog
            // that already holds the changes.
            c.act(hwnd);
            Click(hwnd, c.end);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(record.kind, c.out.kind);
        // Exact comparison is intended: a sweep that is off by one bit would no longer select its
        // fixed button.
        EXPECT_EQ(record.sweep, c.out.sweep);
        EXPECT_EQ(record.length, c.out.length);
        EXPECT_EQ(record.direction, c.out.direction);
    }
}

// The solved sweep is four times the arc tangent of twice the height over the length. Height 2 on
// length 10 gives 4 * atan(0.4), about 87.2 degrees. A zero height is a valid flat arc, whereas a
// zero length or a negative height is refused.
TEST_F(ArcSolveDialogTest, SolveAngleChoosesTheButtonOfTheSolvedSweepAndRefusesADegenerateArc)
{
    struct Case {
        std::u16string length, height;
        int button;
        std::u16string typed;
        double sweep;
    };
    const std::vector<Case> cases = {
        {u"10", u"5", Angle180, u"180", ANGLE_180},
        {u"10", u"2", AngleTyped, u"87", 4 * std::atan(0.4)},
        {u"10", u"0", Angle0, u"0", 0},
        // Refused: the angle stays at 90 degrees.
        {u"0", u"5", Angle90, u"90", ANGLE_90},
        {u"", u"", Angle90, u"90", ANGLE_90},
        {u"10", u"-1", Angle90, u"90", ANGLE_90},
        {u"abc", u"5", Angle90, u"90", ANGLE_90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.length) + " " + Utf16ToUtf8(c.height));
        // Starting at 90 degrees makes a refusal visible, because none of the solvable cases ends
        // on that angle.
        ArcSolveData record{1, ANGLE_90, 10, 1};
        std::vector<int> checked;
        std::u16string typed;
        bool typedEnabled = false;
        Run(record, [&](HWND hwnd) {
            Type(hwnd, Length, c.length);
            Type(hwnd, Height, c.height);
            Click(hwnd, ArcSolveWnd::SolveButton);
            // Counts through the ids from the 0 degree button to the typed one, so these must stay
            // consecutive. Collecting all checked ids also catches two buttons being selected at
            // once.
            for (int id = Angle0; id <= AngleTyped; ++id)
                if (Checked(hwnd, id))
                    checked.push_back(id);
            typed = ItemText(hwnd, Typed);
            typedEnabled = Enabled(hwnd, Typed);
            Click(hwnd, IDOK);
        });
        EXPECT_EQ(checked, std::vector<int>{c.button});
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(typedEnabled, c.button == AngleTyped);
        // The field shows 87, but OK has to return the full solved sweep. Filling the field must
        // therefore not feed the whole degrees back into the record.
        EXPECT_NEAR(record.sweep, c.sweep, 1e-15);
        if (c.button != AngleTyped) {
            EXPECT_EQ(record.sweep, c.sweep);
        }
    }
}

// Starts from a line, so the arc controls are disabled until the script clicks Arc. This differs
// from opening on an arc with a fixed angle, where the typed field is disabled.
TEST_F(ArcSolveDialogTest, SwapExchangesTheTextsAndArcEnablesTheTypedAngle)
{
    ArcSolveData record{0, ANGLE_180, 10, 1};
    std::u16string length, height;
    bool typedEnabled = false, angleEnabled = false;
    Run(record, [&](HWND hwnd) {
        Click(hwnd, Arc);
        typedEnabled = Enabled(hwnd, Typed);
        angleEnabled = Enabled(hwnd, Angle180) && Checked(hwnd, Angle180);
        Type(hwnd, Length, u"12");
        Type(hwnd, Height, u"3");
        Click(hwnd, ArcSolveWnd::SwapButton);
        length = ItemText(hwnd, Length);
        height = ItemText(hwnd, Height);
        Click(hwnd, IDOK);
    });
    EXPECT_TRUE(typedEnabled) << "Arc enables the typed angle even with a fixed angle chosen";
    EXPECT_TRUE(angleEnabled);
    EXPECT_EQ(length, u"3");
    EXPECT_EQ(height, u"12");
    EXPECT_EQ(record.kind, 1);
    // The swapped text counts as input: the record receives the 3 that was typed as a height.
    EXPECT_EQ(record.length, 3);
}

// A type-72 meter behind "COM5:" with a listener of its own, as the drawing
// view has; time runs on a virtual clock.
class ArcSolveMeterTest : public ArcSolveDialogTest {
protected:
    ArcSolveMeterTest()
    {
        // The clock has to be in place before a test connects the device, because the polls are
        // timed by it. The meter's replies are scripted here for the same reason.
        SetClock(&clock);
        meter.Script("c", {"?\r\n"});
        meter.Script("N00N", {"13..00+00720001 \r\n"});
        distanceHandler.Bind(this, &ArcSolveMeterTest::OnDistance);
        keyHandler.Bind(this, &ArcSolveMeterTest::OnKey);
        // One handler listens to both distance events, so viewDistances collects readings sent
        // with prefix 31 as well as 30, in order of arrival.
        disto.distance31Event.Add(distanceHandler);
        disto.distance30Event.Add(distanceHandler);
        disto.keyEvent.Add(keyHandler);
    }
    // Runs before the members are destroyed, so the global clock pointer never refers to a dead
    // VirtualClock.
    ~ArcSolveMeterTest() override { SetClock(nullptr); }

    // The meter sends the line and the next poll reads it.
    void Measure(const std::string& line)
    {
        meter.Push(line);
        // Moves virtual time far enough for the next poll to fall due without a real wait; pumping
        // the messages then lets the poll run and deliver the reading.
        clock.Advance(250);
        PumpMessages();
    }

    void OnDistance(const DistoDistance& distance) { viewDistances.push_back(distance.distance); }
    void OnKey(const DistoKey& key) { viewKeys.push_back(key.keyCode); }

    VirtualClock clock;
    FakeMeter meter{u"COM5:"};
    DistoDevice disto;
    EventHandler1<const DistoDistance&> distanceHandler;
    EventHandler1<const DistoKey&> keyHandler;
    std::vector<float> viewDistances;
    std::vector<std::int32_t> viewKeys;
};

// The digits are millimetres: 00003456 is 3.456 m and is shown as 3.46. The first reading goes to
// Length although no field has had the focus yet, so Length is the default target.
TEST_F(ArcSolveMeterTest, ReadingsFillTheFieldLastFocusedAndKeysReachNobodyWhileOpen)
{
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    ArcSolveData record{1, ANGLE_90, 10, 1};
    ArcSolveWnd dialog(&record);
    std::vector<std::u16string> seen;
    double lengthWhileOpen = 0;
    Run(record, [&](HWND hwnd) {
        Measure("31..00+00003456 \r\n");
        seen.push_back(ItemText(hwnd, Length));
        // Read before OK: the reading reaches the record at once, as the rounded 3.46 of the field
        // and not as 3.456. Cancel therefore has to restore the record, not just skip writing it.
        lengthWhileOpen = record.length;
        Measure("500000+00000011 \r\n"); // a key on the meter
        SetFocus(GetDlgItem(hwnd, Height));
        Measure("30..00+00001250 \r\n");
        seen.push_back(ItemText(hwnd, Height));
        // Length is read again to show that a reading taken in Height leaves it unchanged.
        seen.push_back(ItemText(hwnd, Length));
        SetFocus(GetDlgItem(hwnd, Length));
        Measure("31..00+00002000 \r\n");
        seen.push_back(ItemText(hwnd, Length));
        Click(hwnd, IDOK);
    }, &disto);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"3.46", u"1.25", u"3.46", u"2.00"}));
    EXPECT_EQ(lengthWhileOpen, 3.46);
    EXPECT_EQ(record.length, 2);
    EXPECT_TRUE(viewDistances.empty()) << "the dialog takes the distances over";
    EXPECT_TRUE(viewKeys.empty()) << "the meter's keys are silenced";

    // Closed, the meter's listeners hear it again, once each.
    Measure("31..00+00004000 \r\n");
    Measure("500000+00000006 \r\n");
    EXPECT_EQ(viewDistances, std::vector<float>{4.0f});
    EXPECT_EQ(viewKeys, std::vector<std::int32_t>{6});
    // The 4 m reading came after closing, so the dialog must no longer write to the record.
    EXPECT_EQ(record.length, 2);
}

// The device stays connected and is polled while the dialog is open, but Run is given no meter.
// The view's handlers then receive the unrounded 3.456 and key 11, and the Length field keeps its
// 10.00.
TEST_F(ArcSolveMeterTest, WithoutTheMeterTheDialogLeavesItsListenersAlone)
{
    ASSERT_TRUE(disto.Connect(u"COM5:"));
    ArcSolveData record{1, ANGLE_90, 10, 1};
    ArcSolveWnd dialog(&record);
    std::u16string length;
    Run(record, [&](HWND hwnd) {
        Measure("31..00+00003456 \r\n");
        Measure("500000+00000011 \r\n");
        length = ItemText(hwnd, Length);
        Click(hwnd, IDCANCEL);
    });
    EXPECT_EQ(length, u"10.00");
    EXPECT_EQ(viewDistances, std::vector<float>{3.456f});
    EXPECT_EQ(viewKeys, std::vector<std::int32_t>{11});
}

} // namespace
