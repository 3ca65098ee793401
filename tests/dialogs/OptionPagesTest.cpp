// The Behavior, Input and File pages of the Preferences sheet.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/SettingsBehavior.h"
#include "dialogs/SettingsFile.h"
#include "dialogs/SettingsInput.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/strings.h"
#include "tests/dialogs/PreferencesFixture.h"

namespace preferences {
namespace {

// The flag each Behavior check box writes; the symbol markers' box shows
// the flag inverted.
std::vector<std::pair<int, int>> BehaviorFlags(const SKETCH_SETTINGS& r)
{
    // The pairs copy the flags as they are at the call, so a list made before a page runs does not
    // show what the page stores; it has to be made again afterwards. The boxes that post name and
    // code are left out, because a click on one can change both flags.
    return {
        {SettingsBehavior::TextMarkers, r.showTextMarkers},
        {SettingsBehavior::SymbolMarkers, r.hideSymbolMarkers},
        {SettingsBehavior::DefineAreaOnCreation, r.defineAreaOnCreation},
        {SettingsBehavior::JumpToPob, r.jumpToPob},
        {SettingsBehavior::DimensionsLineColor, r.dimensionsLineColor},
        {SettingsBehavior::LabelsLineColor, r.labelsLineColor},
        {SettingsBehavior::AutoShadeArea, r.autoShadeArea},
        {SettingsBehavior::AutoPostCalculation, r.autoPostAreaCalculation},
        {SettingsBehavior::DimInactiveAreas, r.dimInactiveAreas},
    };
}

TEST_F(PreferencesTest, EachBehaviorBoxWritesItsFlag)
{
    SKETCH_SETTINGS& record = Document();
    for (const auto& [id, value] : BehaviorFlags(record)) {
        SCOPED_TRACE(id);
        // The round before left its own flag at 1. Without this reset the second round would find
        // showTextMarkers still set, and the check that the clicked box alone has written its flag
        // would fail.
        record.showTextMarkers = 0;
        record.hideSymbolMarkers = 0;
        record.defineAreaOnCreation = 0;
        record.jumpToPob = 0;
        record.dimensionsLineColor = 0;
        record.labelsLineColor = 0;
        record.autoShadeArea = 0;
        record.autoPostAreaCalculation = 0;
        record.dimInactiveAreas = 0;
        bool checkedBefore = true;
        RunPage(BehaviorPage, [&](HWND page) {
            checkedBefore = Checked(page, id);
            Click(page, id);
        });
        // With each flag at 0 the symbol markers' box starts checked, as hideSymbolMarkers 0 means
        // that they are shown. The click unchecks it and stores 1, so the check of the stored
        // flags below needs no exception for it.
        const bool inverted = id == SettingsBehavior::SymbolMarkers;
        EXPECT_EQ(checkedBefore, inverted);
        // A new list, holding the flags as the page left them. The flags of the other boxes are
        // checked too, which catches a box that writes a neighbour's flag besides its own.
        for (const auto& [other, stored] : BehaviorFlags(record))
            EXPECT_EQ(stored, other == id ? 1 : 0) << other;
    }
}

// An area posts its name or its code, not both, once the user chose.
TEST_F(PreferencesTest, AutoPostNameAndCodeExcludeEachOther)
{
    struct Case {
        std::uint8_t name, code;
        int clicked; // 0: none
        std::uint8_t nameAfter, codeAfter;
    };
    // Both flags can be stored as 1, and they stay so while nobody clicks: opening the page does
    // not settle the matter. With both set, a click on the code box clears it and leaves the name,
    // so 1,1 becomes 1,0. With one set, a click on the other box moves the check over.
    const std::vector<Case> cases = {
        {1, 0, SettingsBehavior::AutoPostCode, 0, 1},
        {0, 1, SettingsBehavior::AutoPostName, 1, 0},
        {1, 1, 0, 1, 1},
        {1, 1, SettingsBehavior::AutoPostCode, 1, 0},
        {0, 0, SettingsBehavior::AutoPostName, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.name) << int(c.code) << " " << c.clicked);
        Document().autoPostAreaName = c.name;
        Document().autoPostAreaCode = c.code;
        bool boxesFollow = false;
        RunPage(BehaviorPage, [&](HWND page) {
            if (c.clicked)
                Click(page, c.clicked);
            // Read while the page is still up: the other box has to change along with the click,
            // not just the record once the page is closed.
            boxesFollow = Checked(page, SettingsBehavior::AutoPostName) == (c.nameAfter != 0)
                          && Checked(page, SettingsBehavior::AutoPostCode) == (c.codeAfter != 0);
        });
        EXPECT_TRUE(boxesFollow);
        EXPECT_EQ(Document().autoPostAreaName, c.nameAfter);
        EXPECT_EQ(Document().autoPostAreaCode, c.codeAfter);
    }
}

TEST_F(PreferencesTest, BehaviorNumbersAreStoredAsTyped)
{
    Document().minTextDisplaySize = 7;
    Document().jumpToPobDistance = 0;
    std::u16string minimumShown;
    RunPage(BehaviorPage, [&](HWND page) {
        // Has to be read before Type replaces the text. A whole number shows no decimals.
        minimumShown = ItemText(page, SettingsBehavior::MinTextSize);
        Type(page, SettingsBehavior::MinTextSize, u"3.5");
        Type(page, SettingsBehavior::JumpDistance, u"12");
    });
    EXPECT_EQ(minimumShown, u"7");
    EXPECT_EQ(Document().minTextDisplaySize, 3.5);
    EXPECT_EQ(Document().jumpToPobDistance, 12.0) << "typed beyond the arrows' range";
}

TEST_F(PreferencesTest, TheRoundingListOffersFourRoundings)
{
    struct Case {
        std::int32_t stored;
        const char16_t* shown;
        std::int32_t after;
    };
    // The stored value is not the list's index: Tenth Unit is the fourth entry but stores 4, not
    // 3. A stored 3 shows as Half Unit and is written back as 2 although nothing was chosen. 99
    // has no entry; it shows as Don't Round and yet stays 99 in the record.
    const std::vector<Case> cases = {
        {0, u"Don't Round", 0}, {1, u"Whole Unit", 1}, {2, u"Half Unit", 2},
        {3, u"Half Unit", 2},   {4, u"Tenth Unit", 4}, {99, u"Don't Round", 99},
    };
    warningAnswer = IDCANCEL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The rounding list is enabled only while the meter input is on, and a disabled list takes
        // no choice.
        Document().distoInput = 1;
        Document().roundingMode = c.stored;
        std::vector<std::u16string> items;
        RunPage(InputPage, [&](HWND page) {
            items = Items(page, SettingsInput::Rounding);
            EXPECT_EQ(Selected(page, SettingsInput::Rounding), c.shown);
        });
        EXPECT_EQ(items, (std::vector<std::u16string>{u"Don't Round", u"Whole Unit", u"Half Unit", u"Tenth Unit"}));
        EXPECT_EQ(Document().roundingMode, c.after);
    }
    // The loop's last row left 99 in the record, so this choice also shows that an unknown value
    // can be replaced.
    RunPage(InputPage, [](HWND page) { Choose(page, SettingsInput::Rounding, u"Tenth Unit"); });
    EXPECT_EQ(Document().roundingMode, 4);
}

// Switched on, the meter input takes the port the Bluetooth stack gave the
// meter, when that is one of the nine.
TEST_F(PreferencesTest, MeterInputTakesTheBluetoothPort)
{
    struct Case {
        std::optional<DWORD> stackPort;
        std::int32_t portAfter;
        const char16_t* shown;
    };
    // The stack counts ports from 1 and the record from 0: port 5 is stored as 4 and shown as
    // COM5:. Ports 0 and 10 lie outside 1 to 9, and the last row has no port at all; these three
    // keep the 6 set before the run.
    const std::vector<Case> cases = {
        {5, 4, u"COM5:"},  {1, 0, u"COM1:"},  {9, 8, u"COM9:"},
        {0, 6, u"COM7:"},  {10, 6, u"COM7:"}, {std::nullopt, 6, u"COM7:"},
    };
    warningAnswer = IDCANCEL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stackPort ? static_cast<int>(*c.stackPort) : -1);
        // Removes the key of the round before; otherwise the row without a port would find the 10
        // of the row above it. The result is not checked, since the key may not be there yet.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001");
        if (c.stackPort) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Widcomm\\BtConfig\\Applications\\0001", 0,
                                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            const DWORD port = *c.stackPort;
            RegSetValueExW(key, u"ComPortNumber", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&port), sizeof port);
            RegCloseKey(key);
        }
        Document().distoInput = 0;
        // No row that takes the stack's port ends at 6, so a port that was kept cannot be mistaken
        // for one that was taken.
        Document().comPort = 6;
        bool listsOff = false, listsOn = false;
        std::u16string shown;
        RunPage(InputPage, [&](HWND page) {
            listsOff = !Enabled(page, SettingsInput::ComPort) && !Enabled(page, SettingsInput::Rounding);
            Click(page, SettingsInput::DistoInput);
            listsOn = Enabled(page, SettingsInput::ComPort) && Enabled(page, SettingsInput::Rounding);
            shown = Selected(page, SettingsInput::ComPort);
        });
        EXPECT_TRUE(listsOff);
        EXPECT_TRUE(listsOn);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Document().distoInput, 1);
        EXPECT_EQ(Document().comPort, c.portAfter);
    }

    bool listsOff = false;
    // The last round left the meter input on and the port at 6, so this click switches the input
    // off. Choosing COM3: would store 2 if the list still took it.
    RunPage(InputPage, [&](HWND page) {
        Click(page, SettingsInput::DistoInput);
        listsOff = !Enabled(page, SettingsInput::ComPort) && !Enabled(page, SettingsInput::Rounding);
        Choose(page, SettingsInput::ComPort, u"COM3:");
        Click(page, SettingsInput::StylusInput);
    });
    EXPECT_TRUE(listsOff);
    EXPECT_EQ(Document().distoInput, 0);
    EXPECT_EQ(Document().comPort, 6) << "a disabled list takes nothing";
    EXPECT_EQ(Document().stylusDrawingInput, 1);
}

TEST_F(PreferencesTest, ThePortListStoresThePortChosen)
{
    Document().distoInput = 1;
    Document().comPort = 0;
    warningAnswer = IDCANCEL;
    // COM3: is the third entry, stored as 2 counted from 0.
    RunPage(InputPage, [](HWND page) { Choose(page, SettingsInput::ComPort, u"COM3:"); });
    EXPECT_EQ(Document().comPort, 2);
}

// The slider runs from 1.00 at its left end to 0.50 at its right; the label
// shows what the factor takes away.
TEST_F(PreferencesTest, TheFillFactorFollowsTheSlider)
{
    struct Case {
        float stored;
        BYTE key; // 0: none
        LRESULT position;
        const char16_t* label;
        float after;
    };
    // The position is 150 less 100 times the factor: 0.88 gives 62 and 0.50 gives 100. 0.3 would
    // give 120, so the thumb stops at 100, while the label still comes from the factor itself,
    // 0.70. Without a key the stored factor stays untouched; reading it back from the slider would
    // turn 0.875 into 0.88 and 0.3 into 0.5.
    const std::vector<Case> cases = {
        {0.88f, 0, 62, u"0.12", 0.88f},
        {0.88f, VK_HOME, 50, u"0.00", 1.0f},
        {0.88f, VK_END, 100, u"0.50", 0.5f},
        {0.88f, VK_RIGHT, 63, u"0.13", 0.87f},
        {0.875f, 0, 62, u"0.12", 0.875f},
        {0.3f, 0, 100, u"0.70", 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " key " << int(c.key));
        Document().fillFactor = c.stored;
        LRESULT position = 0;
        std::u16string label;
        RunPage(InputPage, [&](HWND page) {
            HWND slider = GetDlgItem(page, SettingsInput::FillFactor);
            if (c.key) {
                SendMessageW(slider, WM_KEYDOWN, c.key, 0);
                SendMessageW(slider, WM_KEYUP, c.key, 0);
            }
            position = SendMessageW(slider, TBM_GETPOS, 0, 0);
            label = ItemText(page, SettingsInput::FillFactorText);
        });
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(label, c.label);
        // The comparison is exact: the step to position 63 must give the very float that 0.87f
        // denotes.
        EXPECT_EQ(Document().fillFactor, c.after);
    }
}

// Leaving the File page, or pressing OK on it, needs a width of 420 to 1920;
// page images then get an even width.
TEST_F(PreferencesTest, TheImageWidthIsCheckedWhenTheFilePageIsLeft)
{
    struct Case {
        const char16_t* typed;
        const char16_t* refusal; // null: accepted
        std::int32_t stored;
        const char16_t* fieldAfter;
    };
    // The limits are checked before the width is made even: 419 is refused although rounding up
    // would give 420, and 421 is stored as 422. 1e12 does not fit the 32-bit field and is refused
    // as too large instead of being cut down. The field can differ from what was typed: 0 and -5
    // both read back as 2, which is still too low.
    const std::vector<Case> cases = {
        {u"419", u"Width must be 420 or higher.", 960, u"419"},
        {u"1921", u"Width must be 1920 or less.", 960, u"1921"},
        {u"1e12", u"Width must be 1920 or less.", 960, u"1e12"},
        {u"0", u"Width must be 420 or higher.", 960, u"2"},
        {u"-5", u"Width must be 420 or higher.", 960, u"2"},
        {u"420", nullptr, 420, u"420"},
        {u"1920", nullptr, 1920, u"1920"},
        {u"421", nullptr, 422, u"421"},
        {u"1919.9", nullptr, 1920, u"1919.9"},
    };
    for (const bool byOk : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.typed) << (byOk ? " OK" : " leaving"));
            // The bitmap export starts off in each round, so that the click below turns it on.
            Document().exportWidth = 960;
            Document().exportBitmaps = 0;
            shown.clear();
            std::u16string field;
            bool stayed = false;
            Run([&](HWND sheet) {
                HWND file = ShowPage(sheet, FilePage);
                Click(file, SettingsFile::ExportBitmaps);
                Type(file, SettingsFile::Width, c.typed);
                field = ItemText(file, SettingsFile::Width);
                // ShowPage gives null when the sheet did not move to the page asked for, so null
                // here means that the File page could not be left.
                if (byOk)
                    PressOk(sheet);
                else
                    stayed = ShowPage(sheet, DrawPage) == nullptr;
                // After a refusal the bad width is still in the field, and the next OK would be
                // refused as well. Typing a valid width lets the run end, which is why refused
                // rows expect 960 in the record.
                if (c.refusal) {
                    Type(file, SettingsFile::Width, u"960");
                    if (!byOk)
                        ShowPage(sheet, DrawPage);
                }
                PressOk(sheet);
            });
            EXPECT_EQ(field, c.fieldAfter);
            if (!byOk) {
                EXPECT_EQ(stayed, c.refusal != nullptr);
            }
            // Ends the test on a mismatch, since shown[0] is read next. The exact count also
            // proves that the corrected width raised no second message.
            ASSERT_EQ(shown.size(), c.refusal ? 1u : 0u);
            if (c.refusal) {
                EXPECT_EQ(shown[0].caption, u"Invalid width.");
                EXPECT_EQ(shown[0].text, c.refusal);
            }
            EXPECT_EQ(Document().exportWidth, c.stored);
        }
    }
}

TEST_F(PreferencesTest, TheFilePageWritesFormatAutoSaveAndExports)
{
    struct Case {
        std::int32_t format;
        int shown;
        int clicked;
        std::int32_t after;
    };
    // Format 2 has no button of its own: it shows as the older format and, without a click, stays
    // 2 instead of becoming 3.
    const std::vector<Case> cases = {
        {1, SettingsFile::NewerFormat, SettingsFile::OlderFormat, 3},
        {3, SettingsFile::OlderFormat, SettingsFile::NewerFormat, 1},
        {2, SettingsFile::OlderFormat, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Document().defaultSaveFormat = c.format;
        RunPage(FilePage, [&](HWND page) {
            EXPECT_TRUE(Checked(page, c.shown));
            if (c.clicked)
                Click(page, c.clicked);
        });
        EXPECT_EQ(Document().defaultSaveFormat, c.after);
    }

    // Without AutoSave there is nothing to confirm.
    Document().allowAutoSaveToStore = 1;
    Document().confirmAutoSaveToCard = 1;
    Document().exportSpreadsheet = 0;
    Document().exportBitmaps = 0;
    struct States {
        bool confirmChecked, confirmEnabled, widthEnabled;
    };
    std::vector<States> states;
    const auto note = [&](HWND page) {
        states.push_back({Checked(page, SettingsFile::ConfirmAutoSave), Enabled(page, SettingsFile::ConfirmAutoSave),
                          Enabled(page, SettingsFile::Width)});
    };
    // Three moments are noted: the page as opened, then AutoSave off with both exports on, then
    // AutoSave on again.
    RunPage(FilePage, [&](HWND page) {
        note(page);
        Click(page, SettingsFile::AllowAutoSave);
        Click(page, SettingsFile::ExportBitmaps);
        Click(page, SettingsFile::ExportSpreadsheet);
        note(page);
        Click(page, SettingsFile::AllowAutoSave);
        note(page);
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0].confirmChecked && states[0].confirmEnabled && !states[0].widthEnabled);
    EXPECT_TRUE(!states[1].confirmChecked && !states[1].confirmEnabled && states[1].widthEnabled);
    // Switching AutoSave back on enables the confirmation box but does not restore its check, so
    // the record ends with AutoSave 1 and confirmation 0, though both began at 1.
    EXPECT_TRUE(!states[2].confirmChecked && states[2].confirmEnabled);
    EXPECT_EQ(Document().allowAutoSaveToStore, 1);
    EXPECT_EQ(Document().confirmAutoSaveToCard, 0);
    EXPECT_EQ(Document().exportBitmaps, 1);
    EXPECT_EQ(Document().exportSpreadsheet, 1);
}

} // namespace
} // namespace preferences
