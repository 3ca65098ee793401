// The File menu of the running program: its file dialogs driven from here
// as the user drives them (a name typed into the name field, a type chosen,
// OK), its questions answered as a tap on their buttons would.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SketchSettings.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "formats/DesktopSketch.h"
#include "formats/FileStream.h"
#include "formats/SketchFile.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "tests/document/StoreFixture.h"
#include "tests/program/ProgramFixture.h"
#include "tests/program/TextInk.h"
#include "tests/support/LabelFlood.h"

namespace {

namespace Command {
constexpr WORD New = 40003;
constexpr WORD Open = 40004;
constexpr WORD Save = 40005;
constexpr WORD SaveAs = 40006;
constexpr WORD Exit = 40007;
constexpr WORD Import = 40043;
} // namespace Command

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The desktop version a sketch file was written in; 0 when it cannot be read.
int DesktopVersion(const std::u16string& devicePath)
{
    FileInStream in(devicePath);
    VNFile_VN2File file;
    if (!in.IsOpen() || ReadSketchFile(in, file) != SketchFileResult::kRead)
        return 0;
    return file.header.fileVersion;
}

// A folder nothing can be written into, while the object lives: its write
// bits cleared and, for the superuser, who ignores them, made immutable.
class LockedFolder {
public:
    explicit LockedFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        ::chmod(folder_.c_str(), 0555);
        if (::geteuid() == 0)
            immutable_ = SetImmutable(true);
    }
    ~LockedFolder()
    {
        if (immutable_)
            SetImmutable(false);
        ::chmod(folder_.c_str(), 0755);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Holds() const
    {
        const std::filesystem::path trial = folder_ / "trial";
        const int descriptor = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return true;
        ::close(descriptor);
        ::unlink(trial.c_str());
        return false;
    }

private:
    bool SetImmutable(bool on) const
    {
        const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        return done;
    }

    std::filesystem::path folder_;
    bool immutable_ = false;
};

class FileCommandsTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MarkRunBefore();
        std::filesystem::create_directories(device_.Host("My Documents/Vorn"));
        // No area-definition sheet after New or at the start, unless a test
        // asks for it.
        DefineAreaOnCreation(false);
    }

    void DefineAreaOnCreation(bool on)
    {
        ChangeSettings([on](SKETCH_SETTINGS& settings) { settings.defineAreaOnCreation = on ? 1 : 0; });
    }

    HWND StartWith(const std::vector<std::string>& arguments, const std::u16string& title)
    {
        program_ = Start(arguments);
        HWND main = WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        if (main) {
            EXPECT_EQ(WaitForText(main, title), title);
        }
        return main;
    }

    void ExitProgram(HWND main)
    {
        Command(main, Command::Exit);
        EXPECT_EQ(WaitForExit(program_), 0);
    }

    // The dialog of the caption that holds the item, once it is shown.
    HWND WaitForDialog(HWND main, std::string_view caption, long itemId)
    {
        HWND dialog = ProgramDriver::WaitForDialog(main, caption, itemId);
        if (!dialog)
            ADD_FAILURE() << "no dialog \"" << caption << "\"";
        return dialog;
    }

    HWND WaitForFileDialog(HWND main, std::string_view caption) { return WaitForDialog(main, caption, edt1); }
    HWND WaitForMessage(HWND main, std::string_view caption)
    {
        return WaitForDialog(main, caption, IDC_MESSAGEBOX_TEXT);
    }

    // Whether the sketch has changes to save: Open asks about them before
    // its dialog. Either is cancelled.
    bool StillToSave(HWND main)
    {
        Command(main, Command::Open);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const Snapshot shot = TakeSnapshot(main);
            const ProbeWindow* question = shot.FindDialog("Save?", IDC_MESSAGEBOX_TEXT);
            const ProbeWindow* dialog = question ? question : shot.FindDialog("Open", edt1);
            if (dialog) {
                Answer(HandleOf(*dialog), IDCANCEL);
                EXPECT_TRUE(WaitUntilGone(HandleOf(*dialog)));
                return question != nullptr;
            }
        }
        ADD_FAILURE() << "Open neither asked nor showed its dialog";
        return false;
    }

    // The messages of the caption the program shows until it is idle, each
    // answered with OK; their texts.
    std::vector<std::string> MessagesTold(HWND main, std::string_view caption)
    {
        std::vector<std::string> told;
        for (int step = 0; step < 10; ++step) {
            const Snapshot shot = TakeSnapshot(main);
            const ProbeWindow* message = shot.FindDialog(caption, IDC_MESSAGEBOX_TEXT);
            if (!message)
                break;
            told.push_back(ItemText(main, HandleOf(*message), IDC_MESSAGEBOX_TEXT));
            Answer(HandleOf(*message), IDOK);
            EXPECT_TRUE(WaitUntilGone(HandleOf(*message)));
        }
        return told;
    }

    // Imports the sketch of the name from "\My Documents\Vorn".
    void Import(HWND main, std::string_view name)
    {
        Command(main, Command::Import);
        HWND dialog = WaitForFileDialog(main, "Open");
        ASSERT_NE(dialog, nullptr);
        EnterName(main, dialog, name);
        Answer(dialog, IDOK);
        EXPECT_TRUE(WaitUntilGone(dialog));
    }

    void FailEachFileOfASaveAt(DWORD point);

    pid_t program_ = -1;
};

} // namespace

TEST_F(FileCommandsTest, OpenReadsTheSketchChosenInTheDialog)
{
    WriteSketch(u"\\My Documents\\Vorn\\two.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\pocket.pvn");
    WriteSketch(u"\\My Documents\\Vorn\\older.vnf");
    HWND main = StartWith({}, u"Vorn - Page 1:1");
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        std::u16string title;
    };
    const Case cases[] = {{"two.vn3", u"Vorn - two - Page 1:1"},
                          {"pocket.pvn", u"Vorn - pocket - Page 1:1"},
                          {"older.vnf", u"Vorn - older - Page 1:1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command(main, Command::Open);
        HWND dialog = WaitForFileDialog(main, "Open");
        ASSERT_NE(dialog, nullptr);
        EnterName(main, dialog, c.name);
        Answer(dialog, IDOK);
        EXPECT_EQ(WaitForText(main, c.title), c.title);
    }
    ExitProgram(main);
}

// A crafted pocket sketch of one rectangle whose labels are 40,000 label
// records is refused at once as damaged; the sketch that was open stays, and
// the program goes on opening sketches.
TEST_F(FileCommandsTest, ASketchFloodedWithLabelsIsRefusedAtOnce)
{
    device_.WriteFile("My Documents/Vorn/flood.pvn", LabelFloodSketch(40000, LabelFlood::DistinctLabels));
    device_.WriteFile("My Documents/Vorn/same.pvn", LabelFloodSketch(40000, LabelFlood::OneLabel));
    WriteSketch(u"\\My Documents\\Vorn\\two.vn3");
    HWND main = StartWith({"\\My Documents\\Vorn\\two.vn3"}, u"Vorn - two - Page 1:1");
    ASSERT_NE(main, nullptr);
    for (const char* name : {"flood.pvn", "same.pvn"}) {
        SCOPED_TRACE(name);
        Command(main, Command::Open);
        HWND dialog = WaitForFileDialog(main, "Open");
        ASSERT_NE(dialog, nullptr);
        EnterName(main, dialog, name);
        Answer(dialog, IDOK);
        HWND error = WaitForWindow(nullptr, u"Error");
        ASSERT_NE(error, nullptr) << "no answer within " << Patience.count() << " s";
        EXPECT_EQ(ItemText(main, error, IDC_MESSAGEBOX_TEXT), "The file is damaged and cannot be opened.");
        Answer(error, IDOK);
        EXPECT_TRUE(WaitUntilGone(error));
        EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, "Vorn - two - Page 1:1");
    }
    Command(main, Command::New);
    EXPECT_EQ(WaitForText(main, u"Vorn - Page 1:1"), u"Vorn - Page 1:1");
    Command(main, Command::Open);
    HWND dialog = WaitForFileDialog(main, "Open");
    ASSERT_NE(dialog, nullptr);
    EnterName(main, dialog, "two.vn3");
    Answer(dialog, IDOK);
    EXPECT_EQ(WaitForText(main, u"Vorn - two - Page 1:1"), u"Vorn - two - Page 1:1");
    ExitProgram(main);
}

// What the program will not do it says in a message and leaves undone: an
// object's properties with nothing selected, a save over a read-only file.
// The area names of the session are forgotten at the exit.
TEST_F(FileCommandsTest, WhatCannotBeDoneIsSaidAndLeftUndone)
{
    constexpr WORD ObjectProperties = 40012;
    const std::u16string path = u"\\My Documents\\Vorn\\kept.vn3";
    WriteSketch(path);
    const std::string before = FileBytes(device_.Host("My Documents/Vorn/kept.vn3"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    SetProgramText(u"SessionAreaNames", u"Den");
    HWND main = StartWith({Narrow(path)}, u"Vorn - kept - Page 1:1");
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        WORD command;
        std::string_view caption;
        std::string text;
    };
    const Case cases[] = {
        {"Object Properties", ObjectProperties, "Notice", "Please select an object to edit."},
        {"Save", Command::Save, "Save Failed", "The file is read only and can not be overwritten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command(main, c.command);
        HWND message = WaitForMessage(main, c.caption);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(ItemText(main, message, IDC_MESSAGEBOX_TEXT), c.text);
        Answer(message, IDOK);
        EXPECT_TRUE(WaitUntilGone(message));
    }
    EXPECT_EQ(FileBytes(device_.Host("My Documents/Vorn/kept.vn3")), before);
    ExitProgram(main);
    EXPECT_FALSE(HasProgramValue(u"SessionAreaNames"));
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// With only a storage card, AutoSave asks before it puts the backup copy
// there; a sketch opened from the backups is not copied onto itself.
TEST_F(FileCommandsTest, AutoSaveAsksBeforeUsingTheCardAndKeepsABackupFromItself)
{
    // The probe lists each line break as a space.
    const std::string question =
        "NOTE: This prompt can be disabled in Preferences.    AutoSave has detected that a removable storage card "
        "is the only persistent memory available onto which a backup of this file can be made.    Do you want "
        "Velumar to place a backup copy of this sketch in the Vorn Backups folder on the removable storage card?";
    ChangeSettings([](SKETCH_SETTINGS& settings) {
        settings.allowAutoSaveToStore = 1;
        settings.confirmAutoSaveToCard = 1;
    });
    std::filesystem::create_directories(device_.Host("Storage Card"));
    const std::filesystem::path backup = device_.Host("Storage Card/Vorn Backups/plan.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\plan.vn3");
    HWND main = StartWith({"\\My Documents\\Vorn\\plan.vn3"}, u"Vorn - plan - Page 1:1");
    ASSERT_NE(main, nullptr);
    const auto saveAnswering = [&](int answer) {
        Command(main, Command::Save);
        HWND asked = WaitForMessage(main, "AutoSave");
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(ItemText(main, asked, IDC_MESSAGEBOX_TEXT), question);
        Answer(asked, answer);
        EXPECT_TRUE(WaitUntilGone(asked));
        Settle(main);
    };
    saveAnswering(IDNO);
    EXPECT_FALSE(std::filesystem::exists(backup));
    saveAnswering(IDYES);
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(FileBytes(backup), FileBytes(device_.Host("My Documents/Vorn/plan.vn3")));
    ExitProgram(main);

    // The backup made writable again, opened and saved in place.
    const std::u16string copy = u"\\Storage Card\\Vorn Backups\\plan.vn3";
    ASSERT_TRUE(SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL));
    main = StartWith({Narrow(copy)}, u"Vorn - plan - Page 1:1");
    ASSERT_NE(main, nullptr);
    saveAnswering(IDYES);
    HWND failed = WaitForMessage(main, "AutoSave failed.");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(ItemText(main, failed, IDC_MESSAGEBOX_TEXT),
              "The current file was loaded from the backup folder and can not be backed up.");
    Answer(failed, IDOK);
    EXPECT_TRUE(WaitUntilGone(failed));
    Settle(main);
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the sketch itself is still there";
    // The sketch is saved all the same: nothing to ask at the exit.
    ExitProgram(main);
}

// A sketch saved into the backup folder is not copied onto itself, which
// the user hears once for the sketch, not at every save; each save puts the
// sketch in its file, so nothing is left to save.
TEST_F(FileCommandsTest, ASketchSavedIntoTheBackupFolderIsSavedAndToldOnceThatItHasNoBackup)
{
    const std::string told = "The current file was loaded from the backup folder and can not be backed up.";
    ChangeSettings([](SKETCH_SETTINGS& settings) {
        settings.allowAutoSaveToStore = 1;
        settings.confirmAutoSaveToCard = 0;
    });
    std::filesystem::create_directories(device_.Host("Storage Card/Vorn Backups"));
    WriteSketch(u"\\My Documents\\Vorn\\other.vn3");
    HWND main = StartWith({}, u"Vorn - Page 1:1");
    ASSERT_NE(main, nullptr);
    const auto saveAsInBackups = [&](std::string_view name) {
        Command(main, Command::SaveAs);
        HWND dialog = WaitForFileDialog(main, "Save As");
        ASSERT_NE(dialog, nullptr);
        // After "My Documents", its "Vorn" and the card.
        ChooseEntry(main, dialog, cmb2, 3);
        EnterName(main, dialog, name);
        Answer(dialog, IDOK);
    };
    for (const std::string name : {"mine", "next"}) {
        SCOPED_TRACE(name);
        Import(main, "other.vn3");
        saveAsInBackups(name);
        EXPECT_EQ(MessagesTold(main, "AutoSave failed."), std::vector<std::string>{told});
        const std::string file = "Storage Card/Vorn Backups/" + name + ".vn3";
        ASSERT_TRUE(std::filesystem::exists(device_.Host(file)));
        EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, "Vorn - " + name + " - Page 1:1");
        EXPECT_FALSE(StillToSave(main));

        // Changed and saved again: saved, and nothing more to hear.
        Import(main, "other.vn3");
        const std::string before = device_.ReadFile(file);
        Command(main, Command::Save);
        EXPECT_EQ(MessagesTold(main, "AutoSave failed."), std::vector<std::string>{});
        EXPECT_NE(device_.ReadFile(file), before);
        EXPECT_FALSE(StillToSave(main));

        // The next sketch, unasked.
        Command(main, Command::New);
        EXPECT_EQ(WaitForText(main, u"Vorn - Page 1:1"), u"Vorn - Page 1:1");
    }
    ExitProgram(main);
}

// A desktop sketch that DuoGraph wrote is fitted to its page as it opens:
// the page shrinks round the drawing, which comes to its middle. The same
// sketch from another program opens as it was written.
TEST_F(FileCommandsTest, ASketchFromDuoGraphIsFittedToItsPageAsItOpens)
{
    const std::u16string path = u"\\My Documents\\Vorn\\duo.vn3";
    const auto outline = [&](bool fromDuoGraph) {
        WriteSketch(path, {{40, 30, u"GLA1"}});
        if (fromDuoGraph) {
            VNFile_VN2File root;
            {
                FileInStream in(path);
                EXPECT_EQ(ReadSketchFile(in, root), SketchFileResult::kRead);
            }
            root.header.createdBy.Set("DuoGraph");
            FileOutStream out(path);
            EXPECT_TRUE(WriteSketchFile(out, root) && out.Close());
        }
        HWND main = StartWith({Narrow(path)}, u"Vorn - duo - Page 1:1");
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* view = shot.Find("PVDrawWndCls");
        EXPECT_NE(view, nullptr);
        const RECT box = view ? shot.BoxOf([](COLORREF c) { return c == RGB(0, 0, 0); }, view->rect) : RECT{};
        const RECT place = view ? view->rect : RECT{};
        // Nothing changed: no question.
        ExitProgram(main);
        return std::pair{box, place};
    };
    const auto [plain, plainView] = outline(false);
    const auto [fitted, fittedView] = outline(true);
    ASSERT_GT(plain.right - plain.left, 20);
    EXPECT_GT(fitted.right - fitted.left, (plain.right - plain.left) * 3 / 2) << "larger on a smaller page";
    // In the middle, give or take the side labels.
    const auto offCentre = [](const RECT& box, const RECT& view) {
        return std::hypot((box.left + box.right - view.left - view.right) / 2.0,
                          (box.top + box.bottom - view.top - view.bottom) / 2.0);
    };
    EXPECT_LE(offCentre(fitted, fittedView), 12);
    EXPECT_GT(offCentre(plain, plainView), 20) << "written off the middle";
}

// A page image a save makes is signed at its foot, on the left, in Tahoma
// of a size that follows the page.
TEST_F(FileCommandsTest, APageImageIsSignedAtItsFoot)
{
    constexpr WORD SketchCenter = 40038;
    ChangeSettings([](SKETCH_SETTINGS& settings) { settings.exportPngs = 1; });
    WriteSketch(u"\\My Documents\\Vorn\\plan.vn3", {{40, 30, u"GLA1"}});
    HWND main = StartWith({"\\My Documents\\Vorn\\plan.vn3"}, u"Vorn - plan - Page 1:1");
    ASSERT_NE(main, nullptr);
    // The drawing in the middle, clear of the foot.
    Command(main, SketchCenter);
    Command(main, Command::Save);
    Settle(main);
    ExitProgram(main);

    Picture page;
    ASSERT_TRUE(ReadPng(device_.Host("My Documents/Vorn/plan-1.png"), page));
    const COLORREF white = RGB(255, 255, 255);
    const RECT ink = page.BoxOf([white](COLORREF c) { return c != white; },
                                RECT{0, page.height * 9 / 10, page.width / 2, page.height});
    ASSERT_LT(ink.left, ink.right) << "something at the foot";
    EXPECT_GE(ink.bottom, page.height - 2) << "on the bottom edge";
    bool found = false;
    for (LONG size = ink.bottom - ink.top - 2; size <= ink.bottom - ink.top + 8 && !found; ++size)
        found = Holds(page, ink, InkOf(u"Sketch by Velumar\u2122", -size, white));
    EXPECT_TRUE(found);
}

TEST_F(FileCommandsTest, SaveAsWritesTheTypeChosenAndItsExtensionFollows)
{
    struct Case {
        const char* what;
        std::u16string opened;
        int format;
        std::string proposed;
        int type;
        std::string renamed;
        bool warned;
        std::u16string saved;
        int version;
    };
    const Case cases[] = {
        {"older to newer", u"older.vn2", 24, "older.vn2", 0, "older.vn3", false, u"older.vn3", 32},
        {"newer to older, after the warning", u"newer.vn3", 32, "newer.vn3", 1, "newer.vn2", true, u"newer.vn2", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string folder = u"\\My Documents\\Vorn\\";
        WriteSketch(folder + c.opened, TwoAreas, c.format);
        const std::string name(c.opened.begin(), c.opened.end() - 4);
        const std::u16string title = u"Vorn - " + std::u16string(c.opened.begin(), c.opened.end() - 4) + u" - Page 1:1";
        HWND main = StartWith({"\\My Documents\\Vorn\\" + std::string(c.opened.begin(), c.opened.end())}, title);
        ASSERT_NE(main, nullptr);

        Command(main, Command::SaveAs);
        HWND dialog = WaitForFileDialog(main, "Save As");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ItemText(main, dialog, edt1), c.proposed);
        ChooseEntry(main, dialog, cmb1, c.type);
        EXPECT_EQ(ItemText(main, dialog, edt1), c.renamed);
        Answer(dialog, IDOK);
        if (c.warned) {
            HWND warning = WaitForDialog(main, "", MessageCheckBoxWnd::MessageText);
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(ItemText(main, warning, MessageCheckBoxWnd::MessageText),
                      "Warning:  Saving to a lower file version may affect some of the attributes associated with "
                      "newer features.");
            Answer(warning, IDOK);
        }
        // Once the program is idle again the save is done.
        EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, Narrow(title));
        EXPECT_EQ(DesktopVersion(folder + c.saved), c.version);
        EXPECT_EQ(DesktopVersion(folder + c.opened), c.format) << "the opened file stays";
        ExitProgram(main);
    }
}

TEST_F(FileCommandsTest, ASaveAsksBeforeItReplacesAnotherFile)
{
    struct Case {
        const char* what;
        std::string opened;
        std::u16string title;
        WORD command;
        std::string typed; // empty: the name proposed
        std::string target;
    };
    const Case cases[] = {
        {"Save As onto another file", "two.vn3", u"Vorn - two - Page 1:1", Command::SaveAs, "old", "old.vn3"},
        // The pocket sketch is remembered as "pocket.vn3", which is another file.
        {"Save of a pocket sketch whose desktop name is taken", "pocket.pvn", u"Vorn - pocket - Page 1:1",
         Command::Save, "", "pocket.vn3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSketch(u"\\My Documents\\Vorn\\" + std::u16string(c.opened.begin(), c.opened.end()));
        device_.WriteFile("My Documents/Vorn/" + c.target, "keep me");
        HWND main = StartWith({"\\My Documents\\Vorn\\" + c.opened}, c.title);
        ASSERT_NE(main, nullptr);

        Command(main, c.command);
        HWND dialog = WaitForFileDialog(main, "Save As");
        ASSERT_NE(dialog, nullptr);
        if (!c.typed.empty())
            EnterName(main, dialog, c.typed);
        for (const int answer : {IDNO, IDYES}) {
            Answer(dialog, IDOK);
            HWND question = WaitForMessage(main, "Save As");
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(ItemText(main, question, IDC_MESSAGEBOX_TEXT),
                      c.target + " already exists. Do you want to replace it?");
            Answer(question, answer);
            const Snapshot shot = TakeSnapshot(main);
            if (answer == IDNO) {
                EXPECT_EQ(device_.ReadFile("My Documents/Vorn/" + c.target), "keep me");
                EXPECT_NE(shot.FindDialog("Save As", edt1), nullptr) << "the dialog stays";
            }
        }
        const std::string name = c.target.substr(0, c.target.size() - 4);
        EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, "Vorn - " + name + " - Page 1:1");
        EXPECT_EQ(DesktopVersion(u"\\My Documents\\Vorn\\" + std::u16string(c.target.begin(), c.target.end())), 32);
        ExitProgram(main);
    }
}

TEST_F(FileCommandsTest, ASaveThatFailsSaysSoAndLosesNothing)
{
    std::filesystem::create_directories(device_.Host("My Documents/Locked"));
    WriteSketch(u"\\My Documents\\Locked\\two.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\other.vn3");
    const std::string before = device_.ReadFile("My Documents/Locked/two.vn3");
    HWND main = StartWith({"\\My Documents\\Locked\\two.vn3"}, u"Vorn - two - Page 1:1");
    ASSERT_NE(main, nullptr);
    Import(main, "other.vn3");

    LockedFolder locked(device_.Host("My Documents/Locked"));
    if (!locked.Holds())
        GTEST_SKIP() << "this file system lets the folder be written";
    Command(main, Command::Save);
    HWND failed = WaitForMessage(main, "Save Failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(ItemText(main, failed, IDC_MESSAGEBOX_TEXT), "The file could not be saved.");
    Answer(failed, IDOK);
    // Another name may be chosen; here none is.
    HWND dialog = WaitForFileDialog(main, "Save As");
    ASSERT_NE(dialog, nullptr);
    Answer(dialog, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(device_.ReadFile("My Documents/Locked/two.vn3"), before);

    // The changes are still there to be saved.
    Command(main, Command::Exit);
    HWND question = WaitForMessage(main, "Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, IDNO);
    EXPECT_EQ(WaitForExit(program_), 0);
    EXPECT_EQ(device_.ReadFile("My Documents/Locked/two.vn3"), before);
}

TEST_F(FileCommandsTest, NewAsksToSaveTheChangesFirstAndDefinesTheFirstArea)
{
    DefineAreaOnCreation(true);
    WriteSketch(u"\\My Documents\\Vorn\\two.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\other.vn3");
    HWND main = StartWith({"\\My Documents\\Vorn\\two.vn3"}, u"Vorn - two - Page 1:1");
    ASSERT_NE(main, nullptr);
    Import(main, "other.vn3");
    const std::string changed = TakeSnapshot(main).Find("POCKETPC2002")->text;

    for (const int answer : {IDCANCEL, IDNO}) {
        Command(main, Command::New);
        HWND question = WaitForMessage(main, "Save?");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(ItemText(main, question, IDC_MESSAGEBOX_TEXT), "Want to save this file?");
        Answer(question, answer);
        const std::string title = TakeSnapshot(main).Find("POCKETPC2002")->text;
        EXPECT_EQ(title, answer == IDCANCEL ? changed : "Vorn - Page 1:1");
    }
    // The new sketch's first area is asked for.
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    Answer(sheet, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(sheet));
    // The new sketch has nothing to save.
    ExitProgram(main);
}

// A sketch takes the pages of a sketch in its own units only, a pocket
// sketch's unit being the one its objects were drawn in. A stored unit of
// 1, the older code of metric, makes metric sketches. A pocket sketch
// measures in the unit its areas were drawn in, whatever the default.
TEST_F(FileCommandsTest, ImportAddsTheSketchsPagesUnlessItMeasuresInOtherUnits)
{
    WriteSketch(u"\\My Documents\\Vorn\\two.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\feet.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\metres.vn3", TwoAreas, 0, true);
    WriteSketch(u"\\My Documents\\Vorn\\metres.pvn", TwoAreas, 0, true);
    WriteSketch(u"\\My Documents\\Vorn\\feet.pvn");
    // A line drawn in feet before the sketch was switched to metres.
    WriteDrawnSketch(
        u"\\My Documents\\Vorn\\lined.pvn",
        [](OBJECT_HOLDER& store) {
            AddRectangleArea(store, 1, 10, 10, u"", u"", 1.0, Outline::Polyline)->SetUnit(0);
            for (const RectangleArea& area : TwoAreas)
                AddRectangleArea(store, 1, area.width, area.height, area.code);
        },
        0, true);
    struct Case {
        const char* name;
        bool refused;
        std::string pages;
    };
    struct Sketch {
        const char* what;
        std::int32_t storedUnit;
        std::vector<std::string> arguments;
        std::u16string title;
        std::vector<Case> imports;
    };
    const Sketch sketches[] = {
        {"an imperial sketch", 0, {"\\My Documents\\Vorn\\two.vn3"}, u"Vorn - two - Page 1:1",
         {{"metres.vn3", true, ":1"}, {"feet.vn3", false, ":2"}, {"metres.pvn", true, ":2"}, {"feet.pvn", false, ":3"}}},
        {"a new sketch, metric by the older code", 1, {}, u"Vorn - Page 1:1",
         {{"feet.vn3", true, ":1"}, {"metres.vn3", false, ":1"}, {"metres.vn3", false, ":2"}}},
        {"a metric pocket sketch", 0, {"\\My Documents\\Vorn\\metres.pvn"}, u"Vorn - metres - Page 1:1",
         {{"feet.vn3", true, ":1"}, {"metres.vn3", false, ":2"}, {"feet.pvn", true, ":2"}, {"metres.pvn", false, ":3"}}},
        {"an imperial pocket sketch", 3, {"\\My Documents\\Vorn\\feet.pvn"}, u"Vorn - feet - Page 1:1",
         {{"metres.vn3", true, ":1"}, {"feet.vn3", false, ":2"}}},
        {"a metric pocket sketch with a line in feet", 0, {"\\My Documents\\Vorn\\lined.pvn"},
         u"Vorn - lined - Page 1:1", {{"feet.vn3", true, ":1"}, {"metres.vn3", false, ":2"}}},
    };
    for (const Sketch& sketch : sketches) {
        SCOPED_TRACE(sketch.what);
        ChangeSettings([&](SKETCH_SETTINGS& settings) {
            settings.defaultUnit = sketch.storedUnit;
            settings.currentUnit = sketch.storedUnit;
        });
        HWND main = StartWith(sketch.arguments, sketch.title);
        ASSERT_NE(main, nullptr);
        for (const Case& c : sketch.imports) {
            SCOPED_TRACE(c.name);
            Import(main, c.name);
            const Snapshot shot = TakeSnapshot(main);
            const ProbeWindow* refusal = shot.FindDialog("Import failed.", IDC_MESSAGEBOX_TEXT);
            ASSERT_EQ(refusal != nullptr, c.refused);
            if (refusal) {
                EXPECT_EQ(ItemText(main, HandleOf(*refusal), IDC_MESSAGEBOX_TEXT),
                          "This version does not support multiple units of measurement within a single sketch.");
                Answer(HandleOf(*refusal), IDOK);
            }
            EXPECT_TRUE(TakeSnapshot(main).Find("POCKETPC2002")->text.ends_with(c.pages));
        }
        Command(main, Command::Exit);
        Answer(WaitForMessage(main, "Save?"), IDNO);
        EXPECT_EQ(WaitForExit(program_), 0);
    }
}

// Each file a save makes fails in turn at the point (a FILE_FAULT_): the
// old file stays and the user is told. Only a sketch that did not reach its
// file is still to be saved; the files made beside it tell their own
// failures.
void FileCommandsTest::FailEachFileOfASaveAt(DWORD point)
{
    std::filesystem::create_directories(device_.Host("Storage"));
    ChangeSettings([](SKETCH_SETTINGS& settings) {
        settings.exportSpreadsheet = 1;
        settings.exportBitmaps = 1;
        settings.exportPngs = 1;
        settings.exportWidth = 120;
        settings.allowAutoSaveToStore = 1;
    });
    WriteSketch(u"\\My Documents\\Vorn\\two.vn3");
    WriteSketch(u"\\My Documents\\Vorn\\other.vn3");
    HWND main = StartWith({"\\My Documents\\Vorn\\two.vn3"}, u"Vorn - two - Page 1:1");
    ASSERT_NE(main, nullptr);

    // Whatever the save asks on the way is answered; the failures it tells
    // of are noted.
    const auto save = [&] {
        Command(main, Command::Save);
        std::vector<std::string> told;
        for (int step = 0; step < 10; ++step) {
            const Snapshot shot = TakeSnapshot(main);
            if (const ProbeWindow* exists = shot.FindDialog("File Exists", IDC_MESSAGEBOX_TEXT)) {
                Answer(HandleOf(*exists), IDYES);
                continue;
            }
            if (const ProbeWindow* name = shot.FindDialog("Save As", edt1)) {
                Answer(HandleOf(*name), IDCANCEL); // another name could be chosen; none is
                continue;
            }
            const ProbeWindow* failed = shot.FindDialog("Save Failed", IDC_MESSAGEBOX_TEXT);
            failed = failed ? failed : shot.FindDialog("AutoSave failed.", IDC_MESSAGEBOX_TEXT);
            if (!failed)
                break;
            told.push_back(failed->text + ": " + ItemText(main, HandleOf(*failed), IDC_MESSAGEBOX_TEXT));
            Answer(HandleOf(*failed), IDOK);
        }
        return told;
    };
    // Every file of the save exists before the faults.
    EXPECT_EQ(save(), std::vector<std::string>{});

    struct Case {
        const char* what;
        std::string file; // below "My Documents/Vorn" unless it says otherwise
        std::string told;
    };
    const Case cases[] = {
        {"the sketch", "two.vn3", "Save Failed: The file could not be saved."},
        {"the workbook", "two.pxl", "Save Failed: The calculation workbook could not be saved."},
        {"a bitmap page image", "two-1.bmp", "Save Failed: The page images could not be saved."},
        {"a PNG page image", "two-1.png", "Save Failed: The page images could not be saved."},
        {"the AutoSave backup", "/Storage/Vorn Backups/two.vn3",
         "AutoSave failed.: The file 'two.vn3' could not be copied to \"Vorn Backups\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.file[0] == '/' ? c.file.substr(1) : "My Documents/Vorn/" + c.file;
        const std::string before = device_.ReadFile(file);
        ASSERT_FALSE(before.empty());
        Import(main, "other.vn3");
        ArmFileFault(main, point, 1, c.file[0] == '/' ? "Vorn Backups" : c.file);
        EXPECT_EQ(save(), std::vector<std::string>{c.told});
        EXPECT_EQ(device_.ReadFile(file), before);
        EXPECT_EQ(StillToSave(main), c.file == "two.vn3");
    }
    ExitProgram(main);
}

TEST_F(FileCommandsTest, ASaveFailingAtAWriteKeepsEachOldFileAndSaysSo) { FailEachFileOfASaveAt(FILE_FAULT_WRITE); }

TEST_F(FileCommandsTest, ASaveFailingAtAFlushKeepsEachOldFileAndSaysSo) { FailEachFileOfASaveAt(FILE_FAULT_FLUSH); }

TEST_F(FileCommandsTest, ASaveFailingAtARenameKeepsEachOldFileAndSaysSo) { FailEachFileOfASaveAt(FILE_FAULT_RENAME); }
