// A host drives the running program through the integration control, loaded
// here as a host loads it: sketches loaded, made and closed, their areas
// read back, the File menu restricted, the program's notices received.
#include "tests/program/ProgramFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "control/PVornInterfaces.h"
#include "data/SketchSettings.h"
#include "platform/com.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "tests/control/RecordingSink.h"
#include "tests/program/ControlHost.h"

namespace {

constexpr const char16_t* TwoPath = u"\\My Documents\\Two.vn3";
constexpr const char16_t* DefineAreaCaption = u"Define Area";
constexpr WORD SaveCommand = 40005;
constexpr WORD DefineAreaCommand = 40026;
using Events = std::vector<DISPID>;
const Events ClosedAndOpened{DISPID_OnSketchClose, DISPID_OnSketchOpen};

// One area as the host reads it.
struct Area {
    std::u16string code;
    double size = 0;
    double perimeter = 0;
    bool operator==(const Area&) const = default;
};

void PrintTo(const Area& area, std::ostream* out)
{
    *out << Utf16ToUtf8(area.code) << " " << area.size << " " << area.perimeter;
}

class ControlRequestsTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The program the control starts takes this process's environment:
        // the test drives it through the probe as well.
        ::setenv("VELUMAR_TEST_PROBE", probe_.c_str(), 1);
        if (!freshDevice_) {
            MarkRunBefore();
            SetDefineAreaOnCreation(false);
            WriteSketch(TwoPath);
        }
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        control_ = MakeControl(sink_);
        ASSERT_NE(control_, nullptr);
    }

    void TearDown() override
    {
        for (IPVornIC3* control : {control_, other_})
            if (control)
                control->Release();
        CoFreeUnusedLibraries();
        CoUninitialize();
        ::unsetenv("VELUMAR_TEST_PROBE");
        ProgramFixture::TearDown();
    }

    IPVornIC3* MakeControl(RecordingSink& sink)
    {
        IPVornIC3* control = ::MakeControl(sink);
        EXPECT_NE(control, nullptr);
        return control;
    }

    static void SetDefineAreaOnCreation(bool on)
    {
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        settings.defineAreaOnCreation = on ? 1 : 0;
        settings.SaveToRegistry();
    }

    // The program as the control starts it; its main window.
    HWND StartByControl()
    {
        EXPECT_EQ(control_->OpenVorn(), S_OK);
        HWND main = WaitForMainWindow();
        DWORD process = 0;
        if (main)
            GetWindowThreadProcessId(main, &process);
        EXPECT_NE(process, 0u);
        if (process)
            KillAtEnd(static_cast<pid_t>(process));
        // Its start done, the program answers the link at once: a loaded
        // machine cannot eat the link's connect time-out.
        if (main)
            TakeSnapshot(main);
        return main;
    }

    // The notices that came since the last look.
    Events Received()
    {
        Events events;
        events.swap(sink_.received);
        return events;
    }

    HRESULT Load(const char16_t* path) { return control_->LoadSketch(Bstr(path)); }

    // The sketch data the program gives now.
    std::vector<Area> Areas()
    {
        EXPECT_EQ(control_->SketchData(), S_OK);
        std::vector<Area> areas;
        for (const HostArea& area : WalkAreas(*control_))
            areas.push_back(Area{area.code, area.size, area.perimeter});
        return areas;
    }

    Area Totals(const char16_t* code)
    {
        IVORN_AreaObject3* area = nullptr;
        control_->TotalAreas(Bstr(code), &area);
        if (!area)
            return {};
        const HostArea totals = ReadHostArea(*area);
        area->Release();
        return Area{totals.code, totals.size, totals.perimeter};
    }

    // The file of the program's sketch now.
    std::u16string SketchFile()
    {
        EXPECT_EQ(control_->SketchData(), S_OK);
        BSTR file = nullptr;
        control_->get_SketchFile(&file);
        std::u16string text = file ? file : u"";
        SysFreeString(file);
        return text;
    }

    LONG SketchPages()
    {
        LONG pages = -1;
        control_->get_SketchPages(&pages);
        return pages;
    }

    // Selecting every area opens their editors, which take the sketch as
    // changed.
    void ChangeSketch(HWND main)
    {
        Key(main, 'S');
        TakeSnapshot(main);
        Key(main, VK_DOWN);
        Key(main, VK_RETURN);
        TakeSnapshot(main);
    }

    // Whether a window of the caption shows up within the time.
    bool AppearsWithin(const char16_t* caption, std::chrono::milliseconds limit)
    {
        return WaitUntil([caption] { return FindWindowW(nullptr, caption) != nullptr; }, limit);
    }

    // Whether the event comes, the program's notices served meanwhile.
    bool EventComes(DISPID event)
    {
        return WaitUntil([&] { return std::find(sink_.received.begin(), sink_.received.end(), event) !=
                                      sink_.received.end(); });
    }

    std::vector<std::string> FilesIn(std::string_view folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(device_.Host(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The device as installed, the program never run on it.
    bool freshDevice_ = false;
    RecordingSink sink_{DIID__IPVornICEvents2};
    RecordingSink otherSink_{DIID__IPVornICEvents2};
    IPVornIC3* control_ = nullptr;
    IPVornIC3* other_ = nullptr;
};

class HostOnAFreshDeviceTest : public ControlRequestsTest {
protected:
    HostOnAFreshDeviceTest() { freshDevice_ = true; }
};

} // namespace

TEST_F(ControlRequestsTest, AHostLoadsASketchReadsItsAreasAndFollowsItsLife)
{
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);

    // The host's events have come by the time its call returns.
    EXPECT_EQ(Load(TwoPath), S_OK);
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    EXPECT_EQ(Areas(), (std::vector<Area>{{u"GLA1", 1200, 140}, {u"GAR", 1200, 160}}));
    EXPECT_EQ(SketchPages(), 1);
    EXPECT_EQ(SketchFile(), TwoPath);
    EXPECT_EQ(Totals(u""), (Area{u"", 2400, 300}));
    EXPECT_EQ(Totals(u"GLA1"), (Area{u"GLA1", 1200, 140}));

    // The user saves: the host hears of it.
    Command(main, SaveCommand);
    EXPECT_TRUE(EventComes(DISPID_OnSketchSave));
    EXPECT_EQ(Received(), Events{DISPID_OnSketchSave});

    // A new sketch in its place: nothing in it, no file.
    EXPECT_EQ(control_->NewSketch(), S_OK);
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_TRUE(Areas().empty());
    EXPECT_EQ(SketchFile(), u"");

    // The host ends the program.
    EXPECT_EQ(control_->CloseVorn(), S_OK);
    EXPECT_TRUE(WaitUntilGone(main));
    EXPECT_EQ(Received(), (Events{DISPID_OnSketchClose, DISPID_OnVornClose}));
    VARIANT_BOOL flag = 1;
    EXPECT_EQ(control_->get_Connected(&flag), S_OK);
    EXPECT_EQ(flag, 0);
}

TEST_F(ControlRequestsTest, LoadSketchMakesOpensOrLeavesAloneByWhatThePathNames)
{
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Load(TwoPath), S_OK);
    Received();
    const std::vector<std::string> before = FilesIn("My Documents");

    // A path that names nothing: a new sketch saved there at once.
    EXPECT_EQ(Load(u"\\My Documents\\Fresh.vn3"), S_OK);
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_TRUE(std::filesystem::exists(device_.Host("My Documents/Fresh.vn3")));
    EXPECT_TRUE(Areas().empty());
    EXPECT_EQ(SketchFile(), u"\\My Documents\\Fresh.vn3");
    EXPECT_EQ(WaitForText(main, u"Vorn - Fresh - Page 1:1"), u"Vorn - Fresh - Page 1:1");
    // The file is the sketch's own: Save writes it again without asking.
    Command(main, SaveCommand);
    EXPECT_TRUE(EventComes(DISPID_OnSketchSave));
    EXPECT_EQ(Received(), Events{DISPID_OnSketchSave});

    // A folder: nothing happens.
    EXPECT_EQ(Load(u"\\My Documents"), S_OK);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(SketchFile(), u"\\My Documents\\Fresh.vn3");

    // No path at all (the host's close and new-sketch calls): a new sketch,
    // saved nowhere.
    EXPECT_EQ(control_->CloseSketch(), S_OK);
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_EQ(SketchFile(), u"");
    std::vector<std::string> expected = before;
    expected.push_back("Fresh.vn3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn("My Documents"), expected);

    // Unsaved changes are offered for saving first; Cancel keeps them and
    // makes nothing.
    ASSERT_EQ(Load(TwoPath), S_OK);
    Received();
    ChangeSketch(main);
    {
        LaterAnswer cancel(u"Save?", IDCANCEL);
        EXPECT_EQ(Load(u"\\My Documents\\Other.vn3"), S_OK);
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(std::filesystem::exists(device_.Host("My Documents/Other.vn3")));
    EXPECT_EQ(Areas().size(), 2u);
    EXPECT_EQ(SketchFile(), TwoPath);

    // The page images a host asks for, named after the path it gives.
    EXPECT_EQ(control_->ExportToPNG(Bstr(u"\\My Documents\\Pages.png")), S_OK);
    EXPECT_TRUE(std::filesystem::exists(device_.Host("My Documents/Pages-1.png")));
    EXPECT_FALSE(std::filesystem::exists(device_.Host("My Documents/Pages-1.bmp")));
    EXPECT_EQ(control_->ExportToBMP(Bstr(u"\\My Documents\\Pages.bmp")), S_OK);
    EXPECT_TRUE(std::filesystem::exists(device_.Host("My Documents/Pages-1.bmp")));
}

TEST_F(ControlRequestsTest, TheFileMenuAndDefineOnNewAsTheHostSetsThem)
{
    SetDefineAreaOnCreation(true);
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);
    // The host's sketch takes the place of the one the program started
    // with, once the Define Area sheet that one opened is cancelled.
    HWND sheet = WaitForWindow(nullptr, DefineAreaCaption);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(Load(TwoPath), S_OK);
    EXPECT_TRUE(WaitUntilGone(sheet));
    EXPECT_TRUE(EventComes(DISPID_OnSketchOpen));
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_EQ(Areas().size(), 2u);

    // Bits 0, 1, 3 and 11 grey New, Open, Save As and Import out.
    EXPECT_EQ(control_->put_Menus(0x80B), S_OK);
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* bar = nullptr;
    for (const ProbeWindow& w : shot.windows)
        if (w.className == "ToolbarWindow32" && w.parent == 0)
            bar = &w;
    ASSERT_NE(bar, nullptr);
    Tap(main, bar->rect.left + 8, (bar->rect.top + bar->rect.bottom) / 2);
    const Snapshot menu = TakeSnapshot(main);
    const ProbeWindow* popup = menu.Find("PopupMenu");
    ASSERT_NE(popup, nullptr);
    struct Row {
        const char* item;
        bool enabled;
    };
    const Row rows[] = {{"New", false}, {"Open", false}, {"Import", false}, {"Save", true}, {"Save As", false}};
    constexpr int ItemHeight = 18;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].item);
        // Black text has dark pixels, greyed text only grey ones.
        int dark = 0;
        int grey = 0;
        const int top = popup->rect.top + 1 + i * ItemHeight;
        for (int y = top; y < top + ItemHeight; ++y)
            for (int x = popup->rect.left + 1; x < popup->rect.right - 1; ++x) {
                const int level = GetGValue(menu.Pixel(x, y));
                dark += level < 80 ? 1 : 0;
                grey += level >= 120 && level <= 140 ? 1 : 0;
            }
        EXPECT_EQ(dark > 0, rows[i].enabled);
        EXPECT_GT(grey, 0);
    }
    Key(main, VK_ESCAPE);
    EXPECT_EQ(TakeSnapshot(main).Find("PopupMenu"), nullptr);

    // Without the flag a new sketch leaves the sheet closed; with it the
    // sheet opens as the preference asks.
    EXPECT_EQ(control_->put_DefineOnNew(0), S_OK);
    EXPECT_EQ(control_->NewSketch(), S_OK);
    EXPECT_FALSE(AppearsWithin(DefineAreaCaption, std::chrono::milliseconds(800)));

    // The program keeps what the host set: another host that connects
    // later is told.
    EXPECT_EQ(control_->Disconnect(), S_OK);
    other_ = MakeControl(otherSink_);
    ASSERT_NE(other_, nullptr);
    ASSERT_EQ(other_->Connect(), S_OK);
    LONG menus = 0;
    EXPECT_EQ(other_->get_Menus(&menus), S_OK);
    EXPECT_EQ(menus, 0x80B);
    VARIANT_BOOL defineOnNew = 1;
    EXPECT_EQ(other_->get_DefineOnNew(&defineOnNew), S_OK);
    EXPECT_EQ(defineOnNew, 0);

    EXPECT_EQ(other_->put_DefineOnNew(1), S_OK);
    EXPECT_EQ(other_->NewSketch(), S_OK);
    EXPECT_TRUE(AppearsWithin(DefineAreaCaption, std::chrono::seconds(10)));
}

// What the user draws reaches the host as it is, and again once the sketch
// was saved, closed and loaded back.
TEST_F(ControlRequestsTest, TheAreaAUserDrewReachesTheHostBeforeAndAfterSavingAndReopening)
{
    constexpr const char16_t* DrawnPath = u"\\My Documents\\Drawn.vn3";
    WriteSketch(DrawnPath, {});
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Load(DrawnPath), S_OK);
    Received();
    EXPECT_TRUE(Areas().empty());

    Command(main, DefineAreaCommand);
    AcceptDefineArea(main);
    Type(main, "\r30>\r40^\r30<\r40v\r");
    const std::vector<Area> drawn{{u"GLA1", 1200, 140}};
    EXPECT_EQ(Areas(), drawn);

    Command(main, SaveCommand);
    EXPECT_TRUE(EventComes(DISPID_OnSketchSave));
    EXPECT_EQ(control_->CloseSketch(), S_OK);
    EXPECT_TRUE(Areas().empty());
    ASSERT_EQ(Load(DrawnPath), S_OK);
    EXPECT_EQ(WaitForText(main, u"Vorn - Drawn - Page 1:1"), u"Vorn - Drawn - Page 1:1");
    EXPECT_EQ(Areas(), drawn);
}

// Two areas are being drawn, the second started over the first before that
// had a side, so the second keeps it lightened; an import then takes the
// area without sides away as no area. The host's sketch takes the
// document's place (the user's New, Open and Exit wait for the areas to be
// closed): the editors end with the document and the program goes on.
TEST_F(ControlRequestsTest, AHostsSketchReplacesAreasBeingDrawnOverOneAnImportTookAway)
{
    constexpr WORD ImportCommand = 40043;
    std::filesystem::create_directories(device_.Host("My Documents/Vorn"));
    std::filesystem::copy_file(device_.Host("My Documents/Two.vn3"), device_.Host("My Documents/Vorn/Other.vn3"));
    struct Case {
        const char16_t* path;
        const char16_t* title;
        std::size_t areas;
        // A new sketch offers the work for saving; a host's sketch that is
        // there replaces the work as it does without areas being drawn.
        bool asksToSave;
    };
    const Case cases[] = {
        {u"\\My Documents\\Fresh.vn3", u"Vorn - Fresh - Page 1:1", 0, true},
        {TwoPath, u"Vorn - Two - Page 1:1", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        HWND main = StartByControl();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(Load(TwoPath), S_OK);
        for (int area = 0; area < 2; ++area) {
            Command(main, DefineAreaCommand);
            AcceptDefineArea(main);
        }
        Command(main, ImportCommand);
        HWND dialog = WaitForDialog(main, "Open", edt1);
        ASSERT_NE(dialog, nullptr);
        EnterName(main, dialog, "Other.vn3");
        Answer(dialog, IDOK);
        ASSERT_TRUE(WaitUntilGone(dialog));
        ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:2"), u"Vorn - Two - Page 1:2");
        // Painted: what the import took away is destroyed.
        TakeSnapshot(main);
        Received();
        {
            LaterAnswer no(u"Save?", IDNO);
            EXPECT_EQ(Load(c.path), S_OK);
            EXPECT_EQ(no.Answered(), c.asksToSave);
        }
        EXPECT_EQ(Received(), ClosedAndOpened);
        EXPECT_EQ(WaitForText(main, c.title), c.title);
        EXPECT_EQ(Areas().size(), c.areas);
        EXPECT_EQ(control_->CloseVorn(), S_OK);
        EXPECT_TRUE(WaitUntilGone(main));
    }
}

// A data file that the program finds damaged while it makes its document
// holds the start at its message, before the document exists: a host that
// connects then gets no sketch data, and its sketch is loaded once the
// document exists, rather than the program waiting for ever for a document
// it is itself making.
TEST_F(ControlRequestsTest, BeforeTheDocumentExistsNoSketchDataComes)
{
    device_.WriteFile("Program Files/Velumar/TextLib.dat", "bad");
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);
    HWND error = WaitForWindow(nullptr, u"Error");
    ASSERT_NE(error, nullptr);

    EXPECT_EQ(control_->SketchData(), S_OK);
    EXPECT_EQ(SketchPages(), 0);
    EXPECT_EQ(Load(TwoPath), S_OK);
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(IsWindow(error)) << "the message stays for the user";

    Answer(error, IDOK);
    EXPECT_TRUE(EventComes(DISPID_OnSketchOpen));
    EXPECT_EQ(Received(), ClosedAndOpened);
    EXPECT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    EXPECT_EQ(control_->SketchData(), S_OK);
    EXPECT_EQ(SketchPages(), 1);
    EXPECT_EQ(SketchFile(), TwoPath);
}

// A host starts the program on a device it never ran on: the first start's
// question is the user's. The host's LoadSketch and CloseVorn come while it
// is open; both are answered at once and carried out in their order once
// the user has answered: the new sketch is made in "\My Documents", the
// host hears that it is there, and then the program closes.
TEST_F(HostOnAFreshDeviceTest, AHostsRequestsAtTheFirstStartWaitForTheUsersAnswer)
{
    constexpr const char16_t* FreshPath = u"\\My Documents\\Fresh.vn3";
    HWND main = StartByControl();
    ASSERT_NE(main, nullptr);
    HWND question = WaitForWindow(nullptr, u"Default file format");
    ASSERT_NE(question, nullptr);

    EXPECT_EQ(Load(FreshPath), S_OK);
    EXPECT_EQ(control_->CloseVorn(), S_OK);
    TakeSnapshot(main);
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(std::filesystem::exists(device_.Host("My Documents/Fresh.vn3")));
    EXPECT_TRUE(IsWindow(question)) << "the question stays for the user";

    Answer(question, IDYES);
    EXPECT_TRUE(EventComes(DISPID_OnVornClose));
    EXPECT_TRUE(WaitUntilGone(main));
    EXPECT_EQ(Received(), (Events{DISPID_OnSketchClose, DISPID_OnSketchOpen, DISPID_OnSketchClose,
                                  DISPID_OnVornClose}));
    EXPECT_TRUE(std::filesystem::exists(device_.Host("My Documents/Fresh.vn3")));
}
