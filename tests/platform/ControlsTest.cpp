#include "DialogFixture.h"
#include "WindowFixture.h"

namespace {

HWND Control(HWND parent, LPCWSTR className, DWORD style, int id, RECT place = {10, 10, 90, 30})
{
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

std::u16string TextOf(HWND window)
{
    WCHAR text[64];
    GetWindowTextW(window, text, 64);
    return text;
}

void Type(HWND edit, std::u16string_view text)
{
    for (char16_t c : text)
        SendMessageW(edit, WM_CHAR, c, 0);
}

} // namespace

class ControlsTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = Top(u"Parent");
    }

    // The notifications a control sent its parent, in order.
    std::vector<WORD> Notifications(HWND control) const
    {
        std::vector<WORD> codes;
        for (const Received& r : Of(WM_COMMAND))
            if (r.lParam == reinterpret_cast<LPARAM>(control))
                codes.push_back(HIWORD(r.wParam));
        return codes;
    }

    HWND parent = nullptr;
};

TEST_F(ControlsTest, AnEditTakesTypingUpToItsLimitAndReportsEveryChange)
{
    HWND edit = Control(parent, WC_EDIT, WS_BORDER, 7);
    SetFocus(edit);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    Type(edit, u"abcd");
    EXPECT_EQ(TextOf(edit), u"abc");
    SendMessageW(edit, EM_SETSEL, 1, 2);
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"XY")); // cut to the limit
    EXPECT_EQ(TextOf(edit), u"aXc");
    DWORD start = 9, end = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    Type(edit, u"\b");
    EXPECT_EQ(TextOf(edit), u"ac");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    Type(edit, u"z");
    EXPECT_EQ(TextOf(edit), u"z");
    const std::vector<WORD> expected{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                     EN_MAXTEXT, EN_MAXTEXT, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                     EN_CHANGE};
    EXPECT_EQ(Notifications(edit), expected);
}

TEST_F(ControlsTest, AProgramSetTextIsReportedEvenByADisabledEdit)
{
    HWND edit = Control(parent, WC_EDIT, WS_BORDER | ES_NUMBER, 8);
    EnableWindow(edit, FALSE);
    SetWindowTextW(edit, u"1");
    EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EnableWindow(edit, TRUE);
    Type(edit, u"x2");
    EXPECT_EQ(TextOf(edit), u"21"); // the letter refused; the caret was put at the start
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 2);
}

TEST_F(ControlsTest, ButtonsCheckCycleAndClickByStylus)
{
    HWND three = Control(parent, WC_BUTTON, BS_AUTO3STATE, 9);
    std::vector<LRESULT> states;
    for (int i = 0; i < 4; ++i) {
        SendMessageW(three, BM_CLICK, 0, 0);
        states.push_back(SendMessageW(three, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(Notifications(three).size(), 4u);

    HWND push = Control(parent, WC_BUTTON, BS_PUSHBUTTON, 10, RECT{10, 40, 60, 60});
    RECT place;
    GetWindowRect(push, &place);
    InjectStylus(WM_LBUTTONDOWN, place.left + 5, place.top + 5);
    Pump();
    EXPECT_EQ(SendMessageW(push, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    InjectStylus(WM_LBUTTONUP, place.left + 5, place.top + 5);
    Pump();
    EXPECT_EQ(Notifications(push), (std::vector<WORD>{BN_CLICKED}));
    // Let go outside: no click; a disabled button gives none either.
    InjectStylus(WM_LBUTTONDOWN, place.left + 5, place.top + 5);
    InjectStylus(WM_LBUTTONUP, place.right + 20, place.top + 5);
    Pump();
    EnableWindow(push, FALSE);
    SendMessageW(push, BM_CLICK, 0, 0);
    EXPECT_EQ(Notifications(push).size(), 1u);
}
