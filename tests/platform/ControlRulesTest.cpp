// Control rules the area-definition pages rely on: a check box whose text
// runs over two lines, and an up-down that steps from the number typed into
// its buddy.
#include "WindowCapture.h"
#include "platform/controls.h"
#include "WindowFixture.h"

namespace {

HWND Control(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, int id, RECT place)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

std::u16string TextOf(HWND window)
{
    WCHAR text[64];
    GetWindowTextW(window, text, 64);
    return text;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

} // namespace

class ControlRulesTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = Top(u"Parent");
    }

    HWND parent = nullptr;
};

// Both lines of a multi-line check box show, one above the other; a plain
// one keeps its text on one line through the middle.
TEST_F(ControlRulesTest, AMultiLineCheckBoxShowsEveryLine)
{
    const RECT place{0, 0, 200, 40};
    struct Case {
        DWORD style;
        bool inkAbove;
        bool inkBelow;
    } cases[] = {{BS_AUTOCHECKBOX | BS_MULTILINE, true, true}, {BS_AUTOCHECKBOX, false, false}};
    for (const Case& c : cases) {
        HWND box = Control(parent, WC_BUTTON, u"First line\nSecond line", c.style, 7, place);
        UpdateWindow(box);
        PumpMessages();
        const Capture shot(box);
        // Right of the box, in the top and the bottom third.
        const RECT above{20, 0, 200, 13};
        const RECT below{20, 27, 200, 40};
        EXPECT_EQ(shot.DarkIn(above) > 0, c.inkAbove) << c.style;
        EXPECT_EQ(shot.DarkIn(below) > 0, c.inkBelow) << c.style;
        DestroyWindow(box);
    }
}

// The step starts from what the buddy shows when that is a number, as the
// width field of the line-style pages needs after the user typed into it.
TEST_F(ControlRulesTest, ABuddyIntUpDownStepsFromTheTypedNumber)
{
    struct Case {
        const char16_t* typed;
        int arrow;
        const char16_t* shown;
    } cases[] = {{u"5", +1, u"6"}, {u"5", -1, u"4"}, {u"12", +1, u"10"}, {u"abc", +1, u"3"}};
    for (const Case& c : cases) {
        HWND buddy = Control(parent, WC_EDIT, u"", WS_BORDER, 11, {10, 10, 90, 30});
        HWND upDown = Control(parent, UPDOWN_CLASS, u"", UDS_SETBUDDYINT, 12, {90, 10, 110, 30});
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        SendMessageW(upDown, UDM_SETRANGE, 0, MAKELPARAM(10, 1));
        SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(2, 0));
        SetWindowTextW(buddy, c.typed);
        const LPARAM at = MAKELPARAM(10, c.arrow > 0 ? 5 : 15);
        SendMessageW(upDown, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(upDown, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(TextOf(buddy), c.shown) << static_cast<int>(c.arrow);
        DestroyWindow(upDown);
        DestroyWindow(buddy);
    }
}
