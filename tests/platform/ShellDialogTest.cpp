// Full-screen dialogs, the title bar, the shell's extra dialog controls and
// the input panel's calls.
#include <algorithm>
#include <tuple>

#include "DialogFixture.h"
#include "WindowFixture.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "platform/strings.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

DWORD PanelFlags()
{
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipGetInfo(&info);
    return info.fdwFlags;
}

bool PanelUp() { return (PanelFlags() & SIPF_ON) != 0; }

// Panel state outlives a single test, so it is cleared both ways: SipSetInfo drops flags such as
// the lock, and SipShowIM lowers the panel.
void ResetPanel()
{
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipSetInfo(&info);
    SipShowIM(SIPF_OFF);
}

void PumpAll()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND TitleBar() { return FindWindowW(TITLE_BAR_CLASS, nullptr); }

// The title bar as shown, once it has painted.
struct BarImage {
    int width = 0;
    std::vector<COLORREF> pixels;

    // Counts white pixels in the columns from left up to but not including right, over the full
    // height. Pixels lie row by row, so in a bar 240 wide index 250 is column 10 of the second
    // row.
    int WhiteIn(int left, int right) const
    {
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(width));
            count += x >= left && x < right && pixels[i] == White;
        }
        return count;
    }
    bool operator==(const BarImage&) const = default;
};

// Painting is forced first so that the capture is up to date. The bitmap is read through a memory
// DC row by row, the order WhiteIn relies on, and has to be selected out again before it can be
// deleted.
BarImage ShownBar()
{
    HWND bar = TitleBar();
    UpdateWindow(bar);
    RECT client{};
    GetClientRect(bar, &client);
    HBITMAP image = CaptureWindow(bar);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, image);
    BarImage shown{client.right, {}};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            shown.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(image);
    return shown;
}

// Whether the bar shows "OK" at its right end (the title never reaches there).
bool ShowsOk() { return ShownBar().WhiteIn(200, 240) > 0; }

// Queues the tap without pumping, so whichever message loop runs next, such as a dialog's own,
// takes it.
void Tap(int x, int y)
{
    InjectStylus(WM_LBUTTONDOWN, x, y);
    InjectStylus(WM_LBUTTONUP, x, y);
}

class ShellDialogTest : public DialogFixture {
public:
    void SetUp() override
    {
        DialogFixture::SetUp();
        InitControls();
        ResetPanel();
    }
    void TearDown() override
    {
        ResetPanel();
        DialogFixture::TearDown();
    }

    TempDevice device;
};

class ShellWindowTest : public WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InitControls();
        ResetPanel();
    }
    void TearDown() override
    {
        ResetPanel();
        WindowFixture::TearDown();
    }
};

} // namespace

TEST_F(ShellDialogTest, InitDialogFlagsSizeTheDialogLowerThePanelAndOfferOk)
{
    // Negative coordinates mark the rows whose dialog should stay where it was. The work area
    // leaves 26 at the top for the title bar and 320 - 294 = 26 at the bottom, which the row
    // without a menu bar takes as well.
    constexpr RECT Unchanged{-1, -1, -1, -1};
    constexpr RECT WorkArea{0, 26, 240, 294};
    struct Case {
        DWORD flags;
        RECT place;
        bool panelUp;
        bool ok;
    } const cases[] = {
        {0, Unchanged, true, false},
        {SHIDIF_SIPDOWN, Unchanged, false, false},
        {SHIDIF_SIZEDLGFULLSCREEN, WorkArea, true, false},
        {SHIDIF_SIZEDLG, WorkArea, true, false}, // no panel window: nothing to stay above
        {SHIDIF_FULLSCREENNOMENUBAR, RECT{0, 26, 240, 320}, true, false},
        {SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN, WorkArea, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The panel starts up in each row, so one found down was lowered by the flags.
        SipShowIM(SIPF_ON);
        RECT before{}, after{};
        bool panelUp = false, ok = false;
        // The place is noted before SHInitDialog runs, and the script measures again once the
        // dialog is open. Both lambdas write to locals of this pass by reference, which works
        // because Run returns before the pass ends.
        seen.handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG) {
                GetWindowRect(dialog, &before);
                SHINITDLGINFO info{SHIDIM_FLAGS, dialog, c.flags};
                EXPECT_TRUE(SHInitDialog(&info));
            }
            return std::nullopt;
        };
        SetModalScript([&](HWND dialog) {
            GetWindowRect(dialog, &after);
            panelUp = PanelUp();
            ok = ShowsOk();
            if (ok)
                Tap(224, 13); // the loop takes the tap and the dialog hears IDOK
            else
                EndDialog(dialog, IDCANCEL);
        });
        const INT_PTR result = Run();
        const RECT expected = c.place.left < 0 ? before : c.place;
        EXPECT_EQ(std::tie(after.left, after.top, after.right, after.bottom),
                  std::tie(expected.left, expected.top, expected.right, expected.bottom));
        EXPECT_EQ(panelUp, c.panelUp);
        EXPECT_EQ(ok, c.ok);
        // Rows with an "OK" end through the tap on the bar, so IDOK shows that the button works
        // and is not just drawn. The others are ended by the script with IDCANCEL.
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
    }
    // Once the dialog is gone its "OK" goes with it.
    EXPECT_FALSE(ShowsOk());
}

// A refusal is complete: the first two calls include SHIDIF_SIPDOWN, which alone would lower the
// panel, yet it is still up afterwards.
TEST_F(ShellDialogTest, InitDialogRefusesWhatItCannotDo)
{
    HWND window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SHINITDLGINFO unknownFlag{SHIDIM_FLAGS, window, SHIDIF_SIPDOWN | 0x20};
    SHINITDLGINFO noWindow{SHIDIM_FLAGS, nullptr, SHIDIF_SIPDOWN};
    SipShowIM(SIPF_ON);
    EXPECT_FALSE(SHInitDialog(&unknownFlag));
    EXPECT_FALSE(SHInitDialog(&noWindow));
    EXPECT_FALSE(SHInitDialog(nullptr));
    EXPECT_TRUE(PanelUp());
    DestroyWindow(window);
}

TEST_F(ShellDialogTest, SipPrefKeepsThePanelUpWhileAnEditHasTheFocus)
{
    const DLGTEMPLATE note{
        .caption = u"Note",
        .style = WS_POPUP | WS_CAPTION,
        .cx = 150,
        .cy = 80,
        .items = {
            {.className = WC_EDIT, .id = NameEdit, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 4, .cx = 80, .cy = 12},
            {.className = WC_CAPEDIT, .id = NumberEdit, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 20, .cx = 80,
             .cy = 12},
            {.className = WC_BUTTON, .text = u"More", .id = MoreButton, .style = WS_TABSTOP, .x = 4, .y = 40,
             .cx = 40, .cy = 14},
            {.className = WC_SIPPREF, .hidden = true},
        }};
    std::vector<bool> panel;
    // Walks the focus from edit to edit to button and back, noting the panel after the queue has
    // drained. Expected is up, up, down, up: moving between edits keeps it up and the button
    // lowers it.
    SetModalScript([&](HWND dialog) {
        const auto focusOn = [&](int id) {
            SetFocus(GetDlgItem(dialog, id));
            PumpAll();
            panel.push_back(PanelUp());
        };
        panel.push_back(PanelUp()); // the first edit took the focus as the dialog opened
        focusOn(NumberEdit);
        focusOn(MoreButton);
        focusOn(NumberEdit);
        EndDialog(dialog, IDCANCEL);
    });
    SHInitExtraControls();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &note, nullptr, &Procedure, 0), IDCANCEL);
    EXPECT_EQ(panel, (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(PanelUp()); // the dialog closed with the focus in an edit
    // The dialog's own procedure still heard its edits.
    const std::pair<int, WORD> setFocus{NumberEdit, EN_SETFOCUS};
    // NumberEdit gets the focus twice in the script, so two notifications are due.
    EXPECT_EQ(std::count(seen.commands.begin(), seen.commands.end(), setFocus), 2);
}

// Compares whole pictures of the bar. Two titles must differ, and after "Bravo" is renamed to
// "Alpha" the picture must equal the first one pixel for pixel, so the bar depends on the
// foreground window's text and follows a change to it without a new activation.
TEST_F(ShellWindowTest, TheTitleBarShowsTheForegroundWindowsText)
{
    HWND alpha = Top(u"Alpha");
    HWND bravo = Top(u"Bravo");
    SHACTIVATEINFO activation{};
    activation.cbSize = sizeof activation;
    ASSERT_TRUE(SHHandleWMActivate(bravo, WA_INACTIVE, 0, &activation, 0)); // the shell is there from now on
    ASSERT_NE(TitleBar(), nullptr);

    SetActiveWindow(alpha);
    Pump();
    const BarImage showingAlpha = ShownBar();
    SetActiveWindow(bravo);
    Pump();
    const BarImage showingBravo = ShownBar();
    EXPECT_NE(showingAlpha, showingBravo);
    EXPECT_GT(showingBravo.WhiteIn(0, 120), 0);
    EXPECT_EQ(FindWindowW(nullptr, u"Bravo"), bravo); // the bar is no window of that title
    SetWindowTextW(bravo, u"Alpha");
    Pump();
    EXPECT_EQ(ShownBar(), showingAlpha);

    ComposeScreen();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 230, 1), RGB(0, 0, 128));
    ReleaseDC(nullptr, screen);

    DestroyWindow(alpha);
    DestroyWindow(bravo);
    Pump();
    EXPECT_EQ(ShownBar().WhiteIn(0, 240), 0); // nothing in the foreground
}

// A letter is raised only if it is typed at the very start of the text. In " a" the space takes
// that place, so the a stays small, and "hello" set by the program is left alone. In the last row
// the backspace empties the edit first, which puts b at the start and gives "B". A selection of 0
// to -1 covers the whole text.
TEST_F(ShellWindowTest, CapEditCapitalisesWhatIsTypedAtTheStart)
{
    struct Case {
        const char16_t* text; // set by the program
        int start, end;       // the selection before typing
        const char16_t* typed;
        const char16_t* result;
    } const cases[] = {
        {u"", 0, 0, u"abc", u"Abc"},
        {u"ello", 0, 0, u"h", u"Hello"},
        {u"abc", 0, -1, u"xy", u"Xy"},
        {u"", 0, 0, u"\u00e9t\u00e9", u"\u00c9t\u00e9"},
        {u"", 0, 0, u" a", u" a"},
        {u"hello", 5, 5, u"w", u"hellow"}, // the program's text stays as set
        {u"a", 1, 1, u"\bb", u"B"},
    };
    HWND parent = Top(u"Parent");
    HWND edit = CreateWindowExW(0, WC_CAPEDIT, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 100, 20, parent,
                                reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.typed));
        SetWindowTextW(edit, c.text);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        // Characters go in one by one, so each meets the text the one before it left.
        for (const char16_t* t = c.typed; *t; ++t)
            SendMessageW(edit, WM_CHAR, *t, 0);
        WCHAR text[32]{};
        GetWindowTextW(edit, text, 32);
        EXPECT_EQ(std::u16string(text), c.result);
    }
    // An edit in every other way: its parent hears the changes.
    log.clear();
    SendMessageW(edit, WM_CHAR, u'q', 0);
    std::vector<WPARAM> heard;
    for (const Received& r : Of(WM_COMMAND))
        heard.push_back(r.wParam);
    // The id is in the low word and the code in the high word. EN_UPDATE has to come before
    // EN_CHANGE.
    EXPECT_EQ(heard, (std::vector<WPARAM>{MAKEWPARAM(9, EN_UPDATE), MAKEWPARAM(9, EN_CHANGE)}));
}

// The caller's SHACTIVATEINFO carries the state between calls. Deactivation stores the panel as
// up, so the next activation raises it again although it was lowered in between. After a setting
// change with the panel down, 0 is stored and activation leaves it down.
TEST_F(ShellWindowTest, ActivationKeepsTheWindowsPanelState)
{
    HWND window = Top(u"Sketch");
    SHACTIVATEINFO info{};
    info.cbSize = sizeof info;
    SipShowIM(SIPF_ON);
    ASSERT_TRUE(SHHandleWMActivate(window, MAKEWPARAM(WA_INACTIVE, 0), 0, &info, 0));
    EXPECT_EQ(info.fSipUp, 1u);
    SipShowIM(SIPF_OFF); // another window lowered it meanwhile
    ASSERT_TRUE(SHHandleWMActivate(window, MAKEWPARAM(WA_ACTIVE, 0), 0, &info, 0));
    EXPECT_TRUE(PanelUp());
    EXPECT_EQ(info.fActive, 1u);

    SipShowIM(SIPF_OFF);
    ASSERT_TRUE(SHHandleWMSettingChange(window, SPI_SETSIPINFO, 0, &info));
    EXPECT_EQ(info.fSipUp, 0u);
    ASSERT_TRUE(SHHandleWMActivate(window, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, &info, 0));
    EXPECT_FALSE(PanelUp());

    SHACTIVATEINFO small{};
    // One byte short of the full size is refused, as is a last argument other than 0 with a good
    // record.
    small.cbSize = sizeof small - 1;
    EXPECT_FALSE(SHHandleWMActivate(window, WA_ACTIVE, 0, &small, 0));
    EXPECT_FALSE(SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 1));
}

// Reads the flags, changes some and writes them back, as a program would, then checks through
// SipGetInfo. For example, clearing SIPF_ON from SIPF_ON | SIPF_DISABLECOMPLETION must lower the
// panel and keep the other flag.
TEST(ShellSipInfo, SettingChangesOnlyWhatTheCallerChanged)
{
    struct Case {
        DWORD before;
        DWORD set;
        DWORD clear;
        DWORD after;
    } const cases[] = {
        {SIPF_ON | SIPF_DOCKED, SIPF_DISABLECOMPLETION, 0, SIPF_ON | SIPF_DOCKED | SIPF_DISABLECOMPLETION},
        {SIPF_ON | SIPF_DISABLECOMPLETION, 0, SIPF_ON, SIPF_DISABLECOMPLETION},
        {SIPF_LOCKED, SIPF_ON, 0, SIPF_ON | SIPF_LOCKED},
        {SIPF_ON | SIPF_LOCKED, 0, SIPF_LOCKED, SIPF_ON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SIPINFO start{};
        start.cbSize = sizeof start;
        // SIPF_ON is left out here and set through SipShowIM, so the starting state does not
        // depend on the call being tested.
        start.fdwFlags = c.before & ~SIPF_ON;
        SipSetInfo(&start);
        SipShowIM(c.before & SIPF_ON);
        SIPINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
        EXPECT_EQ(info.fdwFlags, c.before);
        info.fdwFlags = (info.fdwFlags | c.set) & ~c.clear;
        ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
        EXPECT_EQ(PanelFlags(), c.after);
    }
    SIPINFO info{};
    info.cbSize = sizeof info;
    // The last row leaves the panel up but not docked, and the visible desktop is still the full
    // work area, 26 to 294.
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_EQ(std::tie(info.rcVisibleDesktop.top, info.rcVisibleDesktop.bottom), std::make_tuple(26, 294));
    EXPECT_FALSE(SHSipInfo(SPI_SETCURRENTIM, 0, &info, 0));
    info.cbSize = 4;
    EXPECT_FALSE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
    // No fixture cleans up after this test, so it resets the panel itself.
    ResetPanel();
}
