// The display's mapping of desktop input and size, and the program's
// behaviour without a desktop.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/sound.h"
#include "platform/src/display/InputMap.h"
#include "platform/src/window/WindowState.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "tests/support/TempDevice.h"

using display::StylusInput;

namespace {

// Several desktop keys may share one device code, and 0 stands for a key the device lacks, as with
// Print Screen and the left GUI key. Both Enter keys give VK_RETURN, and left Shift and right Ctrl
// give codes that do not tell the sides apart. Letters become the capital's code: SDLK_a, 97,
// turns into 'A', 65.
TEST(DisplayKeys, DesktopKeysBecomeDeviceKeys)
{
    const std::vector<std::pair<SDL_Keycode, BYTE>> cases = {
        {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},          {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},     {SDLK_UP, VK_UP},            {SDLK_DOWN, VK_DOWN},
        {SDLK_0, '0'},              {SDLK_9, '9'},               {SDLK_a, 'A'},
        {SDLK_z, 'Z'},              {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_KP_PERIOD, VK_DECIMAL},
        {SDLK_KP_0, VK_NUMPAD0},    {SDLK_KP_9, VK_NUMPAD9},     {SDLK_F1, VK_F1},
        {SDLK_F10, VK_F10},         {SDLK_LSHIFT, VK_SHIFT},     {SDLK_RCTRL, VK_CONTROL},
        {SDLK_DELETE, VK_DELETE},   {SDLK_SPACE, VK_SPACE},      {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_PRINTSCREEN, 0},      {SDLK_LGUI, 0},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(display::VirtualKeyOf(key), expected) << SDL_GetKeyName(key);
}

// Zeroing the union first leaves the fields not set here, such as the click count, at 0 rather
// than at stack rubbish.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Motion carries a mask of the buttons held, not a button number, so callers pass SDL_BUTTON_LMASK
// and the like; 0 is plain hovering.
SDL_Event Motion(Uint32 buttons, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

void ExpectStylus(const SDL_Event& event, int scale, UINT message, int x, int y)
{
    const std::optional<StylusInput> stylus = display::StylusOf(event, scale);
    // The fatal check leaves this helper before the empty optional is dereferenced, but the
    // calling test goes on with its next line.
    ASSERT_TRUE(stylus.has_value());
    EXPECT_EQ(stylus->message, message);
    EXPECT_EQ(stylus->x, x);
    EXPECT_EQ(stylus->y, y);
}

// Points are divided by the scale and rounded down: 201 and 99 at scale 2 give 100 and 49, and
// 479, 639, the last pixel of a doubled 240x320 screen, gives 239, 319. Below zero the rounding
// matters most: -1 must give -1, where plain integer division would give 0 and put the stylus back
// on the screen.
TEST(DisplayStylus, LeftButtonIsTheStylusAtUnscaledScreenPoints)
{
    ExpectStylus(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 201, 99), 2, WM_LBUTTONDOWN, 100, 49);
    ExpectStylus(Motion(SDL_BUTTON_LMASK, 479, 639), 2, WM_MOUSEMOVE, 239, 319);
    ExpectStylus(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 11), 1, WM_LBUTTONUP, 10, 11);
    // Dragged off the window's left and top edges: off the screen, not onto its edge.
    ExpectStylus(Motion(SDL_BUTTON_LMASK, -1, -3), 2, WM_MOUSEMOVE, -1, -2);
}

TEST(DisplayStylus, NoHoverAndNoOtherButtons)
{
    EXPECT_FALSE(display::StylusOf(Motion(0, 50, 50), 2));
    EXPECT_FALSE(display::StylusOf(Motion(SDL_BUTTON_RMASK, 50, 50), 2));
    EXPECT_FALSE(display::StylusOf(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), 2));
    EXPECT_FALSE(display::StylusOf(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5), 2));
    // A key event uses the same union, so the event type has to decide before the button or motion
    // fields mean anything.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(display::StylusOf(key, 2));
}

TEST(DisplayScale, ComfortableAndFittingTheDesktop)
{
    // Doubling 240x320 needs 480x640, which fits 1920x1080; doubling 480x640 needs a height of
    // 1280, which does not. A desktop size of 0 by 0 sets no limit.
    EXPECT_EQ(display::ScaleFor(SIZE{240, 320}, SIZE{1920, 1080}), 2);
    EXPECT_EQ(display::ScaleFor(SIZE{480, 640}, SIZE{1920, 1080}), 1);
    EXPECT_EQ(display::ScaleFor(SIZE{240, 320}, SIZE{0, 0}), 2);
    // A desktop too small for the enlargement, or even for the screen itself.
    EXPECT_EQ(display::ScaleFor(SIZE{240, 320}, SIZE{1024, 600}), 1);
    EXPECT_EQ(display::ScaleFor(SIZE{480, 640}, SIZE{400, 300}), 1);
    // Scale 0 is what DisplayScale gives without a display, so it must not be divided by; the
    // point comes back unchanged.
    EXPECT_EQ(display::ToScreen(7, 7, 0).x, 7);
}

class Headless : public ::testing::Test {
protected:
    // The variable is set before each test body and is not unset afterwards, so it stays in force
    // for the rest of the process.
    void SetUp() override { setenv("VELUMAR_HEADLESS", "1", 1); }
};

TEST_F(Headless, NothingIsShown)
{
    EXPECT_FALSE(DisplayWanted());
    EXPECT_FALSE(StartDisplay());
    EXPECT_FALSE(DisplayActive());
    EXPECT_EQ(DisplayScale(), 0);
    StopDisplay(); // harmless without a display
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller plays the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(Headless, SoundsAreCheckedButSilent)
{
    TempDevice device;
    // The length is passed because the header holds zero bytes; without it the string would end
    // after five characters. These 16 bytes, with no samples behind them, are enough for the sound
    // to be accepted.
    const std::string wave("RIFF\x24\0\0\0WAVEfmt ", 16);
    WriteFile(DevicePathToHost(u"\\Windows") / "Default.wav", wave);
    WriteFile(DevicePathToHost(u"\\My Documents") / "a.wav", "not a sound at all");
    // A bare name is found in \Windows, and the full path below matches whatever its case. A
    // missing file and one without the wave header fail even though nothing is heard, while a null
    // name succeeds.
    EXPECT_TRUE(PlaySoundW(u"Default.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(u"\\windows\\default.WAV", nullptr, SND_FILENAME | SND_SYNC));
    EXPECT_FALSE(PlaySoundW(u"Missing.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySoundW(u"\\My Documents\\a.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
}

LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint also mark the window as painted; without them it would keep asking
    // for WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The right and bottom edges are excluded, so the box covers x 10 to 49 and y 10 to 29: the
    // screenshot test finds black at 20, 20 and white at 60, 40.
    Rectangle(dc, 10, 10, 50, 30);
    EndPaint(window, &paint);
    return 0;
}

TEST_F(Headless, ScreenshotIsThePngOfTheComposedScreen)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BoxProcedure;
    windowClass.lpszClassName = u"ScreenshotBox";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"ScreenshotBox", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    // Paints at once, since no message loop runs here to deliver WM_PAINT before the screenshot is
    // taken.
    UpdateWindow(window);
    const auto path = DevicePathToHost(u"\\screenshot.png");
    ASSERT_TRUE(SaveScreenshot(path.c_str()));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 20, 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 60, 40), RGB(255, 255, 255));
    ReleaseDC(nullptr, screen);
    std::ifstream png(path, std::ios::binary);
    // A PNG starts with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the
    // width sits at bytes 16 to 19, highest byte first.
    unsigned char header[24] = {};
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), sizeof header));
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 240); // IHDR width
    std::filesystem::remove(path);
    // The window goes before its class, as a class still in use cannot be unregistered.
    DestroyWindow(window);
    UnregisterClassW(u"ScreenshotBox", nullptr);
}

// A stand-in for the display in the window manager's waits.
std::vector<int> waits;
// Atomic because a post from another thread may raise it while the test's thread reads it.
std::atomic<int> wakes{0};

void RecordWait(int ms)
{
    waits.push_back(ms);
    // Without a message of its own the wait would bring nothing, and GetMessageW would never
    // return to the test.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
}

void RecordWake() { ++wakes; }

class WaitHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        waits.clear();
        wakes = 0;
        Install(window::WaitHook{GetCurrentThreadId(), &RecordWait, &RecordWake});
    }
    void TearDown() override { Install(window::WaitHook{}); }

    static void Install(const window::WaitHook& hook)
    {
        window::WindowManager& manager = window::WindowManager::Instance();
        // The hook is shared with whatever threads post messages, so it is swapped only under the
        // manager's lock. TearDown puts an empty one back, so later tests do not reach these
        // recorders.
        window::Lock lock(manager.mutex);
        manager.waitHook = hook;
    }
};

TEST_F(WaitHookTest, TheDisplayWaitsUntilTheNextTimerOrWithoutEnd)
{
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_APP);
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    KillTimer(nullptr, timer);
    ASSERT_EQ(waits.size(), 2u);
    // With no timer the wait has no end, given as -1. With the 5000 ms timer it is the time left,
    // a little under 5000 if some has passed since SetTimer.
    EXPECT_EQ(waits[0], -1);
    EXPECT_GT(waits[1], 4000);
    EXPECT_LE(waits[1], 5000);
    EXPECT_EQ(wakes, 0); // its own posts need no waking
}

TEST_F(WaitHookTest, PostsFromOtherThreadsAndPaintingWakeTheDisplay)
{
    const DWORD self = GetCurrentThreadId();
    const std::uint64_t changes = window::WindowManager::Instance().screenChanges;
    MSG message{};
    // Peeking makes sure the thread has a queue before another thread posts to it.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue
    // The id is captured because asking inside the lambda would name the new thread. Joining makes
    // the post, and the wake it causes, complete before the count is read.
    std::thread([self] { PostThreadMessageW(self, WM_USER, 0, 0); }).join();
    EXPECT_EQ(wakes, 1);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BoxProcedure;
    windowClass.lpszClassName = u"WakingBox";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"WakingBox", u"", WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(window);
    // Only growth is checked, since creating and painting the window may each count as a change.
    EXPECT_GT(window::WindowManager::Instance().screenChanges, changes);
    DestroyWindow(window);
    UnregisterClassW(u"WakingBox", nullptr);
}

} // namespace
