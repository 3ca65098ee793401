// The program as a user and a host run it, each start a process of its own.
#include "tests/program/ProgramFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/PVornInterfaces.h"
#include "platform/com.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "tests/control/RecordingSink.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD ZoomInCommand = 41124;

using ProgramTest = ProgramFixture;

// Takes near-black too: (63, 63, 63) is dark, (64, 0, 0) is not. IsRed accepts pure red alone.
bool IsDark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }
bool IsRed(COLORREF c) { return c == RGB(255, 0, 0); }

template <typename Test>
int CountPixels(const Snapshot& shot, const RECT& area, Test test)
{
    // Right and bottom are exclusive, as in any RECT, so an empty area counts 0.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += test(shot.Pixel(x, y)) ? 1 : 0;
    return count;
}

// The 1 makes up for the exclusive right and bottom edges and keeps the point in the middle:
// Around(100, 50, 8) spans x from 92 up to but not including 109, 17 pixels.
RECT Around(int x, int y, int half) { return RECT{x - half, y - half, x + half + 1, y + half + 1}; }

bool Overlap(const RECT& a, const RECT& b)
{
    // Strict comparisons let neighbours touch: a rectangle whose bottom is 294 does not overlap
    // one whose top is 294.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    // Shared edges count as inside, which the strip needs, as its bottom is the frame's bottom.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

TEST_F(ProgramTest, OpensTheSketchNamedOnTheCommandLineAndExits)
{
    // Without this the first-run question about the file format would come up.
    MarkRunBefore();
    struct Case {
        std::u16string file;
        std::vector<std::string> arguments;
        std::u16string title;
    };
    WriteSketch(u"\\My Documents\\Two.vn3");
    WriteSketch(u"\\My Documents\\Pocket.pvn");
    // A host path in the device folder; a device path, the option after "/" left out.
    const Case cases[] = {
        {u"Two.vn3", {device_.Host("My Documents/Two.vn3").string()}, u"Vorn - Two - Page 1:1"},
        {u"Pocket.pvn", {"\\My Documents\\Pocket.pvn", "/s"}, u"Vorn - Pocket - Page 1:1"},
    };
    for (const Case& c : cases) {
        // Copies each char16_t into a char, which holds for these names because they are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.file.begin(), c.file.end()));
        const pid_t program = Start(c.arguments);
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        // WaitForText returns the text it read last, so a timeout shows up here as a mismatch that
        // prints the actual title.
        EXPECT_EQ(WaitForText(main, c.title), c.title);
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* view = shot.Find("PVDrawWndCls");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->text, std::string(c.title.begin(), c.title.end()));
        // Both areas' outlines and labels are drawn.
        EXPECT_GT(CountPixels(shot, view->rect, IsDark), 300);
        // Exit from the menu, or with Ctrl+Q.
        if (c.file.ends_with(u".vn3"))
            Command(main, ExitCommand);
        else
            KeyWith(main, VK_CONTROL, 'Q');
        // The process has to be gone before the next case starts, or that start would hand its
        // command line to this one instead of opening a window of its own.
        EXPECT_EQ(WaitForExit(program), 0);
    }
}

TEST_F(ProgramTest, ASecondStartHandsItsCommandLineToTheFirst)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\First.vn3");
    WriteSketch(u"\\My Documents\\Second.pvn");
    // The first process stays up for the whole test. Its title tells which sketch it holds, and so
    // whether a command line reached it.
    const pid_t first = Start({"\\My Documents\\First.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - First - Page 1:1"), u"Vorn - First - Page 1:1");

    // The second process must end by itself with code 0, and the first one's window then shows the
    // new sketch.
    EXPECT_EQ(WaitForExit(Start({device_.Host("My Documents/Second.pvn").string()})), 0);
    EXPECT_EQ(WaitForText(main, u"Vorn - Second - Page 1:1"), u"Vorn - Second - Page 1:1");
    // Without a sketch the second start only brings the first forward.
    EXPECT_EQ(WaitForExit(Start({})), 0);
    EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, "Vorn - Second - Page 1:1");
    // The window found by class is still the first one's, so the later starts left no main window
    // of their own.
    EXPECT_EQ(FindWindowW(u"POCKETPC2002", nullptr), main);

    // The text is taken only right after the announcement, and no further
    // than it was sent.
    std::u16string path = u"\\My Documents\\First.vn3";
    // The size counts the 23 characters alone, 46 bytes, without the terminating null. The
    // receiver has to take the length from the message and not look for an end.
    COPYDATASTRUCT unterminated{0, static_cast<DWORD>(path.size() * sizeof(char16_t)), path.data()};
    // Sent without the announcement first, so it must change nothing. The snapshot after it gives
    // the program time to act on the text before the title is checked.
    SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&unterminated));
    EXPECT_EQ(TakeSnapshot(main).Find("POCKETPC2002")->text, "Vorn - Second - Page 1:1");
    // Registering the same string gives the same message number in both processes. The same data
    // sent right after this message is accepted.
    SendMessageW(main, RegisterWindowMessageW(u"CommandLineParseID"), 0, 0);
    SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&unterminated));
    EXPECT_EQ(WaitForText(main, u"Vorn - First - Page 1:1"), u"Vorn - First - Page 1:1");

    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(first), 0);
}

TEST_F(ProgramTest, TheFirstStartAsksForTheDefaultFormatOnce)
{
    const pid_t program = Start({});
    HWND question = WaitForWindow(nullptr, u"Default file format");
    ASSERT_NE(question, nullptr);
    // The question itself is the target of the snapshot, since the main window is not waited for
    // until both dialogs are answered.
    const Snapshot asked = TakeSnapshot(question);
    EXPECT_NE(asked.FindByText("Save files in Vorn v3.1 and higher file format?"), nullptr);
    Answer(question, IDNO);
    // No: the format is chosen in a dialog of its own.
    HWND format = WaitForWindow(nullptr, u"File Format");
    ASSERT_NE(format, nullptr);
    Answer(format, IDOK);
    EXPECT_TRUE(WaitUntilGone(format));
    HWND main = WaitForMainWindow();
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at a value other than the expected 0, so a query that wrote nothing could not pass
    // for a stored 0.
    DWORD runOnce = 7;
    DWORD size = sizeof(runOnce);
    EXPECT_EQ(RegQueryValueExW(key, u"RunOnce", nullptr, nullptr, reinterpret_cast<BYTE*>(&runOnce), &size),
              ERROR_SUCCESS);
    // The first start leaves 0 here. The second start below runs on the same device and must come
    // up without the question.
    EXPECT_EQ(runOnce, 0u);
    RegCloseKey(key);

    const pid_t again = Start({});
    main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    const Snapshot started = TakeSnapshot(main);
    EXPECT_EQ(started.FindByText("Default file format"), nullptr);
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(again), 0);
}

// Exit arriving while a dialog works on the sketch (a host's quit message
// can) ends the dialog first, then the program.
TEST_F(ProgramTest, ExitEndsAnOpenDialogFirst)
{
    MarkRunBefore();
    const pid_t program = Start({});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    // Started without a sketch, the program opens this sheet by itself, so no command is needed to
    // have a dialog open.
    ASSERT_NE(WaitForWindow(nullptr, u"Define Area"), nullptr);
    // The command goes to the main window while the sheet is still up. Nothing here answers a save
    // question, so the program has to end without asking one.
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}

TEST_F(ProgramTest, TheStylusMovesTheCursorAndKeysSelectEveryArea)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    const pid_t program = Start({"\\My Documents\\Two.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    const Snapshot before = TakeSnapshot(main);
    // The probe's rectangles, the picture's pixels and the stylus share screen coordinates, so the
    // view's rectangle serves for counting and for tapping.
    const RECT view = before.Find("PVDrawWndCls")->rect;
    const int centreX = (view.left + view.right) / 2;
    const int centreY = (view.top + view.bottom) / 2;
    // The cursor starts in the middle of the view; a tap takes it away.
    ASSERT_GT(CountPixels(before, Around(centreX, centreY, 8), IsRed), 0);
    // 30 pixels in from the top right corner, so the square of 8 pixels each way around the tap
    // stays inside the view.
    const int tapX = view.right - 30;
    const int tapY = view.top + 30;
    // No red may be here before the tap; otherwise red found afterwards would not prove that the
    // cursor came.
    EXPECT_EQ(CountPixels(before, Around(tapX, tapY, 8), IsRed), 0);
    Tap(main, tapX, tapY);
    const Snapshot tapped = TakeSnapshot(main);
    EXPECT_GT(CountPixels(tapped, Around(tapX, tapY, 8), IsRed), 0);
    EXPECT_EQ(CountPixels(tapped, Around(centreX, centreY, 8), IsRed), 0);

    // S opens the selection pop-up; Down and Enter choose "All".
    Key(main, 'S');
    // The snapshot waits until the pop-up is open, so that Down and Enter go to it and not to the
    // drawing view.
    const Snapshot menu = TakeSnapshot(main);
    const ProbeWindow* popup = menu.Find("PopupMenu");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->visible);
    Key(main, VK_DOWN);
    Key(main, VK_RETURN);
    const Snapshot selected = TakeSnapshot(main);
    EXPECT_EQ(selected.Find("PopupMenu"), nullptr);
    const RECT drawn = selected.Find("PVDrawWndCls")->rect;
    // Selected areas are outlined in red.
    EXPECT_GT(CountPixels(selected, drawn, IsRed), CountPixels(tapped, drawn, IsRed) + 100);

    // The areas' editors take the document as changed when they open on
    // the selected areas: Exit asks to save.
    Command(main, ExitCommand);
    HWND save = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(save, nullptr);
    Answer(save, IDNO);
    EXPECT_EQ(WaitForExit(program), 0);
}

TEST_F(ProgramTest, FrameBarsViewAndStripNeverOverlap)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    // Each resolution needs a process of its own, because it is passed in the environment at the
    // start.
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const pid_t program = Start({"\\My Documents\\Two.vn3"}, {"VELUMAR_DPI=" + std::to_string(dpi)});
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
        // 96 dpi gives 1 and 192 dpi gives 2, so the 240 by 320 screen is expected as 480 by 640
        // in the second round.
        const int scale = dpi / 96;
        // Fitted has to come first: the zoom command is sent to the same running program and is
        // not undone.
        for (const bool zoomed : {false, true}) {
            SCOPED_TRACE(zoomed ? "zoomed in" : "fitted");
            if (zoomed)
                Command(main, ZoomInCommand);
            const Snapshot shot = TakeSnapshot(main);
            ASSERT_EQ(shot.width, 240 * scale);
            ASSERT_EQ(shot.height, 320 * scale);
            const ProbeWindow* frame = shot.Find("POCKETPC2002");
            const ProbeWindow* view = shot.Find("PVDrawWndCls");
            // The strip and the menu bar are of the same window class. The id picks the strip
            // here; the menu bar is found below as the toolbar without a parent.
            const ProbeWindow* strip = shot.Find("ToolbarWindow32", 41103);
            const ProbeWindow* horizontal = shot.Find("SCROLLBAR", 41101);
            const ProbeWindow* vertical = shot.Find("SCROLLBAR", 41102);
            ASSERT_TRUE(frame && view && strip && horizontal && vertical);
            const ProbeWindow* bar = nullptr;
            const ProbeWindow* panel = shot.Find("SipWndClass");
            for (const ProbeWindow& w : shot.windows)
                if (w.className == "ToolbarWindow32" && w.parent == 0)
                    bar = &w;
            ASSERT_TRUE(bar && panel);
            // The menu bar at the bottom of the screen, as high as it is
            // drawn there; the keypad on it; the frame above both.
            EXPECT_EQ(bar->rect.bottom, 320 * scale);
            // Checked from the bottom upwards. At 96 dpi the bar runs from 294 to 320, the keypad
            // ends at 294 and the frame ends where the keypad begins; at 192 dpi the bar runs from
            // 588 to 640.
            EXPECT_EQ(bar->rect.bottom - bar->rect.top, 26 * scale);
            EXPECT_EQ(panel->rect.bottom, bar->rect.top);
            EXPECT_EQ(frame->rect.bottom, panel->rect.top);
            std::vector<const ProbeWindow*> parts{view, strip};
            // Both scroll bars exist in either state but show only when zoomed in. Hidden ones are
            // left out of the parts, as their rectangles take no room on the screen.
            EXPECT_EQ(horizontal->visible, zoomed);
            EXPECT_EQ(vertical->visible, zoomed);
            if (zoomed)
                parts.insert(parts.end(), {horizontal, vertical});
            // Starting j after i compares each pair once: one pair when fitted, six when zoomed
            // in.
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(Inside(parts[i]->rect, frame->rect)) << parts[i]->className;
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(Overlap(parts[i]->rect, parts[j]->rect))
                        << parts[i]->className << " " << parts[i]->id << " and " << parts[j]->className;
            }
            EXPECT_EQ(strip->rect.bottom, frame->rect.bottom);
            // The strip does not grow in step with the resolution: at 192 dpi it is 28 pixels
            // high, not twice 16.
            EXPECT_EQ(strip->rect.bottom - strip->rect.top, dpi == 192 ? 28 : 16);
            // Whatever lies lowest above the strip must meet it without a gap: the horizontal
            // scroll bar when zoomed in, the view itself when fitted.
            const LONG below = zoomed ? horizontal->rect.bottom : view->rect.bottom;
            EXPECT_EQ(below, strip->rect.top);
        }
        Command(main, ExitCommand);
        EXPECT_EQ(WaitForExit(program), 0);
    }
}

TEST_F(ProgramTest, AHostsControlStartsConnectsAndClosesTheProgram)
{
    MarkRunBefore();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    IPVornIC3* control = nullptr;
    // The control is loaded into this test's process, while the program it opens runs in one of
    // its own.
    ASSERT_EQ(CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IPVornIC3,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    RecordingSink sink(DIID__IPVornICEvents2);
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(DIID__IPVornICEvents2, &point), S_OK);
    // Connected before the program is opened, so the sink also gets whatever is fired from the
    // start on.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    EXPECT_EQ(control->OpenVorn(), S_OK);
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    DWORD process = 0;
    // The control started the program, not Start, so the driver does not know the process. Its id
    // is taken from the window and handed over, so the driver ends it should a later check fail.
    GetWindowThreadProcessId(main, &process);
    ASSERT_NE(process, 0u);
    KillAtEnd(static_cast<pid_t>(process));
    VARIANT_BOOL flag = 0;
    EXPECT_EQ(control->get_PVornOpen(&flag), S_OK);
    // The control answers 1 for true, not the -1 of VARIANT_TRUE.
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(control->Connect(), S_OK);
    EXPECT_EQ(control->get_Connected(&flag), S_OK);
    EXPECT_EQ(flag, 1);

    EXPECT_EQ(control->CloseVorn(), S_OK);
    EXPECT_TRUE(WaitUntilGone(main));
    // Compares the whole list: the sketch's close comes before the program's, and no other event
    // may have been received.
    EXPECT_EQ(sink.received, (std::vector<DISPID>{DISPID_OnSketchClose, DISPID_OnVornClose}));

    // The sink is a local, so the connection is undone while it still exists. The interfaces are
    // released before the libraries are freed and COM is shut down, since both must come after the
    // last use of the control.
    point->Unadvise(cookie);
    point->Release();
    container->Release();
    control->Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
}

// A help file the user named stays named over a new installation.
TEST_F(ProgramTest, TheInstallerKeepsTheHelpFileTheUserNamed)
{
    // SetUp has installed once already, so the value is there and names the shipped page. Only
    // then does changing it and installing again show that the installer leaves the user's choice
    // alone.
    EXPECT_EQ(ProgramText(u"HelpFile"), u"\\Program Files\\Velumar\\Velumar Help.htm");
    SetProgramText(u"HelpFile", u"\\My Documents\\Own Help.htm");
    Install();
    EXPECT_EQ(ProgramText(u"HelpFile"), u"\\My Documents\\Own Help.htm");
}

// A fresh device gets the folders every handheld has, where the file
// dialogs start and hosts name their sketches; installing again keeps what
// they hold.
TEST_F(ProgramTest, TheInstallerMakesTheFoldersOfAHandheldAndKeepsWhatTheyHold)
{
    for (const char* folder : {"My Documents", "Windows", "Program Files"})
        EXPECT_TRUE(std::filesystem::is_directory(device_.Host(folder))) << folder;
    // Written after the installation in SetUp, so it is the second one that has to leave the file
    // in place.
    device_.WriteFile("My Documents/Mine.vn3", "mine");
    Install();
    EXPECT_EQ(device_.ReadFile("My Documents/Mine.vn3"), "mine");
}

// F1 in a dialog opens the help file the installation shipped and named, at
// its contents, in the desktop's viewer: here a stand-in that notes what it
// was asked to open.
TEST_F(ProgramTest, HelpOpensTheHelpFileAtItsContentsInTheDesktopsViewer)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    {
        // Reads the installed page whole and looks for the anchors in it: an address with an
        // anchor the page lacks would still open, but not at the place meant.
        std::ifstream in(device_.Host("Program Files/Velumar/Velumar Help.htm"));
        const std::string page(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(page.find("id=\"Main_Contents\""), std::string::npos);
        EXPECT_NE(page.find("id=\"DisplaySettings\""), std::string::npos);
    }
    // The PATH entry goes into the program's environment alone; this process keeps its own.
    const pid_t program = Start({"\\My Documents\\Two.vn3"}, {HelpViewerStandIn()});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");

    constexpr WORD DefineAreaCommand = 40026;
    Command(main, DefineAreaCommand);
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    Key(sheet, VK_F1);
    // The viewer is a separate process that writes its note in its own time, so the note is waited
    // for rather than read once after the key.
    ASSERT_TRUE(WaitUntil([&] { return !OpenedInViewer().empty(); }));
    // Exactly one address is expected, ending in "Velumar%20Help.htm#Main_Contents"; a second
    // request noted by now would fail the comparison.
    EXPECT_EQ(OpenedInViewer(), std::vector<std::string>{ShippedHelpAddress("Main_Contents")});

    // Cancelled, the sheet defines no area, and the exit below is expected to go through with no
    // save question answered.
    Answer(sheet, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(sheet));
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program), 0);
}
