/*
 * Opens property sheets, drives them to their close and compares what the pages heard with lists
 * of short texts. PropertySheetW returns when the sheet closes, so a test's steps run in a script
 * set with SetModalScript before Run(), and the script has to bring the close about. PageProc and
 * Callback append to the current fixture's events; Take() returns the list and empties it, so a
 * check covers what happened since the previous one. Tests steer the pages through answers, fixed
 * results by page and notice, and hooks, code that runs before those.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "tests/support/TempDevice.h"

namespace {

constexpr WORD FirstPageTemplate = 601;
constexpr int FirstEdit = 101;
constexpr int SecondEdit = 102;

// The pages differ in their captions alone, which label the tabs unless a page brings its own
// title. Two edits give the Tab key somewhere to move.
DLGTEMPLATE PageTemplate(LPCWSTR caption)
{
    return DLGTEMPLATE{
        .caption = caption,
        .style = WS_POPUP | WS_CAPTION,
        .cx = 150,
        .cy = 120,
        .items = {
            {.className = WC_EDIT, .id = FirstEdit, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 4, .cx = 80,
             .cy = 12},
            {.className = WC_EDIT, .id = SecondEdit, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 20, .cx = 80,
             .cy = 12},
        }};
}

} // namespace

// The ids must follow one another, since Run() uses FirstPageTemplate + i for page i. Three are
// registered, so a fourth page has no template, which the last test relies on.
VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(FirstPageTemplate, PageTemplate(u"Draw"));
    module.Dialog(FirstPageTemplate + 1, PageTemplate(u"Annotate"));
    module.Dialog(FirstPageTemplate + 2, PageTemplate(u"Free Form"));
}

namespace {

// How a page answers the sheet: by its procedure's return value, or as the
// original platform's pages do, TRUE with the answer in DWL_MSGRESULT (set
// before the page handles a message of its own, which must not lose it).
enum class Channel { ReturnValue, MessageResult };

std::u16string CaptionOf(HWND window)
{
    WCHAR caption[32] = {};
    GetWindowTextW(window, caption, 32);
    return caption;
}

std::string CodeName(UINT code)
{
    switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "kill";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_HELP: return "help";
    default: return "other";
    }
}

class PropertySheetTest : public ::testing::Test {
public:
    // The static page procedure and sheet callback reach the fixture through this pointer. While
    // it is null they record nothing.
    static inline PropertySheetTest* current = nullptr;

    void SetUp() override { current = this; }
    void TearDown() override
    {
        // The script may refer to locals of the test that has just ended, so it goes first.
        // Messages left in the queue are then taken without dispatch, to keep them from the next
        // test.
        SetModalScript(nullptr);
        current = nullptr;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Pages are told apart by their PROPSHEETPAGEW's lParam; a page of a
    // nested sheet records itself with an "n".
    static INT_PTR PageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
    {
        PropertySheetTest* self = current;
        if (!self)
            return FALSE;
        if (message == WM_INITDIALOG) {
            const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            // The page's index is kept in the window, where Name() and the later notices read it.
            // It must be stored before the first call of Name() below.
            SetWindowLongW(page, DWL_USER, description->lParam);
            HWND sheet = GetParent(page);
            HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
            // The focused tab is recorded while the page is being made, to show that the tab
            // control has already moved to it by then.
            self->events.push_back(self->Name(page) + " init focus " +
                                   std::to_string(SendMessageW(tab, TCM_GETCURFOCUS, 0, 0)));
            return TRUE;
        }
        if (message == WM_HELP)
            self->events.push_back(self->Name(page) + " help message");
        if (message != WM_NOTIFY)
            return FALSE;
        const auto* notice = reinterpret_cast<const PSHNOTIFY*>(lParam);
        EXPECT_EQ(notice->hdr.hwndFrom, GetParent(page));
        self->events.push_back(self->Name(page) + " " + CodeName(notice->hdr.code));
        const int index = static_cast<int>(GetWindowLongW(page, DWL_USER));
        // A hook that returns true has put its answer in DWL_MSGRESULT itself, so TRUE is returned
        // whatever the channel. After false, the fixed answer below still applies.
        if (auto hook = self->hooks.find({index, notice->hdr.code}); hook != self->hooks.end())
            if (hook->second(page))
                return TRUE;
        auto it = self->answers.find({index, notice->hdr.code});
        // A page without a set answer gives 0, which lets itself be left and accepts an apply.
        const LRESULT answer = it == self->answers.end() ? 0 : it->second;
        if (self->channel == Channel::ReturnValue)
            return answer;
        SetWindowLongW(page, DWL_MSGRESULT, answer);
        SetDlgItemTextW(page, FirstEdit, u"touched"); // a message of its own, handled meanwhile
        return TRUE;
    }

    static int Callback(HWND sheet, UINT code, LPARAM)
    {
        // This notice comes before the sheet has a window. A handle here would change the recorded
        // text and fail the comparison.
        if (current && code == PSCB_PRECREATE)
            current->events.push_back(sheet ? "precreate with a window" : "precreate");
        if (current && code == PSCB_INITIALIZED) {
            const std::u16string caption = CaptionOf(sheet);
            const bool tab = IsWindow(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)));
            current->events.push_back("initialized " + std::string(caption.begin(), caption.end()) +
                                      (tab ? " with tabs" : ""));
        }
        return 0;
    }

    static std::string Name(HWND page)
    {
        // Page 1 is "1" in an ordinary sheet and "n1" in the one captioned Nested.
        return (CaptionOf(GetParent(page)) == u"Nested" ? "n" : "") + std::to_string(GetWindowLongW(page, DWL_USER));
    }

    // Shows a sheet of count pages opened at page start, and returns once it has closed: 1 for OK,
    // 0 for a cancelled sheet, -1 if it could not be made. The page array lives on this frame,
    // which lasts as long as the sheet is open.
    INT_PTR Run(LPCWSTR caption = u"Preferences", HWND owner = nullptr, UINT count = 3, UINT start = 0)
    {
        std::vector<PROPSHEETPAGEW> pages(count);
        for (UINT i = 0; i < count; ++i)
            pages[i] = PROPSHEETPAGEW{sizeof(PROPSHEETPAGEW), PSP_DEFAULT, nullptr,
                                      MAKEINTRESOURCEW(static_cast<WORD>(FirstPageTemplate + i)), nullptr, &PageProc,
                                      static_cast<LPARAM>(i)};
        // Page 1 takes its title from here, so its tab reads "Words" instead of its template's
        // "Annotate".
        if (count > 1) {
            pages[1].dwFlags = PSP_USETITLE;
            pages[1].pszTitle = u"Words";
        }
        PROPSHEETHEADERW header{sizeof(PROPSHEETHEADERW),
                                PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK,
                                owner,
                                nullptr,
                                caption,
                                count,
                                start,
                                pages.data(),
                                &Callback};
        return PropertySheetW(&header);
    }

    // The events since the last look.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    TempDevice device;
    Channel channel = Channel::ReturnValue;
    std::map<std::pair<int, UINT>, LRESULT> answers;
    // A nested sheet's pages have the same indexes and find the same hooks, so a hook that matters
    // to one sheet must check which one it is in.
    std::map<std::pair<int, UINT>, std::function<bool(HWND page)>> hooks;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

HWND TabOf(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)); }
HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

} // namespace

TEST_F(PropertySheetTest, PagesAreMadeWhenShownAndHearTheSheetInOrder)
{
    // The same steps run for both ways of answering, and the sheet must behave alike.
    for (const Channel way : {Channel::ReturnValue, Channel::MessageResult}) {
        SCOPED_TRACE(way == Channel::ReturnValue ? "return value" : "DWL_MSGRESULT");
        channel = way;
        answers.clear();
        bool scripted = false;
        SetModalScript([&](HWND sheet) {
            scripted = true;
            // Only the start page exists at this point; pages 1 and 2 have not been initialised.
            EXPECT_EQ(Take(), (Events{"precreate", "initialized Preferences with tabs", "0 init focus 0",
                                      "0 setactive"}));
            HWND tab = TabOf(sheet);
            for (const auto& [index, text] : {std::pair{1, u"Words"}, std::pair{2, u"Free Form"}}) {
                WCHAR label[16] = {};
                TCITEMW item{TCIF_TEXT, label, 16, 0};
                SendMessageW(tab, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
                EXPECT_EQ(std::u16string(label), text);
            }

            SendMessageW(tab, TCM_SETCURFOCUS, 2, 0); // as a tap on the third tab
            // The page being left is asked first. Page 2 is then made, because it had not been
            // shown before, and activated.
            EXPECT_EQ(Take(), (Events{"0 kill", "2 init focus 2", "2 setactive"}));
            HWND third = CurrentPage(sheet);
            EXPECT_EQ(GetParent(third), sheet);
            EXPECT_TRUE(IsWindowVisible(third));

            answers[{2, PSN_KILLACTIVE}] = TRUE; // the page will not be left
            SendMessageW(tab, TCM_SETCURFOCUS, 1, 0);
            EXPECT_EQ(SendMessageW(sheet, PSM_SETCURSEL, 0, 0), FALSE);
            // The tap and PSM_SETCURSEL both ask page 2, and it refuses both times. The tab
            // selection has to stay at 2, and OK stops at the same refusal before any page
            // applies.
            EXPECT_EQ(Take(), (Events{"2 kill", "2 kill"}));
            EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
            SendMessageW(sheet, WM_COMMAND, IDOK, 0);
            EXPECT_EQ(Take(), (Events{"2 kill"}));
            answers.erase({2, PSN_KILLACTIVE});

            EXPECT_EQ(SendMessageW(sheet, PSM_SETCURSEL, 0, 0), TRUE);
            // Page 0 is not initialised again: pages once made are hidden and kept.
            EXPECT_EQ(Take(), (Events{"2 kill", "0 setactive"}));
            EXPECT_FALSE(IsWindowVisible(third));

            // OK: the pages made so far apply in order; the page that was never shown hears nothing.
            answers[{2, PSN_APPLY}] = PSNRET_INVALID_NOCHANGEPAGE;
            SendMessageW(sheet, WM_COMMAND, IDOK, 0);
            // The current page is asked to be left, then the pages made apply in order. Page 2's
            // refusal keeps the sheet open, and with this answer it stays on page 0.
            EXPECT_EQ(Take(), (Events{"0 kill", "0 apply", "2 apply"}));
            EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
            answers[{2, PSN_APPLY}] = PSNRET_INVALID;
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
            // PSNRET_INVALID also keeps the sheet open but brings up the page that refused. Page 0
            // had already agreed to be left, so it gets no second kill.
            EXPECT_EQ(Take(), (Events{"0 kill", "0 apply", "2 apply", "2 setactive"}));
            EXPECT_EQ(CurrentPage(sheet), third);
            answers.erase({2, PSN_APPLY});
            SendMessageW(sheet, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(Run(), 1);
        EXPECT_TRUE(scripted);
        EXPECT_EQ(Take(), (Events{"2 kill", "0 apply", "2 apply"}));
    }
}

TEST_F(PropertySheetTest, OkOnAPageThatMovesTheSheetOnStaysWhereItMoved)
{
    // As the area definition's first page does: OK there shows the next page instead.
    hooks[{0, PSN_APPLY}] = [](HWND page) {
        // At the first OK page 0 is current, so it moves the sheet on and refuses the apply
        // without a page change. At the second, page 1 is current, and page 0 accepts through the
        // default answer.
        if (CurrentPage(GetParent(page)) == page) {
            SendMessageW(GetParent(page), PSM_SETCURSEL, 1, 0);
            SetWindowLongW(page, DWL_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
            return true;
        }
        return false;
    };
    SetModalScript([&](HWND sheet) {
        Take();
        SendMessageW(sheet, WM_COMMAND, IDOK, 0);
        // The first "0 kill" belongs to OK, the second to the PSM_SETCURSEL sent from inside page
        // 0's apply.
        EXPECT_EQ(Take(), (Events{"0 kill", "0 apply", "0 kill", "1 init focus 1", "1 setactive"}));
        EXPECT_EQ(SendMessageW(TabOf(sheet), TCM_GETCURSEL, 0, 0), 1);
        SendMessageW(sheet, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Run(u"Preferences", nullptr, 2), 1);
    EXPECT_EQ(Take(), (Events{"1 kill", "0 apply", "1 apply"}));
}

namespace {

// One way to close a sheet with pages 0 and 1 made and page 1 current: act sets it off, result is
// what Run() then returns, and after lists the events from act onwards.
struct CloseCase {
    const char* name;
    std::function<void(HWND sheet)> act;
    INT_PTR result;
    Events after;
};

void TimerCancel(HWND, UINT, UINT_PTR id, DWORD)
{
    // Killed first, so that the timer presses Cancel once. The sheet is looked up by its caption
    // because a thread timer brings no window.
    KillTimer(nullptr, id);
    PostMessageW(FindWindowW(nullptr, u"Preferences"), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

void Press(BYTE key)
{
    InjectKey(key, TRUE);
    InjectKey(key, FALSE);
}

// Cancelling resets the pages without asking the current one, while OK asks it first. Page 2 is
// never shown and hears nothing. The quit case has to stay last: its WM_QUIT is queued again when
// the sheet ends, and a sheet opened after it would take it.
const CloseCase closeCases[] = {
    {"Cancel resets the pages made", [](HWND sheet) { SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0); }, 0,
     {"0 reset", "1 reset"}},
    {"Cancel pressed from a timer by the sheet's caption",
     [](HWND) { SetTimer(nullptr, 0, 10, &TimerCancel); }, 0, {"0 reset", "1 reset"}},
    {"Esc cancels", [](HWND) { Press(VK_ESCAPE); }, 0, {"0 reset", "1 reset"}},
    {"Enter is OK", [](HWND) { Press(VK_RETURN); }, 1, {"1 kill", "0 apply", "1 apply"}},
    {"the OK button", [](HWND sheet) { SendDlgItemMessageW(sheet, IDOK, BM_CLICK, 0, 0); }, 1,
     {"1 kill", "0 apply", "1 apply"}},
    {"a quit taken ends the sheet as cancelled, telling no page", [](HWND) { PostQuitMessage(7); }, 0, {}},
};

} // namespace

TEST_F(PropertySheetTest, WaysToCloseTheSheet)
{
    for (const CloseCase& c : closeCases) {
        SCOPED_TRACE(c.name);
        SetModalScript([&](HWND sheet) {
            // Makes page 1 as well, so that two pages have something to apply or reset.
            SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
            Take();
            c.act(sheet);
        });
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(Take(), c.after);
    }
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)); // posted again
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(PropertySheetTest, ASheetOpenedFromAPagesApplyRunsWithinIt)
{
    // Run() returns -1, 0 or 1 in these tests, so -2 left over would show that the nested sheet
    // never ran.
    INT_PTR nestedResult = -2;
    bool outerDisabled = false;
    hooks[{0, PSN_APPLY}] = [&](HWND page) {
        // Opens the second sheet from the outer one alone; page 0 of the nested sheet would find
        // this hook too.
        if (CaptionOf(GetParent(page)) == u"Preferences")
            nestedResult = Run(u"Nested", page, 2, 1);
        return false;
    };
    // The one script serves both sheets and tells them apart by caption. The outer OK below is
    // still in progress when the nested sheet opens, so "0 kill" and "0 apply" stand ahead of the
    // nested events.
    SetModalScript([&](HWND sheet) {
        if (CaptionOf(sheet) == u"Nested") {
            outerDisabled = !IsWindowEnabled(FindWindowW(nullptr, u"Preferences"));
            EXPECT_EQ(Take(), (Events{"0 kill", "0 apply", "precreate", "initialized Nested with tabs",
                                      "n1 init focus 1", "n1 setactive"}));
        } else {
            Take();
        }
        SendMessageW(sheet, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(nestedResult, 1);
    EXPECT_TRUE(outerDisabled);
    // The nested sheet's OK came after the last Take(). Its page 0 was never shown, so n1 alone is
    // asked and applies.
    EXPECT_EQ(Take(), (Events{"n1 kill", "n1 apply"}));
    EXPECT_EQ(FindWindowW(nullptr, u"Nested"), nullptr);
}

// F1 reaches the page shown by the sheet's help notice, which is where a
// page tells its own help apart from the general one.
TEST_F(PropertySheetTest, TabAndHelpKeysServeTheCurrentPage)
{
    SetModalScript([&](HWND sheet) {
        ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
        HWND page = CurrentPage(sheet);
        EXPECT_EQ(GetFocus(), GetDlgItem(page, FirstEdit));
        Take();
        Press(VK_TAB);
        Press(VK_F1);
        MSG message;
        // The keys are only queued, and the sheet's own loop does not run during the script. This
        // loop takes its place and offers the messages to IsDialogMessageW first, which turns Tab
        // into a focus move and F1 into help.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(sheet, &message))
                DispatchMessageW(&message);
        EXPECT_EQ(GetFocus(), GetDlgItem(page, SecondEdit));
        EXPECT_EQ(Take(), Events{"1 help"});
        // A page that passes the help message up to its sheet is asked once.
        SendMessageW(page, WM_HELP, 0, 0);
        // PageProc answers FALSE to WM_HELP, so the message goes up to the sheet, which asks the
        // page with a single PSN_HELP.
        EXPECT_EQ(Take(), (Events{"1 help message", "1 help"}));
        SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PropertySheetTest, ASheetThatCannotBeMadeFails)
{
    // Page 3 would need template 604. The call fails although the sheet would open on page 0,
    // whose template exists.
    EXPECT_EQ(Run(u"Preferences", nullptr, 4), -1); // no fourth template
    EXPECT_EQ(Run(u"Preferences", nullptr, 0), -1);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header) - 1;
    header.dwFlags = PSH_PROPSHEETPAGE;
    EXPECT_EQ(PropertySheetW(&header), -1);
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    // The failures come before the callback or a page hears anything, even where the first pages
    // are valid.
    EXPECT_TRUE(events.empty());
}
