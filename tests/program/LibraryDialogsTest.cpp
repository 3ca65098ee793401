// The Text Library and the Symbols browser in the running program: reached
// from the Draw menu and the text favourites' pop-up, their libraries saved
// at once, a chosen symbol taken into the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "data/IconFavorites.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "dialogs/DialogLaunchers.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "formats/DesktopBlock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "sketch/Sketch.h"
#include "tests/data/SymbolFiles.h"
#include "tests/program/ProgramFixture.h"
#include "tests/program/TextInk.h"
#include "views/MainWindow.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD TextLibraryCommand = 40024;
constexpr WORD SymbolCommand = 40044;
constexpr int AddButton = 1068;
constexpr int DeleteButton = 1070;
// The rows' text: the dialog's font, 8 points.
constexpr LONG ListTextHeight = -10;

class LibraryDialogsTest : public ProgramFixture {
protected:
    // The symbol files and the text library the program finds.
    void InstallLibraries()
    {
        MarkRunBefore();
        // The new sketch opens no Define Area of its own over the dialogs.
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        settings.defineAreaOnCreation = 0;
        settings.SaveToRegistry();
        ReplaceSymbols(ProgramFolder() / "Icons", "Doors/d.vnp", SymbolFile({"A", "B"}));
        WriteFileBelow(ProgramFolder(), "TextLib.dat",
                       WriteTextLibrary({{TextEntry::Plain, u"Bath"}, {TextEntry::Favourite, u"Kitchen"}}));
    }

    // Draw > Text Library; its dialog, null when it did not come.
    HWND OpenTextLibrary(HWND main)
    {
        Command(main, TextLibraryCommand);
        return WaitForWindow(nullptr, u"Text Library");
    }

    std::filesystem::path ProgramFolder() const { return device_.Host("Program Files/Velumar"); }

    std::string ReadProgramFile(const char* name) const
    {
        std::ifstream in(ProgramFolder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A tap inside the window's lower part, where no row is.
    void TapBelowRows(HWND target, const Snapshot& shot, const char* className)
    {
        const ProbeWindow* control = shot.Find(className);
        ASSERT_NE(control, nullptr);
        Tap(target, (control->rect.left + control->rect.right) / 2, control->rect.bottom - 6);
    }

    // Quickly, as a person types: no key waits for the one before.
    void Type(HWND target, std::string_view keys)
    {
        for (char key : keys)
            Key(target, static_cast<BYTE>(key));
    }
};

TEST_F(LibraryDialogsTest, DrawSymbolOpensTheBrowserWhoseCheckBoxesAreSavedAtOnce)
{
    InstallLibraries();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);

    Command(main, SymbolCommand);
    HWND browser = WaitForWindow(nullptr, u"Symbols");
    ASSERT_NE(browser, nullptr);
    TapBelowRows(browser, TakeSnapshot(browser), "SysTreeView32");
    // The folder, opened; its second symbol, checked with the space key.
    for (BYTE key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_SPACE})
        Key(browser, key);
    const Snapshot shown = TakeSnapshot(browser);
    const ProbeWindow* tree = shown.Find("SysTreeView32");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->visible);
    Answer(browser, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(browser));

    IconFavorites saved;
    ASSERT_EQ(saved.ReadFrom(ReadProgramFile("Icons/IconFavorites.dat")), DataFileStatus::Read);
    const std::vector<IconFavorite>& favourites = saved.Favorites();
    const auto named = [&](const char16_t* name) {
        return std::any_of(favourites.begin(), favourites.end(), [&](const IconFavorite& f) { return f.name == name; });
    };
    EXPECT_TRUE(named(u"B"));
    EXPECT_FALSE(named(u"A"));

    // A second browser of the run opens at once; OK with no symbol chosen
    // places nothing.
    Command(main, SymbolCommand);
    browser = WaitForWindow(nullptr, u"Symbols");
    ASSERT_NE(browser, nullptr);
    Answer(browser, IDOK);
    ASSERT_TRUE(WaitUntilGone(browser));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

TEST_F(LibraryDialogsTest, TheTextLibraryOpensFromTheMenuAndTheFavouritesPopUpAndSavesAtOnce)
{
    InstallLibraries();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);

    // Draw > Text Library: the text typed (capitalised) and added.
    HWND library = OpenTextLibrary(main);
    ASSERT_NE(library, nullptr);
    Type(library, "PORCH");
    Answer(library, AddButton);
    Answer(library, IDOK);
    ASSERT_TRUE(WaitUntilGone(library));
    std::list<TextEntry> entries;
    ASSERT_EQ(ReadTextLibrary(ReadProgramFile("TextLib.dat"), entries), DataFileStatus::Read);
    EXPECT_EQ(entries, (std::list<TextEntry>{{TextEntry::Plain, u"Bath"},
                                             {TextEntry::Favourite, u"Kitchen"},
                                             {TextEntry::Plain, u"Porch"}}));

    // T shows the favourites; its "Edit" opens the Text Library again.
    Key(main, 'T');
    const Snapshot menu = TakeSnapshot(main);
    ASSERT_NE(menu.Find("PopupMenu"), nullptr);
    Key(main, VK_DOWN);
    Key(main, VK_DOWN);
    Key(main, VK_RETURN);
    library = WaitForWindow(nullptr, u"Text Library");
    ASSERT_NE(library, nullptr);
    Answer(library, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(library));
    // The text accepted first hangs in the sketch, which asks to be saved.
    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, IDNO);
    EXPECT_EQ(WaitForExit(program), 0);
}

// A library not in text order: a ticked box sorts the list with the
// library, so that Delete then removes the row the user tapped.
TEST_F(LibraryDialogsTest, DeleteRemovesTheRowTappedAfterABoxSortedTheList)
{
    InstallLibraries();
    WriteFileBelow(ProgramFolder(), "TextLib.dat",
                   WriteTextLibrary({{TextEntry::Plain, u"Zeta"}, {TextEntry::Plain, u"Mango"},
                                     {TextEntry::Plain, u"Apple"}}));
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    HWND library = OpenTextLibrary(main);
    ASSERT_NE(library, nullptr);
    // Zeta, the first row, ticked with the keys once a tap below the rows
    // gave the list the focus.
    TapBelowRows(library, TakeSnapshot(library), "SysListView32");
    Key(library, VK_DOWN);
    Key(library, VK_SPACE);
    // Apple tapped where the list shows it (which ticks it too).
    const Snapshot sorted = TakeSnapshot(library);
    const ProbeWindow* list = sorted.Find("SysListView32");
    ASSERT_NE(list, nullptr);
    const std::optional<POINT> apple = Where(sorted, list->rect, InkOf(u"Apple", ListTextHeight, RGB(255, 255, 255)));
    ASSERT_TRUE(apple.has_value());
    Tap(library, apple->x + 2, apple->y + 2);
    Answer(library, DeleteButton);
    HWND confirm = WaitForWindow(nullptr, u"Confirm.");
    ASSERT_NE(confirm, nullptr);
    Answer(confirm, IDYES);
    ASSERT_TRUE(WaitUntilGone(confirm));
    Answer(library, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(library));

    std::list<TextEntry> entries;
    ASSERT_EQ(ReadTextLibrary(ReadProgramFile("TextLib.dat"), entries), DataFileStatus::Read);
    EXPECT_EQ(entries, (std::list<TextEntry>{{TextEntry::Plain, u"Mango"}, {TextEntry::Favourite, u"Zeta"}}));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// A text library of a newer version is refused with its message at the
// start and left as it is; the first change made in the Text Library says
// that it cannot be kept, the next says nothing more.
TEST_F(LibraryDialogsTest, ChangesToANewerTextLibraryAreSaidOnceNotToBeKept)
{
    InstallLibraries();
    std::string newer = WriteTextLibrary({{TextEntry::Plain, u"Loft"}});
    newer[0] = 3; // the version
    WriteFileBelow(ProgramFolder(), "TextLib.dat", newer);
    const pid_t program = Start({});
    HWND refused = WaitForWindow(nullptr, u"Error");
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(TakeSnapshot(refused).FindByText("Incompatible text library file version."), nullptr);
    Answer(refused, IDOK);
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);

    HWND library = OpenTextLibrary(main);
    ASSERT_NE(library, nullptr);
    Type(library, "ATTIC");
    Answer(library, AddButton);
    HWND lost = WaitForWindow(nullptr, u"Error");
    ASSERT_NE(lost, nullptr);
    const std::string notKept = "The text library file \"\\Program Files\\Velumar\\TextLib.dat\" is of a newer "
                                "version and is left as it is. Your changes cannot be kept.";
    EXPECT_NE(TakeSnapshot(lost).FindByText(notKept), nullptr);
    Answer(lost, IDOK);
    ASSERT_TRUE(WaitUntilGone(lost));
    Type(library, "LOFT");
    Answer(library, AddButton);
    TakeSnapshot(library);
    EXPECT_EQ(FindWindowW(nullptr, u"Error"), nullptr) << "said once";
    Answer(library, IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(library));
    EXPECT_EQ(ReadProgramFile("TextLib.dat"), newer);
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// Run in this process, so that the document can be looked at: the program's
// main frame on a device of its own.
class LibraryDocumentTest : public LibraryDialogsTest {
protected:
    void TearDown() override
    {
        SetModalScript({});
        if (frame_ && frame_->Window())
            DestroyWindow(frame_->Window());
        frame_.reset();
        InstallDocumentDialogs(nullptr);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        LibraryDialogsTest::TearDown();
    }

    std::unique_ptr<MainWindow> frame_;
};

TEST_F(LibraryDocumentTest, ASymbolChosenInTheBrowserIsTakenIntoTheDocument)
{
    InstallLibraries();
    InstallDocumentDialogs(&ProgramDialogs());
    frame_ = std::make_unique<MainWindow>(MainWindow::ClassName, MainWindow::WindowName);
    ASSERT_EQ(frame_->Initialise(GetModuleHandleW(nullptr), SW_SHOW), 1);
    std::u16string caption;
    SetModalScript([&](HWND dialog) {
        WCHAR text[32] = {};
        GetWindowTextW(dialog, text, 32);
        caption = text;
        HWND tree = GetDlgItem(dialog, 1164);
        SetFocus(tree);
        for (WPARAM key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN})
            SendMessageW(tree, WM_KEYDOWN, key, 0);
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    SendMessageW(frame_->Window(), WM_COMMAND, SymbolCommand, 0);
    SetModalScript({});
    EXPECT_EQ(caption, u"Symbols");
    SKETCH* document = frame_->View().GetDocument();
    ASSERT_NE(document, nullptr);
    VNF_OBJECT_TG_BLOCK_OBJECT block;
    ASSERT_TRUE(document->Components()->world->Holder()->FindBlock(u"B", block));
    EXPECT_DOUBLE_EQ(block.header.baseX, 10.0);
    EXPECT_FALSE(document->Components()->world->Holder()->FindBlock(u"A", block));
}

} // namespace
