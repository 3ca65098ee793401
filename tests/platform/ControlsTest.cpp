/*
 * Drives edit, button and up-down controls through window messages and stylus input, and checks
 * both their state and what they report to their parent. Each test creates its controls as
 * children of a fresh top-level window. The messages that window receives gather in a log, which
 * Notifications and Of read back, so expected lists cover everything since the log was last
 * cleared. The up-down taps run from a table, one row per case.
 */
#include "DialogFixture.h"
#include "WindowFixture.h"

namespace {

// The id travels in the menu parameter, as CreateWindowExW expects for child windows; it comes
// back as idFrom in WM_NOTIFY.
HWND Control(HWND parent, LPCWSTR className, DWORD style, int id, RECT place = {10, 10, 90, 30})
{
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

std::u16string TextOf(HWND window)
{
    // Room for 63 characters and the terminator; longer text would come back cut.
    WCHAR text[64];
    GetWindowTextW(window, text, 64);
    return text;
}

// Sends each UTF-16 unit straight to the edit as WM_CHAR, so no focus or message loop is needed
// and the result can be checked on return. A "\b" acts as Backspace.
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
        // Has to precede the creation of any child, which needs its window class registered.
        InitControls();
        parent = Top(u"Parent");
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
    // Replacing "b" in "abc" leaves two characters, so the limit of 3 has room for "X" alone.
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"XY")); // cut to the limit
    EXPECT_EQ(TextOf(edit), u"aXc");
    // Starting from 9 shows that EM_GETSEL really wrote both values. The caret sits after the
    // inserted "X", at 2.
    DWORD start = 9, end = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    Type(edit, u"\b");
    EXPECT_EQ(TextOf(edit), u"ac");
    // 0 to -1 selects the whole text, so the next character replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    Type(edit, u"z");
    EXPECT_EQ(TextOf(edit), u"z");
    // In order: the focus, a pair each for "a", "b" and "c", EN_MAXTEXT for the refused "d",
    // EN_MAXTEXT and a pair for the cut replacement, then a pair each for Backspace and "z".
    // Moving the selection reports nothing.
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
    // Three clicks visit all the states and the fourth shows the cycle starting over.
    for (int i = 0; i < 4; ++i) {
        SendMessageW(three, BM_CLICK, 0, 0);
        states.push_back(SendMessageW(three, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(Notifications(three).size(), 4u);

    HWND push = Control(parent, WC_BUTTON, BS_PUSHBUTTON, 10, RECT{10, 40, 60, 60});
    RECT place;
    // The stylus positions are built from the window's screen rectangle, not from parent
    // coordinates.
    GetWindowRect(push, &place);
    InjectStylus(WM_LBUTTONDOWN, place.left + 5, place.top + 5);
    Pump();
    // Masked because BM_GETSTATE returns other state bits, such as focus, in the same value.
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
    // The log still holds the earlier click, so a count of 1 means neither later attempt added
    // one.
    EXPECT_EQ(Notifications(push).size(), 1u);
}

namespace {

// What the parent of an up-down saw for one tap: the UDN_DELTAPOS (position
// and delta), then the scroll position, and the buddy's text.
struct UpDownCase {
    const char* name;
    DWORD style;
    // A lower value greater than the upper one makes a reversed range, where the up arrow counts
    // down.
    int lower, upper, start;
    int arrow; // +1 taps the up (right) arrow, -1 the down (left) one
    bool refuse;
    // The position before the step and the step asked for, ahead of any clamping: at 10 of 0 to
    // 10, an up tap notifies 10 and +1 although the position stays 10.
    int notifiedPos, notifiedDelta;
    int scrolledTo; // -1000: no scroll message
    const char16_t* buddyText;
};

// With wrapping, a step beyond one end lands on the other: 180 goes up to 0, and 0 goes down to
// 360.
const UpDownCase upDownCases[] = {
    {"up within range", UDS_SETBUDDYINT, 0, 10, 3, +1, false, 3, 1, 4, u"4"},
    {"down within range", UDS_SETBUDDYINT, 0, 10, 3, -1, false, 3, -1, 2, u"2"},
    {"up at the top stays", UDS_SETBUDDYINT, 0, 10, 10, +1, false, 10, 1, 10, u"10"},
    {"down at the bottom stays", UDS_SETBUDDYINT, 1, 10, 1, -1, false, 1, -1, 1, u"1"},
    {"wraps past the top", UDS_SETBUDDYINT | UDS_WRAP, 0, 180, 180, +1, false, 180, 1, 0, u"0"},
    {"wraps past the bottom", UDS_SETBUDDYINT | UDS_WRAP, 0, 360, 0, -1, false, 0, -1, 360, u"360"},
    {"reversed range counts down", UDS_SETBUDDYINT, 10, 0, 5, +1, false, 5, -1, 4, u"4"},
    {"refused step changes nothing", UDS_SETBUDDYINT, 0, 10, 3, +1, true, 3, 1, -1000, u"seed"},
    {"without buddy-int the buddy is untouched", 0, 0, 180, 90, +1, false, 90, 1, 91, u"seed"},
    {"horizontal right arrow", UDS_HORZ, 0, 10, 3, +1, false, 3, 1, 4, u"seed"},
};

} // namespace

TEST_F(ControlsTest, AnUpDownTapNotifiesItsParentAndStepsWithinItsRange)
{
    for (const UpDownCase& c : upDownCases) {
        SCOPED_TRACE(c.name);
        // Earlier rows use the same parent, and their scroll messages would upset the counts
        // below.
        log.clear();
        HWND buddy = Control(parent, WC_EDIT, WS_BORDER, 11);
        HWND upDown = Control(parent, UPDOWN_CLASS, c.style, 12, {90, 10, 110, 30});
        ASSERT_NE(upDown, nullptr);
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        // The upper limit goes in the low word and the lower limit in the high word.
        SendMessageW(upDown, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(c.upper), static_cast<WORD>(c.lower)));
        SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(c.start), 0));
        // Written after UDM_SETPOS, which would overwrite it in a buddy-int control. If "seed" is
        // still there at the end, the tap left the buddy alone.
        if (!(c.style & UDS_SETBUDDYINT) || c.refuse)
            SetWindowTextW(buddy, u"seed");
        std::vector<NMUPDOWN> notes;
        handlers[parent] = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            // Copied because the structure behind lParam is only good while the message is being
            // handled.
            notes.push_back(*reinterpret_cast<const NMUPDOWN*>(lParam));
            // A nonzero answer to UDN_DELTAPOS refuses the step; zero lets it go ahead.
            return c.refuse ? 1 : 0;
        };
        // Up (right) is the upper (right) half of the 20 x 20 control.
        const LPARAM at = (c.style & UDS_HORZ) ? MAKELPARAM(c.arrow > 0 ? 15 : 5, 10)
                                               : MAKELPARAM(10, c.arrow > 0 ? 5 : 15);
        SendMessageW(upDown, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(upDown, WM_LBUTTONUP, 0, at);
        // The handler refers to this row's local variables, so it is removed before they go out of
        // scope.
        handlers.erase(parent);

        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].hdr.hwndFrom, upDown);
        EXPECT_EQ(notes[0].hdr.idFrom, 12u);
        EXPECT_EQ(notes[0].hdr.code, UDN_DELTAPOS);
        EXPECT_EQ(notes[0].iPos, c.notifiedPos);
        EXPECT_EQ(notes[0].iDelta, c.notifiedDelta);
        const std::vector<Received> scrolls = Of((c.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL);
        if (c.scrolledTo == -1000) {
            EXPECT_TRUE(scrolls.empty());
        } else {
            ASSERT_EQ(scrolls.size(), 1u);
            EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBPOSITION);
            // The position is a signed 16-bit number packed in the high word, hence the cast to
            // short.
            EXPECT_EQ(static_cast<short>(HIWORD(scrolls[0].wParam)), c.scrolledTo);
            EXPECT_EQ(scrolls[0].lParam, reinterpret_cast<LPARAM>(upDown));
        }
        EXPECT_EQ(TextOf(buddy), c.buddyText);
        DestroyWindow(upDown);
        DestroyWindow(buddy);
    }
}

TEST_F(ControlsTest, AnUpDownKeepsItsPositionInRangeAndReadsTypedBuddyText)
{
    HWND buddy = Control(parent, WC_EDIT, WS_BORDER, 11);
    HWND upDown = Control(parent, UPDOWN_CLASS, UDS_SETBUDDYINT, 12, {90, 10, 110, 30});
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)), buddy);
    SendMessageW(upDown, UDM_SETRANGE, 0, MAKELPARAM(150, 1));
    EXPECT_EQ(SendMessageW(upDown, UDM_GETRANGE, 0, 0), MAKELONG(150, 1));
    log.clear();
    SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(500, 0)); // clamped, shown in the buddy, no notice
    EXPECT_EQ(TextOf(buddy), u"150");
    EXPECT_TRUE(Of(WM_NOTIFY).empty());
    EXPECT_FALSE(Notifications(buddy).empty()); // the buddy's own EN_UPDATE
    SetWindowTextW(buddy, u"42");
    // The position is read from the buddy's text, not from the 150 set before. The high word is 0
    // when that text was a usable number.
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS, 0, 0), MAKELONG(42, 0));
    SetWindowTextW(buddy, u"4x");
    // "4x" is not a number, which the high word reports as 1.
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(SendMessageW(upDown, UDM_GETPOS, 0, 0))), 1);
    SetWindowTextW(buddy, u"-7");
    // "-7" does parse, so there is no error, but it is raised to the lower limit of 1.
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS, 0, 0), MAKELONG(1, 0));
}
