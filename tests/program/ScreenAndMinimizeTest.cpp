// The program on a screen turned to landscape, and put away: the title
// bar's X, the host's BringVorntoFront and SendVorntoBack, each start a
// process of its own; the host is the integration control loaded here.
#include "tests/program/ProgramFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/PVornInterfaces.h"
#include "data/SketchSettings.h"
#include "platform/com.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "tests/control/RecordingSink.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr const char16_t* TwoPath = u"\\My Documents\\Two.vn3";
constexpr const char16_t* TooSmall = u"Screen height too small";
constexpr const char* RefusedAtStart = "Velumar was not designed to run in landscape mode.";
constexpr const char* RefusedWhileRunning =
    "Velumar was not designed to run in landscape mode.  The application will remain minimized until the screen "
    "size is returned to normal.";

// The title bar's X, at the right end of the bar across the screen's top.
POINT CloseButton(int screenWidth) { return POINT{screenWidth - 17, 13}; }

// Top-level windows come front to back: the desktop hides those after it.
bool BehindDesktop(const Snapshot& shot, std::string_view className)
{
    bool desktopSeen = false;
    for (const ProbeWindow& w : shot.windows) {
        if (w.parent != 0)
            continue;
        if (w.className == "Desktop")
            desktopSeen = true;
        else if (w.className == className)
            return desktopSeen;
    }
    ADD_FAILURE() << "no window " << className;
    return false;
}

class ScreenAndMinimizeTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MarkRunBefore();
        ChangeSettings([](SKETCH_SETTINGS& s) { s.defineAreaOnCreation = 0; });
    }

    void TearDown() override
    {
        ReleaseControl();
        ProgramFixture::TearDown();
    }

    void ReleaseControl()
    {
        if (!control_)
            return;
        control_->Release();
        control_ = nullptr;
        CoFreeUnusedLibraries();
        CoUninitialize();
        ::unsetenv("VELUMAR_TEST_PROBE");
    }

    // The host closes the program, its changes not saved, and lets go.
    void EndHosted(HWND main)
    {
        EXPECT_EQ(control_->CloseVorn(), S_OK);
        Answer(WaitForWindow(nullptr, u"Save?"), IDNO);
        EXPECT_TRUE(WaitUntilGone(main));
        ReleaseControl();
    }

    // The program as a host's control starts it, with a changed sketch
    // loaded; its main window.
    HWND StartHosted()
    {
        // The program the control starts takes this process's environment.
        ::setenv("VELUMAR_TEST_PROBE", probe_.c_str(), 1);
        WriteSketch(TwoPath);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        EXPECT_EQ(CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IPVornIC3,
                                   reinterpret_cast<void**>(&control_)),
                  S_OK);
        if (!control_)
            return nullptr;
        IConnectionPointContainer* container = nullptr;
        IConnectionPoint* point = nullptr;
        DWORD cookie = 0;
        control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        container->FindConnectionPoint(DIID__IPVornICEvents2, &point);
        EXPECT_EQ(point->Advise(&sink_, &cookie), S_OK);
        point->Release();
        container->Release();
        EXPECT_EQ(control_->OpenVorn(), S_OK);
        HWND main = WaitForMainWindow();
        DWORD process = 0;
        GetWindowThreadProcessId(main, &process);
        if (process)
            KillAtEnd(static_cast<pid_t>(process));
        TakeSnapshot(main);
        BSTR path = SysAllocString(TwoPath);
        EXPECT_EQ(control_->LoadSketch(path), S_OK);
        SysFreeString(path);
        // Selecting every area opens their editors, which change the sketch.
        Key(main, 'S');
        TakeSnapshot(main);
        Key(main, VK_DOWN);
        Key(main, VK_RETURN);
        TakeSnapshot(main);
        sink_.received.clear();
        return main;
    }

    // Whether the host heard of the smart-minimise, its notices served
    // until the program has nothing left to do.
    bool SmartMinimized(HWND main)
    {
        TakeSnapshot(main);
        const bool heard = std::ranges::count(sink_.received, DISPID_OnSmartMinimize) > 0;
        sink_.received.clear();
        return heard;
    }

    // The message box of that caption, once up; its text from the windows.
    std::string BoxText(HWND main, const char16_t* caption)
    {
        HWND box = WaitForWindow(nullptr, caption);
        EXPECT_NE(box, nullptr);
        const Snapshot shot = TakeSnapshot(main);
        for (const ProbeWindow& w : shot.windows)
            if (w.id == IDC_MESSAGEBOX_TEXT)
                return w.text;
        return {};
    }

    RecordingSink sink_{DIID__IPVornICEvents2};
    IPVornIC3* control_ = nullptr;
};

} // namespace

TEST_F(ScreenAndMinimizeTest, ALandscapeScreenRefusesTheStartOnlyWhileLocked)
{
    struct Case {
        const char* name;
        const char* orientation;
        bool locked;
        SIZE screen;
        bool refused;
    };
    const Case cases[] = {
        {"landscape, locked: refused", "landscape", true, {320, 240}, true},
        {"landscape, not locked: starts", "landscape", false, {320, 240}, false},
        {"portrait, locked: starts", "portrait", true, {240, 320}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeSettings([&](SKETCH_SETTINGS& s) { s.landscapeLocked = c.locked ? 1 : 0; });
        const pid_t program = Start({}, {std::string("VELUMAR_ORIENTATION=") + c.orientation});
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        if (c.refused) {
            EXPECT_EQ(BoxText(main, TooSmall), RefusedAtStart);
            Answer(FindWindowW(nullptr, TooSmall), IDOK);
            EXPECT_EQ(WaitForExit(program), 0);
            continue;
        }
        const Snapshot shot = TakeSnapshot(main);
        EXPECT_EQ(FindWindowW(nullptr, TooSmall), nullptr);
        EXPECT_EQ(std::make_pair(shot.width, shot.height), std::make_pair(int(c.screen.cx), int(c.screen.cy)));
        const ProbeWindow* frame = shot.Find("POCKETPC2002");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->visible);
        EXPECT_EQ(frame->rect.right, c.screen.cx);
        Command(main, ExitCommand);
        EXPECT_EQ(WaitForExit(program), 0);
    }
}

TEST_F(ScreenAndMinimizeTest, TurnedToLandscapeTheProgramSaysSoAndStaysMinimizedTillBroughtBack)
{
    HWND main = StartHosted();
    ASSERT_NE(main, nullptr);

    Turn(main, SCREEN_LANDSCAPE);
    EXPECT_EQ(BoxText(main, TooSmall), RefusedWhileRunning);
    const Snapshot asked = TakeSnapshot(main);
    EXPECT_EQ(std::make_pair(asked.width, asked.height), std::make_pair(320, 240));
    const ProbeWindow* turned = asked.Find("POCKETPC2002");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->rect.right, 320);
    EXPECT_LT(turned->rect.bottom, 240);
    Answer(FindWindowW(nullptr, TooSmall), IDOK);
    const Snapshot away = TakeSnapshot(main);
    EXPECT_TRUE(away.Find("POCKETPC2002")->minimized);
    EXPECT_TRUE(BehindDesktop(away, "POCKETPC2002"));
    EXPECT_FALSE(SmartMinimized(main));

    // Back to portrait: nothing is said, the program stays where it is.
    Turn(main, SCREEN_PORTRAIT);
    const Snapshot upright = TakeSnapshot(main);
    EXPECT_EQ(std::make_pair(upright.width, upright.height), std::make_pair(240, 320));
    EXPECT_EQ(upright.Find("POCKETPC2002")->rect.right, 240);
    EXPECT_TRUE(upright.Find("POCKETPC2002")->minimized);
    EXPECT_EQ(FindWindowW(nullptr, TooSmall), nullptr);

    // The move behind the desktop was the program's own: the next X is the
    // user's, and the host hears of it.
    EXPECT_EQ(control_->BringVorntoFront(), S_OK);
    const POINT x = CloseButton(240);
    Tap(main, x.x, x.y);
    Answer(WaitForWindow(nullptr, u"Save?"), IDNO);
    EXPECT_TRUE(SmartMinimized(main));
    EXPECT_TRUE(TakeSnapshot(main).Find("POCKETPC2002")->minimized);
}

TEST_F(ScreenAndMinimizeTest, TheTitleBarsXAsksToSaveAndMinimizesForTheHost)
{
    struct Case {
        const char* name;
        bool connected;
        int answer; // 0: not asked
        bool minimized;
        bool behindDesktop;
    };
    // Without a host the X is the device's own: the program only goes behind
    // the desktop.
    const Case cases[] = {
        {"No: minimized, the host told", true, IDNO, true, true},
        {"Cancel: the program stays up", true, IDCANCEL, false, false},
        {"no host: behind the desktop, nothing asked", false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND main = StartHosted();
        ASSERT_NE(main, nullptr);
        if (!c.connected) {
            EXPECT_EQ(control_->Disconnect(), S_OK);
            TakeSnapshot(main);
        }
        const Snapshot before = TakeSnapshot(main);
        EXPECT_FALSE(BehindDesktop(before, "POCKETPC2002"));

        const POINT x = CloseButton(240);
        Tap(main, x.x, x.y);
        if (c.answer != 0) {
            HWND question = WaitForWindow(nullptr, u"Save?");
            // The program came back from behind the desktop to ask.
            EXPECT_FALSE(BehindDesktop(TakeSnapshot(main), "POCKETPC2002"));
            Answer(question, c.answer);
        }
        EXPECT_EQ(SmartMinimized(main), c.minimized);
        EXPECT_EQ(FindWindowW(nullptr, u"Save?"), nullptr);
        const Snapshot after = TakeSnapshot(main);
        EXPECT_EQ(after.Find("POCKETPC2002")->minimized, c.minimized);
        EXPECT_EQ(BehindDesktop(after, "POCKETPC2002"), c.behindDesktop);
        // Started again, the program comes back restored.
        EXPECT_EQ(WaitForExit(Start({})), 0);
        const Snapshot again = TakeSnapshot(main);
        EXPECT_FALSE(again.Find("POCKETPC2002")->minimized);
        EXPECT_FALSE(BehindDesktop(again, "POCKETPC2002"));

        EndHosted(main);
    }
}

TEST_F(ScreenAndMinimizeTest, TheHostSendsTheProgramBackAndBringsItToTheFront)
{
    HWND main = StartHosted();
    ASSERT_NE(main, nullptr);

    // Announced by the host, the move behind the desktop is no smart-minimise.
    EXPECT_EQ(control_->SendVorntoBack(), S_OK);
    const Snapshot back = TakeSnapshot(main);
    EXPECT_TRUE(back.Find("POCKETPC2002")->minimized);
    EXPECT_TRUE(BehindDesktop(back, "POCKETPC2002"));
    // Its menu bar goes with it.
    EXPECT_TRUE(BehindDesktop(back, "ToolbarWindow32"));
    EXPECT_EQ(FindWindowW(nullptr, u"Save?"), nullptr);
    EXPECT_FALSE(SmartMinimized(main));

    EXPECT_EQ(control_->BringVorntoFront(), S_OK);
    const Snapshot front = TakeSnapshot(main);
    EXPECT_FALSE(front.Find("POCKETPC2002")->minimized);
    EXPECT_FALSE(BehindDesktop(front, "POCKETPC2002"));
    EXPECT_FALSE(BehindDesktop(front, "ToolbarWindow32"));

    // That move used up the announcement: the user's X is a smart-minimise.
    const POINT x = CloseButton(240);
    Tap(main, x.x, x.y);
    Answer(WaitForWindow(nullptr, u"Save?"), IDNO);
    EXPECT_TRUE(SmartMinimized(main));
}
