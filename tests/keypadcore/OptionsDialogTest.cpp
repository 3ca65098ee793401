// The keypad's options dialog from the keypad's own resources: the layouts
// it lists, a layout chosen, the colours of the Custom Layout chosen, each
// stored and signalled at once.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RegistryValues.h"
#include "keypadcore/KeyboardLayout.h"
#include "keypadcore/LayoutRegistry.h"
#include "keypadcore/OptionsWindowClass.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/sip.h"
#include "platform/sync.h"
#include "tests/support/TempDevice.h"

// Gives the test program the module name under which Run looks up the dialog's resources.
VEL_MODULE(u"Velmarkkeys.dll", u"1.0", ModuleKind::Library)

namespace {

using Colours = std::vector<BYTE>;
// Background bytes come first, foreground bytes second, each with a zero fourth byte.
const Colours DefaultColours = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};

// Built from the real layouts, so the dialog gets the same names and recolourable flags as in use.
// They are in build order, with Custom Layout fourth; the dialog's list sorts them.
std::vector<KeyboardSummary> Summaries()
{
    std::vector<KeyboardSummary> summaries;
    for (const auto& layout : BuildKeyboardLayouts())
        summaries.emplace_back(layout->name, layout->style.recolourable);
    return summaries;
}

std::vector<std::u16string> ComboTexts(HWND combo)
{
    std::vector<std::u16string> texts;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size, so the buffer must be larger than the longest layout
        // name.
        WCHAR text[64] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// IsWindowVisible also requires the parents to be visible, so the answer means something only
// while the dialog is up.
bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// Picks the entry as a tap on it does.
void ChooseLayout(HWND dialog, const std::u16string& name)
{
    HWND combo = GetDlgItem(dialog, OptionsWindowClass::LayoutList);
    // Starting at -1 searches the whole list from the top.
    const auto index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
    // the dialog would not learn of the choice.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(OptionsWindowClass::LayoutList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// BM_CLICK makes the button notify its dialog just as a tap would.
void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// The title bar's OK: the options dialog has no button of its own.
void Done(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }

// The colour dialog's user: the colour typed and OK, or Cancel.
std::function<void(HWND)> ColourUser(std::optional<COLORREF> chosen)
{
    // Captures the colour by value, because the function runs later, when the colour dialog opens
    // and this call has long returned.
    return [chosen](HWND colour) {
        if (!chosen) {
            Click(colour, IDCANCEL);
            return;
        }
        SetDlgItemInt(colour, COLOR_RED, GetRValue(*chosen), FALSE);
        SetDlgItemInt(colour, COLOR_GREEN, GetGValue(*chosen), FALSE);
        SetDlgItemInt(colour, COLOR_BLUE, GetBValue(*chosen), FALSE);
        Click(colour, IDOK);
    };
}

// Scripts the modal dialogs and watches the event that announces changed options. The device is a
// member, so it exists before SetUp creates the event and outlives TearDown.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitControls();
        // Manual reset, so asking Signalled does not use the signal up: a test can look while the
        // dialog is open and again afterwards. Opening it by the shared name makes it the same
        // event the dialog sets.
        options = CreateEventW(nullptr, TRUE, FALSE, OptionsChangedEventName);
        ASSERT_NE(options, nullptr);
    }
    void TearDown() override
    {
        SetModalScript({});
        CloseHandle(options);
    }

    // A zero timeout only polls and does not wait.
    bool Signalled() const { return WaitForSingleObject(options, 0) == WAIT_OBJECT_0; }

    // Runs the dialog: first the options' user, then each nested dialog's.
    void Run(std::vector<std::function<void(HWND)>> users)
    {
        // Clears a signal left by an earlier run, so what Signalled tells afterwards belongs to
        // this run.
        ResetEvent(options);
        std::size_t next = 0;
        SetModalScript([&](HWND dialog) {
            if (next < users.size()) {
                // The index moves on before the user is called. The options' user is number 0;
                // when its click opens the colour dialog, this script is entered again inside that
                // call and finds number 1.
                users[next++](dialog);
                return;
            }
            // A dialog beyond the scripted ones is a failure, and it is closed at once because its
            // modal loop would otherwise wait for input that does not come.
            ADD_FAILURE() << "a dialog nobody answers";
            EndDialog(dialog, IDCANCEL);
        });
        OptionsWindowClass dialog(Summaries());
        dialog.Create(GetModuleHandleW(u"Velmarkkeys.dll"), nullptr);
        // The script refers to locals of this function and must be gone before they are.
        SetModalScript({});
        // Also catches the opposite error, a dialog that was expected but did not open.
        EXPECT_EQ(next, users.size());
    }

    static Colours StoredColours()
    {
        DWORD type = REG_NONE;
        return GetValue(u"Custom Layout", type);
    }

    TempDevice device;
    HANDLE options = nullptr;
};

} // namespace

// The six layouts in the order of their names, the stored one chosen; the
// colour buttons only for the layout that can be recoloured.
TEST_F(OptionsDialogTest, ListsTheLayoutsAndOffersColoursOnlyForTheCustomLayout)
{
    for (const std::u16string stored : {u"Custom Layout", u"Maroon Layout"}) {
        ASSERT_TRUE(WriteLayoutName(stored));
        // The input panel is put away first, so finding it up inside the dialog shows that the
        // dialog raised it.
        SipShowIM(SIPF_OFF);
        std::u16string caption, selected;
        std::vector<std::u16string> listed;
        bool foreground = false, background = false, panelUp = false;
        // The windows exist only while the script runs, so it copies what it sees into locals and
        // the comparisons follow after Run.
        Run({[&](HWND dialog) {
            WCHAR text[64] = {};
            GetWindowTextW(dialog, text, 64);
            caption = text;
            HWND combo = GetDlgItem(dialog, OptionsWindowClass::LayoutList);
            listed = ComboTexts(combo);
            GetWindowTextW(combo, text, 64);
            selected = text;
            foreground = Shown(dialog, OptionsWindowClass::ForegroundButton);
            background = Shown(dialog, OptionsWindowClass::BackgroundButton);
            SIPINFO info{};
            // SipGetInfo needs the structure's size filled in beforehand.
            info.cbSize = sizeof info;
            SipGetInfo(&info);
            panelUp = (info.fdwFlags & SIPF_ON) != 0;
            // Done in the title bar.
            InjectStylus(WM_LBUTTONDOWN, 224, 13);
            InjectStylus(WM_LBUTTONUP, 224, 13);
        }});
        const bool custom = stored == u"Custom Layout";
        EXPECT_EQ(caption, u"Velumar Keypad: Options");
        EXPECT_EQ(listed, (std::vector<std::u16string>{u"Black Layout", u"Blue Layout", u"Custom Layout",
                                                       u"Hummer Green Layout", u"Maroon Layout", u"Yellow Layout"}));
        EXPECT_EQ(selected, stored);
        EXPECT_EQ(foreground, custom);
        EXPECT_EQ(background, custom);
        EXPECT_TRUE(panelUp);
        // Run has reset the event before opening, so a signal here could come only from the
        // dialog.
        EXPECT_FALSE(Signalled()) << "opening changes nothing";
    }
}

TEST_F(OptionsDialogTest, AChosenLayoutIsStoredAndSignalledAtOnce)
{
    struct Case {
        std::u16string from, to;
        bool buttons;
    };
    // Covers a move between two fixed layouts, one to the Custom Layout and one away from it, so
    // the buttons must both appear and disappear.
    const std::vector<Case> cases = {
        {u"Black Layout", u"Maroon Layout", false},
        {u"Maroon Layout", u"Custom Layout", true},
        {u"Custom Layout", u"Yellow Layout", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteLayoutName(c.from));
        std::u16string storedMeanwhile;
        // Starts as the opposite of what is expected, so the check fails if the script did not
        // run.
        bool signalledMeanwhile = false, buttons = !c.buttons;
        Run({[&](HWND dialog) {
            ChooseLayout(dialog, c.to);
            // Name and event are read before Done, which is what proves that the choice takes
            // effect without closing the dialog.
            storedMeanwhile = ReadLayoutName();
            signalledMeanwhile = Signalled();
            buttons = Shown(dialog, OptionsWindowClass::ForegroundButton) &&
                      Shown(dialog, OptionsWindowClass::BackgroundButton);
            Done(dialog);
        }});
        EXPECT_EQ(storedMeanwhile, c.to);
        EXPECT_TRUE(signalledMeanwhile);
        EXPECT_EQ(buttons, c.buttons);
    }
}

// A colour the user confirms replaces its half of the stored value (the
// same bytes again still signal); a cancelled one writes and signals
// nothing; a value that cannot be read counts as zeros.
TEST_F(OptionsDialogTest, AChosenColourReplacesItsHalfOfTheStoredValue)
{
    struct Case {
        const char* what;
        std::optional<Colours> before; // none: no value
        int button;
        std::optional<COLORREF> chosen;
        Colours after;
        bool signalled;
    };
    // In "blue foreground" bytes 4 to 7 turn from FF FF FF 00 into 00 00 FF 00 and bytes 0 to 3
    // stay; "red background" changes the first half in the same way.
    const std::vector<Case> cases = {
        {"white foreground again", DefaultColours, OptionsWindowClass::ForegroundButton, RGB(255, 255, 255),
         DefaultColours, true},
        {"red background", DefaultColours, OptionsWindowClass::BackgroundButton, RGB(255, 0, 0),
         {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}, true},
        {"blue foreground", DefaultColours, OptionsWindowClass::ForegroundButton, RGB(0, 0, 255),
         {0, 0, 0, 0, 0, 0, 0xFF, 0}, true},
        {"cancelled", DefaultColours, OptionsWindowClass::BackgroundButton, std::nullopt, DefaultColours, false},
        {"no value before", std::nullopt, OptionsWindowClass::ForegroundButton, RGB(1, 2, 3),
         {0, 0, 0, 0, 1, 2, 3, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The colour buttons are offered only for the Custom Layout, so it has to be the stored
        // one before the dialog opens.
        ASSERT_TRUE(WriteLayoutName(u"Custom Layout"));
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        // Removes what the previous case stored. The result is not looked at, since the value may
        // not exist yet.
        RegDeleteValueW(key, u"Custom Layout");
        RegCloseKey(key);
        if (c.before)
            PutValue(u"Custom Layout", REG_BINARY, *c.before);
        bool panelUpAfter = false;
        Run({[&](HWND dialog) {
                 // Hidden after the options dialog has opened, so a panel that is up later was
                 // raised by the colour choice and not by the opening.
                 SipShowIM(SIPF_OFF);
                 // The click returns only when the nested colour dialog, answered by the second
                 // user below, has closed; the panel's state can therefore be read right after it.
                 Click(dialog, c.button);
                 SIPINFO info{};
                 info.cbSize = sizeof info;
                 SipGetInfo(&info);
                 panelUpAfter = (info.fdwFlags & SIPF_ON) != 0;
                 Done(dialog);
             },
             ColourUser(c.chosen)});
        EXPECT_EQ(StoredColours(), c.before || c.signalled ? c.after : Colours{});
        EXPECT_EQ(Signalled(), c.signalled);
        EXPECT_TRUE(panelUpAfter) << "the input panel is shown again after the colour dialog";
    }
}

// The colour being changed is offered first among the custom colours; the
// colours of earlier choices move one place on.
TEST_F(OptionsDialogTest, TheColourDialogOffersTheColoursOfEarlierChoices)
{
    // Refilled by each scripted user that records the offers, so it holds what the latest of those
    // dialogs offered.
    std::vector<COLORREF> offered;
    const auto user = [&](COLORREF answer) {
        // The answer is captured by value, because it is a parameter of the outer call; the list
        // is captured by reference, so the test sees what was gathered.
        return [&offered, answer](HWND colour) {
            offered.clear();
            for (int i = 0; i < 3; ++i) {
                // Clicking a custom colour copies it into the red, green and blue fields, from
                // which it is read back.
                Click(colour, COLOR_CUSTOM_FIRST + i);
                offered.push_back(RGB(GetDlgItemInt(colour, COLOR_RED, nullptr, FALSE),
                                      GetDlgItemInt(colour, COLOR_GREEN, nullptr, FALSE),
                                      GetDlgItemInt(colour, COLOR_BLUE, nullptr, FALSE)));
            }
            ColourUser(answer)(colour);
        };
    };
    COLORREF colour = RGB(10, 20, 30);
    SetModalScript(user(RGB(7, 7, 7)));
    // The argument goes in as the colour being changed and comes out as the one chosen. The offer
    // holds the former: 10, 20, 30 is listed, not the answer 7, 7, 7.
    ASSERT_TRUE(ChooseLayoutColor(colour));
    EXPECT_EQ(colour, RGB(7, 7, 7));
    EXPECT_EQ(offered[0], RGB(10, 20, 30));

    colour = RGB(40, 50, 60);
    SetModalScript(user(RGB(8, 8, 8)));
    ASSERT_TRUE(ChooseLayoutColor(colour));
    EXPECT_EQ(offered[0], RGB(40, 50, 60));
    // The list outlives the call: the first colour has moved to second place behind 40, 50, 60.
    EXPECT_EQ(offered[1], RGB(10, 20, 30));

    // A colour offered already is not offered twice.
    colour = RGB(10, 20, 30);
    SetModalScript(user(RGB(9, 9, 9)));
    ASSERT_TRUE(ChooseLayoutColor(colour));
    // The repeated colour also keeps its place: 10, 20, 30 stays second instead of moving to the
    // front.
    EXPECT_EQ(offered[0], RGB(40, 50, 60));
    EXPECT_EQ(offered[1], RGB(10, 20, 30));

    // Cancelling returns false and leaves the caller's colour as it was.
    SetModalScript([](HWND dialog) { Click(dialog, IDCANCEL); });
    colour = RGB(1, 1, 1);
    EXPECT_FALSE(ChooseLayoutColor(colour));
    EXPECT_EQ(colour, RGB(1, 1, 1));
}
