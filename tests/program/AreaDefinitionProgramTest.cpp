// Defining an area in the running program: the Define Area sheet opened
// from the menu, its sub-categories, a kept name, the area to subtract from
// and the outline made the code's default; the data files written then are
// what the program shows after a restart.
#include "tests/program/ProgramFixture.h"
#include "tests/program/SheetInProgram.h"

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/ADC_Name.h"
#include "dialogs/ADC_StylePages.h"
#include "dialogs/AreaNameLists.h"
#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "document/ObjectHolder.h"
#include "sketch/Sketch.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "data/ProgramRegistry.h"
#include "data/SketchSettings.h"
#include "platform/dialog.h"
#include "platform/registry.h"
#include "platform/strings.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD DefineAreaCommand = 40026;
constexpr WORD LineCommand = 40022;
constexpr WORD PreferencesCommand = 40009;
constexpr WORD SaveAsCommand = 40006;
constexpr int DefineTab = 0;
constexpr int NameTab = 1;
constexpr int PropertiesTab = 2;
constexpr int DisplayTab = 3;

std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

class AreaDefinitionInProgram : public SheetInProgram {
protected:
    // The sheet of sub-categories over the one given.
    HWND NestedOver(HWND main, HWND outer)
    {
        const auto deadline = Clock::now() + Patience;
        while (Clock::now() < deadline) {
            const Snapshot shot = TakeSnapshot(main);
            for (const ProbeWindow& w : shot.windows)
                if (w.parent == 0 && w.text == "Define Area" && w.handle != reinterpret_cast<std::uintptr_t>(outer))
                    return reinterpret_cast<HWND>(w.handle);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return nullptr;
    }

    // Define Area from the menu, GLA chosen and OK pressed into its floors,
    // GLA1 chosen there and OK on to its Name tab; the sheet of the floors,
    // null when it did not come.
    HWND DefineFirstFloor(HWND main, HWND& outer)
    {
        Command(main, DefineAreaCommand);
        outer = WaitForWindow(nullptr, u"Define Area");
        if (!outer)
            return nullptr;
        TapControl(main, outer, "BUTTON", IDOK);
        HWND nested = NestedOver(main, outer);
        if (nested)
            TapControl(main, nested, "BUTTON", IDOK);
        return nested;
    }

    std::filesystem::path ProgramFile(const char* name)
    {
        return device_.Host(std::string("Program Files/Velumar/") + name);
    }
};

TEST_F(AreaDefinitionInProgram, AnAreaDefinedWithItsStyleAsTheDefaultComesBackAfterARestart)
{
    MarkRunBefore();
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    settings.perDeviceAreaDisplay = 1;
    settings.SaveToRegistry();
    WriteAreaNames(UserAreaNamesValue, {u"Kitchen", u"Den"});
    WriteSketch(u"\\My Documents\\Two.vn3");

    pid_t program = Start({"\\My Documents\\Two.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    // GLA is chosen; OK leads into its floors, GLA1 chosen there.
    HWND outer = nullptr;
    HWND nested = DefineFirstFloor(main, outer);
    ASSERT_NE(nested, nullptr);
    // The name from the kept names, by the keys (each to the window that
    // has the focus when it comes); the garage to subtract from.
    Key(main, VK_TAB);
    Key(main, VK_DOWN);
    Key(main, VK_DOWN);
    EXPECT_EQ(TextOf(main, nested, "CAPEDIT", ADC_Name::NameEdit), "Kitchen");
    TapControl(main, nested, "BUTTON", ADC_Name::AutoSubtract, TapAt::Mark);
    // The outline four wide, the code's default from now on.
    TapTab(main, nested, PropertiesTab);
    EXPECT_EQ(TextOf(main, nested, "EDIT", ADC_StylePage::WidthEdit), "2");
    TapControl(main, nested, "msctls_updown32", ADC_StylePage::WidthSpin, TapAt::Top);
    TapControl(main, nested, "msctls_updown32", ADC_StylePage::WidthSpin, TapAt::Top);
    EXPECT_EQ(TextOf(main, nested, "EDIT", ADC_StylePage::WidthEdit), "4");
    TapControl(main, nested, "BUTTON", ADC_Properties::SaveAsDefault, TapAt::Mark);
    // This device shows the code three wide.
    TapTab(main, nested, DisplayTab);
    TapControl(main, nested, "msctls_updown32", ADC_StylePage::WidthSpin, TapAt::Top);
    EXPECT_EQ(TextOf(main, nested, "EDIT", ADC_StylePage::WidthEdit), "3");
    TapControl(main, nested, "BUTTON", ADC_Override::ApplyButton);
    TapControl(main, nested, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(outer));

    VNFile_DATFile table;
    ASSERT_EQ(ReadAreaCodeTable(ReadHostFile(ProgramFile("VNWDDA1.DAT")), table), DataFileStatus::Read);
    const VNFILE_DAT_MEMBER* floor = FindDefinition(table.Members(), "GLA1");
    ASSERT_NE(floor, nullptr);
    EXPECT_DOUBLE_EQ(floor->lineWidth, 4.0 / 6.0);
    EXPECT_NE(FindDefinition(table.Members(), "CUST"), nullptr);
    AreaAttributeMap::Entries display;
    ASSERT_EQ(ReadAreaAttributes(ReadHostFile(ProgramFile("PNWDDA1.DAT")), display), DataFileStatus::Read);
    ASSERT_EQ(display.count("GLA1"), 1u);
    EXPECT_EQ(display["GLA1"].pen.width, 3);
    std::vector<std::u16string> kept;
    ReadAreaNames(UserAreaNamesValue, kept);
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"Kitchen", u"Den"})) << "a kept name is not kept twice";
    // The area the sheet started is abandoned, and the sketch left unsaved.
    Key(main, VK_ESCAPE);
    HWND abandon = WaitForWindow(nullptr, u"Abandon area?");
    ASSERT_NE(abandon, nullptr);
    Answer(abandon, IDYES);
    ASSERT_TRUE(WaitUntilGone(abandon));
    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, IDNO);
    ASSERT_EQ(WaitForExit(program), 0);

    // After a restart GLA1 comes with the saved outline and display width.
    program = Start({"\\My Documents\\Two.vn3"});
    main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    nested = DefineFirstFloor(main, outer);
    ASSERT_NE(nested, nullptr);
    TapTab(main, nested, PropertiesTab);
    EXPECT_EQ(TextOf(main, nested, "EDIT", ADC_StylePage::WidthEdit), "4");
    TapTab(main, nested, DisplayTab);
    EXPECT_EQ(TextOf(main, nested, "EDIT", ADC_StylePage::WidthEdit), "3");
    TapControl(main, nested, "BUTTON", IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(outer));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// The name typed on the Name page stops where an area's name ends: the area
// drawn and the kept names take what the field shows.
TEST_F(AreaDefinitionInProgram, ATypedNameIsKeptAsTheFieldShowsIt)
{
    pid_t program = 0;
    HWND main = StartOnSketch(u"Two", program);
    ASSERT_NE(main, nullptr);
    HWND outer = nullptr;
    HWND nested = DefineFirstFloor(main, outer);
    ASSERT_NE(nested, nullptr);
    Type(main, "GREAT ROOM OVER GARAGE");
    const std::string shown = TextOf(main, nested, "CAPEDIT", ADC_Name::NameEdit);
    EXPECT_EQ(shown.size(), 19u) << shown;
    TapControl(main, nested, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(outer));
    Type(main, "\r30>\r40^\r30<\r40v\r");
    ExitAnswering(main, program, IDYES);

    SKETCH saved(nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(saved.Open(u"\\My Documents\\Two.vn3"), 1);
    LLIST areas;
    saved.Components()->world->Holder()->ListAreas(areas);
    ASSERT_EQ(areas.Count(), 3);
    const auto& drawn = *static_cast<AREA_CONTAINER*>(areas.Last());
    EXPECT_EQ(Utf16ToUtf8(DefinitionText(drawn.Member().GetDefinition()->name)), shown);
    std::vector<std::u16string> kept;
    ReadAreaNames(UserAreaNamesValue, kept);
    EXPECT_EQ(kept, std::vector<std::u16string>{Utf8ToUtf16(shown)});
}

// Define Area asked for while a line is being drawn is refused with a
// notice; once the line tool is gone, D opens the sheet again.
TEST_F(AreaDefinitionInProgram, DefineAreaRefusedWhileAnotherToolIsOpenCanBeAskedForAgain)
{
    MarkRunBefore();
    Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    TapControl(main, sheet, "BUTTON", IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(sheet));

    Command(main, LineCommand);
    TakeSnapshot(main);
    Key(main, 'D');
    HWND notice = WaitForWindow(nullptr, u"Notice");
    ASSERT_NE(notice, nullptr);
    Answer(notice, IDOK);
    ASSERT_TRUE(WaitUntilGone(notice));
    // Esc ends the line tool before its first point.
    Key(main, VK_ESCAPE);
    TakeSnapshot(main);
    for (const char* how : {"by the key D", "by F4"}) {
        SCOPED_TRACE(how);
        Key(main, std::string_view(how) == "by F4" ? VK_F4 : 'D');
        sheet = WaitForWindow(nullptr, u"Define Area");
        ASSERT_NE(sheet, nullptr);
        TapControl(main, sheet, "BUTTON", IDCANCEL);
        ASSERT_TRUE(WaitUntilGone(sheet));
    }
}

// A new sketch asks for its first area's definition by itself, and "D"
// asks again once that sheet is gone.
TEST_F(AreaDefinitionInProgram, ANewSketchOpensDefineAreaByItself)
{
    MarkRunBefore();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    for (const char* how : {"by itself", "by the key D"}) {
        SCOPED_TRACE(how);
        if (std::string_view(how) != "by itself")
            Key(main, 'D');
        HWND sheet = WaitForWindow(nullptr, u"Define Area");
        ASSERT_NE(sheet, nullptr);
        TapControl(main, sheet, "BUTTON", IDCANCEL);
        ASSERT_TRUE(WaitUntilGone(sheet));
    }
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// D pressed just before a dialog or a menu opens: the sheet's opening waits
// for it and comes once it is closed, never over it, and the dialog goes at
// its OK (a save is written then).
TEST_F(AreaDefinitionInProgram, DefineAreaAskedForJustBeforeADialogComesAfterIt)
{
    pid_t program = -1;
    HWND main = StartOnSketch(u"Two", program);
    ASSERT_NE(main, nullptr);
    const auto tapFileMenu = [&] {
        const Snapshot shot = TakeSnapshot(main);
        for (const ProbeWindow& w : shot.windows)
            if (w.className == "ToolbarWindow32" && w.parent == 0)
                Tap(main, w.rect.left + 8, (w.rect.top + w.rect.bottom) / 2);
    };
    const struct {
        const char* name;
        WORD command;
        const char16_t* className;
        const char16_t* caption;
    } dialogs[] = {{"File, Save As", SaveAsCommand, nullptr, u"Save As"},
                   {"Preferences", PreferencesCommand, nullptr, u"Preferences"},
                   {"the File menu", 0, u"PopupMenu", nullptr}};
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.name);
        Key(main, 'D');
        if (c.command)
            Command(main, c.command);
        else
            tapFileMenu();
        HWND dialog = WaitForWindow(c.className, c.caption);
        ASSERT_NE(dialog, nullptr);
        // Long past the sheet's delay.
        WaitUntil([] { return false; }, std::chrono::milliseconds(600));
        EXPECT_EQ(TakeSnapshot(main).FindByText("Define Area"), nullptr) << "the sheet opened while it was open";
        if (c.command == SaveAsCommand)
            EnterName(main, dialog, "after.vn3");
        if (c.command)
            Answer(dialog, IDOK);
        else
            Key(main, VK_ESCAPE);
        ASSERT_TRUE(WaitUntilGone(dialog));
        HWND sheet = WaitForWindow(nullptr, u"Define Area");
        ASSERT_NE(sheet, nullptr);
        TapControl(main, sheet, "BUTTON", IDCANCEL);
        ASSERT_TRUE(WaitUntilGone(sheet));
    }
    EXPECT_TRUE(std::filesystem::exists(device_.Host("My Documents/after.vn3")));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

// F1 opens the help where the page shown is explained: the outline pages at
// how areas look, the other pages and the Preferences at the contents.
TEST_F(AreaDefinitionInProgram, HelpOnEachPageOfASheetOpensWhereThatPageIsExplained)
{
    MarkRunBefore();
    ChangeSettings([](SKETCH_SETTINGS& s) { s.perDeviceAreaDisplay = 1; });
    WriteSketch(u"\\My Documents\\Two.vn3");
    const pid_t program = Start({"\\My Documents\\Two.vn3"}, {HelpViewerStandIn()});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");

    std::vector<std::string> expected;
    const auto help = [&](const char* anchor) {
        Key(main, VK_F1);
        expected.push_back(ShippedHelpAddress(anchor));
        ASSERT_TRUE(WaitUntil([&] { return OpenedInViewer().size() >= expected.size(); })) << anchor;
        EXPECT_EQ(OpenedInViewer().back(), expected.back());
    };
    Command(main, DefineAreaCommand);
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    const struct {
        int tab;
        const char* anchor;
    } pages[] = {{DefineTab, "Main_Contents"},
                 {PropertiesTab, "DisplaySettings"},
                 {NameTab, "Main_Contents"},
                 {DisplayTab, "DisplaySettings"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.tab);
        if (page.tab != DefineTab)
            TapTab(main, sheet, page.tab);
        help(page.anchor);
    }
    TapControl(main, sheet, "BUTTON", IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(sheet));

    Command(main, PreferencesCommand);
    sheet = WaitForWindow(nullptr, u"Preferences");
    ASSERT_NE(sheet, nullptr);
    help("Main_Contents");
    TapControl(main, sheet, "BUTTON", IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(sheet));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
    EXPECT_EQ(OpenedInViewer(), expected) << "each F1 opens the help once";
}
