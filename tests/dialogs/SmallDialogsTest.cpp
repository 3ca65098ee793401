/*
 * Opens the program's small modal dialogs one after another and checks their texts, results,
 * placement and help. A script given to SetModalScript plays the user while the dialog is up: it
 * copies what it sees into locals and then closes the dialog, after which the test questions the
 * dialog object. The script must be installed before the dialog opens and is cleared afterwards,
 * because it refers to locals of the test. The file format tests also follow the choice into the
 * settings record and the registry, while the version and date texts of the About dialog are
 * checked without a window.
 */
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/AboutWindow.h"
#include "dialogs/BluetoothWarningWnd.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "dialogs/StartupFormat.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/sip.h"
#include "platform/strings.h"
#include "tests/dialogs/HelpRequests.h"
#include "tests/support/TempDevice.h"

// The About test expects this very version and the date that follows from its third number, 412,
// so a change here means changing both expectations.
VEL_MODULE(u"Velumar.exe", u"3.1.412.0", ModuleKind::Program)

namespace {

std::u16string TextOf(HWND window)
{
    // One extra character leaves room for the terminating zero, which the resize below drops
    // again: for "About Velumar" the buffer has 14 characters and the result 13.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::u16string ItemText(HWND dialog, int id)
{
    return TextOf(GetDlgItem(dialog, id));
}

// Lets the dialog paint, then keeps what it shows as a PNG file to look at.
void Shot(HWND dialog, const char* path)
{
    MSG message;
    // PeekMessageW returns at once when the queue is empty; GetMessageW would wait there and the
    // script would never get to close the dialog.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    HBITMAP image = CaptureWindow(dialog);
    SaveBitmapAsPng(image, path);
    // The captured bitmap belongs to this function and is released once it has been written.
    DeleteObject(image);
}

// BM_CLICK acts like a tap: a check box changes its state and the dialog receives the button's
// command.
void Click(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

class SmallDialogsTest : public ::testing::Test {
protected:
    // Covers tests that an ASSERT ends before they clear the script themselves; it would otherwise
    // keep references to locals that are gone.
    void TearDown() override { SetModalScript({}); }

    // Runs the dialog object with the script as its user.
    static std::int32_t Run(DefaultWindowClass& dialog, std::function<void(HWND)> user)
    {
        // The script has to be in place first, since it runs while Create is still busy with the
        // dialog.
        SetModalScript(std::move(user));
        const bool opened = dialog.Create(nullptr, nullptr);
        SetModalScript({});
        EXPECT_TRUE(opened);
        // Tells only whether the dialog opened, not which button closed it; tests take that from
        // the dialog's GetResult.
        return opened ? 1 : 0;
    }

    // A member of the fixture, so each test gets a device of its own.
    TempDevice device;
};

TEST_F(SmallDialogsTest, TheAboutDialogShowsTheVersionItsBuildDateAndTheSystem)
{
    struct Shown {
        std::u16string caption, maker, version, date, system;
        LONG makerHeight = 0;
    } shown;
    AboutWindow about;
    Run(about, [&](HWND dialog) {
        // Assigning the whole structure also puts makerHeight back to 0, so the height has to be
        // read after this.
        shown = {TextOf(dialog), ItemText(dialog, AboutWindow::MakerLine), ItemText(dialog, AboutWindow::VersionText),
                 ItemText(dialog, AboutWindow::BuildDateText), ItemText(dialog, AboutWindow::SystemText)};
        LOGFONTW font{};
        const auto used = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, AboutWindow::MakerLine, WM_GETFONT, 0, 0));
        // WM_GETFONT gives null for a control that uses the system font; the height then stays 0
        // and the expectation below fails.
        if (used && GetObjectW(used, sizeof font, &font))
            shown.makerHeight = font.lfHeight;
        Shot(dialog, "about.png");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(shown.caption, u"About Velumar");
    EXPECT_EQ(shown.version, u"3.1.412.0");
    // Day 0 is 1/1/2006. Of the 412 days, 365 fill 2006; the remaining 47 pass the 31 days of
    // January and land 16 days after February 1, on February 17.
    EXPECT_EQ(shown.date, u"2/17/2007");
    EXPECT_EQ(shown.system, u"Windows Mobile 2003 4.20");
    // A negative lfHeight asks for a character height instead of a cell height; -15 is also what
    // TitleFontHeight gives for 96.
    EXPECT_EQ(shown.makerHeight, -15);
}

TEST_F(SmallDialogsTest, BuildDatesCountDaysFromTheStartOf2006)
{
    // Only the third number counts. If it is missing or not a number it is taken as 0, a fourth
    // number is ignored, and one too large to read gives an empty text. 100 days pass January,
    // February and March (90 days) and reach April 11.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"3.1.412.0", u"2/17/2007"}, {u"3.1.100", u"4/11/2006"}, {u"3.1", u"1/1/2006"},
        {u"", u"1/1/2006"},           {u"3.1.0.7", u"1/1/2006"},  {u"3.1.x", u"1/1/2006"},
        {u"3.1.99999999999999999999", u""},
    };
    for (const auto& [version, date] : cases)
        EXPECT_EQ(AboutWindow::BuildDate(version), date) << Utf16ToUtf8(version);
}

TEST_F(SmallDialogsTest, SystemVersionTexts)
{
    struct Case {
        DWORD major, minor;
        std::u16string text;
    };
    // Only 4.20 and 4.21 of the 4.x versions have names of their own; 4.10 and 5.1 fall back to
    // the plain Windows CE text with the number appended.
    const std::vector<Case> cases = {
        {3, 0, u"Windows Mobile 2000/2002 3.0"},
        {4, 20, u"Windows Mobile 2003 4.20"},
        {4, 21, u"Windows Mobile 2003 Second Edition 4.21"},
        {4, 10, u"Windows CE 4.10"},
        {5, 1, u"Windows CE 5.1"},
    };
    for (const Case& c : cases) {
        // The rest of the structure stays zero, its size field included, so the text has to come
        // from the two numbers alone.
        OSVERSIONINFOW version{};
        version.dwMajorVersion = c.major;
        version.dwMinorVersion = c.minor;
        EXPECT_EQ(AboutWindow::SystemVersionText(&version), c.text);
    }
    EXPECT_EQ(AboutWindow::SystemVersionText(nullptr), u"Unknown version.");
    // The height grows in proportion to the argument: 15 at 96 becomes 30 at 192, with the sign
    // kept negative.
    EXPECT_EQ(AboutWindow::TitleFontHeight(192), -30);
    EXPECT_EQ(AboutWindow::TitleFontHeight(96), -15);
}

TEST_F(SmallDialogsTest, TheBluetoothWarningReturnsTheAnswerAndShowsOneAtATime)
{
    const std::u16string text =
        u"Velumar will attempt to launch the Bluetooth Manager.  When the Bluetooth radio is not operating, the PPC "
        u"may stop responding.  If you are sure Bluetooth is currently enabled, tap the Proceed button.  Otherwise, "
        u"Cancel this operation and enable it.";
    // The answer is sent as a command instead of a click, so the loop can try all four values
    // without asking whether the dialog has a button for each.
    for (const int answer : {IDOK, IDCANCEL, IDYES, IDNO}) {
        BluetoothWarningWnd warning;
        std::u16string caption, proceed, cancel;
        bool message = false;
        std::int32_t nested = 0, nestedResult = 0;
        BluetoothWarningWnd* current = nullptr;
        SetModalScript([&](HWND dialog) {
            caption = TextOf(dialog);
            proceed = ItemText(dialog, IDOK);
            cancel = ItemText(dialog, IDCANCEL);
            // The message is looked for among all child windows by its full text, so the test
            // depends on no control id; one match is enough.
            for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT))
                message = message || TextOf(item) == text;
            current = BluetoothWarningWnd::Current();
            if (answer == IDOK)
                Shot(dialog, "bluetooth.png");
            // Tried while the first warning is still up: the second must refuse with -1 and report
            // 2, the value of IDCANCEL, so a caller reads it as a cancelled operation.
            BluetoothWarningWnd second;
            nested = second.Open(dialog);
            nestedResult = second.GetResult();
            // Sent after the nested attempt, which shows that the refusal left the first warning
            // able to take its answer.
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        });
        EXPECT_EQ(warning.Open(nullptr), answer);
        SetModalScript({});
        EXPECT_EQ(warning.GetResult(), answer);
        EXPECT_EQ(caption, u"WARNING - Turn Bluetooth on");
        EXPECT_TRUE(message);
        EXPECT_EQ(proceed, u"Proceed");
        EXPECT_EQ(cancel, u"Cancel");
        EXPECT_EQ(current, &warning);
        EXPECT_EQ(nested, -1);
        EXPECT_EQ(nestedResult, 2);
        // Closing must also clear the current window; if it stayed set, the next turn's warning
        // would count as a second one.
        EXPECT_FALSE(BluetoothWarningWnd::IsShowing());
        EXPECT_EQ(BluetoothWarningWnd::Current(), nullptr);
    }
}

TEST_F(SmallDialogsTest, TheMessageWithACheckBox)
{
    struct Case {
        bool checkedBefore;
        bool tick;
        int button;
        std::int32_t result;
        bool checkedAfter;
    };
    // The result follows the button, 1 for OK and 0 for Cancel, while the box keeps its state with
    // either. In the fourth row a tick followed by Cancel still ends checked; in the fifth the
    // tick clears a box that was set.
    const std::vector<Case> cases = {
        {false, false, IDOK, 1, false},
        {false, true, IDOK, 1, true},
        {true, false, IDOK, 1, true},
        {false, true, IDCANCEL, 0, true},
        {true, true, IDCANCEL, 0, false},
    };
    for (const Case& c : cases) {
        MessageCheckBoxWnd box(u"",
                               u"Warning:  Saving to a lower file version may affect some of the attributes associated "
                               u"with newer features.",
                               u"Do not show this dialog again");
        // Set before the dialog exists, so the control has to pick up the state when it is
        // created; shownChecked verifies that.
        box.SetChecked(c.checkedBefore);
        // The expected caption is empty, so it starts as a question mark; otherwise a script that
        // never ran would pass.
        std::u16string caption = u"?", message, checkText;
        UINT shownChecked = 0;
        Run(box, [&](HWND dialog) {
            caption = TextOf(dialog);
            message = ItemText(dialog, MessageCheckBoxWnd::MessageText);
            checkText = ItemText(dialog, MessageCheckBoxWnd::CheckBox);
            shownChecked = IsDlgButtonChecked(dialog, MessageCheckBoxWnd::CheckBox);
            if (c.tick)
                Click(dialog, MessageCheckBoxWnd::CheckBox);
            Click(dialog, c.button);
        });
        EXPECT_EQ(caption, u"");
        EXPECT_EQ(message, u"Warning:  Saving to a lower file version may affect some of the attributes associated "
                           u"with newer features.");
        EXPECT_EQ(checkText, u"Do not show this dialog again");
        EXPECT_EQ(shownChecked, c.checkedBefore ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(box.GetResult(), c.result);
        EXPECT_EQ(box.IsChecked(), c.checkedAfter);
    }
}

class StartupFormatTest : public SmallDialogsTest {
protected:
    // The test reaches this key with RegOpenKeyExW, which does not create one, so it has to exist
    // before the test body starts.
    void SetUp() override
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Reads through a fresh record, so the value comes from the registry and not from the record
    // the dialog worked on.
    static std::int32_t SavedFormat()
    {
        SKETCH_SETTINGS saved;
        saved.LoadFromRegistry();
        return saved.defaultSaveFormat;
    }
};

TEST_F(StartupFormatTest, TheChoiceGoesIntoTheRecordAndIsSavedOnlyWithOk)
{
    struct Case {
        std::int32_t before;
        int shown;   // the radio checked at the start
        int clicked; // 0: none
        int button;
        // A saved of -1 means the registry must hold no settings, so the loaded format has to
        // equal the default one.
        std::int32_t result, after, saved;
    };
    // 1 is the newer format and 3 the older. A 0 is shown as the older one too, yet OK without a
    // click leaves it 0 and saves it so. In the last row Cancel keeps the clicked 3 in the record
    // but writes nothing.
    const std::vector<Case> cases = {
        {1, StartupFormat::NewerFormat, StartupFormat::OlderFormat, IDOK, 1, 3, 3},
        {3, StartupFormat::OlderFormat, StartupFormat::NewerFormat, IDOK, 1, 1, 1},
        {0, StartupFormat::OlderFormat, 0, IDOK, 1, 0, 0},
        {1, StartupFormat::NewerFormat, StartupFormat::OlderFormat, IDCANCEL, 0, 3, -1},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // Removes what the row before has saved; the Cancel row would otherwise read that 0
        // instead of the default. On the first turn there is nothing to delete, so the result is
        // not checked.
        RegDeleteValueW(key, u"Settings");
        RegCloseKey(key);

        SKETCH_SETTINGS settings;
        settings.SetDefaults();
        settings.defaultSaveFormat = c.before;
        // The dialog gets a pointer to the record and changes it directly, so the record has to
        // outlive it.
        StartupFormat format(&settings);
        std::u16string caption, group, newer, older;
        int shown = 0;
        Run(format, [&](HWND dialog) {
            caption = TextOf(dialog);
            group = ItemText(dialog, 1188);
            newer = ItemText(dialog, StartupFormat::NewerFormat);
            older = ItemText(dialog, StartupFormat::OlderFormat);
            // The outcome is 0 if neither radio is checked, which matches no row.
            shown = IsDlgButtonChecked(dialog, StartupFormat::NewerFormat) == BST_CHECKED ? StartupFormat::NewerFormat
                    : IsDlgButtonChecked(dialog, StartupFormat::OlderFormat) == BST_CHECKED ? StartupFormat::OlderFormat
                                                                                             : 0;
            if (c.clicked)
                Click(dialog, c.clicked);
            Click(dialog, c.button);
        });
        EXPECT_EQ(caption, u"File Format");
        EXPECT_EQ(group, u"Default Save File Format");
        EXPECT_EQ(newer, u"Versions 3.1 or higher (.vn3)");
        EXPECT_EQ(older, u"Versions 2.9x (.vn2)");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(format.GetResult(), c.result);
        EXPECT_EQ(settings.defaultSaveFormat, c.after);
        if (c.saved >= 0) {
            EXPECT_EQ(SavedFormat(), c.saved);
        } else {
            // Compared with a freshly defaulted record instead of a fixed number, so the test
            // holds if the default changes.
            SKETCH_SETTINGS defaults;
            defaults.SetDefaults();
            EXPECT_EQ(SavedFormat(), defaults.defaultSaveFormat); // nothing was written
        }
    }
}

bool PanelUp()
{
    // cbSize has to be filled in before the call, as the system uses it to recognise the
    // structure.
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipGetInfo(&info);
    return (info.fdwFlags & SIPF_ON) != 0;
}

// Each dialog starts on the handheld's screen as its own part of the
// program asks: the work area below the title bar, the input panel down,
// and the title bar's OK where the dialog has one.
TEST_F(SmallDialogsTest, EachDialogStartsWithItsOwnScreenSetUp)
{
    constexpr RECT WorkArea{0, 26, 240, 294};
    struct Case {
        const char* what;
        // A factory instead of a ready object, so that each dialog is constructed inside the loop,
        // after the input panel has been raised.
        std::function<std::unique_ptr<DefaultWindowClass>()> make;
        bool fullScreen;
        bool done;
    };
    // The file format case captures this by reference and hands its address to the dialog, so it
    // is declared before the cases.
    SKETCH_SETTINGS settings;
    settings.SetDefaults();
    const std::vector<Case> cases = {
        {"About", [] { return std::make_unique<AboutWindow>(); }, true, true},
        {"Bluetooth", [] { return std::make_unique<BluetoothWarningWnd>(); }, true, false},
        {"message", [] { return std::make_unique<MessageCheckBoxWnd>(u"Title", u"Text", u"Box"); }, true, false},
        {"file format", [&] { return std::make_unique<StartupFormat>(&settings); }, true, false},
        {"colour", [] { return std::make_unique<VRN4WinColorsWindow>(RgbBytes{0, 0, 0}); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised on purpose: only then does finding it down inside the dialog show that the dialog
        // lowered it.
        SipShowIM(SIPF_ON);
        std::unique_ptr<DefaultWindowClass> dialog = c.make();
        RECT place{};
        // Starts as the wrong answer, so the check fails if the script never runs.
        bool panelUp = true;
        SetModalScript([&](HWND shown) {
            GetWindowRect(shown, &place);
            panelUp = PanelUp();
            if (c.done) {
                // The title bar's OK, as the stylus taps it.
                InjectStylus(WM_LBUTTONDOWN, 224, 13);
                InjectStylus(WM_LBUTTONUP, 224, 13);
            } else {
                SendMessageW(shown, WM_COMMAND, IDCANCEL, 0);
            }
        });
        const std::int32_t result = dialog->Open(nullptr);
        SetModalScript({});
        EXPECT_FALSE(panelUp);
        // The colour dialog must not fill the work area, so for it the comparison has to come out
        // false.
        EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom) ==
                      std::tie(WorkArea.left, WorkArea.top, WorkArea.right, WorkArea.bottom),
                  c.fullScreen);
        EXPECT_EQ(result, c.done ? IDOK : IDCANCEL);
    }
}

// F1 in any of them opens the help on its main contents; the dialog stays.
TEST_F(SmallDialogsTest, F1OpensTheHelpOnItsMainContents)
{
    SKETCH_SETTINGS settings;
    settings.SetDefaults();
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<DefaultWindowClass>()>>> dialogs = {
        {"About", [] { return std::make_unique<AboutWindow>(); }},
        {"Bluetooth", [] { return std::make_unique<BluetoothWarningWnd>(); }},
        {"message", [] { return std::make_unique<MessageCheckBoxWnd>(u"Title", u"Text", u"Box"); }},
        {"file format", [&] { return std::make_unique<StartupFormat>(&settings); }},
        {"colour", [] { return std::make_unique<VRN4WinColorsWindow>(RgbBytes{0, 0, 0}); }},
    };
    for (const auto& [what, make] : dialogs) {
        SCOPED_TRACE(what);
        // Made anew for each dialog, so its list holds only the requests of this turn.
        HelpRequests help;
        std::unique_ptr<DefaultWindowClass> dialog = make();
        bool stayed = false;
        Run(*dialog, [&](HWND shown) {
            HelpRequests::PressF1(shown);
            // Has to be read between the key press and the closing command, as the window is gone
            // afterwards.
            stayed = IsWindowVisible(shown) != FALSE;
            SendMessageW(shown, WM_COMMAND, IDCANCEL, 0);
        });
        // The list must have exactly one entry, so a key press that opened the help twice fails as
        // well.
        EXPECT_EQ(help.Opened(), std::vector<std::u16string>{HelpRequests::MainContents()});
        EXPECT_TRUE(stayed);
    }
}

} // namespace
