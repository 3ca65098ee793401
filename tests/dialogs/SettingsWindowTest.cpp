/*
 * Drives the Preferences sheet with scripts that play its user, then compares the document's
 * settings, the meter's connection and the registry with what was expected. A test sets fields
 * through Document(), hands a lambda to Run or RunPage that works the controls, and checks the
 * record after the call returns; the launcher test installs its modal script itself. Locals
 * captured by reference carry what a script saw out to the expectations. Several tests loop over
 * cases on one shared document, so each turn first resets the state it relies on, and the order of
 * the cases can matter.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/DialogLaunchers.h"
#include "dialogs/SettingsAnnotation.h"
#include "dialogs/SettingsBehavior.h"
#include "dialogs/SettingsDrawing.h"
#include "dialogs/SettingsInput.h"
#include "data/AreaAttributeMap.h"
#include "document/ObjectHolder.h"
#include "objects/DrawingObject.h"
#include "tests/dialogs/PreferencesFixture.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "tests/support/FakeMeter.h"

VEL_MODULE(u"Velumar.exe", u"3.1.412.0", ModuleKind::Program)

namespace preferences {
namespace {

const std::string TypeReply73 = "13..00+00730001 \r\n";

// Both ports get the same answers, so the reconnect test can tell them apart only by port name and
// by the commands each has received.
void ScriptMeter(FakeMeter& meter)
{
    meter.Script("c", {"?\r\n"});
    meter.Script("N00N", {TypeReply73});
    meter.Script("cfm", {"?\r\n"});
}

// Compares the serialised records, so a change to any field that ToBytes writes shows up without a
// list of fields to maintain here.
bool SameRecord(const SKETCH_SETTINGS& a, const SKETCH_SETTINGS& b)
{
    return a.ToBytes() == b.ToBytes();
}

TEST_F(PreferencesTest, TheSheetHasSixPagesAndStartsOnDraw)
{
    std::vector<std::u16string> tabs;
    // No tab has index -1, so a script that never ran cannot pass for a sheet that opened on its
    // first page.
    int shownFirst = -1;
    Run([&](HWND sheet) {
        HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        shownFirst = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
        for (int i = 0; i < static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)); ++i) {
            WCHAR text[32] = {};
            // TCIF_TEXT asks for the label alone; the 32 includes the terminating zero, so labels
            // of up to 31 characters come back whole.
            TCITEMW item{TCIF_TEXT, text, 32, 0};
            SendMessageW(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            tabs.emplace_back(text);
        }
        PressCancel(sheet);
    });
    EXPECT_EQ(tabs, (std::vector<std::u16string>{u"Draw", u"Annotate", u"Free Form", u"Behavior", u"Input", u"File"}));
    EXPECT_EQ(shownFirst, DrawPage);
}

// Every page writes its working copy at once; only OK hands the copy to
// the document, whose areas then take their display attributes as the
// per-device option says.
TEST_F(PreferencesTest, OkCommitsTheWorkingCopyAndCancelLeavesTheDocumentAlone)
{
    struct Case {
        bool ok;
        std::uint8_t perDeviceAreaDisplay;
    };
    // The two OK cases follow each other with 1 and then 0, so the areas left at 1 by the first
    // must visibly change in the second.
    for (const Case c : {Case{false, 1}, Case{true, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        Document().perDeviceAreaDisplay = c.perDeviceAreaDisplay;
        // Name starts on and code off, so the single click on the code box can be seen both to set
        // the code and to clear the name.
        Document().autoPostAreaName = 1;
        Document().autoPostAreaCode = 0;
        AreaAttributeMap& attributes = *world->Members()->areaAttributes;
        // An empty map would make begin() below invalid, and the loop over the areas would pass
        // without checking anything.
        ASSERT_GT(attributes.Size(), 0u);
        const std::int32_t enabledBefore = attributes.begin()->second.enabled;
        // This is a copy, taken after the case's own assignments, so it holds exactly what Cancel
        // has to leave behind.
        const SKETCH_SETTINGS before = Document();
        bool pageSawItsEdit = false;
        const bool committed = Run([&](HWND sheet) {
            Type(ShowPage(sheet, DrawPage), SettingsDrawing::Margin, u"6");
            HWND annotate = ShowPage(sheet, AnnotatePage);
            Type(annotate, SettingsAnnotation::DecimalPlaces, u"3");
            HWND behavior = ShowPage(sheet, BehaviorPage);
            Click(behavior, SettingsBehavior::AutoPostCode);
            // Read after the sheet has moved on to the Behavior page, so the edit has to survive
            // its page being left.
            pageSawItsEdit = ItemText(annotate, SettingsAnnotation::DecimalPlaces) == u"3";
            SendMessageW(sheet, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        });
        EXPECT_TRUE(pageSawItsEdit);
        EXPECT_EQ(committed, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(SameRecord(Document(), before));
            EXPECT_EQ(attributes.begin()->second.enabled, enabledBefore);
            continue;
        }
        EXPECT_EQ(Document().autoScaleMargin, 6.0);
        EXPECT_EQ(Document().decimalPlaces, 3);
        EXPECT_EQ(Document().autoPostAreaCode, 1);
        EXPECT_EQ(Document().autoPostAreaName, 0);
        // Each area must carry the option's own value: 1 in the second case, 0 in the third.
        for (const auto& [code, entry] : attributes)
            EXPECT_EQ(entry.enabled, c.perDeviceAreaDisplay) << code;
    }
}

TEST_F(PreferencesTest, CurrentUnitCanChangeOnlyWhileTheSketchHasNoArea)
{
    // The turn without an area has to come first, because the area made in the second turn stays
    // in the world.
    for (const bool withArea : {false, true}) {
        if (withArea) {
            ASSERT_NE(world->Holder()->CreateObject(ObjectType::Area, 1, nullptr), nullptr);
        }
        bool enabled = false;
        // The first turn leaves 3 here, so without this reset the second could not show that the
        // unit was left alone.
        Document().currentUnit = 0;
        RunPage(DrawPage, [&](HWND page) {
            enabled = Enabled(page, SettingsDrawing::CurrentUnit);
            Choose(page, SettingsDrawing::CurrentUnit, u"Metric");
        });
        EXPECT_EQ(enabled, !withArea);
        // The script tries the choice in both turns. Metric is stored as 3 while there is no area;
        // with one, the 0 set above remains.
        EXPECT_EQ(Document().currentUnit, withArea ? 0 : 3);
    }
}

// The meter follows the settings only when the Input page was shown: a
// meter on the chosen port stays connected, any other connection is made
// anew after the Bluetooth warning.
TEST_F(PreferencesTest, OkReconnectsTheMeterAsTheInputPageSays)
{
    // LookOnly opens the Input page and changes nothing, NotShown never opens it, and Cancel picks
    // COM6: before it dismisses the sheet.
    enum class Step { LookOnly, ChoosePort6, SwitchOff, NotShown, Cancel };
    struct Case {
        const char* name;
        bool connectedBefore;
        Step step;
        // What the Bluetooth warning returns if it appears; rows that expect no warnings do not
        // depend on it.
        int answer;
        int warnings;
        std::u16string portAfter; // empty: disconnected
    };
    // In the row with the cancelled warning the meter ends up disconnected: the COM5: connection
    // is given up although no new one replaces it.
    const std::vector<Case> cases = {
        {"not shown", true, Step::NotShown, IDOK, 0, u"COM5:"},
        {"same port", true, Step::LookOnly, IDOK, 0, u"COM5:"},
        {"other port", true, Step::ChoosePort6, IDOK, 1, u"COM6:"},
        {"other port, warning cancelled", true, Step::ChoosePort6, IDCANCEL, 1, u""},
        {"meter input off", true, Step::SwitchOff, IDOK, 0, u""},
        {"not connected", false, Step::LookOnly, IDOK, 1, u"COM5:"},
        {"sheet cancelled", true, Step::Cancel, IDOK, 0, u"COM5:"},
    };
    FakeMeter five(u"COM5:");
    FakeMeter six(u"COM6:");
    ScriptMeter(five);
    ScriptMeter(six);
    DistoDevice& meter = ui.GetMeter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document().distoInput = 1;
        // The setting counts ports from zero: 4 stands for COM5:, which is where the row that
        // starts unconnected ends up after OK.
        Document().comPort = 4;
        if (c.connectedBefore) {
            ASSERT_TRUE(meter.Connect(u"COM5:"));
        }
        // Counted after the connection above, so that greeting is already included and any later
        // command shows as a difference.
        const std::size_t greetings = five.Commands().size();
        // The list of shown dialogs belongs to the fixture and would otherwise carry the previous
        // row's warnings into this count.
        shown.clear();
        warningAnswer = c.answer;
        Run([&](HWND sheet) {
            if (c.step != Step::NotShown) {
                HWND input = ShowPage(sheet, InputPage);
                if (c.step == Step::ChoosePort6 || c.step == Step::Cancel)
                    Choose(input, SettingsInput::ComPort, u"COM6:");
                else if (c.step == Step::SwitchOff)
                    Click(input, SettingsInput::DistoInput);
            }
            SendMessageW(sheet, WM_COMMAND, c.step == Step::Cancel ? IDCANCEL : IDOK, 0);
        });
        EXPECT_EQ(static_cast<int>(shown.size()), c.warnings);
        for (const Shown& dialog : shown)
            EXPECT_EQ(dialog.caption, u"WARNING - Turn Bluetooth on");
        EXPECT_EQ(meter.IsConnected(), !c.portAfter.empty());
        EXPECT_EQ(meter.GetPortName(), c.portAfter);
        // Ending on COM5: is not enough, since a reconnection would end there too; an unchanged
        // command count shows the old connection was kept.
        if (c.connectedBefore && c.portAfter == u"COM5:") {
            EXPECT_EQ(five.Commands().size(), greetings) << "the meter was not greeted again";
        }
        // Each row decides for itself whether it starts connected, so nothing may stay open from
        // the row before.
        if (meter.IsConnected())
            meter.Disconnect();
    }
}

// The launcher saves the settings only when the sheet committed them.
TEST_F(PreferencesTest, TheLauncherSavesWhatOkCommitted)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    struct Case {
        std::int32_t kind;
        int button; // 0: no sheet expected
        bool saved;
    };
    // The saving case comes last because no turn deletes the stored value; placed earlier, it
    // would make the following rows find one.
    for (const Case c : {Case{0, IDCANCEL, false}, Case{1, 0, false}, Case{7, 0, false}, Case{0, IDOK, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " button " << c.button);
        std::vector<std::u16string> captions;
        // For kinds 1 and 7 this script must not run at all, and the empty caption list is the
        // proof of it.
        SetModalScript([&](HWND dialog) {
            captions.push_back(TextOf(dialog));
            Type(ShowPage(dialog, AnnotatePage), SettingsAnnotation::DecimalPlaces, u"4");
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        // The launcher returns 0 whether the sheet was accepted, cancelled or never shown, so the
        // result says nothing about saving.
        EXPECT_EQ(RunSettingsDialog(nullptr, nullptr, &block, nullptr, c.kind), 0);
        SetModalScript({});
        EXPECT_EQ(captions, c.button ? std::vector<std::u16string>{u"Preferences"} : std::vector<std::u16string>{});
        DWORD size = 0;
        // With no data buffer the query only tells whether the value exists.
        const bool stored = RegQueryValueExW(key, u"Settings", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
        EXPECT_EQ(stored, c.saved);
        SKETCH_SETTINGS saved;
        saved.LoadFromRegistry();
        // The 4 typed on the Annotate page comes back only after OK; with nothing stored, the
        // loaded record reads 1.
        EXPECT_EQ(saved.decimalPlaces, c.saved ? 4 : 1);
    }
    RegCloseKey(key);
}

// A document whose decimal places read 0 is shown, and kept, as 1.
TEST_F(PreferencesTest, NoDecimalPlacesReadAsOne)
{
    Document().decimalPlaces = 0;
    std::u16string shownPlaces;
    // The script only reads the field, so the 1 found in the document afterwards does not come
    // from an edit.
    RunPage(AnnotatePage, [&](HWND page) { shownPlaces = ItemText(page, SettingsAnnotation::DecimalPlaces); });
    EXPECT_EQ(shownPlaces, u"1");
    EXPECT_EQ(Document().decimalPlaces, 1);
}

} // namespace
} // namespace preferences
