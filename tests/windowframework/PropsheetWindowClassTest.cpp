#include <algorithm>

#include <gtest/gtest.h>

#include "RecordingWindows.h"
#include "platform/dialog.h"
#include "windowframework/PropsheetWindowClass.h"
#include "windowframework/SharedProcedures.h"

namespace {

constexpr WORD FrontTemplate = 9101;
constexpr WORD BackTemplate = 9102;

DLGTEMPLATE PageTemplate(LPCWSTR caption)
{
    return DLGTEMPLATE{
        .caption = caption,
        .style = WS_POPUP | WS_CAPTION,
        .cx = 120,
        .cy = 80,
        .items = {{.className = WC_EDIT, .id = 101, .style = WS_BORDER | WS_TABSTOP, .x = 4, .y = 4, .cx = 80,
                   .cy = 12}}};
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    module.Dialog(FrontTemplate, PageTemplate(u"Front"));
    module.Dialog(BackTemplate, PageTemplate(u"Back"));
}

namespace {

constexpr const char16_t* SheetClass = u"FrameworkTestSheet";
constexpr const char16_t* TabClass = u"FrameworkTestTab";
constexpr const char16_t* PageClass = u"FrameworkTestPage";

// A stand-in sheet names its tab control in its user data; the tab keeps
// the focused index in its own.
LRESULT StandInProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One procedure serves all three test classes because a sheet and a tab each keep a single
    // value in the same slot. A sheet whose slot is 0 reports no tab control, which the first test
    // uses.
    if (message == PSM_GETTABCONTROL || message == TCM_GETCURFOCUS)
        return GetWindowLongPtrW(hwnd, GWL_USERDATA);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TestPage : public PropsheetPageWindowClass, public MessageLog {
public:
    // The counter is borrowed and must outlive the page; null means nobody counts.
    TestPage(std::int32_t index, int* deleted = nullptr) : PropsheetPageWindowClass(index, u"Page"), deleted(deleted) {}
    ~TestPage() override
    {
        if (deleted)
            ++*deleted;
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // TRUE tells a page's answer apart from the 0 that SharedDialogProc returns when no object
        // claims the dialog.
        return Hand(hwnd, message, wParam, lParam, TRUE);
    }

    int* deleted;
};

// A page as the system's pages are made: a template of its own, and the
// sheet's notifications answered by HandleMessage's value.
class TemplatePage : public PropsheetPageWindowClass, public MessageLog {
public:
    TemplatePage(std::int32_t index, WORD templateNumber)
        : PropsheetPageWindowClass(index, u"Page"), templateNumber(templateNumber)
    {
    }

    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override
    {
        // The base fills the structure first, so that the template number set after it stays.
        PropsheetPageWindowClass::FillPageTemplate(out);
        out->pszTemplate = MAKEINTRESOURCEW(templateNumber);
        return out;
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Here lParam is read as a pointer, so a made-up value like the 42 sent to a TestPage must
        // not reach this class. The code is copied because the header need not outlive the call.
        if (message == WM_NOTIFY)
            codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        // TRUE lets the dialog manager set the initial focus. For a notification 0 means no
        // objection: the page may be left and the changes are accepted.
        return Hand(hwnd, message, wParam, lParam, message == WM_INITDIALOG ? TRUE : FALSE);
    }

    // Every message handed was its own window's.
    bool OnlyOwn() const
    {
        // This is also true for an empty log, so check separately that something was handed.
        return std::all_of(handed.begin(), handed.end(), [this](const Handed& h) { return h.hwnd == Window(); });
    }

    WORD templateNumber;
    std::vector<UINT> codes;
};

class TestSheet : public PropsheetWindowClass {
public:
    TestSheet() : PropsheetWindowClass(u"Settings") {}

    // What running the sheet does to its pages before the sheet exists.
    void PreparePages()
    {
        // The list yields untyped pointers. The cast is right only if each was stored as a
        // PropsheetPageWindowClass pointer, since pages here have a second base class.
        for (void* item = pages.First(); item; item = pages.Next())
            static_cast<PropsheetPageWindowClass*>(item)->Create(instance, nullptr);
    }
};

class PropsheetWindowClassTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Windows must go before the class members below are destroyed, as a class with open
        // windows cannot be unregistered. Destroying a sheet also destroys its child tab and page
        // dialogs.
        for (HWND hwnd : sheets)
            DestroyWindow(hwnd);
    }

    // A sheet titled "Settings" whose tab control has the focus on `focused`.
    HWND Sheet(int focused)
    {
        HWND sheet = CreateWindowExW(0, SheetClass, u"Settings", 0, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        HWND tab = CreateWindowExW(0, TabClass, u"", WS_CHILD, 0, 0, 200, 20, sheet, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(sheet, GWL_USERDATA, reinterpret_cast<LONG_PTR>(tab));
        // With 1 here TCM_GETCURFOCUS returns 1, so the page of index 1 is the one that matches.
        SetWindowLongPtrW(tab, GWL_USERDATA, focused);
        sheets.push_back(sheet);
        return sheet;
    }

    static HWND PageDialog(HWND sheet)
    {
        return CreateWindowExW(0, PageClass, u"Page", WS_CHILD, 0, 20, 200, 180, sheet, nullptr, nullptr, nullptr);
    }

    TestWindowClass sheetClass{SheetClass, StandInProcedure};
    TestWindowClass tabClass{TabClass, StandInProcedure};
    TestWindowClass pageClass{PageClass, StandInProcedure};
    std::vector<HWND> sheets;
};

TEST_F(PropsheetWindowClassTest, APageIsTheOneWhoseTabHasTheFocus)
{
    TestPage first(0);
    TestPage second(1);
    first.Create(nullptr, nullptr);
    second.Create(nullptr, nullptr);
    HWND sheet = Sheet(1);
    HWND dialog = PageDialog(sheet);
    EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(second.Window(), dialog);
    EXPECT_EQ(first.Window(), nullptr);

    // Only WM_INITDIALOG introduces a page, and only under a sheet with a tab control.
    TestPage late(0);
    // The focus moves to 0, the index of the late page, so that a wrong index cannot be the reason
    // for the refusals below.
    SetWindowLongPtrW(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)), GWL_USERDATA, 0);
    HWND another = PageDialog(sheet);
    EXPECT_FALSE(late.MatchWindow(another, WM_CREATE, 0, 0));
    SetWindowLongPtrW(sheet, GWL_USERDATA, 0);
    EXPECT_FALSE(late.MatchWindow(another, WM_INITDIALOG, 0, 0));
    // This window has no parent sheet and is not in the fixture's list, so the test destroys it
    // itself.
    HWND orphan = CreateWindowExW(0, PageClass, u"Page", 0, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(late.MatchWindow(orphan, WM_INITDIALOG, 0, 0));
    DestroyWindow(orphan);
}

TEST_F(PropsheetWindowClassTest, AttachedPagesAcceptOnlyTheirOwnSheet)
{
    TestSheet settings;
    auto* page = new TestPage(0);
    settings.AddPage(page);
    // Adding null must leave the creating, matching and deleting that follow undisturbed.
    settings.AddPage(nullptr);
    settings.PreparePages();

    // Before the sheet is initialized the page takes any sheet's dialog.
    HWND stranger = Sheet(0);
    HWND strangerPage = PageDialog(stranger);
    EXPECT_TRUE(page->MatchWindow(strangerPage, WM_INITDIALOG, 0, 0));
    // Deleting the first page leaves its successor as the only candidate for index 0.
    settings.DeletePages();

    page = new TestPage(0);
    settings.AddPage(page);
    settings.PreparePages();
    HWND own = Sheet(0);
    // The pre-create call has no window; the initialized call binds the sheet by caption.
    EXPECT_EQ(SharedPropSheetCallback(nullptr, 2, 0), 0);
    EXPECT_EQ(SharedPropSheetCallback(own, PSCB_INITIALIZED, 0), 1);
    EXPECT_EQ(settings.Window(), own);

    // The stranger's tab also has its focus on 0, so the index fits and only the sheet differs.
    EXPECT_EQ(SharedDialogProc(PageDialog(stranger), WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(page->Window(), nullptr);
    HWND ownPage = PageDialog(own);
    EXPECT_EQ(SharedDialogProc(ownPage, WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(page->Window(), ownPage);
    // The sheet's notifications reach the page that owns the dialog.
    EXPECT_EQ(SharedDialogProc(ownPage, WM_NOTIFY, 0, 42), TRUE);
    EXPECT_EQ(page->handed.back().lParam, 42);
    settings.DeletePages();
}

TEST_F(PropsheetWindowClassTest, DeletedPagesAreGoneAndASheetForgetsItsPages)
{
    int deleted = 0;
    auto* kept = new TestPage(0, &deleted);
    {
        TestSheet settings;
        settings.AddPage(new TestPage(0, &deleted));
        settings.AddPage(new TestPage(1, &deleted));
        settings.PreparePages();
        settings.DeletePages();
        EXPECT_EQ(deleted, 2);
        // Nothing claims a page dialog now but the page outside the sheet.
        kept->Create(nullptr, nullptr);
        HWND dialog = PageDialog(Sheet(0));
        EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), TRUE);
        EXPECT_EQ(kept->Window(), dialog);
        // Added just before the scope ends, so the sheet's destructor runs with a live page in its
        // list.
        settings.AddPage(kept);
    }
    // The sheet's end does not delete its pages.
    EXPECT_EQ(deleted, 2);
    delete kept;
    EXPECT_EQ(deleted, 3);
}

} // namespace

TEST(PropsheetWindowClassRunTest, OpenRunsTheSheetAndEachObjectHearsItsOwnWindow)
{
    TestSheet options;
    auto* front = new TemplatePage(0, FrontTemplate);
    auto* back = new TemplatePage(1, BackTemplate);
    options.AddPage(front);
    options.AddPage(back);
    // The count proves that the script ran; otherwise its expectations could be skipped without a
    // failure.
    int runs = 0;
    // The script captures locals by reference, so it is cleared once Create has returned.
    SetModalScript([&](HWND sheet) {
        ++runs;
        EXPECT_EQ(options.Window(), sheet); // bound by its caption when initialized
        const auto current = [sheet] {
            return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        };
        EXPECT_EQ(front->Window(), current());
        EXPECT_EQ(back->Window(), nullptr); // not shown yet
        HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        // Moving the focus to the second tab leaves the front page and creates the back page's
        // dialog, which did not exist until now.
        SendMessageW(tab, TCM_SETCURFOCUS, 1, 0);
        EXPECT_EQ(back->Window(), current());
        // A page's own answer keeps the sheet open.
        front->answer = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY)
                return PSNRET_INVALID_NOCHANGEPAGE;
            return std::nullopt;
        };
        // OK first asks the current back page whether it can be left, then asks the front page to
        // apply. The refusal stops there: the back page is not asked to apply and stays current.
        SendMessageW(sheet, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(back->Window(), current());
        front->answer = nullptr;
        SendMessageW(sheet, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(options.Create(nullptr, nullptr));
    SetModalScript({});
    EXPECT_EQ(runs, 1);
    ASSERT_FALSE(front->handed.empty());
    EXPECT_EQ(front->handed.front().message, WM_INITDIALOG);
    EXPECT_TRUE(front->OnlyOwn());
    EXPECT_TRUE(back->OnlyOwn());
    // The front page is shown, left for the back page, then asked to apply twice: once refusing,
    // once accepting. The back page is shown, asked at each OK whether it can be left, and asked
    // to apply only the second time.
    EXPECT_EQ(front->codes, (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY, PSN_APPLY}));
    EXPECT_EQ(back->codes, (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_KILLACTIVE, PSN_APPLY}));
    // The pages are deleted only now because the checks above still read their logs.
    options.DeletePages();

    // Cancel, and a sheet that cannot be made, are no success.
    TestSheet cancelled;
    cancelled.AddPage(new TemplatePage(0, FrontTemplate));
    SetModalScript([](HWND sheet) { SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(cancelled.Create(nullptr, nullptr));
    TestSheet broken;
    // No template is registered under 9999, so this sheet cannot be made.
    broken.AddPage(new TemplatePage(0, 9999));
    EXPECT_FALSE(broken.Create(nullptr, nullptr));
    SetModalScript({});
    cancelled.DeletePages();
    broken.DeletePages();
}
