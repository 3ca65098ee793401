// Preferences in the running program: Edit, Preferences opens the sheet
// through the input router; what OK commits is in the registry and in the
// labels of the next sketch opened.
#include "tests/program/ProgramFixture.h"

#include <string>

#include "data/SketchSettings.h"
#include "platform/dialog.h"

namespace {

constexpr WORD PreferencesCommand = 40009;
constexpr WORD ExitCommand = 40007;
constexpr int AnnotatePage = 1;
constexpr int DecimalPlacesSpin = 1039;
constexpr int DecimalPlaces = 1040;

using PreferencesProgramTest = ProgramFixture;

SKETCH_SETTINGS StoredSettings()
{
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    return settings;
}

// The number of decimals shows in the sides' and the area's labels.
TEST_F(PreferencesProgramTest, DecimalPlacesChosenInPreferencesAreSavedAndLabelTheNextSketch)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Plan.vn3", {{12.34, 5.67, u"GLA1"}});
    const std::string plan = device_.Host("My Documents/Plan.vn3").string();
    const pid_t program = Start({plan});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Plan - Page 1:1"), u"Vorn - Plan - Page 1:1");
    const Snapshot opened = TakeSnapshot(main);
    const ProbeWindow* view = opened.Find("PVDrawWndCls");
    ASSERT_NE(view, nullptr);
    const RECT drawing = view->rect;
    // Opened again the sketch looks the same.
    EXPECT_EQ(WaitForExit(Start({plan})), 0);
    const Snapshot reopened = TakeSnapshot(main);
    ASSERT_EQ(opened.Differences(reopened, drawing), 0);
    const std::int32_t placesBefore = StoredSettings().decimalPlaces;

    Command(main, PreferencesCommand);
    HWND sheet = WaitForWindow(nullptr, u"Preferences");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, AnnotatePage, 0));
    const Snapshot annotate = TakeSnapshot(main);
    const ProbeWindow* spin = annotate.Find("msctls_updown32", DecimalPlacesSpin);
    ASSERT_NE(spin, nullptr);
    // Two taps on the upper arrow.
    const int x = (spin->rect.left + spin->rect.right) / 2;
    const int y = spin->rect.top + (spin->rect.bottom - spin->rect.top) / 4;
    Tap(main, x, y);
    Tap(main, x, y);
    const Snapshot tapped = TakeSnapshot(main);
    const ProbeWindow* places = tapped.Find("EDIT", DecimalPlaces);
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->text, "3");
    EXPECT_EQ(StoredSettings().decimalPlaces, placesBefore) << "nothing is saved before OK";
    Answer(sheet, IDOK);
    ASSERT_TRUE(WaitUntilGone(sheet));
    // The settings are saved after the sheet's window went: once the
    // program is idle again.
    TakeSnapshot(main);

    EXPECT_EQ(placesBefore, 1);
    EXPECT_EQ(StoredSettings().decimalPlaces, 3);
    EXPECT_EQ(WaitForExit(Start({plan})), 0);
    const Snapshot relabelled = TakeSnapshot(main);
    EXPECT_GT(reopened.Differences(relabelled, drawing), 20) << "12.3 became 12.34, 5.7 5.67";

    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

} // namespace
