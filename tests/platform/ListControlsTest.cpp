/*
 * Drives list boxes and combo boxes from both sides, with messages as a program would and with
 * injected taps and keys as a user would. It checks the answers, the notification codes that reach
 * the parent and, in places, the pixels. Two tables pair the LB_ and CB_ messages, so shared cases
 * run on either control. SetUp makes the parent, Make puts a control in it, and Tap and Press
 * inject input and pump it through. Where later steps have their notifications compared, log is
 * cleared first, because earlier ones may have left entries. The dialog test instead runs a script
 * inside a modal loop.
 */
#include <cstdint>

#include "DialogFixture.h"
#include "WindowCapture.h"
#include "WindowFixture.h"
#include "platform/gdi.h"
#include "platform/strings.h"

namespace {

// The LB_ and CB_ messages that do the same thing, so that one table of
// cases serves both controls.
struct ItemMessages {
    const char* name;
    LPCWSTR className;
    DWORD sortedStyle;
    // Both tables fill these by position and they share one type, so two swapped entries would
    // still compile.
    UINT add, insert, remove, reset, count, text, textLength, setData, data, setSelection, selection, find, findExact,
        selectString;
};

// The shared tests compare answers from both controls with LB_ERR and LB_OKAY. That works because
// CB_ERR and CB_OKAY have the same values, -1 and 0.
const ItemMessages listBox{"list box",         WC_LISTBOX,      LBS_SORT | WS_BORDER, LB_ADDSTRING,
                           LB_INSERTSTRING,    LB_DELETESTRING, LB_RESETCONTENT,      LB_GETCOUNT,
                           LB_GETTEXT,         LB_GETTEXTLEN,   LB_SETITEMDATA,       LB_GETITEMDATA,
                           LB_SETCURSEL,       LB_GETCURSEL,    LB_FINDSTRING,        LB_FINDSTRINGEXACT,
                           LB_SELECTSTRING};
const ItemMessages comboBox{"combo box",        WC_COMBOBOX,     CBS_DROPDOWNLIST | CBS_SORT, CB_ADDSTRING,
                            CB_INSERTSTRING,    CB_DELETESTRING, CB_RESETCONTENT,             CB_GETCOUNT,
                            CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_SETITEMDATA,              CB_GETITEMDATA,
                            CB_SETCURSEL,       CB_GETCURSEL,    CB_FINDSTRING,               CB_FINDSTRINGEXACT,
                            CB_SELECTSTRING};
const ItemMessages* const bothControls[] = {&listBox, &comboBox};

// Passes the bare pointer, so the string has to live until SendMessageW returns. A literal does,
// and so does a FormatText temporary made inside the call, which lasts to the end of the full
// expression.
LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }
// Widens with the sign: -1 becomes a WPARAM with every bit set, not 0xFFFFFFFF. Depending on the
// message, that means no starting item, the end of the list or no selection.
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<std::intptr_t>(index)); }

std::u16string WindowText(HWND window)
{
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// Searches by class name alone and takes the first match, so a test should have one list down when
// it calls this. Null means that there is none.
HWND DropDown() { return FindWindowW(u"ComboLBox", nullptr); }

RECT PlaceOf(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

} // namespace

class ListControlsTest : public WindowFixture {
public:
    // The base has to be set up before windows are made. The parent stands at the screen's origin,
    // and tests such as the one tapping (200, 250) treat positions inside it as screen positions.
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = CreateWindowExW(0, ClassName, u"Parent", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                                 nullptr);
        created.push_back(parent);
    }

    // Turns the edges in place into a position and a size: the default is 120 wide and 100 high.
    // For a combo the height includes its list. The result goes into created even when it is null,
    // and some tests destroy controls themselves, so created may hold null or dead handles.
    HWND Make(LPCWSTR className, DWORD style, RECT place = {10, 10, 130, 110}, int id = 7)
    {
        HWND control = CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                       place.right - place.left, place.bottom - place.top, parent,
                                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
        created.push_back(control);
        return control;
    }

    // The control sorts, so the order of texts isn't the order of indexes: "band", "Apple",
    // "Banana", "apricot" end up as Apple 0, apricot 1, Banana 2, band 3.
    HWND Fill(const ItemMessages& m, std::initializer_list<const char16_t*> texts, DWORD style = 0)
    {
        HWND control = Make(m.className, m.sortedStyle | style);
        for (const char16_t* text : texts)
            SendMessageW(control, m.add, 0, Text(text));
        return control;
    }

    // Asks for the length first and adds room for the terminator, which is dropped again at the
    // end: "pear" takes a buffer of 5 and returns 4 characters. The '?' filling shows up if fewer
    // characters are written than announced. The index has to be valid, as LB_ERR cast to size_t
    // would be an impossible length.
    std::u16string ItemText(HWND control, const ItemMessages& m, int index)
    {
        std::u16string text(static_cast<std::size_t>(SendMessageW(control, m.textLength, Index(index), 0)), u'?');
        text.push_back(u'\0');
        SendMessageW(control, m.text, Index(index), reinterpret_cast<LPARAM>(text.data()));
        text.pop_back();
        return text;
    }

    std::vector<std::u16string> Texts(HWND control, const ItemMessages& m)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < SendMessageW(control, m.count, 0, 0); ++i)
            texts.push_back(ItemText(control, m, i));
        return texts;
    }

    // Takes screen coordinates. The press is pumped before the release is injected, so the control
    // has already acted on it, for instance by dropping a list, when the release comes.
    void Tap(int x, int y)
    {
        InjectStylus(WM_LBUTTONDOWN, x, y);
        Pump();
        InjectStylus(WM_LBUTTONUP, x, y);
        Pump();
    }

    void Press(BYTE key)
    {
        InjectKey(key, TRUE);
        Pump();
        InjectKey(key, FALSE);
        Pump();
    }

    HWND parent = nullptr;
};

// Follows "pear" as it moves. The first four adds leave Apple, apple, banana, pear, so it is item
// 3 when it gets its data and the selection. "apricot" pushes it to 4 and "zebra" to 5, "end" goes
// in behind it, and deleting "zebra" brings it back to 4.
TEST_F(ListControlsTest, SortedInsertionKeepsTheSelectionAndTheDataWithTheirItem)
{
    const auto pointer = static_cast<ULONG_PTR>(0x7FFF12345678ull); // needs all 64 bits
    for (const ItemMessages* m : bothControls) {
        SCOPED_TRACE(m->name);
        log.clear();
        HWND control = Make(m->className, m->sortedStyle);
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"pear")), 0);
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"Apple")), 0);
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"banana")), 1);
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"apple")), 1); // after its equal
        SendMessageW(control, m->setData, 3, static_cast<LPARAM>(pointer));
        EXPECT_EQ(SendMessageW(control, m->setSelection, 3, 0), 3); // "pear"
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"apricot")), 2);
        EXPECT_EQ(SendMessageW(control, m->insert, 0, Text(u"zebra")), 0); // where asked, sorted or not
        EXPECT_EQ(SendMessageW(control, m->insert, Index(-1), Text(u"end")), 6);
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), 5);
        EXPECT_EQ(static_cast<ULONG_PTR>(SendMessageW(control, m->data, 5, 0)), pointer);
        EXPECT_EQ(SendMessageW(control, m->remove, 0, 0), 6); // the count left
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), 4);
        EXPECT_EQ(Texts(control, *m),
                  (std::vector<std::u16string>{u"Apple", u"apple", u"apricot", u"banana", u"pear", u"end"}));
        EXPECT_EQ(SendMessageW(control, m->remove, 4, 0), 5); // the selected one: none selected
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), LB_ERR);
        EXPECT_EQ(SendMessageW(control, m->reset, 0, 0), LB_OKAY);
        EXPECT_EQ(SendMessageW(control, m->count, 0, 0), 0);
        EXPECT_TRUE(Notifications(control).empty()); // none for the program's own messages
    }
}

namespace {

// after is the item before the first one looked at, so -1 starts at item 0, and the search goes
// round past the end. From 1 with "ap" it tries Banana and band, then finds Apple at 0.
struct FindCase {
    const char* name;
    bool exact;
    int after;
    const char16_t* text;
    LRESULT found;
};

// Items in order: "Apple", "apricot", "Banana", "band".
const FindCase findCases[] = {
    {"a prefix, from the first", false, -1, u"ap", 0},
    {"the next one after the start", false, 0, u"ap", 1},
    {"round past the end", false, 1, u"ap", 0},
    {"case ignored", false, -1, u"BAN", 2},
    {"a start out of range means the first", false, 99, u"band", 3},
    {"no match", false, -1, u"x", LB_ERR},
    {"exact, case ignored", true, -1, u"BAND", 3},
    {"exact refuses a prefix", true, -1, u"ban", LB_ERR},
};

} // namespace

TEST_F(ListControlsTest, FindingAndSelectingByTextIgnoresCase)
{
    for (const ItemMessages* m : bothControls) {
        SCOPED_TRACE(m->name);
        HWND control = Fill(*m, {u"band", u"Apple", u"Banana", u"apricot"});
        for (const FindCase& c : findCases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(SendMessageW(control, c.exact ? m->findExact : m->find, Index(c.after), Text(c.text)), c.found);
        }
        EXPECT_EQ(SendMessageW(control, m->selectString, Index(-1), Text(u"apr")), 1);
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), 1);
        EXPECT_EQ(SendMessageW(control, m->selectString, Index(-1), Text(u"zz")), LB_ERR);
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), 1); // kept
    }
}

TEST_F(ListControlsTest, BadIndexesAndStaleHandlesFailSafely)
{
    struct BadCase {
        const char* name;
        // A pointer to a member of ItemMessages, so one case names the same operation in both
        // tables; m->*c.message then reads the LB_ or the CB_ value.
        UINT ItemMessages::*message;
        WPARAM wParam;
        LPARAM lParam;
    };
    WCHAR buffer[16];
    // With two items, 2 is the first index past the end, except for inserting, where 2 would still
    // append; that case uses 3. The index 1 << 32 becomes 0 if cut to 32 bits and would then find
    // "one", so the control has to check the full WPARAM.
    const BadCase cases[] = {
        {"text length past the end", &ItemMessages::textLength, 2, 0},
        {"text of -1", &ItemMessages::text, Index(-1), reinterpret_cast<LPARAM>(buffer)},
        {"text into no buffer", &ItemMessages::text, 0, 0},
        {"data of a missing item", &ItemMessages::data, 5, 0},
        {"data for a missing item", &ItemMessages::setData, 2, 1},
        {"delete past the end", &ItemMessages::remove, 2, 0},
        {"insert beyond the end", &ItemMessages::insert, 3, Text(u"x")},
        {"add no text", &ItemMessages::add, 0, 0},
        {"an index no int holds", &ItemMessages::textLength, WPARAM{1} << 32, 0}, // not item 0
        {"select past the end", &ItemMessages::setSelection, 2, 0},
    };
    for (const ItemMessages* m : bothControls) {
        SCOPED_TRACE(m->name);
        HWND control = Fill(*m, {u"one", u"two"});
        // Gives the last case something to clear: selecting item 2 of two fails and also drops
        // this selection.
        SendMessageW(control, m->setSelection, 1, 0);
        for (const BadCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(SendMessageW(control, m->*c.message, c.wParam, c.lParam), LB_ERR);
        }
        EXPECT_EQ(SendMessageW(control, m->count, 0, 0), 2);
        EXPECT_EQ(SendMessageW(control, m->selection, 0, 0), LB_ERR); // a bad selection selects nothing
        // From here the handle is dead, and SendMessageW itself answers 0. LB_ERR would have to
        // come from a control that is there and refuses.
        DestroyWindow(control);
        EXPECT_EQ(SendMessageW(control, m->add, 0, Text(u"late")), 0);
        EXPECT_EQ(SendMessageW(control, m->count, 0, 0), 0);
    }
    EXPECT_EQ(Make(WC_COMBOBOX, CBS_SIMPLE), nullptr); // not offered, so not made
}

TEST_F(ListControlsTest, AListBoxSelectsByTapAndKeysAndScrollsToTheSelection)
{
    HWND list = Make(WC_LISTBOX, LBS_NOTIFY | WS_BORDER, {10, 10, 110, 80});
    for (int i = 0; i < 20; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, Text(FormatText(u"Item %02d", i).c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    const RECT place = PlaceOf(list);
    // The row height: the tap on a row's middle selects that row.
    const int rowHeight = [&] {
        // Taps one pixel lower each time until item 1 becomes selected. Row 0 starts one pixel
        // down, below the frame, so row 1 starts at 1 + height: if the first hit is at offset 17,
        // the height is 16. 0 means no hit, which the assertion below catches.
        for (int y = place.top + 2; y < place.bottom; ++y) {
            Tap(place.left + 20, y);
            if (SendMessageW(list, LB_GETCURSEL, 0, 0) == 1)
                return y - place.top - 1;
        }
        return 0;
    }();
    ASSERT_GT(rowHeight, 8);
    // Takes off the frame's top and bottom pixel and rounds down, so a row cut by the edge isn't
    // counted: with 16-pixel rows, 68 / 16 is 4.
    const int rows = (place.bottom - place.top - 2) / rowHeight;
    log.clear();
    Tap(place.left + 20, place.top + 1 + rowHeight * 2 + rowHeight / 2);
    Tap(place.left + 20, place.top + 1 + rowHeight * 2 + rowHeight / 2); // the same row again: no news
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Notifications(list), (std::vector<WORD>{LBN_SELCHANGE}));

    struct KeyCase {
        BYTE key;
        int selected;
        int top;
    };
    // The keys run on from one another, starting at item 2. The list scrolls just far enough to
    // show the selection: Down to 3 needs a top of 3 - rows + 1, or 0 if it already fits. End puts
    // 19 on the last row, Up to 18 stays in view so the top stays too, and Home returns to 0.
    const KeyCase keys[] = {{VK_DOWN, 3, std::max(0, 4 - rows)}, {VK_END, 19, 20 - rows}, {VK_UP, 18, 20 - rows}, {VK_HOME, 0, 0}};
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        log.clear();
        Press(k.key);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), k.selected);
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), k.top);
        EXPECT_EQ(Notifications(list), (std::vector<WORD>{LBN_SELCHANGE}));
    }
    log.clear();
    SendMessageW(list, LB_SETCURSEL, 10, 0); // scrolled into view, not reported
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 11 - rows);
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 20, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 19, 0), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 20 - rows); // no empty rows below the last
    Tap(place.left + 20, place.top + 1 + rowHeight / 2); // the first row shown
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 20 - rows);
    EXPECT_EQ(Notifications(list), (std::vector<WORD>{LBN_SELCHANGE}));

    // The selected row is drawn white on black, the others black on white.
    Pump();
    // Taken after Pump, so that pending painting is done. The points count from the window's
    // corner, frame included, and x = 95 of 100 lies to the right of the text, where the row's
    // background shows.
    const Capture picture(list);
    EXPECT_EQ(picture.At(95, 1 + rowHeight / 2), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(95, 1 + rowHeight + rowHeight / 2), RGB(255, 255, 255));

    // Without LBS_NOTIFY the user still selects, and the parent hears nothing.
    HWND quiet = Make(WC_LISTBOX, WS_BORDER, {120, 10, 200, 80}, 8);
    SendMessageW(quiet, LB_ADDSTRING, 0, Text(u"a"));
    SendMessageW(quiet, LB_ADDSTRING, 0, Text(u"b"));
    Tap(130, 10 + 1 + rowHeight + rowHeight / 2);
    EXPECT_EQ(SendMessageW(quiet, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Notifications(quiet).empty());
}

namespace {

// What the user does while a drop-down list is down: tap a row (0 and up),
// tap outside it (-1), or press a key (-2 - the key).
constexpr int Outside = -1;
// Shifts keys below -1, so a key can't be taken for Outside or a row. The same formula turns the
// code back: VK_ESCAPE is 27, stored as -29, and -2 - (-29) is 27.
constexpr int KeyOf(BYTE key) { return -2 - key; }

// selected is the index left once the list has closed. In the case with keys, Down goes from 1 to
// 2 to 3 and reports a change at each step, before Enter accepts.
struct ChoiceCase {
    const char* name;
    std::vector<int> actions;
    std::vector<WORD> notified; // after CBN_DROPDOWN
    int selected;
};

// Items: "Black", "Blue", "Custom", "Maroon"; "Blue" selected at the start.
const std::vector<ChoiceCase> choiceCases = {
    {"a tap on another item", {2}, {CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 2},
    {"a tap on the selected item", {1}, {CBN_SELENDOK, CBN_CLOSEUP}, 1},
    {"a tap outside", {Outside}, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1},
    {"escape", {KeyOf(VK_ESCAPE)}, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1},
    {"keys then enter",
     {KeyOf(VK_DOWN), KeyOf(VK_DOWN), KeyOf(VK_RETURN)},
     {CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP},
     3},
};

} // namespace

TEST_F(ListControlsTest, AChoiceFromTheDropDownIsReportedInOrder)
{
    for (const ChoiceCase& c : choiceCases) {
        SCOPED_TRACE(c.name);
        HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, {10, 10, 130, 140});
        for (const char16_t* text : {u"Maroon", u"Black", u"Custom", u"Blue"})
            SendMessageW(combo, CB_ADDSTRING, 0, Text(text));
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        // What the parent finds when told of the selection.
        std::vector<std::u16string> seenAtChange;
        // Runs while the combo is still sending CBN_SELCHANGE, so it reads what a program would
        // see at that moment. It holds references to variables of this pass, which is why it is
        // erased before the pass ends.
        handlers[parent] = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
                seenAtChange.push_back(ItemText(combo, comboBox, static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0))));
            return std::nullopt;
        };
        log.clear();
        const RECT field = PlaceOf(combo);
        EXPECT_LT(field.bottom - field.top, 40); // the rest of the 100 pixels is the list's
        Tap(field.right - 5, field.top + 5);
        HWND list = DropDown();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        const RECT shown = PlaceOf(list);
        EXPECT_EQ(shown.top, field.bottom); // below the field, as wide
        EXPECT_EQ(shown.right - shown.left, field.right - field.left);
        const int rowHeight = (shown.bottom - shown.top - 2) / 4;
        // 0 and up is a row, tapped in its middle. (200, 250) is inside the parent but clear of
        // the combo and its list. Anything else is a key.
        for (int action : c.actions) {
            if (action >= 0)
                Tap(shown.left + 10, shown.top + 1 + rowHeight * action + rowHeight / 2);
            else if (action == Outside)
                Tap(200, 250);
            else
                Press(static_cast<BYTE>(-2 - action));
        }
        std::vector<WORD> expected{CBN_DROPDOWN};
        expected.insert(expected.end(), c.notified.begin(), c.notified.end());
        EXPECT_EQ(Notifications(combo), expected);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_FALSE(IsWindow(list));
        EXPECT_EQ(WindowText(combo), ItemText(combo, comboBox, c.selected));
        for (const std::u16string& text : seenAtChange)
            EXPECT_NE(text, u"Blue"); // the new item, already selected
        handlers.erase(parent);
        DestroyWindow(combo);
    }
}

TEST_F(ListControlsTest, OnlyTheUsersTypingIsReportedAsAnEdit)
{
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT);
    for (const char16_t* text : {u"Kitchen", u"Bath", u"Bedroom"})
        SendMessageW(combo, CB_ADDSTRING, 0, Text(text));
    HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    // Limits typing, not the program: CB_SETCURSEL below still puts the seven letters of "Kitchen"
    // into the edit.
    SendMessageW(combo, CB_LIMITTEXT, 4, 0);
    SetFocus(combo); // the edit takes it
    EXPECT_EQ(GetFocus(), edit);
    log.clear();
    for (char16_t c : std::u16string_view(u"Bed!"))
        SendMessageW(edit, WM_CHAR, c, 0);
    SendMessageW(edit, WM_CHAR, u'x', 0); // over the limit
    EXPECT_EQ(WindowText(combo), u"Bed!");
    // One pair for each of the four characters that fit, eight codes in all; the refused "x" adds
    // none.
    std::vector<WORD> typed;
    for (int i = 0; i < 4; ++i)
        typed.insert(typed.end(), {CBN_EDITUPDATE, CBN_EDITCHANGE});
    EXPECT_EQ(Notifications(combo), typed);

    log.clear();
    SetWindowTextW(combo, u"Hall"); // the program's text reaches the edit, unreported
    EXPECT_EQ(WindowText(edit), u"Hall");
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(WindowText(combo), u"Kitchen");
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, Index(-1), Text(u"bA")), 0);
    EXPECT_EQ(WindowText(combo), u"Bath");
    SendMessageW(combo, CB_SETCURSEL, Index(-1), 0);
    EXPECT_EQ(WindowText(combo), u"");
    EXPECT_TRUE(Notifications(combo).empty());

    // Typed text picks its item when the list drops; up and down step from there.
    for (char16_t c : std::u16string_view(u"bed"))
        SendMessageW(edit, WM_CHAR, c, 0);
    // The typed "bed" is matched as a prefix, ignoring case, and gives Bedroom at 1. Down then
    // moves on to Kitchen at 2. log is cleared after the list drops, so CBN_DROPDOWN isn't among
    // the codes compared.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    log.clear();
    Press(VK_DOWN);
    EXPECT_EQ(WindowText(combo), u"Kitchen");
    Press(VK_RETURN);
    EXPECT_EQ(Notifications(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    // A drop-down list's text is its selected item's; its WM_SETTEXT selects.
    HWND list = Fill(comboBox, {u"Solid", u"Dashed"});
    EXPECT_EQ(WindowText(list), u"");
    EXPECT_EQ(SendMessageW(list, WM_SETTEXT, 0, Text(u"solid")), TRUE);
    EXPECT_EQ(WindowText(list), u"Solid");
    // A text that no item has is refused and leaves the selection on Solid. This style has no
    // edit, so CB_LIMITTEXT fails as well.
    EXPECT_EQ(SendMessageW(list, WM_SETTEXT, 0, Text(u"Dotted")), CB_ERR);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, CB_LIMITTEXT, 4, 0), CB_ERR);
    EXPECT_TRUE(Notifications(list).empty());
    SetFocus(list); // keys step through the items with the list up
    // Solid is the last item, so Down changes nothing and reports nothing. Home moves to Dashed,
    // which accounts for the single CBN_SELCHANGE.
    Press(VK_DOWN);
    Press(VK_HOME);
    EXPECT_EQ(WindowText(list), u"Dashed");
    EXPECT_EQ(Notifications(list), (std::vector<WORD>{CBN_SELCHANGE}));
}

TEST_F(ListControlsTest, TheDropDownShowsOverOtherWindowsAndAboveWhenNoRoomBelow)
{
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, {10, 290, 130, 390});
    for (const char16_t* text : {u"One", u"Two", u"Three"})
        SendMessageW(combo, CB_ADDSTRING, 0, Text(text));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // A window in front of the combo's, painted grey.
    HWND cover = CreateWindowExW(0, ClassName, u"Cover", WS_VISIBLE, 0, 200, 240, 80, nullptr, nullptr, nullptr,
                                 nullptr);
    created.push_back(cover);
    handlers[cover] = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    };
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DropDown();
    ASSERT_NE(list, nullptr);
    const RECT field = PlaceOf(combo);
    const RECT shown = PlaceOf(list);
    EXPECT_EQ(shown.bottom, field.top); // the screen ends 320 pixels down
    const int rowHeight = (shown.bottom - shown.top - 2) / 3;
    // First the windows paint, then ComposeScreen puts them together. The pixels come from the
    // screen's DC, since a capture of the list alone wouldn't show which window covers which.
    Pump();
    ComposeScreen();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, shown.right - 5, shown.top + 1 + rowHeight / 2), RGB(0, 0, 0)); // the selected row
    EXPECT_EQ(GetPixel(screen, shown.right - 5, shown.top + 1 + rowHeight + rowHeight / 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(screen, shown.left, shown.top + rowHeight), RGB(0, 0, 0)); // the frame
    EXPECT_EQ(GetPixel(screen, 5, shown.top + 1 + rowHeight + rowHeight / 2), RGB(128, 128, 128)); // the cover
    ReleaseDC(nullptr, screen);

    // A combo destroyed from its parent's handler while the list is down.
    handlers[parent] = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Destroys the combo in the middle of its own notification. CBN_SELENDOK and CBN_CLOSEUP
        // would normally follow, but here the combo has to stop after CBN_SELCHANGE, and its list
        // window has to go with it.
        if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
            DestroyWindow(combo);
        return std::nullopt;
    };
    log.clear();
    Tap(shown.left + 10, shown.top + 1 + rowHeight * 2 + rowHeight / 2);
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(Notifications(combo), (std::vector<WORD>{CBN_SELCHANGE}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    handlers.erase(parent);
}

namespace {

constexpr int NameCombo = 120;

// Adds the items when the dialog starts and answers that message itself; the rest goes to the
// fixture's procedure. TRUE lets the dialog manager set the first focus.
INT_PTR ComboDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        for (const char16_t* text : {u"Garage", u"Porch"})
            SendDlgItemMessageW(dialog, NameCombo, CB_ADDSTRING, 0, Text(text));
        return TRUE;
    }
    return DialogFixture::Procedure(dialog, message, wParam, lParam);
}

} // namespace

using ListDialogTest = DialogFixture;

TEST_F(ListDialogTest, InADialogEscapeClosesTheListFirstAndTabLeavesTheCombo)
{
    DLGTEMPLATE dialog = TestTemplate();
    // The place in items sets the tab order: the combo goes in third, and the test expects Tab to
    // move from it to NumberEdit.
    dialog.items.insert(dialog.items.begin() + 2,
                        {.className = WC_COMBOBOX, .id = NameCombo, .style = CBS_DROPDOWN | WS_TABSTOP,
                         .x = 4, .y = 20, .cx = 30, .cy = 60});
    bool droppedAfterEscape = true;
    HWND focusAfterTab = nullptr;
    HWND numberEdit = nullptr;
    SetModalScript([&](HWND window) {
        HWND combo = GetDlgItem(window, NameCombo);
        numberEdit = GetDlgItem(window, NumberEdit);
        const RECT field = PlaceOf(combo);
        InjectStylus(WM_LBUTTONDOWN, field.right - 3, field.top + 3); // the button
        InjectStylus(WM_LBUTTONUP, field.right - 3, field.top + 3);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(window, &message))
                DispatchMessageW(&message);
        // The first Escape has to close the list and leave the dialog open; the second, sent after
        // Tab has left the combo, ends the dialog with IDCANCEL.
        Press(window, VK_ESCAPE);
        droppedAfterEscape = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        Press(window, VK_TAB);
        focusAfterTab = GetFocus();
        Press(window, VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &dialog, nullptr, &ComboDialog, 0), IDCANCEL);
    EXPECT_FALSE(droppedAfterEscape);
    EXPECT_EQ(focusAfterTab, numberEdit);
    std::vector<WORD> combo;
    for (const auto& [id, code] : seen.commands)
        if (id == NameCombo)
            combo.push_back(code);
    EXPECT_EQ(combo, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ListControlsTest, AListScrollsByItsBarWhenTheItemsOverflow)
{
    HWND list = Make(WC_LISTBOX, LBS_NOTIFY | WS_BORDER | WS_VSCROLL, {10, 10, 110, 80});
    // Reads the window's present style. The control takes WS_VSCROLL away while its items fit and
    // puts it back when they don't, so the bit tells whether the bar shows, not how the list was
    // created.
    const auto barShown = [&] { return (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0; };
    SendMessageW(list, LB_ADDSTRING, 0, Text(u"only"));
    EXPECT_FALSE(barShown()); // nothing to scroll
    for (int i = 0; i < 19; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, Text(FormatText(u"Item %02d", i).c_str()));
    ASSERT_TRUE(barShown());
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &bar);
    // nPage is the number of rows in view, so tapping the track moves the top by that many, from 1
    // to 1 + rows. nMax is the last index, 19 for twenty items.
    const int rows = static_cast<int>(bar.nPage);
    EXPECT_EQ(bar.nMax, 19);
    EXPECT_GT(rows, 1);
    const RECT place = PlaceOf(list);
    log.clear();
    Tap(place.right - 5, place.bottom - 5); // the down arrow
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    Tap(place.right - 5, place.bottom - 25); // the track below the thumb
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1 + rows);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1 + rows);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR); // scrolling selects nothing
    EXPECT_TRUE(Notifications(list).empty());
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0); // the bar follows the list
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(barShown());
}

TEST_F(ListControlsTest, TheDropDownScrollsByItsBarAndStaysDown)
{
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 130, 100});
    RECT client{};
    GetClientRect(combo, &client);
    EXPECT_EQ(client.right, 120); // the field has no bar
    for (int i = 0; i < 12; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0, Text(FormatText(u"Layout %02d", i).c_str()));
    log.clear();
    const RECT field = PlaceOf(combo);
    Tap(field.right - 5, field.top + 5);
    HWND list = DropDown();
    ASSERT_NE(list, nullptr);
    const RECT shown = PlaceOf(list);
    // Two taps on the arrow move the top to 2. They fall inside the list, so they must neither
    // choose an item nor close it.
    Tap(shown.right - 5, shown.bottom - 5); // the bar's down arrow
    Tap(shown.right - 5, shown.bottom - 5);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetCapture(), list); // a tap outside would still close it
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 2);
    // The twelve items don't fit together, so the height can't be had by dividing by their number;
    // nPage gives the rows in view.
    const int rowHeight = [&] {
        SCROLLINFO bar{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
        GetScrollInfo(list, SB_VERT, &bar);
        return (shown.bottom - shown.top - 2) / static_cast<int>(bar.nPage);
    }();
    Tap(shown.left + 10, shown.top + 1 + rowHeight / 2); // the first row shown: item 2
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Notifications(combo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}
