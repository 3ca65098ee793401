// A document on a fresh device and the Preferences sheet run on it, with
// the test as its user: pages reached as the user reaches them, controls
// changed as the user changes them, and the dialogs the sheet opens
// answered and noted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/SettingsWindow.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "shell/UserInterface.h"
#include "tests/shell/RecordingScreen.h"
#include "tests/support/TempDevice.h"

namespace preferences {

// The pages in the sheet's order.
enum PageIndex : int { DrawPage, AnnotatePage, FreeFormPage, BehaviorPage, InputPage, FilePage };

inline std::u16string TextOf(HWND window)
{
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::u16string ItemText(HWND dialog, int id)
{
    return TextOf(GetDlgItem(dialog, id));
}

inline bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

inline void Click(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// The whole text typed at once.
inline void Type(HWND dialog, int id, const char16_t* text)
{
    SetDlgItemTextW(dialog, id, text);
}

// The selected item's text of a list; empty when none is selected.
inline std::u16string Selected(HWND dialog, int id)
{
    const LRESULT at = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return {};
    std::u16string text(static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, at, 0)) + 1, u'\0');
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    return text;
}

inline std::vector<std::u16string> Items(HWND dialog, int id)
{
    std::vector<std::u16string> items;
    const LRESULT count = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::u16string text(static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, i, 0)) + 1,
                            u'\0');
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.pop_back();
        items.push_back(text);
    }
    return items;
}

// Drops the list, walks to the item with the keys and takes it with Enter;
// a disabled list takes nothing.
inline void Choose(HWND dialog, int id, const char16_t* text)
{
    HWND list = GetDlgItem(dialog, id);
    if (!IsWindowEnabled(list))
        return;
    const LRESULT at = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(at, 0) << "no item of that text";
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    for (LRESULT i = 0; i < at; ++i)
        SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
}

// Shows the page as a tap on its tab does; null when the sheet kept the
// page it was on.
inline HWND ShowPage(HWND sheet, int index)
{
    if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0))
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

inline void PressOk(HWND sheet)
{
    SendMessageW(sheet, WM_COMMAND, IDOK, 0);
}

inline void PressCancel(HWND sheet)
{
    SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
}

// A dialog the sheet opened: its caption and, for a message box, its text.
struct Shown {
    std::u16string caption;
    std::u16string text;
};

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
    {
        block.userInterface = &ui;
        block.worldScreen = &screen;
        world = std::make_unique<WORLD>(false, WORLD::ControllerMaker{});
        block.world = world.get();
        world->Attach(&block);
        ui.Attach(&block, nullptr, nullptr, nullptr);
    }
    ~PreferencesTest() override { SetModalScript({}); }

    SKETCH_SETTINGS& Document() { return *world->Members()->settings; }

    // Runs the sheet on the document with the script as its user; whether
    // the sheet committed. Message boxes are answered with OK, the colour
    // chooser with the colour button set (Cancel without one), the
    // Bluetooth warning with warningAnswer.
    bool Run(const std::function<void(HWND sheet)>& user)
    {
        SettingsWindow sheet(&block, u"Preferences");
        bool ran = false;
        SetModalScript([&](HWND dialog) {
            const std::u16string caption = TextOf(dialog);
            if (caption == u"Preferences" && !ran) {
                ran = true;
                user(dialog);
                return;
            }
            Answer(dialog, caption);
        });
        const bool accepted = sheet.Create(nullptr, nullptr);
        SetModalScript({});
        EXPECT_TRUE(ran) << "the sheet was not shown";
        EXPECT_EQ(accepted, sheet.WasCommitted());
        return sheet.WasCommitted();
    }

    // Runs the sheet, shows one page to the script and then presses OK.
    bool RunPage(int index, const std::function<void(HWND page)>& user)
    {
        return Run([&](HWND sheet) {
            HWND page = ShowPage(sheet, index);
            ASSERT_NE(page, nullptr);
            user(page);
            PressOk(sheet);
        });
    }

    TempDevice device;
    USERINTERFACE ui;
    RecordingScreen screen;
    ComponentBlock block;
    std::unique_ptr<WORLD> world;
    std::vector<Shown> shown;
    int colourButton = 0;
    int warningAnswer = IDOK;

private:
    void Answer(HWND dialog, const std::u16string& caption)
    {
        shown.push_back({caption, ItemText(dialog, IDC_MESSAGEBOX_TEXT)});
        if (caption == u"Color" && colourButton) {
            Click(dialog, colourButton);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        } else if (caption == u"Color") {
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } else if (caption == u"WARNING - Turn Bluetooth on") {
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(warningAnswer), 0);
        } else {
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
    }
};

} // namespace preferences
