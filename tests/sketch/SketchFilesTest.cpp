// Opening, importing and saving sketches through the application object:
// both formats, refused files, failed saves and the steps after a save.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controllink/ICCommunicationData.h"
#include "data/DocumentMessages.h"
#include "data/ProgramLocation.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "formats/DesktopSketch.h"
#include "formats/FileStream.h"
#include "formats/SketchFile.h"
#include "objects/AreaContainer.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "shell/BitmapSurface.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "sketch/SketchWindow.h"
#include "tests/document/StoreFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDevice.h"

namespace {

// Copies of a message's text and caption, so that a test can look at them after the call that
// showed it has ended.
struct Shown {
    std::u16string text;
    std::u16string caption;
};

// Notes the wait cursor and the draining of messages.
class CursorWindow : public NoSketchWindow {
public:
    void BeginWaitCursor() override { log.push_back("wait"); }
    void EndWaitCursor() override { log.push_back("restore"); }
    void DrainMessageQueue(std::int32_t milliseconds) override { log.push_back("drain " + std::to_string(milliseconds)); }

    // The calls go into one list, so their order can be checked as well: a save gives wait, drain
    // 10, restore.
    std::vector<std::string> log;
};

// The opens a watch saw so far (it watches closes too: identical events in a
// row are told once).
int CountOpens(int watch)
{
    int opens = 0;
    alignas(inotify_event) char events[4096];
    // The watch has to be non-blocking: the loop ends when read finds nothing more and returns -1,
    // and would otherwise wait for new events.
    for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
        // One read can deliver several events, and each is followed by len bytes of name, so the
        // step to the next depends on the event itself.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            opens += (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opens;
}

// What the view's zoom button hears.
class ZoomHeard : public ZoomStateUpdate {
public:
    void OnZoomStateChanged(const bool* zoomed) override { heard.push_back(zoomed && *zoomed); }
    std::vector<bool> heard;
};

// Gives each test a device folder of its own, a window that logs its calls and a list of the
// messages shown. The sketches share the window by pointer, so they must be gone before the
// fixture is; as locals of the test bodies they are.
class SketchFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink notes the message and answers Ok at once, so no test waits for a user. The one
        // installed before is kept for TearDown.
        previousSink_ = SetDocumentMessageSink([this](const DocumentMessage& m) {
            shown.push_back({std::u16string(m.text), std::u16string(m.caption)});
            return MessageAnswer::Ok;
        });
    }
    // The sink set above holds a pointer to this fixture, so it must not stay installed after the
    // test.
    void TearDown() override { SetDocumentMessageSink(std::move(previousSink_)); }

    std::unique_ptr<SKETCH> MakeSketch()
    {
        SketchParts parts;
        parts.window = &window;
        auto sketch = std::make_unique<SKETCH>(nullptr, nullptr, nullptr, 1, parts);
        // The steps after a save are off until a test turns them on, so a plain save adds no
        // workbook, image or backup.
        Settings(*sketch).exportSpreadsheet = 0;
        Settings(*sketch).exportBitmaps = 0;
        Settings(*sketch).exportPngs = 0;
        Settings(*sketch).allowAutoSaveToStore = 0;
        return sketch;
    }
    static SKETCH_SETTINGS& Settings(SKETCH& sketch) { return *sketch.Components()->world->Members()->settings; }
    static OBJECT_HOLDER& Store(SKETCH& sketch) { return *sketch.Components()->world->Holder(); }

    // A closed 20 x 30 area on the current page.
    static void AddArea(SKETCH& sketch, std::u16string_view code)
    {
        OBJECT_HOLDER& store = Store(sketch);
        AddRectangleArea(store, store.GetCurrentPage(), 20, 30, code);
        // The area goes straight into the store, so the document has to be marked as modified by
        // hand.
        sketch.Components()->world->SetModified();
    }
    // A document of two pages with one area on the first.
    std::unique_ptr<SKETCH> MakeDrawnSketch()
    {
        auto sketch = MakeSketch();
        AddArea(*sketch, u"GLA1");
        Store(*sketch).AppendPage();
        return sketch;
    }
    static std::uint32_t AreaCount(SKETCH& sketch) { return sketch.BuildCommunicationData().GetAreas().Count(); }

    bool Exists(std::string_view relative) const { return std::filesystem::exists(device.Host(relative)); }
    std::string Bytes(std::string_view relative) const { return device.ReadFile(relative); }
    // The root of a desktop file, as a reader finds it.
    VNFile_VN2File ReadRoot(const std::u16string& path)
    {
        VNFile_VN2File root;
        FileInStream in(path);
        // EXPECT is used because ASSERT can return only from a function without a result. After a
        // failed read the test goes on with the root as it stands.
        EXPECT_EQ(ReadSketchFile(in, root), SketchFileResult::kRead);
        return root;
    }
    void WriteRoot(const std::u16string& path, const VNFile_VN2File& root)
    {
        FileOutStream out(path);
        ASSERT_TRUE(WriteSketchFile(out, root));
        ASSERT_TRUE(out.Close());
    }

    // The sketch is saved in the usual way, then its root is read back, given another creator and
    // written over the same file. The import tests need such files, since pages from this creator
    // are refitted.
    void SaveAsDuoGraph(SKETCH& sketch, const std::u16string& path)
    {
        ASSERT_EQ(sketch.Save(path), 1);
        VNFile_VN2File root = ReadRoot(path);
        root.header.createdBy.Set("DuoGraph");
        WriteRoot(path, root);
    }
    // The result refers into the screen's own list, so a frame needed for a later comparison has
    // to be copied before the import.
    static const PageFrame& Frame(SKETCH& sketch, std::int32_t page)
    {
        return sketch.Components()->worldScreen->pages.at(page);
    }
    // The page recomputed is the current one, so it has to be selected first, and it stays
    // selected afterwards.
    static void Refit(SKETCH& sketch, std::int32_t page)
    {
        Store(sketch).SetCurrentPage(page);
        sketch.Components()->world->RecomputePage();
    }
    static void ExpectSameFrame(const PageFrame& actual, const PageFrame& expected)
    {
        EXPECT_EQ(actual.scale, expected.scale);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.right, expected.right);
        EXPECT_EQ(actual.bottom, expected.bottom);
    }

    TempDevice device;
    CursorWindow window;
    std::vector<Shown> shown;

private:
    DocumentMessageSink previousSink_;
};

} // namespace

TEST_F(SketchFilesTest, APocketSketchOpensAgainAndItsNextPlainSaveIsADesktopFile)
{
    auto sketch = MakeDrawnSketch();
    ASSERT_EQ(sketch->Save(u"\\Plan.pvn"), 1);
    EXPECT_FALSE(sketch->IsModified());
    EXPECT_EQ(sketch->GetCurrentPath(), u"\\Plan.pvn");
    EXPECT_EQ(window.log, (std::vector<std::string>{"wait", "drain 10", "restore"}));

    auto opened = MakeSketch();
    // The area already here has to disappear: after the open there is one area, the one from the
    // file, and not two.
    AddArea(*opened, u"OLD1");
    ASSERT_EQ(opened->Open(u"\\Plan.pvn"), 1);
    EXPECT_EQ(AreaCount(*opened), 1u) << "the old document is gone";
    EXPECT_EQ(Store(*opened).GetPageCount(), 2);
    EXPECT_FALSE(opened->IsModified());
    // The path changes from .pvn to .vn3 on opening, so a save to the current path goes to a
    // desktop file and not over the pocket file.
    EXPECT_EQ(opened->GetCurrentPath(), u"\\Plan.vn3");
    ASSERT_NE(opened->FileHeader().block, nullptr);
    EXPECT_NE(FileInfoBlock::GetText(opened->FileHeader().block->savedBy).find(ProgramFileVersion()),
        std::u16string::npos);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SketchFilesTest, AnOpenReadsThePocketFileOnce)
{
    auto saved = MakeDrawnSketch();
    ASSERT_EQ(saved->Save(u"\\Plan.pvn"), 1);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch starts after the save, so the opens made while writing are not counted.
    ASSERT_GE(inotify_add_watch(watch, device.Host("Plan.pvn").c_str(), IN_OPEN | IN_CLOSE), 0);

    auto sketch = MakeSketch();
    ASSERT_EQ(sketch->Open(u"\\Plan.pvn"), 1);
    EXPECT_EQ(AreaCount(*sketch), 1u);
    EXPECT_EQ(CountOpens(watch), 1);
    close(watch);
}

TEST_F(SketchFilesTest, ADesktopSaveStampsTheCreatorOnceAndOpensWithItsVersion)
{
    auto sketch = MakeDrawnSketch();
    Settings(*sketch).defaultSaveFormat = 1;
    sketch->ResetFileState();
    ASSERT_EQ(sketch->Save(u"\\Plan.vn3"), 1);
    EXPECT_FALSE(sketch->IsModified());
    const VNFile_VN2File first = ReadRoot(u"\\Plan.vn3");
    EXPECT_EQ(first.GetVersion(), 32);
    EXPECT_EQ(first.header.createdBy.Text(), "VELMARKP");
    EXPECT_EQ(first.header.modifiedBy.Text(), "VELMARKP");

    // A creation a day earlier shows that the second save keeps it.
    sketch->FileHeader().block->created.day -= 1;
    const DateFields created = sketch->FileHeader().block->created;
    ASSERT_EQ(sketch->Save(u"\\Plan.vn3"), 1);
    const VNFile_VN2File second = ReadRoot(u"\\Plan.vn3");
    // The creation day is one less than in the first file, so the second save took it from the
    // header instead of stamping it again.
    EXPECT_EQ(second.header.createdDays, first.header.createdDays - 1);
    EXPECT_EQ(second.header.createdBy.Text(), "VELMARKP");

    auto opened = MakeSketch();
    ASSERT_EQ(opened->Open(u"\\Plan.vn3"), 1);
    EXPECT_EQ(opened->GetFormatCode(), 32);
    EXPECT_EQ(AreaCount(*opened), 1u);
    EXPECT_EQ(Store(*opened).GetPageCount(), 2);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->GetCurrentPath(), u"\\Plan.vn3");
    const FileInfoBlock& block = *opened->FileHeader().block;
    // rfind with start 0 finds the text at the very beginning or not at all, so this checks a
    // prefix and leaves open what follows the space.
    EXPECT_EQ(FileInfoBlock::GetText(block.createdBy).rfind(u"VELMARKP ", 0), 0u);
    EXPECT_EQ(block.created.year, created.year);
    EXPECT_EQ(block.created.day, created.day);
    EXPECT_EQ(block.origin, 32);
}

TEST_F(SketchFilesTest, ADocumentFromThePocketFormatIsCreatedByTheDesktopWriter)
{
    auto sketch = MakeSketch();
    // The header is filled in by hand to look like one from the pocket format, with origin 1 and a
    // creator of that program. The desktop save then writes its own creator instead of keeping
    // this one.
    sketch->FileHeader().major = 1;
    sketch->FileHeader().minor = 256;
    sketch->FileHeader().block = std::make_unique<FileInfoBlock>();
    FileInfoBlock::SetText(sketch->FileHeader().block->createdBy, u"Pocket Vorn - 2.1");
    sketch->FileHeader().block->origin = 1;
    ASSERT_EQ(sketch->Save(u"\\Plan.vn2"), 1);
    EXPECT_EQ(ReadRoot(u"\\Plan.vn2").header.createdBy.Text(), "VELMARKP");
}

TEST_F(SketchFilesTest, FormatsTheDesktopWriterDoesNotKeepBecomeTheSettingsFormat)
{
    struct Case {
        std::int32_t saveFormat;
        std::u16string written;
        std::uint8_t version;
    };
    const Case cases[] = {{1, u"\\Plan.vn3", 32}, {3, u"\\Plan.vn2", 24}, {2, u"\\Plan.vnf", 29}};
    for (const Case& c : cases) {
        auto sketch = MakeSketch();
        Settings(*sketch).defaultSaveFormat = c.saveFormat;
        // The sketch has version 29 and is saved under .vnf, yet the setting decides: 1 gives
        // version 32 and .vn3, 3 gives 24 and .vn2, 2 gives 29 and .vnf. The current path follows
        // the format written.
        sketch->SetFormatCode(29);
        ASSERT_EQ(sketch->Save(u"\\Plan.vnf"), 1) << c.saveFormat;
        EXPECT_EQ(sketch->GetCurrentPath(), c.written);
        EXPECT_EQ(ReadRoot(c.written).GetVersion(), c.version);
        // The files of one case are removed so that the next cannot read them by mistake.
        // remove_all accepts names that do not exist, which matters because a case does not write
        // all three.
        std::filesystem::remove_all(device.Host("Plan.vn3"));
        std::filesystem::remove_all(device.Host("Plan.vn2"));
        std::filesystem::remove_all(device.Host("Plan.vnf"));
    }
}

TEST_F(SketchFilesTest, ARefusedFileLeavesTheOpenDocumentAsItWas)
{
    auto saved = MakeDrawnSketch();
    ASSERT_EQ(saved->Save(u"\\Good.vn3"), 1);
    ASSERT_EQ(saved->Save(u"\\Good.pvn"), 1);
    const std::string desktop = Bytes("Good.vn3");
    const std::string pocket = Bytes("Good.pvn");
    VNFile_VN2File newer;
    // Version 33 is one above the 32 that the desktop save writes, so the file is whole but too
    // new.
    newer.SetVersion(33, newer.header.fileFlags);
    WriteRoot(u"\\Newer.vn3", newer);

    struct Case {
        const char* what;
        std::string file;
        std::string bytes;
        std::u16string message;
    };
    // Half a desktop file is no longer taken for one, is tried as a pocket file and fails by its
    // version. A pocket file that lacks its last 3 bytes, or ends after 8, gets the damage message
    // instead. A missing file gives no message.
    const Case cases[] = {
        {"a cut desktop file read as pocket", "Cut.vn3", desktop.substr(0, desktop.size() / 2),
            u"File version unsupported."},
        {"a newer desktop file", "Newer.vn3", Bytes("Newer.vn3"), u"File version unsupported."},
        {"a cut pocket file", "Cut.pvn", pocket.substr(0, pocket.size() - 3),
            u"The file is damaged and cannot be opened."},
        {"a pocket header only", "Header.pvn", pocket.substr(0, 8), u"The file is damaged and cannot be opened."},
        {"no file", "", "", u""},
    };
    for (const Case& c : cases) {
        if (!c.file.empty())
            device.WriteFile(c.file, c.bytes);
        auto sketch = MakeSketch();
        AddArea(*sketch, u"MINE");
        sketch->SetCurrentPath(u"\\Mine.vn3");
        shown.clear();
        const std::u16string path = u"\\" + Utf8ToUtf16(c.file.empty() ? "Nothing.vn3" : c.file);
        EXPECT_EQ(sketch->Open(path), 0) << c.what;
        EXPECT_EQ(AreaCount(*sketch), 1u) << c.what;
        EXPECT_TRUE(sketch->IsModified()) << c.what;
        EXPECT_EQ(sketch->GetCurrentPath(), u"\\Mine.vn3") << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty()) << c.what;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_EQ(shown[0].text, c.message) << c.what;
            EXPECT_EQ(shown[0].caption, u"Error") << c.what;
        }
    }
}

TEST_F(SketchFilesTest, AFailedSaveKeepsTheOldFileAndTheModifiedDocumentAndRunsNoFurtherStep)
{
    // The storage folder exists and the later steps are turned on below, so a missing workbook or
    // backup means that the step was not reached, and not that it had no chance.
    std::filesystem::create_directories(device.Host("storage"));
    for (const bool readOnly : {true, false}) {
        device.WriteFile("Plan.vn3", "old contents");
        auto sketch = MakeDrawnSketch();
        sketch->SetCurrentPath(u"\\Before.vn3");
        Settings(*sketch).exportSpreadsheet = 1;
        Settings(*sketch).exportBitmaps = 1;
        Settings(*sketch).exportWidth = 100;
        Settings(*sketch).allowAutoSaveToStore = 1;
        if (readOnly) {
            ASSERT_TRUE(SetFileAttributesW(u"\\Plan.vn3", FILE_ATTRIBUTE_READONLY));
        }
        shown.clear();

        {
            // Otherwise the storage is full.
            std::optional<FileSizeLimit> full;
            // The limit of 100 bytes lasts until the block ends, so the next round can write its
            // files again.
            if (!readOnly)
                full.emplace(100);
            EXPECT_EQ(sketch->Save(u"\\Plan.vn3"), 0) << readOnly;
        }
        EXPECT_EQ(Bytes("Plan.vn3"), "old contents") << readOnly;
        EXPECT_TRUE(sketch->IsModified()) << readOnly;
        EXPECT_EQ(sketch->GetCurrentPath(), u"\\Before.vn3") << readOnly;
        EXPECT_FALSE(Exists("Plan.pxl")) << readOnly;
        EXPECT_FALSE(Exists("Before-1.bmp")) << readOnly;
        EXPECT_FALSE(Exists("storage/Vorn Backups")) << readOnly;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, u"Save Failed");
        if (readOnly) {
            EXPECT_EQ(shown[0].text, u"The file is read only and can not be overwritten.");
            // The attribute is taken off again, because the next round writes the same file anew.
            SetFileAttributesW(u"\\Plan.vn3", FILE_ATTRIBUTE_NORMAL);
        } else {
            EXPECT_EQ(shown[0].text, u"The file could not be saved.");
        }
        // The prefix ends in a dot, so the file itself does not match but a name with something
        // added to it does.
        for (const auto& entry : std::filesystem::directory_iterator(device.Folder())) {
            EXPECT_NE(entry.path().filename().string().rfind("Plan.vn3.", 0), 0u) << "a temporary file is left";
        }
    }
}

TEST_F(SketchFilesTest, APocketSaveFailingAtAnyWriteFlushOrRenameKeepsTheOldFileAndSaysSo)
{
    // For each point the fault moves one call further, to the first, the second and so on, until a
    // save makes fewer such calls than nth and gets through. Thus the writes, flushes and renames
    // of a save fail in turn.
    for (const DWORD point : {FILE_FAULT_WRITE, FILE_FAULT_FLUSH, FILE_FAULT_RENAME}) {
        SCOPED_TRACE(point);
        device.WriteFile("Plan.pvn", "old contents");
        auto sketch = MakeDrawnSketch();
        // Enough areas that the file takes more than one write: a fault at
        // a later write must fail the save as well as one at the first.
        for (int i = 0; i < 80; ++i)
            AddArea(*sketch, u"GLA1");
        UINT nth = 1;
        for (; nth < 1000; ++nth) {
            shown.clear();
            InjectFileFault(point, nth, u"Plan.pvn");
            if (sketch->Save(u"\\Plan.pvn") == 1)
                break;
            EXPECT_EQ(Bytes("Plan.pvn"), "old contents") << nth;
            EXPECT_TRUE(sketch->IsModified()) << nth;
            ASSERT_EQ(shown.size(), 1u) << nth;
            EXPECT_EQ(shown[0].text, u"The file could not be saved.");
            EXPECT_EQ(shown[0].caption, u"Save Failed");
            for (const auto& entry : std::filesystem::directory_iterator(device.Folder()))
                EXPECT_NE(entry.path().filename().string().rfind("Plan.pvn.", 0), 0u) << "a temporary file is left";
        }
        // The last fault was set but not met, since the save got through; it is cleared so that it
        // cannot hit a later one.
        InjectFileFault(0, 0, nullptr);
        // nth ends one above the number of failures. More than 2 means that at least two writes
        // were hit; for flush and rename one failure is enough.
        EXPECT_GT(nth, point == FILE_FAULT_WRITE ? 2u : 1u) << "the save passes this point";
        EXPECT_LT(nth, 1000u) << "a save that failed every time";
        EXPECT_FALSE(sketch->IsModified());
        EXPECT_NE(Bytes("Plan.pvn"), "old contents");
    }
}

TEST_F(SketchFilesTest, ASuccessfulSaveIsFollowedByTheWorkbookTheImagesAndTheBackup)
{
    std::filesystem::create_directories(device.Host("storage"));
    std::filesystem::create_directories(device.Host("Jobs.2004"));
    auto sketch = MakeDrawnSketch();
    Settings(*sketch).exportSpreadsheet = 1;
    Settings(*sketch).exportBitmaps = 1;
    Settings(*sketch).exportPngs = 1;
    Settings(*sketch).exportWidth = 120;
    Settings(*sketch).allowAutoSaveToStore = 1;
    // Page 2 is current before the save, because drawing the images goes through the pages and
    // this one has to be selected again at the end.
    Store(*sketch).SetCurrentPage(2);

    ASSERT_EQ(sketch->Save(u"\\Jobs.2004\\Plan.vn3"), 1);
    EXPECT_TRUE(Exists("Jobs.2004/Plan.pxl"));
    for (const char* image : {"Plan-1.bmp", "Plan-2.bmp", "Plan-1.png", "Plan-2.png"})
        EXPECT_TRUE(Exists(std::string("Jobs.2004/") + image)) << image;
    EXPECT_FALSE(Exists("Jobs-1.bmp")) << "the folder's \".\" is no extension";
    EXPECT_FALSE(Exists("Jobs.2004/Plan-3.bmp"));
    // The backup has the same bytes and the same file name, but not the folder the sketch was
    // saved in.
    EXPECT_EQ(Bytes("storage/Vorn Backups/Plan.vn3"), Bytes("Jobs.2004/Plan.vn3"));
    EXPECT_EQ(Store(*sketch).GetCurrentPage(), 2) << "the current page is given back";

    const std::string bitmap = Bytes("Jobs.2004/Plan-1.bmp");
    ASSERT_GE(bitmap.size(), 22u);
    // Bytes 18 and 19 of a bitmap file are the low half of its width, lowest byte first, which has
    // to be the exportWidth set above.
    EXPECT_EQ(static_cast<unsigned char>(bitmap[18]) | static_cast<unsigned char>(bitmap[19]) << 8, 120);

    // A sketch without a file of its own saves nothing beside it.
    EXPECT_FALSE(MakeSketch()->SaveCurrent());
}

// The sketch is in its file whatever the steps after the save make of it:
// saved into the backup folder, it is not copied onto itself, and saving
// it again neither repeats that nor leaves it to be saved.
TEST_F(SketchFilesTest, ASketchSavedIntoTheBackupFolderIsSavedAndSaysOnceThatItHasNoBackup)
{
    std::filesystem::create_directories(device.Host("storage/Vorn Backups"));
    auto sketch = MakeDrawnSketch();
    Settings(*sketch).allowAutoSaveToStore = 1;
    for (int save = 1; save <= 3; ++save) {
        // A new area marks the document as modified again, so each round shows that the save
        // clears the mark although no backup is made.
        AddArea(*sketch, u"GLA1");
        ASSERT_EQ(sketch->Save(u"\\storage\\Vorn Backups\\Plan.vn3"), 1) << save;
        EXPECT_FALSE(sketch->IsModified()) << save;
        EXPECT_EQ(sketch->GetCurrentPath(), u"\\storage\\Vorn Backups\\Plan.vn3") << save;
    }
    // Three saves give one message: the missing backup is told once and not repeated.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"AutoSave failed.");
    EXPECT_EQ(shown[0].text, u"The current file was loaded from the backup folder and can not be backed up.");
}

TEST_F(SketchFilesTest, SavesAndTheirPageImagesLeaveAZoomedAndPannedViewAsItWas)
{
    for (const std::u16string path : {u"\\Plan.pvn", u"\\Plan.vn3"}) {
        const std::string name(path.begin() + 1, path.end());
        // The view and the listener are declared before the sketch, whose screen holds pointers to
        // them, so they are destroyed after it.
        BitmapSurface view(200, 150, RGB(255, 255, 255));
        ZoomHeard zoomButton;
        auto sketch = MakeDrawnSketch();
        Settings(*sketch).exportPngs = 1;
        Settings(*sketch).exportWidth = 120;
        WORLDSCREEN& screen = *sketch->Components()->worldScreen;
        screen.SetSurface(&view);
        Store(*sketch).SetCurrentPage(2);
        ASSERT_TRUE(screen.ZoomBy(0.5));
        screen.PanBy({3.0, -2.0});
        // The listener is attached after the zoom and the pan, so whatever it hears comes from the
        // save.
        screen.SetZoomStateListener(&zoomButton);
        double zoom = 0.0;
        screen.GetZoom(zoom);
        WorldRect before;
        screen.GetViewRect(before);

        ASSERT_EQ(sketch->Save(path), 1) << name;
        ASSERT_TRUE(Exists("Plan-2.png")) << name;
        EXPECT_EQ(screen.GetSurface(), &view) << name;
        EXPECT_EQ(Store(*sketch).GetCurrentPage(), 2) << name;
        EXPECT_TRUE(screen.IsZoomed()) << name;
        double zoomAfter = 0.0;
        screen.GetZoom(zoomAfter);
        EXPECT_EQ(zoomAfter, zoom) << name;
        WorldRect after;
        screen.GetViewRect(after);
        EXPECT_EQ(after.left, before.left) << name;
        EXPECT_EQ(after.top, before.top) << name;
        EXPECT_EQ(after.right, before.right) << name;
        EXPECT_EQ(after.bottom, before.bottom) << name;
        EXPECT_TRUE(zoomButton.heard.empty()) << name << ": the zoom button heard the fits";
    }
}

TEST_F(SketchFilesTest, AnImportAppendsThePagesAndKeepsTheFileInformation)
{
    auto other = MakeDrawnSketch();
    for (const std::u16string path : {u"\\Other.pvn", u"\\Other.vn3"}) {
        const std::string name(path.begin() + 1, path.end());
        ASSERT_EQ(other->Save(path), 1) << name;

        auto sketch = MakeSketch();
        AddArea(*sketch, u"MINE");
        sketch->FileHeader().block = std::make_unique<FileInfoBlock>();
        FileInfoBlock::SetText(sketch->FileHeader().block->createdBy, u"Someone 1.0");
        // AddArea has set the mark, so it is cleared here; otherwise the check below would not
        // show that the import sets it.
        sketch->Components()->world->ClearModified();

        ASSERT_EQ(sketch->Import(path), 1) << name;
        EXPECT_EQ(Store(*sketch).GetPageCount(), 3) << name;
        EXPECT_EQ(AreaCount(*sketch), 2u) << name;
        EXPECT_TRUE(sketch->IsModified()) << name;
        EXPECT_EQ(FileInfoBlock::GetText(sketch->FileHeader().block->createdBy), u"Someone 1.0") << name;
        EXPECT_TRUE(sketch->GetCurrentPath().empty()) << name;

        // The missing file gets the same extension as the one imported, so the failure is tried
        // for both formats, and it adds no page.
        EXPECT_EQ(sketch->Import(u"\\Missing" + path.substr(path.find(u'.'))), 0) << name;
        EXPECT_EQ(Store(*sketch).GetPageCount(), 3) << name;
    }
}

// A sub-area id of the file imported that names none of its areas is
// dropped: kept, it would name an area of the document, which the
// imported area would then subtract.
TEST_F(SketchFilesTest, AnImportedAreaSubtractsNoAreaOfTheDocument)
{
    auto other = MakeSketch();
    AddArea(*other, u"GLA1");
    LLIST listed;
    Store(*other).ListAreas(listed);
    AREA_SHAPE_OBJECT& outer = static_cast<AREA_CONTAINER*>(listed.First())->Member();
    outer.AreaIdRef() = 3;
    // The id 0 names no area in this file, as its one area has just been given the id 3.
    outer.SubAreaIdsRef() = {0};
    for (const std::u16string path : {u"\\Other.pvn", u"\\Other.vn3"}) {
        const std::string name(path.begin() + 1, path.end());
        ASSERT_EQ(other->Save(path), 1) << name;
        auto sketch = MakeSketch();
        AddArea(*sketch, u"MINE");
        ASSERT_EQ(sketch->Import(path), 1) << name;
        LLIST areas;
        Store(*sketch).ListAreas(areas);
        ASSERT_EQ(areas.Count(), 2) << name;
        // The document's own area comes first in the list and the imported one second, so First
        // only sets the start for Next.
        areas.First();
        AREA_SHAPE_OBJECT& imported = static_cast<AREA_CONTAINER*>(areas.Next())->Member();
        EXPECT_TRUE(imported.SubAreaIdsRef().empty()) << name;
        // 20 by 30 is 600; an area subtracted from it would make this smaller.
        EXPECT_DOUBLE_EQ(imported.GetNetAreaSize(), 600.0) << name;
    }
}

TEST_F(SketchFilesTest, ImportedDuoGraphPagesAreRefittedButTheDocumentsOwnAreNot)
{
    auto other = MakeDrawnSketch();
    SaveAsDuoGraph(*other, u"\\Duo.vn3");

    auto sketch = MakeSketch();
    AddArea(*sketch, u"MINE");
    const PageFrame own = Frame(*sketch, 1);
    ASSERT_EQ(sketch->Import(u"\\Duo.vn3"), 1);
    EXPECT_EQ(Store(*sketch).GetPageCount(), 3);
    ExpectSameFrame(Frame(*sketch, 1), own);

    // The same refit, done on the document's own page, does move it: the
    // comparison above would see it.
    Refit(*sketch, 1);
    const PageFrame refitted = Frame(*sketch, 1);
    EXPECT_NE(refitted.right - refitted.left, own.right - own.left);
}

TEST_F(SketchFilesTest, DuoGraphPagesImportedOntoAnEmptyDocumentOfMorePagesAreTheOnesRefitted)
{
    auto other = MakeSketch();
    AddArea(*other, u"DUO1");
    SaveAsDuoGraph(*other, u"\\Duo.vn3");

    auto sketch = MakeSketch();
    Store(*sketch).AppendPage();
    Store(*sketch).AppendPage();
    // Page 3 is current when the import starts, so the place of the new page is neither the
    // current page nor one behind the last: it goes to the empty page 1.
    Store(*sketch).SetCurrentPage(3);
    const PageFrame second = Frame(*sketch, 2);
    const PageFrame third = Frame(*sketch, 3);
    ASSERT_EQ(sketch->Import(u"\\Duo.vn3"), 1);
    ASSERT_EQ(Store(*sketch).GetPageCount(), 3) << "the import lands on page 1";
    EXPECT_EQ(Store(*sketch).GetCurrentPage(), 3);
    ExpectSameFrame(Frame(*sketch, 2), second);
    ExpectSameFrame(Frame(*sketch, 3), third);

    // Page 1 fits its drawing already: a refit leaves it alone.
    const PageFrame imported = Frame(*sketch, 1);
    // If the import had refitted another page instead, this refit would change page 1. It also
    // makes page 1 current, so it has to come after the check of the current page.
    Refit(*sketch, 1);
    ExpectSameFrame(Frame(*sketch, 1), imported);
}

TEST_F(SketchFilesTest, ADesktopFileOfTheOtherUnitSystemIsNotImported)
{
    VNFile_VN2File metric;
    // The root differs from a new one just in its unit, so the refusal is about the unit alone.
    // Its result 2 sets it apart from the 0 for a file that cannot be read.
    metric.unitCode = VNFile_VN2File::kMetricUnit;
    WriteRoot(u"\\Metric.vn3", metric);
    device.WriteFile("Damaged.vn3", "not a sketch");

    auto sketch = MakeSketch();
    AddArea(*sketch, u"MINE");
    Settings(*sketch).currentUnit = 0;
    EXPECT_EQ(sketch->Import(u"\\Metric.vn3"), 2);
    EXPECT_EQ(sketch->Import(u"\\Damaged.vn3"), 0);
    EXPECT_EQ(Store(*sketch).GetPageCount(), 1);
    EXPECT_EQ(AreaCount(*sketch), 1u);
}
