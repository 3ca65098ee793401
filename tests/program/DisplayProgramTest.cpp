// The program in its real window, without a desktop: SDL's offscreen video
// driver. What the window presented is read back through the probe, and the
// desktop's input goes through SDL's own event queue.
#include "tests/program/ProgramFixture.h"

#include <fstream>
#include <iterator>
#include <string>

#include <SDL_keycode.h>
#include <SDL_video.h>

#include "controllink/ICCommunicationData.h"
#include "data/SketchSettings.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "sketch/Sketch.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD DefineAreaCommand = 40026;

// Software rendering into the window's own surface (no OpenGL under it)
// and silent audio keep it the same, and quick, on every machine.
const std::vector<std::string> Shown{"VELUMAR_HEADLESS",
                                     "DISPLAY",
                                     "WAYLAND_DISPLAY",
                                     "SDL_VIDEODRIVER=offscreen",
                                     "SDL_RENDER_DRIVER=software",
                                     "SDL_FRAMEBUFFER_ACCELERATION=0",
                                     "SDL_AUDIODRIVER=dummy"};

// Pixels of the frame's top left that differ from the screen enlarged by
// the scale.
int EnlargementErrors(const Picture& frame, const Picture& screen, int scale)
{
    int errors = 0;
    for (int y = 0; y < screen.height * scale; ++y)
        for (int x = 0; x < screen.width * scale; ++x)
            errors += frame.Pixel(x, y) != screen.Pixel(x / scale, y / scale) ? 1 : 0;
    return errors;
}

class DisplayedProgram : public ProgramFixture {
protected:
    // Started on the sketch, its title shown; the main window.
    HWND Open(const std::string& sketch, const std::u16string& title, bool shown)
    {
        process_ = Start({sketch}, shown ? Shown : std::vector<std::string>{});
        HWND main = WaitForMainWindow();
        EXPECT_NE(main, nullptr);
        EXPECT_EQ(WaitForText(main, title), title);
        return main;
    }

    // Nothing was changed: no question.
    void Exit(HWND main)
    {
        Command(main, ExitCommand);
        EXPECT_EQ(WaitForExit(process_), 0);
    }

    pid_t process_ = -1;
};

} // namespace

TEST_F(DisplayedProgram, TheWindowPresentsTheHeadlessScreenEnlargedAndAgainWhenTheDesktopLosesIt)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    const std::u16string title = u"Vorn - Two - Page 1:1";
    HWND main = Open("\\My Documents\\Two.vn3", title, false);
    const Snapshot headless = TakeSnapshot(main);
    EXPECT_FALSE(headless.frame);
    Exit(main);

    main = Open("\\My Documents\\Two.vn3", title, true);
    const Snapshot first = TakeSnapshot(main);
    ASSERT_TRUE(first.frame);
    // The offscreen desktop is 1024 x 768: twice the 240 x 320 screen fits.
    const int scale = 2;
    EXPECT_EQ(first.frame->width, headless.width * scale);
    EXPECT_EQ(first.frame->height, headless.height * scale);
    EXPECT_EQ(EnlargementErrors(*first.frame, headless, scale), 0);

    // Nothing changed: nothing presented.
    EXPECT_EQ(TakeSnapshot(main).presents, first.presents);

    // Resized by the desktop: presented again into the larger window, the
    // rest of it cleared.
    Desktop(main, DESKTOP_RESIZE, MAKELPARAM(headless.width * scale + 40, headless.height * scale + 20));
    const Snapshot resized = TakeSnapshot(main);
    ASSERT_TRUE(resized.frame);
    EXPECT_GT(resized.presents, first.presents);
    EXPECT_EQ(resized.frame->width, headless.width * scale + 40);
    EXPECT_EQ(EnlargementErrors(*resized.frame, headless, scale), 0);
    EXPECT_EQ(resized.frame->Pixel(resized.frame->width - 1, resized.frame->height - 1), RGB(0, 0, 0));

    // Minimised, nothing is presented; restored, the picture comes back.
    Desktop(main, DESKTOP_WINDOW, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(TakeSnapshot(main).presents, resized.presents);
    Desktop(main, DESKTOP_WINDOW, SDL_WINDOWEVENT_RESTORED);
    const Snapshot restored = TakeSnapshot(main);
    ASSERT_TRUE(restored.frame);
    EXPECT_GT(restored.presents, resized.presents);
    EXPECT_EQ(EnlargementErrors(*restored.frame, headless, scale), 0);
    Exit(main);
}

// The same area drawn twice, once by the probe's stylus and keys with no
// window, once by the mouse and keyboard through the window: the screens and
// the saved areas are the same.
TEST_F(DisplayedProgram, TheMouseDrawsASideAsTheStylusDoesAndTheKeysReachTypedEntry)
{
    MarkRunBefore();
    // Without stylus drawing the stylus places no corner and leaves the
    // cursor alone; the view stays put, so a screen point is the same place
    // in the drawing whenever the pen gets there.
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    settings.stylusDrawingInput = 1;
    settings.autoScale = settings.autoCenter = settings.autoExpand = 0;
    settings.SaveToRegistry();
    const std::u16string path = u"\\My Documents\\Pen.vn3";
    const std::u16string title = u"Vorn - Pen - Page 1:1";
    struct Run {
        Snapshot drawn;
        Snapshot typed;
        double size = 0;
        double zoom = 1;
    };
    Run runs[2];
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "through the window" : "headless");
        WriteDrawnSketch(path, [](OBJECT_HOLDER&) {});
        Run& run = runs[shown ? 1 : 0];
        HWND main = Open("\\My Documents\\Pen.vn3", title, shown);
        const int scale = shown ? 2 : 1;
        const auto key = [&](SDL_Keycode sdl, BYTE device) {
            if (shown) {
                Desktop(main, DESKTOP_KEY_DOWN, sdl);
                Desktop(main, DESKTOP_KEY_UP, sdl);
            } else {
                Key(main, device);
            }
            TakeSnapshot(main);
        };
        const auto stylus = [&](WORD kind, UINT message, POINT at) {
            if (shown)
                Desktop(main, kind, MAKELPARAM(at.x * scale, at.y * scale));
            else
                Stylus(main, message, at.x, at.y);
        };
        Command(main, DefineAreaCommand);
        HWND define = WaitForWindow(nullptr, u"Define Area");
        ASSERT_NE(define, nullptr);
        for (int step = 0; step < 5 && IsWindow(define); ++step)
            key(SDLK_RETURN, VK_RETURN);
        ASSERT_TRUE(WaitUntilGone(define));

        run.zoom = ViewZoom(main);
        const Snapshot before = TakeSnapshot(main);
        const RECT view = before.Find("PVDrawWndCls")->rect;
        const POINT from{view.left + 40, (view.top + view.bottom) / 2};
        const POINT to{from.x + 60, from.y};
        // A tap places the first corner (Enter there adds nothing); the pen
        // pressed on the first side, dragged and released takes its end to
        // the second corner, which Enter fixes. A stylus does not hover:
        // motion with the button up is no input.
        stylus(DESKTOP_MOUSE_DOWN, WM_LBUTTONDOWN, from);
        stylus(DESKTOP_MOUSE_UP, WM_LBUTTONUP, from);
        key(SDLK_RETURN, VK_RETURN);
        stylus(DESKTOP_MOUSE_MOVE, WM_MOUSEMOVE, POINT{from.x + 10, from.y + 30});
        stylus(DESKTOP_MOUSE_DOWN, WM_LBUTTONDOWN, POINT{from.x + 20, from.y});
        stylus(DESKTOP_MOUSE_MOVE, WM_MOUSEMOVE, POINT{from.x + 40, from.y});
        stylus(DESKTOP_MOUSE_MOVE, WM_MOUSEMOVE, to);
        stylus(DESKTOP_MOUSE_UP, WM_LBUTTONUP, to);
        key(SDLK_RETURN, VK_RETURN);
        run.drawn = TakeSnapshot(main);
        EXPECT_GT(run.drawn.Differences(before, view), 0);

        // Two sides typed, then auto-close.
        for (const auto& [sdl, device] : std::vector<std::pair<SDL_Keycode, BYTE>>{
                 {SDLK_2, '2'}, {SDLK_0, '0'}, {SDLK_DOWN, VK_DOWN}, {SDLK_RETURN, VK_RETURN},
                 {SDLK_6, '6'}, {SDLK_0, '0'}, {SDLK_LEFT, VK_LEFT}, {SDLK_RETURN, VK_RETURN}, {SDLK_a, 'A'}})
            key(sdl, device);
        run.typed = TakeSnapshot(main);
        EXPECT_GT(run.typed.Differences(run.drawn, view), 0);

        Command(main, ExitCommand);
        HWND save = WaitForWindow(nullptr, u"Save?");
        ASSERT_NE(save, nullptr);
        Answer(save, IDYES);
        ASSERT_EQ(WaitForExit(process_), 0);
        SKETCH saved(nullptr, nullptr, nullptr, 0);
        ASSERT_EQ(saved.Open(path), 1);
        const auto areas = saved.BuildCommunicationData().GetAreas();
        ASSERT_EQ(areas.Count(), 1);
        AreaCommunication area;
        areas.GetAt(area, 0);
        run.size = area.size;
    }
    // The side dragged 60 pixels long (to a pixel), then 20 ft down and
    // 60 ft back: a trapezium 20 ft high.
    const double pixel = runs[0].zoom;
    EXPECT_NEAR(runs[0].size, 20 * (60 * pixel + 60) / 2, 20 * pixel / 2);
    EXPECT_DOUBLE_EQ(runs[1].size, runs[0].size);
    const RECT whole{0, 0, runs[0].drawn.width, runs[0].drawn.height};
    EXPECT_EQ(runs[1].drawn.Differences(runs[0].drawn, whole), 0);
    EXPECT_EQ(runs[1].typed.Differences(runs[0].typed, whole), 0);
}

// The window's close button, or the desktop session's quit request.
TEST_F(DisplayedProgram, ClosingTheWindowAsksToSaveTheChangedSketchThenEnds)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    for (const auto& [name, kind, value] : {std::tuple{"close", DESKTOP_WINDOW, LPARAM{SDL_WINDOWEVENT_CLOSE}},
                                            std::tuple{"quit", DESKTOP_QUIT, LPARAM{0}}}) {
        SCOPED_TRACE(name);
        HWND main = Open("\\My Documents\\Two.vn3", u"Vorn - Two - Page 1:1", true);
        // Selecting every area opens their editors: the sketch is changed.
        Key(main, 'S');
        Key(main, VK_DOWN);
        Key(main, VK_RETURN);
        TakeSnapshot(main);
        Desktop(main, kind, value);
        HWND save = WaitForWindow(nullptr, u"Save?");
        ASSERT_NE(save, nullptr);
        Answer(save, IDNO);
        EXPECT_EQ(WaitForExit(process_), 0);
    }
}

TEST_F(DisplayedProgram, TheWindowShowsTheScreenTurnedAndUprightAgain)
{
    MarkRunBefore();
    ChangeSettings([](SKETCH_SETTINGS& s) { s.landscapeLocked = 0; });
    WriteSketch(u"\\My Documents\\Two.vn3");
    HWND main = Open("\\My Documents\\Two.vn3", u"Vorn - Two - Page 1:1", true);
    struct Case {
        int orientation;
        int width;
        int height;
    };
    for (const Case c : {Case{SCREEN_LANDSCAPE, 320, 240}, Case{SCREEN_PORTRAIT, 240, 320}}) {
        SCOPED_TRACE(c.orientation);
        Turn(main, c.orientation);
        const Snapshot shot = TakeSnapshot(main);
        EXPECT_EQ(std::make_pair(shot.width, shot.height), std::make_pair(c.width, c.height));
        ASSERT_TRUE(shot.frame);
        const int scale = shot.frame->width / shot.width;
        EXPECT_GE(scale, 1);
        EXPECT_EQ(shot.frame->height, shot.height * scale);
        EXPECT_EQ(EnlargementErrors(*shot.frame, shot, scale), 0);
    }
    Exit(main);
}

// OK and Cancel of the library dialogs clicked with the mouse through the
// window: each ends its dialog, and OK places what was chosen.
TEST_F(DisplayedProgram, TheMouseReachesOkAndCancelOfTheTextLibraryAndTheSymbols)
{
    MarkRunBefore();
    ChangeSettings([](SKETCH_SETTINGS& s) { s.defineAreaOnCreation = 0; });
    struct Dialog {
        WORD command;
        const char16_t* caption;
    };
    constexpr Dialog TextLibrary{40024, u"Text Library"};
    constexpr Dialog Symbols{40044, u"Symbols"};
    for (const char* dpi : {"96", "192"}) {
        for (const Dialog& dialog : {TextLibrary, Symbols}) {
            SCOPED_TRACE(std::string(dpi) + " dpi, " + Utf16ToUtf8(dialog.caption));
            std::vector<std::string> environment = Shown;
            environment.push_back(std::string("VELUMAR_DPI=") + dpi);
            process_ = Start({}, environment);
            HWND main = WaitForMainWindow();
            ASSERT_NE(main, nullptr);
            int scale = 1;
            // The mouse on the control of the dialog, as the desktop shows it:
            // in its middle, or on its first row.
            const auto click = [&](HWND shown, long id, const char* className, bool firstRow = false) {
                const Snapshot shot = TakeSnapshot(main);
                ASSERT_TRUE(shot.frame);
                scale = shot.frame->width / shot.width;
                const ProbeWindow* control = nullptr;
                for (const ProbeWindow& w : shot.windows)
                    if (w.parent == reinterpret_cast<std::uintptr_t>(shown) && w.id == id && w.className == className)
                        control = &w;
                ASSERT_NE(control, nullptr);
                const RECT& r = control->rect;
                // A row is 16 pixels high at 96 dpi; its label begins left of
                // a quarter of the tree's width.
                const int rowHalf = 8 * shot.width / 240;
                const POINT middle = firstRow ? POINT{r.left + (r.right - r.left) / 4, r.top + rowHalf}
                                              : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                const LPARAM at = MAKELPARAM(middle.x * scale, middle.y * scale);
                Desktop(main, DESKTOP_MOUSE_DOWN, at);
                Desktop(main, DESKTOP_MOUSE_UP, at);
            };
            const auto open = [&] {
                Command(main, dialog.command);
                return WaitForWindow(nullptr, dialog.caption);
            };
            const auto keys = [&](std::initializer_list<SDL_Keycode> typed) {
                for (SDL_Keycode key : typed) {
                    Desktop(main, DESKTOP_KEY_DOWN, key);
                    Desktop(main, DESKTOP_KEY_UP, key);
                    TakeSnapshot(main);
                }
            };

            HWND shown = open();
            ASSERT_NE(shown, nullptr);
            click(shown, IDCANCEL, "BUTTON");
            EXPECT_TRUE(WaitUntilGone(shown)) << "Cancel";

            // A text typed, or the first symbol of the first folder chosen.
            shown = open();
            ASSERT_NE(shown, nullptr);
            if (dialog.command == TextLibrary.command) {
                keys({SDLK_p, SDLK_o, SDLK_r, SDLK_c, SDLK_h});
            } else {
                click(shown, 1164, "SysTreeView32", true);
                keys({SDLK_RIGHT, SDLK_DOWN});
            }
            click(shown, IDOK, "BUTTON");
            EXPECT_TRUE(WaitUntilGone(shown)) << "OK";
            // What OK placed is in the sketch: it asks to be saved.
            ExitAnswering(main, process_, IDNO);
        }
    }
}

// A display named but not there is not replaced by one that shows nothing:
// only SDL's own variable chooses such a driver.
TEST_F(DisplayedProgram, WithoutADisplayItSaysHowToRunHeadlessAndFails)
{
    struct Case {
        std::vector<std::string> environment;
        const char* says;
    };
    // No Wayland socket either: the runtime folder is an empty one.
    const std::string noWayland = "XDG_RUNTIME_DIR=" + probe_.string();
    const Case cases[] = {
        {{"SDL_VIDEODRIVER"}, "there is no display"},
        {{"SDL_VIDEODRIVER=none-such"}, "the display refused the window"},
        {{"SDL_VIDEODRIVER", "DISPLAY=:65535", noWayland}, "the display \":65535\" could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::filesystem::path errors = probe_ / "errors.txt";
        std::vector<std::string> environment{"VELUMAR_HEADLESS", "DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy"};
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        const pid_t program = Start({}, environment, errors);
        EXPECT_EQ(WaitForExit(program), 1);
        std::ifstream file(errors);
        const std::string said{std::istreambuf_iterator<char>(file), {}};
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("VELUMAR_HEADLESS=1"), std::string::npos) << said;
    }
}
