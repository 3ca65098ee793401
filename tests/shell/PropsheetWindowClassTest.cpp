#include <gtest/gtest.h>

#include "RecordingWindows.h"
#include "shell/PropsheetMessages.h"
#include "shell/PropsheetWindowClass.h"
#include "shell/SharedProcedures.h"

namespace {

constexpr const char16_t* SheetClass = u"FrameworkTestSheet";
constexpr const char16_t* TabClass = u"FrameworkTestTab";
constexpr const char16_t* PageClass = u"FrameworkTestPage";

// A stand-in sheet names its tab control in its user data; the tab keeps
// the focused index in its own.
LRESULT StandInProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PSM_GETTABCONTROL || message == TCM_GETCURFOCUS)
        return GetWindowLongPtrW(hwnd, GWL_USERDATA);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TestPage : public PropsheetPageWindowClass, public MessageLog {
public:
    TestPage(std::int32_t index, int* deleted = nullptr) : PropsheetPageWindowClass(index, u"Page"), deleted(deleted) {}
    ~TestPage() override
    {
        if (deleted)
            ++*deleted;
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return Hand(hwnd, message, wParam, lParam, TRUE);
    }

    int* deleted;
};

class TestSheet : public PropsheetWindowClass {
public:
    TestSheet() : PropsheetWindowClass(u"Settings") {}
    std::int32_t Open(HWND) override { return 0; }

    // What running the sheet does to its pages before the sheet exists.
    void PreparePages()
    {
        for (void* item = pages.First(); item; item = pages.Next())
            static_cast<PropsheetPageWindowClass*>(item)->Create(instance, nullptr);
    }
};

class PropsheetWindowClassTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (HWND hwnd : sheets)
            DestroyWindow(hwnd);
    }

    // A sheet titled "Settings" whose tab control has the focus on `focused`.
    HWND Sheet(int focused)
    {
        HWND sheet = CreateWindowExW(0, SheetClass, u"Settings", 0, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        HWND tab = CreateWindowExW(0, TabClass, u"", WS_CHILD, 0, 0, 200, 20, sheet, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(sheet, GWL_USERDATA, reinterpret_cast<LONG_PTR>(tab));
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
    SetWindowLongPtrW(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)), GWL_USERDATA, 0);
    HWND another = PageDialog(sheet);
    EXPECT_FALSE(late.MatchWindow(another, WM_CREATE, 0, 0));
    SetWindowLongPtrW(sheet, GWL_USERDATA, 0);
    EXPECT_FALSE(late.MatchWindow(another, WM_INITDIALOG, 0, 0));
    HWND orphan = CreateWindowExW(0, PageClass, u"Page", 0, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(late.MatchWindow(orphan, WM_INITDIALOG, 0, 0));
    DestroyWindow(orphan);
}

TEST_F(PropsheetWindowClassTest, AttachedPagesAcceptOnlyTheirOwnSheet)
{
    TestSheet settings;
    auto* page = new TestPage(0);
    settings.AddPage(page);
    settings.AddPage(nullptr);
    settings.PreparePages();

    // Before the sheet is initialized the page takes any sheet's dialog.
    HWND stranger = Sheet(0);
    HWND strangerPage = PageDialog(stranger);
    EXPECT_TRUE(page->MatchWindow(strangerPage, WM_INITDIALOG, 0, 0));
    settings.DeletePages();

    page = new TestPage(0);
    settings.AddPage(page);
    settings.PreparePages();
    HWND own = Sheet(0);
    // The pre-create call has no window; the initialized call binds the sheet by caption.
    EXPECT_EQ(SharedPropSheetCallback(nullptr, 2, 0), 0);
    EXPECT_EQ(SharedPropSheetCallback(own, PSCB_INITIALIZED, 0), 1);
    EXPECT_EQ(settings.Window(), own);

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
        settings.AddPage(kept);
    }
    // The sheet's end does not delete its pages.
    EXPECT_EQ(deleted, 2);
    delete kept;
    EXPECT_EQ(deleted, 3);
}

} // namespace
