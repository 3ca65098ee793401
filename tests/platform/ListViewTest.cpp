/*
 * Exercises a report-style list view: its columns, rows, states, check boxes, hit tests, scrolling
 * and drawing. Free helpers wrap the LVM_ messages and their structures. The fixture's parent
 * turns WM_NOTIFY into entries in notes, then calls onNote, which lets a test act in the middle of
 * a notification, and answers LVN_ITEMCHANGING with refuse. Filled builds a list and clears notes,
 * so a test sees just what its own steps cause. Row positions come from hit tests through
 * RowMiddle and TopRow, not from fixed heights.
 */
#include <functional>

#include "WindowCapture.h"
#include "WindowFixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"

namespace {

// A notification as the parent saw it.
struct Note {
    // Copied field by field, because the structure behind lParam belongs to the sender and can't
    // be relied on once the notification is over. item is -1 for a click that hits no row.
    UINT code;
    int item;
    int subItem;
    UINT newState;
    UINT oldState;
    UINT changed;
    POINT pt;
    LPARAM param;
};

// State images are numbered in bits 12 to 15, so image 2 is 2 << 12. Image 0 means that the row
// has no box.
constexpr UINT Checked = 0x2000;   // INDEXTOSTATEIMAGEMASK(2)
constexpr UINT Unchecked = 0x1000; // INDEXTOSTATEIMAGEMASK(1)
constexpr UINT Chosen = LVIS_SELECTED | LVIS_FOCUSED;

// 99 lies past the last column in these tests, so by default the new column goes at the end. The
// cast drops const because the structure also serves messages that read text back; inserting
// doesn't write to it.
LRESULT AddColumn(HWND list, const char16_t* title, int width, WPARAM at = 99)
{
    LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH, 0, width, const_cast<LPWSTR>(title), 0, 0};
    return SendMessageW(list, LVM_INSERTCOLUMN, at, reinterpret_cast<LPARAM>(&column));
}

LRESULT AddItem(HWND list, int at, const char16_t* text, LPARAM param = 0)
{
    LVITEM item{LVIF_TEXT | LVIF_PARAM, at, 0, 0, 0, const_cast<LPWSTR>(text), 0, 0, param};
    return SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
}

LRESULT SetSubText(HWND list, int item, int subItem, const char16_t* text)
{
    LVITEM cell{};
    cell.iSubItem = subItem;
    cell.pszText = const_cast<LPWSTR>(text);
    return SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
}

// The buffer is seeded so that two outcomes can be told apart: an empty cell gives "", while a
// message that no window handles leaves "untouched".
std::u16string TextAt(HWND list, int item, int subItem = 0)
{
    WCHAR buffer[260] = u"untouched";
    LVITEM cell{};
    cell.iSubItem = subItem;
    cell.pszText = buffer;
    cell.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
    return buffer;
}

// mask names the bits to change and state their new values, so a state of 0 with the mask
// LVIS_SELECTED deselects a row and leaves its focus and check box alone. An item of -1 means
// every row.
LRESULT SetState(HWND list, int item, UINT state, UINT mask)
{
    LVITEM change{};
    change.state = state;
    change.stateMask = mask;
    return SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
}

UINT StateAt(HWND list, int item, UINT mask = 0xFFFF)
{
    return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

// The 99s are neither a row used here nor the -1 for no hit, so a result that the control didn't
// fill in stands out.
LVHITTESTINFO Hit(HWND list, int x, int y)
{
    LVHITTESTINFO hit{{x, y}, 0, 99, 99};
    SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit;
}

// The middle of a row's band at x, found by hit-testing down the control.
int RowMiddle(HWND list, int index, int x)
{
    // Coordinates are the client's. If the row answers from y 20 to 39, the result is 29. It is -1
    // when the row isn't hit at this x, because it is scrolled out of view or because x is beside
    // a short label without full-row select.
    RECT client{};
    GetClientRect(list, &client);
    int first = -1, last = -1;
    for (int y = 0; y < client.bottom; ++y)
        if (Hit(list, x, y).iItem == index) {
            if (first < 0)
                first = y;
            last = y;
        }
    return first < 0 ? -1 : (first + last) / 2;
}

// The top row shown: the one under the first rows' band.
int TopRow(HWND list, int x)
{
    // The header reports no item, so the first y with an item belongs to the top row; x has to be
    // where a row can be hit. An empty list gives -1.
    RECT client{};
    GetClientRect(list, &client);
    for (int y = 0; y < client.bottom; ++y)
        if (const int item = Hit(list, x, y).iItem; item >= 0)
            return item;
    return -1;
}

} // namespace

class ListViewTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = Top(u"Parent");
        MoveWindow(parent, 0, 40, 240, 240, TRUE);
        handlers[parent] = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Reads a click as an NMLISTVIEW too. Its own structure, NMITEMACTIVATE, begins with
            // the same fields, so item, sub-item and point are in the same places.
            const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
            const Note note{header->code,     list->iItem,   list->iSubItem, list->uNewState,
                            list->uOldState, list->uChanged, list->ptAction, list->lParam};
            // onNote gets the local copy, not the entry in notes: it may cause further
            // notifications, and the vector could then move its entries.
            notes.push_back(note);
            if (onNote)
                onNote(note);
            return header->code == LVN_ITEMCHANGING ? refuse : 0;
        };
    }

    void TearDown() override
    {
        // The base comes first so that the font isn't deleted while windows may still draw with
        // it. The resolution goes back to 96 for the tests that follow.
        WindowFixture::TearDown();
        if (font)
            DeleteObject(font);
        SetScreenDpi(96);
    }

    // A list view with the dialogs' font, its extended styles set.
    HWND List(DWORD style, DWORD extended = 0, RECT place = {10, 10, 170, 130})
    {
        // Made once and kept for later lists, so a test that changes the resolution has to delete
        // it and clear font first. Eight points at 96 dpi are 8 * 96 / 72 = 10 pixels, rounded
        // down, and the minus sign asks for character height, not cell height.
        if (!font) {
            LOGFONTW face{};
            face.lfHeight = -8 * GetScreenDpi() / 72;
            face.lfWeight = FW_NORMAL;
            std::copy_n(u"Tahoma", 7, face.lfFaceName);
            font = CreateFontIndirectW(&face);
        }
        HWND list = CreateWindowExW(0, WC_LISTVIEW, u"List1", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | style,
                                    place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1007)), nullptr, nullptr);
        created.push_back(list);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // A mask of 0 in wParam means that extended replaces the whole extended style.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extended));
        return list;
    }

    // A list of "Code" (width 50) and "Name" (100) with rows "A".."" and
    // names "Alpha"...
    HWND Filled(DWORD style, DWORD extended, int rows, RECT place = {10, 10, 170, 130})
    {
        HWND list = List(style, extended, place);
        AddColumn(list, u"Code", 50);
        AddColumn(list, u"Name", 100);
        for (int i = 0; i < rows; ++i) {
            // Row i gets code 'A' + i and parameter 100 + i, so a notification's param tells which
            // row it is about: 103 is row 3. Beyond 26 rows the codes would leave the alphabet.
            const char16_t code[2] = {static_cast<char16_t>(u'A' + i), 0};
            AddItem(list, i, code, 100 + i);
            SetSubText(list, i, 1, u"Alpha");
        }
        notes.clear();
        return list;
    }

    // Takes client coordinates and converts them, as the parent and the list are both offset on
    // the screen. Press and release are queued together and handled by one Pump.
    void Tap(HWND list, int x, int y)
    {
        POINT at{x, y};
        ClientToScreen(list, &at);
        InjectStylus(WM_LBUTTONDOWN, at.x, at.y);
        InjectStylus(WM_LBUTTONUP, at.x, at.y);
        Pump();
    }

    void Press(BYTE key)
    {
        InjectKey(key, TRUE);
        InjectKey(key, FALSE);
        Pump();
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Note& note : notes)
            codes.push_back(note.code);
        return codes;
    }

    HWND parent = nullptr;
    HFONT font = nullptr;
    std::vector<Note> notes;
    std::function<void(const Note&)> onNote;
    LRESULT refuse = 0;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsAreInsertedSetAndRead)
{
    HWND list = List(LVS_SINGLESEL);
    EXPECT_EQ(AddColumn(list, u"Code", 40), 0);
    EXPECT_EQ(AddColumn(list, u"Name", 100), 1);
    EXPECT_EQ(AddColumn(list, u"Extra", 10, 0), 0); // before "Code"
    // The columns are now Extra, Code, Name. Without Extra, Name is column 1 again and 2 is out of
    // range.
    EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETECOLUMN, 2, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 120));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 5, 10));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 5, 0), 0);

    EXPECT_EQ(AddItem(list, 0, u"b"), 0);
    // "a" takes place 0 and moves "b" to 1; "c" asks for 99 and gets 2. A negative place and an
    // insert aimed at a sub-item are refused, and the count of 3 shows that neither left a row
    // behind.
    EXPECT_EQ(AddItem(list, 0, u"a"), 0);
    EXPECT_EQ(AddItem(list, 99, u"c"), 2); // past the end: appended
    EXPECT_EQ(AddItem(list, -1, u"x"), -1);
    LVITEM sub{LVIF_TEXT, 0, 1, 0, 0, const_cast<LPWSTR>(u"x"), 0, 0, 0};
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&sub)), -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TextAt(list, 0) + TextAt(list, 1) + TextAt(list, 2), u"abc");

    EXPECT_TRUE(SetSubText(list, 1, 1, u"bee"));
    EXPECT_FALSE(SetSubText(list, 1, 2, u"no column shows it"));
    EXPECT_FALSE(SetSubText(list, 7, 1, u"no item"));
    EXPECT_EQ(TextAt(list, 1, 1), u"bee");
    EXPECT_EQ(TextAt(list, 0, 1), u"");

    // The parameter is pointer-sized; a sub-item has text only.
    int anchor = 0;
    const auto pointer = reinterpret_cast<LPARAM>(&anchor);
    LVITEM set{LVIF_PARAM | LVIF_TEXT, 2, 0, 0, 0, const_cast<LPWSTR>(u"see"), 0, 0, pointer};
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    set.iSubItem = 1;
    EXPECT_FALSE(SendMessageW(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    WCHAR buffer[8];
    LVITEM got{LVIF_PARAM | LVIF_TEXT | LVIF_STATE, 2, 0, 0, 0xFFFF, buffer, 8, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.lParam, pointer);
    EXPECT_EQ(std::u16string(buffer), u"see");
    EXPECT_EQ(got.state, 0u);
    got.iItem = 3;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got)));

    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 2, 0));
    EXPECT_EQ(TextAt(list, 0, 1), u"bee"); // sub-items move with their item
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(notes.empty()); // none of this is notified
}

namespace {

// size is the buffer in characters with the terminator, count the characters copied without it:
// size 7 leaves room for six letters, "Kitche". Two kinds of nothing differ: with size 0 the
// buffer keeps its "seed", but a missing item makes it empty.
struct TextCase {
    const char* name;
    int item;
    int size;
    LRESULT count;
    const char16_t* buffer;
};

const TextCase textCases[] = {
    {"fits", 0, 260, 7, u"Kitchen"},
    {"exactly fits", 0, 8, 7, u"Kitchen"},
    {"one short: cut and terminated", 0, 7, 6, u"Kitche"},
    {"small", 0, 4, 3, u"Kit"},
    {"room for the terminator only", 0, 1, 0, u""},
    {"no room at all: buffer untouched", 0, 0, 0, u"seed"},
    {"an item out of range", 5, 260, 0, u""},
    {"a negative item", -1, 260, 0, u""},
};

} // namespace

TEST_F(ListViewTest, ItemTextIsCutToTheCallersBufferAndCounted)
{
    HWND list = List(0);
    AddColumn(list, u"Text", 100);
    AddItem(list, 0, u"Kitchen");
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        WCHAR buffer[260] = u"seed";
        LVITEM cell{};
        cell.pszText = buffer;
        cell.cchTextMax = c.size;
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(c.item), reinterpret_cast<LPARAM>(&cell)),
                  c.count);
        EXPECT_EQ(std::u16string(buffer), c.buffer);
    }

    // A caller growing its buffer in steps until the count falls short of it.
    const std::u16string longText(600, u'x');
    AddItem(list, 1, longText.c_str());
    std::vector<WCHAR> buffer;
    LRESULT count = 0;
    // A count of size - 1 means that the text may have been cut, so the loop tries again with more
    // room. For 600 characters, 260 gives 259, 520 gives 519, and 780 gives 600, which is short of
    // 779 and ends it. A text that fits exactly costs one round more.
    do {
        buffer.resize(buffer.size() + 260);
        LVITEM cell{};
        cell.pszText = buffer.data();
        cell.cchTextMax = static_cast<int>(buffer.size());
        count = SendMessageW(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&cell));
    } while (count == static_cast<LRESULT>(buffer.size()) - 1);
    EXPECT_EQ(std::u16string(buffer.data()), longText);
}

namespace {

struct NextCase {
    int start;
    UINT flags;
    LRESULT expected;
};

} // namespace

TEST_F(ListViewTest, StatesFindNextItemsAndKeepTheSelectionMark)
{
    HWND list = Filled(LVS_SINGLESEL, 0, 4);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), -1);
    EXPECT_TRUE(SetState(list, 2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 2); // the first selection sets the mark
    EXPECT_TRUE(SetState(list, 1, LVIS_FOCUSED, LVIS_FOCUSED));
    // The search begins after start and doesn't wrap, so asking for the selected item from 2 finds
    // nothing although 2 is selected. Flags given together must hold for the same row: 1 has the
    // focus and 2 is selected, so no row has both. -1 is the start before row 0; -7 is no valid
    // start.
    const NextCase cases[] = {
        {-1, LVNI_ALL, 0},       {0, LVNI_ALL, 1},       {3, LVNI_ALL, -1},
        {-1, LVNI_SELECTED, 2},  {2, LVNI_SELECTED, -1}, {-1, LVNI_FOCUSED, 1},
        {-1, LVNI_FOCUSED | LVNI_SELECTED, -1},          {-7, LVNI_ALL, -1},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " flags " << c.flags);
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(c.start), c.flags), c.expected);
    }

    // Single selection: selecting another deselects the first, notified first.
    notes.clear();
    EXPECT_TRUE(SetState(list, 3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(notes[1].item, 2);
    EXPECT_EQ(notes[1].oldState, LVIS_SELECTED);
    EXPECT_EQ(notes[1].newState, 0u);
    EXPECT_EQ(notes[3].item, 3);
    EXPECT_EQ(notes[3].newState, LVIS_SELECTED);
    EXPECT_EQ(notes[3].changed, LVIF_STATE);
    EXPECT_EQ(notes[3].param, 103);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 2); // a set mark stays
    EXPECT_EQ(SendMessageW(list, LVM_SETSELECTIONMARK, 0, 0), 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 0);

    // Focus is one item's only; the mark follows inserts and deletes.
    SetState(list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(StateAt(list, 1, LVIS_FOCUSED), 0u);
    // The mark was at 0 and the selection at 3; a row put in front moves them to 1 and 4. Row 1 is
    // then the marked one, and deleting it leaves no mark.
    AddItem(list, 0, u"new");
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);
    SendMessageW(list, LVM_DELETEITEM, 1, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), -1);

    // A refused change is not made; every item at once; out of range fails.
    refuse = 1;
    EXPECT_FALSE(SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(StateAt(list, 0), 0u);
    refuse = 0;
    EXPECT_TRUE(SetState(list, -1, 0, LVIS_SELECTED));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    EXPECT_FALSE(SetState(list, 9, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(StateAt(list, 9), 0u);

    // Without single selection several rows stay selected.
    HWND multi = Filled(0, 0, 3);
    SetState(multi, 0, LVIS_SELECTED, LVIS_SELECTED);
    SetState(multi, 2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(StateAt(multi, 0, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(StateAt(multi, 2, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ListViewTest, CheckBoxesAreStateImagesOneAndTwo)
{
    HWND list = Filled(LVS_SINGLESEL, 0, 2);
    EXPECT_EQ(StateAt(list, 0, LVIS_STATEIMAGEMASK), 0u);
    // Returns the style from before, 0 here. Turning the boxes on gives existing rows image 1, so
    // checking one later is a change from image 1 to 2.
    EXPECT_EQ(SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(StateAt(list, 0, LVIS_STATEIMAGEMASK), Unchecked); // existing items get a box
    AddItem(list, 2, u"C");
    EXPECT_EQ(StateAt(list, 2, LVIS_STATEIMAGEMASK), Unchecked); // and new ones
    notes.clear();
    EXPECT_TRUE(SetState(list, 1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK));
    EXPECT_EQ(StateAt(list, 1, LVIS_STATEIMAGEMASK), Checked);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(notes[1].oldState, Unchecked);
    EXPECT_EQ(notes[1].newState, Checked);
    // The mask given leaves the other bits alone.
    EXPECT_EQ(SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0),
              LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The call above passed LVS_EX_CHECKBOXES as the mask and 0 as the value, which clears that
    // one bit and returns the style from before.
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}

namespace {

struct HitCase {
    const char* name;
    DWORD extended;
    int x;       // client x
    int row;     // the row whose middle is hit; -1: the header's middle, -2: below the rows
    UINT flags;
    int item;
    int subItem;
};

// Columns "Code" 0..50 and "Name" 50..150 inside a one-pixel frame; the
// check box takes the first 16 pixels of a row; "A" is a narrow label.
const HitCase hitCases[] = {
    {"check box", LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 6, 0, LVHT_ONITEMSTATEICON, 0, 0},
    {"label after the box", LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 22, 1, LVHT_ONITEMLABEL, 1, 0},
    {"sub-item with full-row select", LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 80, 1, LVHT_ONITEMLABEL, 1, 1},
    {"sub-item without it", 0, 80, 1, LVHT_NOWHERE, -1, 0},
    {"past a short label without it", 0, 45, 0, LVHT_NOWHERE, -1, 0},
    {"on the label without it", 0, 5, 0, LVHT_ONITEMLABEL, 0, 0},
    {"right of the last column", LVS_EX_FULLROWSELECT, 155, 0, LVHT_NOWHERE, -1, 0},
    {"the header", LVS_EX_FULLROWSELECT, 20, -1, LVHT_NOWHERE, -1, 0},
    {"below the last row", LVS_EX_FULLROWSELECT, 20, -2, LVHT_NOWHERE, -1, 0},
};

} // namespace

TEST_F(ListViewTest, HitTestsTellTheBoxTheLabelAndNowhere)
{
    for (const HitCase& c : hitCases) {
        SCOPED_TRACE(c.name);
        // Built with full-row select so that RowMiddle finds the rows at x = 20 even beside a
        // narrow label; the case's own style is set once the rows are measured.
        HWND list = Filled(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 2);
        const int first = RowMiddle(list, 0, 20);
        const int second = RowMiddle(list, 1, 20);
        ASSERT_GT(first, 0);
        const int rowHeight = second - first;
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(c.extended));
        // The header and the space below the rows are reached by going one row height from a known
        // row. With middles at 30 and 50 the height is 20, the header is tried at 10 and the space
        // below at 70.
        const int y = c.row >= 0 ? first + c.row * rowHeight : c.row == -1 ? first - rowHeight : second + rowHeight;
        const LVHITTESTINFO hit = Hit(list, c.x, y);
        EXPECT_EQ(hit.flags, c.flags);
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.iSubItem, c.subItem);
        EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, 0), -1); // no record
        DestroyWindow(list);
    }
}

TEST_F(ListViewTest, ATapTogglesABoxOrChoosesARowBeforeItsClick)
{
    HWND list = Filled(LVS_SINGLESEL, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 3);
    const int x = 80;
    // The parent hit-tests the click's point, as the text library does.
    std::vector<LVHITTESTINFO> clickHits;
    std::vector<UINT> imagesAtClick;
    // Runs during the click's notification, so it sees the list as a program would at that moment,
    // with the box already toggled or the row already chosen.
    onNote = [&](const Note& note) {
        if (note.code != NM_CLICK)
            return;
        clickHits.push_back(Hit(list, note.pt.x, note.pt.y));
        imagesAtClick.push_back(note.item >= 0 ? StateAt(list, note.item, LVIS_STATEIMAGEMASK) : 0);
    };

    const int row1 = RowMiddle(list, 1, x);
    Tap(list, 6, row1);
    ASSERT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(notes[1].item, 1);
    EXPECT_EQ(notes[1].changed, LVIF_STATE);
    EXPECT_EQ(notes[1].oldState, Unchecked);
    EXPECT_EQ(notes[1].newState, Checked);
    EXPECT_EQ(notes[1].param, 101);
    EXPECT_EQ(notes[2].item, 1);
    EXPECT_EQ(notes[2].pt.x, 6);
    EXPECT_EQ(notes[2].pt.y, row1);
    EXPECT_EQ(clickHits[0].flags, LVHT_ONITEMSTATEICON);
    EXPECT_EQ(imagesAtClick[0], Checked); // already toggled at the click
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    EXPECT_EQ(GetFocus(), list);

    // A row: selected and focused, then the click with its sub-item.
    notes.clear();
    Tap(list, x, RowMiddle(list, 2, x));
    ASSERT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(notes[1].item, 2);
    EXPECT_EQ(notes[1].oldState, Unchecked);
    // Both bits arrive in one change, and the states given are whole ones, so the unchecked image
    // is part of them.
    EXPECT_EQ(notes[1].newState, Unchecked | Chosen);
    EXPECT_EQ(notes[2].subItem, 1);
    EXPECT_EQ(clickHits[1].flags, LVHT_ONITEMLABEL);

    // Another row takes selection and focus from the first, notified first.
    notes.clear();
    Tap(list, x, RowMiddle(list, 0, x));
    ASSERT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED,
                                          NM_CLICK}));
    EXPECT_EQ(notes[1].item, 2);
    EXPECT_EQ(notes[1].newState, Unchecked);
    EXPECT_EQ(notes[3].item, 0);
    EXPECT_EQ(notes[3].newState, Unchecked | Chosen);
    // A tap moves the mark, whereas selecting with LVM_SETITEMSTATE leaves a mark that is already
    // set.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 0);
    EXPECT_EQ(StateAt(list, 1, LVIS_STATEIMAGEMASK), Checked); // boxes untouched by choosing

    // Beside every row: only the click, with no item; nothing changes.
    notes.clear();
    RECT client{};
    GetClientRect(list, &client);
    Tap(list, x, client.bottom - 4);
    ASSERT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
    EXPECT_EQ(notes[0].item, -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);

    // A refused change leaves the row as it was; the click still comes.
    notes.clear();
    refuse = 1;
    Tap(list, 6, RowMiddle(list, 0, x));
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, NM_CLICK}));
    EXPECT_EQ(StateAt(list, 0, LVIS_STATEIMAGEMASK), Unchecked);
}

TEST_F(ListViewTest, KeysMoveTheChoiceAndScrollingKeepsItInView)
{
    // Room for a few rows of 20.
    HWND list = Filled(LVS_SINGLESEL, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, 20, RECT{10, 10, 170, 90});
    const int x = 80;
    SetFocus(list);
    Press(VK_DOWN); // from no focus: the first row
    EXPECT_EQ(StateAt(list, 0, Chosen), Chosen);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_UP);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    Press(VK_SPACE);
    EXPECT_EQ(StateAt(list, 1, LVIS_STATEIMAGEMASK), Checked);

    EXPECT_EQ(TopRow(list, x), 0);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    // Paging down from row 0 puts row number page on top, which measures the page. The bounds
    // below keep later sums in range: with page at most 9, 20 - 2 * page is at least 2, and going
    // to row 11 has to scroll.
    const int page = TopRow(list, x); // the rows shown whole
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 10);
    for (int i = 0; i < 10; ++i)
        Press(VK_DOWN);
    EXPECT_GE(RowMiddle(list, 11, x), 0); // the focused row is shown
    // From row 1 ten steps lead to row 11, which comes in as the bottom row, so the top is 11 -
    // page + 1.
    EXPECT_EQ(TopRow(list, x), 11 - page + 1);
    for (int i = 0; i < 30; ++i)
        Press(VK_DOWN);
    EXPECT_EQ(StateAt(list, 19, Chosen), Chosen); // stops at the last
    EXPECT_EQ(TopRow(list, x), 20 - page);

    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 3, FALSE));
    // Row 3 was above the view, so it comes in as the top row, not the bottom one.
    EXPECT_EQ(TopRow(list, x), 3);
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 20, FALSE));
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(TopRow(list, x), 4);
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(TopRow(list, x), 20 - page);
    SendMessageW(list, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(TopRow(list, x), 20 - 2 * page);
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(TopRow(list, x), 7);
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(TopRow(list, x), 0);
    // Deleting rows pulls the top back so that the rows fill the list.
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    for (int i = 0; i < 5; ++i)
        SendMessageW(list, LVM_DELETEITEM, 0, 0);
    // With 15 rows left the last full view starts at 15 - page, where it had started at 20 - page.
    EXPECT_EQ(TopRow(list, x), 15 - page);
}

TEST_F(ListViewTest, AStaleHandleOrAControlDestroyedByItsParentFailsSafely)
{
    HWND list = Filled(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 2);
    const int y = RowMiddle(list, 1, 80);
    onNote = [&](const Note& note) {
        if (note.code == LVN_ITEMCHANGED)
            DestroyWindow(list);
    };
    Tap(list, 80, y);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED})); // no click after
    // A dead handle gets SendMessageW's 0. So AddItem seems to return row 0, not the -1 of a
    // refusal, and TextAt returns its seed.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(AddItem(list, 0, u"x"), 0);
    EXPECT_EQ(TextAt(list, 0), u"untouched");
}

TEST_F(ListViewTest, RowsHeaderBoxesAndSelectionAreDrawnAndTextsCutAtTheirColumns)
{
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        ASSERT_TRUE(SetScreenDpi(dpi));
        // The font fits one resolution; clearing it makes List create one for this dpi. The
        // previous pass has destroyed its list, so that list no longer uses the old font.
        if (font)
            DeleteObject(font);
        font = nullptr;
        const int s = dpi / 96;
        HWND list = List(LVS_SINGLESEL | LVS_SHOWSELALWAYS, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                         RECT{0, 0, 160 * s, 120 * s});
        AddColumn(list, u"Code", 50 * s);
        AddColumn(list, u"Name", 100 * s);
        AddItem(list, 0, u"WWWWWWWWWWWW"); // far wider than its column; no name
        AddItem(list, 1, u"B");
        SetSubText(list, 1, 1, u"Bath");
        AddItem(list, 2, u"C");
        SetState(list, 0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        SetFocus(list);
        SetState(list, 1, Chosen, Chosen);
        Pump();
        const int row0 = RowMiddle(list, 0, 80 * s);
        const int row1 = RowMiddle(list, 1, 80 * s);
        const int row2 = RowMiddle(list, 2, 80 * s);
        const int half = (row1 - row0) / 2;
        {
            // Positions from hit tests serve as picture positions too, since the client includes
            // the one-pixel frame; that is the 1 in the sums.
            Capture shown(list);
            // Both areas hold the same part of a box, so its outline cancels out and the
            // difference is the tick: more than 4 dark pixels at 96 dpi, more than 8 at 192.
            const RECT box0{1 + 4 * s, row0 - 3 * s, 1 + 12 * s, row0 + 3 * s};
            const RECT box2{1 + 4 * s, row2 - 3 * s, 1 + 12 * s, row2 + 3 * s};
            EXPECT_GT(shown.DarkIn(box0), shown.DarkIn(box2) + 4 * s); // the tick
            EXPECT_EQ(shown.At(140 * s, row1), RGB(0, 0, 128));        // the whole row lit, with focus
            EXPECT_EQ(shown.At(140 * s, row0), RGB(255, 255, 255));
            // Nothing of the wide code spills into the name column.
            EXPECT_EQ(shown.DarkIn(RECT{1 + 50 * s, row0 - half + 1, 1 + 100 * s, row0 + half}), 0);
            // Shows that the code was drawn at all; otherwise the check above would also pass for
            // an empty row.
            EXPECT_GT(shown.DarkIn(RECT{1 + 16 * s, row0 - half + 1, 1 + 50 * s, row0 + half}), 0);
            EXPECT_EQ(shown.At(140 * s, row0 - 2 * half), RGB(212, 208, 200)); // the header's face
        }
        // LVS_SHOWSELALWAYS is what keeps the selection drawn once the focus is gone. A Capture is
        // a picture of one moment, so a second one is taken after painting.
        SetFocus(parent);
        Pump();
        {
            Capture shown(list);
            EXPECT_EQ(shown.At(140 * s, row1), RGB(212, 208, 200)); // still shown, in grey
        }
        DestroyWindow(list);
    }
}

namespace {

int ScrollPos(HWND list) { return GetScrollPos(list, SB_VERT); }

bool BarShown(HWND list) { return (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0; }

int ClientWidth(HWND list)
{
    RECT client{};
    GetClientRect(list, &client);
    return client.right;
}

// The pixels of a band of rows across the code column.
std::vector<COLORREF> Band(const Capture& shown, int top, int height)
{
    // Stays inside the code column, x 2 to 47, because the codes differ from row to row while the
    // names are all "Alpha". Equal bands therefore mean the same row.
    std::vector<COLORREF> pixels;
    for (int y = top; y < top + height; ++y)
        for (int x = 2; x < 48; ++x)
            pixels.push_back(shown.At(x, y));
    return pixels;
}

} // namespace

TEST_F(ListViewTest, TheBarShowsWhileRowsAreHiddenAndItsArrowScrollsTheRows)
{
    HWND list = Filled(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 20, RECT{10, 10, 170, 90});
    const int x = 80;
    ASSERT_TRUE(BarShown(list));
    EXPECT_EQ(ClientWidth(list), 160 - SCROLLBAR_THICKNESS);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    const int page = static_cast<int>(info.nPage);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPos, 0);
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 10);

    Pump();
    const int row0 = RowMiddle(list, 0, x);
    const int height = RowMiddle(list, 1, x) - row0;
    std::vector<COLORREF> secondBefore;
    {
        const Capture shown(list);
        // Row 1's band, from half a row above its middle. With row 0's middle at 30 and a height
        // of 20 it covers 40 to 59; after one line of scrolling the same pixels are expected at 20
        // to 39.
        secondBefore = Band(shown, row0 + height - height / 2, height);
    }
    RECT place{};
    GetWindowRect(list, &place);
    const int barX = place.right - SCROLLBAR_THICKNESS / 2;
    InjectStylus(WM_LBUTTONDOWN, barX, place.bottom - 3); // the down arrow
    InjectStylus(WM_LBUTTONUP, barX, place.bottom - 3);
    Pump();
    EXPECT_EQ(TopRow(list, x), 1);
    EXPECT_EQ(ScrollPos(list), 1);
    {
        const Capture shown(list);
        EXPECT_EQ(Band(shown, row0 - height / 2, height), secondBefore); // row 1 now drawn first
    }

    // Each way of scrolling moves the bar's position with the top row.
    const struct {
        // The steps run on from the top of 1 left by the tap: 2, then 2 + page, then the end at 20
        // - page, back by one to 19 - page and by a page to 19 - 2 * page. With page at most 9 no
        // step is cut short by a limit. The thumb codes carry their position in the high word.
        WPARAM code;
        int top;
    } scrolls[] = {{SB_LINEDOWN, 2},  {SB_PAGEDOWN, 2 + page},           {SB_BOTTOM, 20 - page},
                   {SB_LINEUP, 19 - page}, {SB_PAGEUP, 19 - 2 * page},   {MAKEWPARAM(SB_THUMBTRACK, 9), 9},
                   {MAKEWPARAM(SB_THUMBPOSITION, 5), 5}, {SB_TOP, 0}};
    for (const auto& s : scrolls) {
        SCOPED_TRACE(LOWORD(s.code));
        SendMessageW(list, WM_VSCROLL, s.code, 0);
        EXPECT_EQ(TopRow(list, x), s.top);
        EXPECT_EQ(ScrollPos(list), s.top);
    }

    // Keys that move the choice out of view move the bar too.
    SetFocus(list);
    // With no focus yet, the first Down goes to row 0, so twelve reach row 11.
    for (int i = 0; i < 12; ++i)
        Press(VK_DOWN);
    EXPECT_EQ(TopRow(list, x), 11 - page + 1);
    EXPECT_EQ(ScrollPos(list), 11 - page + 1);
    for (int i = 0; i < 12; ++i)
        Press(VK_UP);
    EXPECT_EQ(ScrollPos(list), 0);
    SendMessageW(list, LVM_ENSUREVISIBLE, 15, FALSE);
    EXPECT_EQ(ScrollPos(list), 15 - page + 1);
}

TEST_F(ListViewTest, TheBarHidesWhenTheRowsFitAndTheClientGrowsBack)
{
    HWND list = Filled(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 0, RECT{10, 10, 170, 90});
    EXPECT_FALSE(BarShown(list));
    EXPECT_EQ(ClientWidth(list), 160); // what the dialogs size their columns from
    for (int i = 0; i < 12; ++i)
        AddItem(list, i, u"W");
    ASSERT_TRUE(BarShown(list));
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    int page = 0;
    // Counts deletions in page until the bar goes; the subtraction below turns that into the rows
    // left. If 8 of 12 are deleted, 4 fit. The test on the item count ends the loop even if the
    // bar stays.
    while (BarShown(list) && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
        SendMessageW(list, LVM_DELETEITEM, 0, 0);
        ++page;
    }
    page = 12 - page;
    ASSERT_FALSE(BarShown(list));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(static_cast<int>(info.nPage), page); // hidden exactly when all rows fit
    EXPECT_EQ(info.nMax, page - 1);
    // The list had been scrolled to its end; as rows went, the top had to come back to 0.
    EXPECT_EQ(TopRow(list, 80), 0);
    EXPECT_EQ(ClientWidth(list), 160);
    Pump();
    {
        const Capture shown(list);
        EXPECT_EQ(shown.At(159, 40), RGB(0, 0, 0));        // the frame's right side back at the edge
        EXPECT_EQ(shown.At(158, 40), RGB(255, 255, 255)); // and the rows reach it
    }
    AddItem(list, 0, u"W");
    EXPECT_TRUE(BarShown(list));
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_FALSE(BarShown(list));
}
