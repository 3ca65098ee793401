/*
 * Drives the tab control through messages and injected stylus taps, and checks its selection,
 * notifications, layout and drawing. The fixture's parent window records the codes of the
 * control's WM_NOTIFY messages and can refuse a change of selection. Most behaviour is listed in a
 * table whose cases each act on a newly made control with three tabs. Other tests compare item
 * rectangles with the display area and read pixels from a captured window.
 */
#include <functional>

#include "WindowFixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"

namespace {

constexpr int TabId = 31;

// Answers the index of the new tab, or -1 on failure. The cast is needed because TCITEMW also
// serves for reading text back and so holds a writable pointer.
LRESULT Insert(HWND tab, WPARAM at, LPCWSTR text, LPARAM param = 0)
{
    TCITEMW item{TCIF_TEXT | TCIF_PARAM, const_cast<LPWSTR>(text), 0, param};
    return SendMessageW(tab, TCM_INSERTITEM, at, reinterpret_cast<LPARAM>(&item));
}

} // namespace

class TabControlTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        parent = Top(u"Parent");
        MoveWindow(parent, 0, 0, 240, 200, TRUE);
        // Messages other than WM_NOTIFY are left unanswered with nullopt. The lambda reads refuse
        // when a message arrives, so a test can change it after the control exists.
        handlers[parent] = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(TabId));
            codes.push_back(header->code);
            // A nonzero answer to TCN_SELCHANGING vetoes the change; other notifications get 0
            // even while refuse is set.
            return header->code == TCN_SELCHANGING && refuse ? 1 : 0;
        };
    }

    // Makes a control that fills the parent from y = 20 down. Index 99 lies past the end, so each
    // label is appended. The parameter is ten times the count before the insertion: 0, 10 and 20.
    HWND Tabs(DWORD style = TCS_BOTTOM)
    {
        HWND tab = CreateWindowExW(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE | style, 0, 20, 240, 180, parent,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(TabId)), nullptr, nullptr);
        for (LPCWSTR label : {u"Draw", u"Annotate", u"Free Form"})
            Insert(tab, 99, label, 10 * SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
        return tab;
    }

    // Taps the middle of a tab. The item's rectangle is in client coordinates while the stylus
    // takes screen ones, and the notifications have arrived once Pump returns. A failed assertion
    // leaves only this function, not the test that called it.
    void Tap(HWND tab, int index)
    {
        RECT place{};
        ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place)));
        POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        ClientToScreen(tab, &at);
        InjectStylus(WM_LBUTTONDOWN, at.x, at.y);
        InjectStylus(WM_LBUTTONUP, at.x, at.y);
        Pump();
    }

    HWND parent = nullptr;
    std::vector<UINT> codes;
    bool refuse = false;
};

namespace {

// One row of the table: act does the step and its result must equal answer. A selected of -1 means
// no tab, and notified lists the exact codes in order.
struct TabCase {
    const char* name;
    std::function<LRESULT(TabControlTest&, HWND)> act;
    LRESULT answer;
    int selected;
    int count;
    std::vector<UINT> notified;
};

// The order for an accepted change: the parent is asked first and told afterwards. Defined ahead
// of the table, which copies it during initialisation.
const std::vector<UINT> Changed{TCN_SELCHANGING, TCN_SELCHANGE};

const TabCase tabCases[] = {
    {"a tap selects with both notifications", [](TabControlTest& t, HWND tab) { t.Tap(tab, 2); return 0; }, 0, 2, 3,
     Changed},
    {"a refused tap changes nothing",
     [](TabControlTest& t, HWND tab) {
         t.refuse = true;
         t.Tap(tab, 1);
         return 0;
     },
     0, 0, 3, {TCN_SELCHANGING}},
    {"a tap on the selected tab says nothing", [](TabControlTest& t, HWND tab) { t.Tap(tab, 0); return 0; }, 0, 0, 3,
     {}},
    {"TCM_SETCURSEL selects silently, answering the previous",
     [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_SETCURSEL, 1, 0); }, 0, 1, 3, {}},
    {"TCM_SETCURSEL out of range is refused",
     [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_SETCURSEL, 3, 0); }, -1, 0, 3, {}},
    {"TCM_SETCURFOCUS selects as a tap does",
     [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_SETCURFOCUS, 1, 0); }, 0, 1, 3, Changed},
    {"TCM_SETCURFOCUS can be refused too",
     [](TabControlTest& t, HWND tab) {
         t.refuse = true;
         return SendMessageW(tab, TCM_SETCURFOCUS, 1, 0);
     },
     0, 0, 3, {TCN_SELCHANGING}},
    {"deleting the selected tab leaves none selected",
     [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_DELETEITEM, 0, 0); }, TRUE, -1, 2, {}},
    {"deleting before the selected tab keeps it selected",
     [](TabControlTest&, HWND tab) {
         // Selecting index 2 and deleting index 0 moves the selected tab down to index 1.
         SendMessageW(tab, TCM_SETCURSEL, 2, 0);
         return SendMessageW(tab, TCM_DELETEITEM, 0, 0);
     },
     TRUE, 1, 2, {}},
    {"deleting past the end fails", [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_DELETEITEM, 3, 0); },
     FALSE, 0, 3, {}},
    {"inserting before the selected tab keeps it selected",
     [](TabControlTest&, HWND tab) { return Insert(tab, 0, u"Input"); }, 0, 1, 4, {}},
    {"deleting all leaves none", [](TabControlTest&, HWND tab) { return SendMessageW(tab, TCM_DELETEALLITEMS, 0, 0); },
     TRUE, -1, 0, {}},
};

} // namespace

TEST_F(TabControlTest, SelectionTapsAndEditsAsATable)
{
    for (const TabCase& c : tabCases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all rows, so both values are reset. Clearing before the control
        // is made means that a notification sent while inserting would also be caught.
        codes.clear();
        refuse = false;
        HWND tab = Tabs();
        ASSERT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0); // the first tab inserted is selected
        EXPECT_EQ(c.act(*this, tab), c.answer);
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), c.selected);
        // The focused tab follows the selected one in every row, including -1 when none is left.
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURFOCUS, 0, 0), c.selected);
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), c.count);
        EXPECT_EQ(codes, c.notified);
        DestroyWindow(tab);
    }
}

TEST_F(TabControlTest, ItemsGiveBackTheirTextAndParameter)
{
    HWND tab = Tabs();
    // Room for four letters and the terminator, so "Annotate" comes back as "Anno".
    WCHAR text[5] = {};
    TCITEMW item{TCIF_TEXT | TCIF_PARAM, text, 5, 0};
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), u"Anno"); // cut to the buffer
    EXPECT_EQ(item.lParam, 10);
    EXPECT_FALSE(SendMessageW(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Insert(tab, 0, nullptr), 0); // an item without text
    // Here the item pointer itself is null, unlike the item above that only lacks text.
    EXPECT_EQ(SendMessageW(tab, TCM_INSERTITEM, 0, 0), -1);
}

TEST_F(TabControlTest, TheDisplayAreaLiesOnTheOtherSideOfTheTabs)
{
    for (const DWORD style : {DWORD{TCS_BOTTOM}, DWORD{0}}) {
        SCOPED_TRACE(style);
        HWND tab = Tabs(style);
        RECT client{}, area{}, first{}, last{};
        GetClientRect(tab, &client);
        area = client;
        // FALSE turns the control's rectangle into the display area; TRUE, used further down, goes
        // the other way.
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
        EXPECT_EQ(area.left, client.left);
        EXPECT_EQ(area.right, client.right);
        if (style & TCS_BOTTOM) {
            EXPECT_EQ(area.top, client.top);
            EXPECT_EQ(first.bottom, client.bottom);
            EXPECT_GE(first.top, area.bottom);
        } else {
            EXPECT_EQ(area.bottom, client.bottom);
            EXPECT_EQ(first.top, client.top);
            EXPECT_LE(first.bottom, area.top);
        }
        // Tab 1 lies between these two, so first.right may be at most one pixel past last.left.
        EXPECT_LT(first.right, last.left + 2); // side by side, sharing at most an edge
        RECT back = area;
        SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
        EXPECT_EQ(back.top, client.top);
        EXPECT_EQ(back.bottom, client.bottom);
        DestroyWindow(tab);
    }
}

TEST_F(TabControlTest, TabsTooManyForTheWidthShareIt)
{
    HWND tab = Tabs();
    // Four more labels make seven tabs, so index 6 is the last one.
    for (LPCWSTR label : {u"Behavior", u"Input", u"File", u"Another long one"})
        Insert(tab, 99, label);
    RECT client{}, last{};
    GetClientRect(tab, &client);
    SendMessageW(tab, TCM_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&last));
    EXPECT_LE(last.right, client.right);
    // Fitting is not enough: the last tab must also keep some width and not be squeezed to
    // nothing.
    EXPECT_GT(last.right - last.left, 2);
}

TEST_F(TabControlTest, TheSelectedTabIsDrawnOpenAndWhite)
{
    HWND tab = Tabs();
    // Answers two colours for each of the three tabs in turn: a point inside the tab near its top
    // left corner, then the separating line below the display area at the tab's middle.
    const auto faces = [&] {
        std::vector<COLORREF> colours;
        // Paints what is still pending, so that the capture shows the current selection.
        UpdateWindow(tab);
        HBITMAP shot = CaptureWindow(tab);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, shot);
        RECT area{};
        GetClientRect(tab, &area);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        for (WPARAM i = 0; i < 3; ++i) {
            RECT place{};
            SendMessageW(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&place));
            colours.push_back(GetPixel(dc, place.left + 2, place.top + 3));
            // The line between the display area and the strip is open under the selected tab only.
            colours.push_back(GetPixel(dc, (place.left + place.right) / 2, area.bottom));
        }
        // The bitmap has to be out of the device context before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        return colours;
    };
    const COLORREF white = RGB(255, 255, 255), grey = RGB(212, 208, 200), black = RGB(0, 0, 0);
    // The first tab is selected: its face is white and its line is open, so white too. The others
    // are grey above a black line. After the tap the white pair moves to the third tab.
    EXPECT_EQ(faces(), (std::vector<COLORREF>{white, white, grey, black, grey, black}));
    Tap(tab, 2);
    EXPECT_EQ(faces(), (std::vector<COLORREF>{grey, black, grey, black, white, white}));
}
