// The text dialogs and Page Properties show the system's standard input
// method while they are open and give the keypad back when they close,
// against the real panel host with the keypad library registered.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dialogs/PagePropWnd.h"
#include "dialogs/TextEditWindow.h"
#include "dialogs/TextItemEditWindow.h"
#include "dialogs/TextLibraryWindow.h"
#include "keypadcore/KeypadSelection.h"
#include "platform/dialog.h"
#include "platform/sip.h"
#include "tests/keypad/KeypadHostFixture.h"

namespace {

CLSID CurrentMethod()
{
    CLSID current = CLSID_Panel;
    current.Data1 ^= 1;
    EXPECT_TRUE(SipGetCurrentIM(&current));
    return current;
}

class TextEntryInputTest : public KeypadHostTest {
protected:
    TextEntryInputTest() : KeypadHostTest(u"TextEntrySketch", &DefWindowProcW) {}
    void TearDown() override
    {
        SetModalScript({});
        KeypadHostTest::TearDown();
    }
};

TEST_F(TextEntryInputTest, TheStandardMethodWhileOpenAndTheKeypadAfterwards)
{
    std::u16string text = u"Den";
    std::vector<std::u16string> names = {u"Den"};
    TextListRecord record{&names, u""};
    const std::vector<int> okAndCancel = {IDOK, IDCANCEL};
    const std::vector<std::pair<std::function<std::unique_ptr<DefaultWindowClass>()>, std::vector<int>>> dialogs = {
        {[&] { return std::make_unique<TextItemEditWindow>(&text); }, okAndCancel},
        {[&] { return std::make_unique<TextEditWindow>(&record); }, okAndCancel},
        {[&] { return std::make_unique<TextLibraryWindow>(nullptr, u"Den"); }, okAndCancel},
        // Without a document it has no scale to accept: Cancel only.
        {[] { return std::make_unique<PagePropWnd>(nullptr); }, {IDCANCEL}},
    };
    for (const auto& [make, buttons] : dialogs) {
        for (const int button : buttons) {
            ASSERT_TRUE(SipSetCurrentIM(&CLSID_Panel));
            std::unique_ptr<DefaultWindowClass> dialog = make();
            CLSID whileOpen = CLSID_Panel;
            SetModalScript([&](HWND window) {
                whileOpen = CurrentMethod();
                SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(button), 0);
            });
            dialog->Create(nullptr, sketch);
            EXPECT_EQ(whileOpen, IID_NULL);
            EXPECT_EQ(CurrentMethod(), CLSID_Panel);
        }
    }
}

} // namespace
