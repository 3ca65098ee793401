/*
 * Checks how dialog numbers are read from and written to a real edit control. For each test the
 * fixture makes a fresh popup edit and destroys it afterwards. DialogNumberValue reads what
 * SetWindowTextW put there, and Text() reads back what DialogNumberText wrote. One test switches
 * the locale of the whole process and must put it back for the tests that follow.
 */
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "dialogs/DialogNumbers.h"
#include "platform/controls.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "tests/support/TempDevice.h"

namespace {

class DialogNumbersTest : public ::testing::Test {
public:
    TempDevice device;
    HWND edit = nullptr;

    void SetUp() override
    {
        InitControls();
        edit = CreateWindowExW(0, WC_EDIT, u"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
    }

    void TearDown() override { DestroyWindow(edit); }

    std::u16string Text() const
    {
        WCHAR text[64]{};
        GetWindowTextW(edit, text, 64);
        return text;
    }
};

TEST_F(DialogNumbersTest, ValuesAreReadFromTheStartOfTheText)
{
    struct Case {
        const char16_t* text;
        double value;
        bool read;
    };
    const Case cases[] = {
        {u"", 7.5, true}, // empty keeps the value
        {u"12", 12, true},
        {u"12abc", 12, true},
        {u" 3", 3, true},
        {u"-2.25", -2.25, true},
        {u"+.5", 0.5, true},
        {u"12.", 12, true},
        {u"-.5e-1", -0.05, true},
        {u"1e2x", 100, true},
        {u"4e", 4, true},
        {u"abc", 0, false},
        {u".", 0, false},
        {u"-", 0, false},
        {u"1e999", 0, false},
        {u"inf", 0, false},
    };
    for (const Case& c : cases) {
        SetWindowTextW(edit, c.text);
        // Starting from 7.5 tells the outcomes apart: empty text returns true and leaves 7.5,
        // "12abc" returns true with 12, and "1e999" returns false with 0.
        double out = 7.5;
        EXPECT_EQ(DialogNumberValue(edit, out), c.read) << Utf16ToUtf8(c.text);
        EXPECT_EQ(out, c.value) << Utf16ToUtf8(c.text);
    }
}

TEST_F(DialogNumbersTest, TheDecimalPointIsAPointInEveryLocale)
{
    // The returned string belongs to the C library and a later setlocale may overwrite it, so
    // Restore copies it before the change. Its destructor also runs when the test skips or an
    // assertion returns early.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    struct Restore {
        std::string saved;
        ~Restore() { std::setlocale(LC_ALL, saved.c_str()); }
    } restore{previous ? previous : "C"};
    // The test build makes this locale; without it nothing here would be tested.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma (de_DE.UTF-8)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    DialogNumberText(edit, 12.345, 2);
    EXPECT_EQ(Text(), u"12.35");
    double out = 0;
    SetWindowTextW(edit, u"3,75");
    EXPECT_TRUE(DialogNumberValue(edit, out));
    EXPECT_EQ(out, 3); // a comma ends the number
    SetWindowTextW(edit, u"3.75");
    EXPECT_TRUE(DialogNumberValue(edit, out));
    EXPECT_EQ(out, 3.75);
}

TEST_F(DialogNumbersTest, NumbersAreWrittenWithTheGivenDecimals)
{
    DialogNumberText(edit, 87.2, 0);
    EXPECT_EQ(Text(), u"87");
    DialogNumberText(edit, 5, 2);
    EXPECT_EQ(Text(), u"5.00");
    DialogNumberText(edit, -0.125, 3);
    EXPECT_EQ(Text(), u"-0.125");
}

} // namespace
