// The SDL2 backend of the display: one desktop window showing the composed
// screen, enlarged by an integer factor, fed into the window manager's waits.
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <cairo.h>

#include "../gdi/GdiObjects.h"
#include "../window/Probe.h"
#include "../window/WindowState.h"
#include "DesktopProbe.h"
#include "InputMap.h"
#include "Sound.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/sync.h"
#include "platform/window.h"

using namespace window;

namespace {

struct Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SIZE screen{};
    int scale = 0;
    DWORD thread = 0;
    Uint32 wakeEvent = 0;
    std::uint64_t shown = 0;
    bool stale = true; // the desktop lost the picture, or nothing shown yet
    bool minimized = false;
    std::bitset<256> held; // device keys down
    std::string failure;   // why the window could not be opened
    bool opened = false;   // SDL found the desktop the environment names
    // For the test probe only: what was last presented, and how often.
    cairo_surface_t* presented = nullptr;
    std::uint64_t presents = 0;
    bool leftHeld = false; // by the probe's desktop input
};

Display& TheDisplay()
{
    static Display display;
    return display;
}

// Read by other threads (the sound player).
std::atomic<bool> active{false};

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

SIZE CurrentScreenSize()
{
    const gdi::Bitmap& screen = *gdi::ScreenBitmap();
    return SIZE{screen.width, screen.height};
}

SIZE DesktopArea()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return SIZE{0, 0};
    return SIZE{usable.w, usable.h};
}

// Fits the window and the texture to the screen's present size (the dpi
// may change while running).
bool FitToScreen(Display& display)
{
    const SIZE screen = CurrentScreenSize();
    if (display.texture && screen.cx == display.screen.cx && screen.cy == display.screen.cy)
        return true;
    if (display.texture)
        SDL_DestroyTexture(display.texture);
    display.screen = screen;
    display.scale = display::ScaleFor(screen, DesktopArea());
    display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        screen.cx, screen.cy);
    SDL_SetWindowSize(display.window, screen.cx * display.scale, screen.cy * display.scale);
    display.stale = true;
    return display.texture != nullptr;
}

// Read back from the renderer just before it is presented: what the
// desktop is handed, at the window's size.
void KeepPresented(Display& display)
{
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(display.renderer, &width, &height) != 0)
        return;
    cairo_surface_t*& kept = display.presented;
    if (kept && (cairo_image_surface_get_width(kept) != width || cairo_image_surface_get_height(kept) != height)) {
        cairo_surface_destroy(kept);
        kept = nullptr;
    }
    if (!kept)
        kept = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(kept);
    SDL_RenderReadPixels(display.renderer, nullptr, SDL_PIXELFORMAT_RGB888, cairo_image_surface_get_data(kept),
                         cairo_image_surface_get_stride(kept));
    cairo_surface_mark_dirty(kept);
}

// Shows the screen when something on it changed since it was last shown.
void Present(Display& display)
{
    WindowManager& manager = WindowManager::Instance();
    const std::uint64_t changes = manager.screenChanges.load();
    if ((changes == display.shown && !display.stale) || display.minimized)
        return;
    if (!FitToScreen(display))
        return;
    display.shown = changes;
    display.stale = false;
    ComposeScreen();
    gdi::Bitmap& screen = *gdi::ScreenBitmap();
    cairo_surface_flush(screen.surface);
    SDL_UpdateTexture(display.texture, nullptr, cairo_image_surface_get_data(screen.surface),
                      cairo_image_surface_get_stride(screen.surface));
    const SDL_Rect whole{0, 0, screen.width * display.scale, screen.height * display.scale};
    SDL_RenderClear(display.renderer);
    SDL_RenderCopy(display.renderer, display.texture, nullptr, &whole);
    if (ProbeOn())
        KeepPresented(display);
    SDL_RenderPresent(display.renderer);
    ++display.presents;
}

// Closing the desktop window asks the program's foremost window to close,
// as the device's own close button would.
void Close()
{
    HWND target = nullptr;
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        const auto shown = [&](HWND handle) {
            const Window* window = manager.Find(handle);
            return window && handle != manager.desktop && manager.Visible(*window) &&
                   !(window->exStyle & WS_EX_NOACTIVATE);
        };
        if (shown(manager.foreground))
            target = manager.foreground;
        for (auto it = manager.topLevel.begin(); !target && it != manager.topLevel.end(); ++it)
            if (shown(*it))
                target = *it;
    }
    if (!target || !PostMessageW(target, WM_CLOSE, 0, 0))
        PostQuitMessage(0);
}

// Keys released while another desktop window had the keyboard would stay
// down (a stuck Shift) without this.
void ReleaseKeys(Display& display)
{
    for (int key = 0; key < 256; ++key)
        if (display.held[key])
            InjectKey(static_cast<BYTE>(key), FALSE);
    display.held.reset();
}

void HandleWindowEvent(Display& display, Uint8 event)
{
    switch (event) {
    case SDL_WINDOWEVENT_CLOSE: Close(); return;
    case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseKeys(display); return;
    case SDL_WINDOWEVENT_MINIMIZED: display.minimized = true; return;
    // The desktop may have dropped the picture: a restored or resized
    // window gets it again even when nothing on the screen changed.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        display.minimized = false;
        display.stale = true;
        return;
    case SDL_WINDOWEVENT_SIZE_CHANGED: display.stale = true; return;
    default: return;
    }
}

void Handle(Display& display, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const BYTE key = display::VirtualKeyOf(event.key.keysym.sym)) {
            display.held[key] = event.type == SDL_KEYDOWN;
            InjectKey(key, event.type == SDL_KEYDOWN ? TRUE : FALSE);
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        if (const auto stylus = display::StylusOf(event, display.scale))
            InjectStylus(stylus->message, stylus->x, stylus->y);
        return;
    case SDL_QUIT: Close(); return;
    case SDL_WINDOWEVENT: HandleWindowEvent(display, event.window.event); return;
    default: return;
    }
}

// The window manager's wait on the display's thread.
void WaitForEvents(int ms)
{
    Display& display = TheDisplay();
    Present(display);
    std::vector<SDL_Event> events(1);
    const int got = ms < 0 ? SDL_WaitEvent(&events[0]) : SDL_WaitEventTimeout(&events[0], ms);
    if (!got)
        events.clear();
    // Taken out first: handling an event may run a window procedure that
    // waits again in a loop of its own.
    for (SDL_Event event; SDL_PollEvent(&event);)
        events.push_back(event);
    for (const SDL_Event& event : events)
        Handle(display, event);
    Present(display);
}

void WakeDisplay()
{
    SDL_Event event{};
    event.type = TheDisplay().wakeEvent;
    SDL_PushEvent(&event);
}

void Release(Display& display)
{
    if (display.presented)
        cairo_surface_destroy(display.presented);
    if (display.texture)
        SDL_DestroyTexture(display.texture);
    if (display.renderer)
        SDL_DestroyRenderer(display.renderer);
    if (display.window)
        SDL_DestroyWindow(display.window);
    std::string failure = std::move(display.failure);
    const bool opened = display.opened;
    display = Display{};
    display.failure = std::move(failure);
    display.opened = opened;
}

bool HeadlessWanted()
{
    const char* headless = std::getenv("VELUMAR_HEADLESS");
    return headless && *headless && std::strcmp(headless, "0") != 0;
}

// A desktop session, or a video driver chosen by name (SDL's own variable).
bool DisplayNamed() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

// The drivers of a desktop session. Unless SDL_VIDEODRIVER names one, SDL
// tries each driver it has, and falls back to one that shows nothing
// (offscreen, dummy) when the desktop cannot be reached.
bool DesktopDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

bool DriverAsked() { return Set("SDL_VIDEODRIVER"); }

// The display the environment names, for the user.
std::string NamedDisplay()
{
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (Set(variable))
            names += (names.empty() ? "\"" : " or \"") + std::string(std::getenv(variable)) + "\"";
    return names;
}

bool Refused(Display& display)
{
    display.failure = SDL_GetError();
    Release(display);
    SDL_Quit();
    return false;
}

} // namespace

bool DisplayWanted() { return !HeadlessWanted() && DisplayNamed(); }

bool StartDisplay()
{
    Display& display = TheDisplay();
    if (display.window)
        return true;
    if (!DisplayWanted())
        return false;
    // Ctrl+C ends the program as usual instead of becoming a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's close event is the one close request; a quit event of
    // its own comes only from the desktop session.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Refused(display);
    display.opened = DriverAsked() || DesktopDriver(SDL_GetCurrentVideoDriver());
    if (!display.opened) {
        SDL_ClearError();
        return Refused(display);
    }
    SDL_InitSubSystem(SDL_INIT_AUDIO); // silent without
    display.wakeEvent = SDL_RegisterEvents(1);
    const SIZE screen = CurrentScreenSize();
    display.window = SDL_CreateWindow("Velumar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.cx, screen.cy,
                                      SDL_WINDOW_HIDDEN);
    display.renderer = display.window ? SDL_CreateRenderer(display.window, -1, 0) : nullptr;
    if (!display.renderer || display.wakeEvent == static_cast<Uint32>(-1) || !FitToScreen(display))
        return Refused(display);
    // Characters come from the keys (TranslateMessage), not from a desktop
    // input method.
    SDL_StopTextInput();
    SDL_ShowWindow(display.window);
    active = true;
    display.thread = GetCurrentThreadId();
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    manager.waitHook = WaitHook{display.thread, &WaitForEvents, &WakeDisplay};
    return true;
}

void StopDisplay()
{
    Display& display = TheDisplay();
    if (!display.window || display.thread != GetCurrentThreadId())
        return;
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        manager.waitHook = WaitHook{};
    }
    active = false;
    display::CloseSound();
    // Audio first: its device watcher wakes the event wait through the
    // window, which must not be gone by then.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Release(display);
    SDL_Quit();
}

std::string DisplayProblem()
{
    if (active || HeadlessWanted())
        return {};
    constexpr const char* Headless = "Run it on a desktop, or set VELUMAR_HEADLESS=1 to run it without a window.";
    if (!DisplayNamed())
        return std::string("Velumar: there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set. ") + Headless;
    const Display& display = TheDisplay();
    if (!display.opened && !DriverAsked()) {
        const std::string why = display.failure.empty() ? "" : " (" + display.failure + ")";
        return "Velumar: the display " + NamedDisplay() + " could not be opened" + why + ". " + Headless;
    }
    return "Velumar: the display refused the window (" + display.failure +
           "). Set VELUMAR_HEADLESS=1 to run it without a window.";
}

bool DisplayActive() { return active; }

int DisplayScale() { return active ? TheDisplay().scale : 0; }

BOOL SaveScreenshot(const char* path)
{
    ComposeScreen();
    HDC screen = GetDC(nullptr);
    const BOOL saved = SaveBitmapAsPng(screen, path);
    ReleaseDC(nullptr, screen);
    return saved;
}

namespace display {

void PushDesktopInput(WORD kind, LPARAM value)
{
    Display& display = TheDisplay();
    if (!active || display.thread != GetCurrentThreadId())
        return;
    const Uint32 window = SDL_GetWindowID(display.window);
    const int x = static_cast<short>(LOWORD(value));
    const int y = static_cast<short>(HIWORD(value));
    SDL_Event event{};
    switch (kind) {
    case DESKTOP_MOUSE_DOWN:
    case DESKTOP_MOUSE_UP:
        display.leftHeld = kind == DESKTOP_MOUSE_DOWN;
        event.type = display.leftHeld ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button = SDL_MouseButtonEvent{event.type, 0, window, 0, SDL_BUTTON_LEFT,
                                            static_cast<Uint8>(display.leftHeld ? SDL_PRESSED : SDL_RELEASED), 1, 0,
                                            x, y};
        break;
    case DESKTOP_MOUSE_MOVE:
        event.motion = SDL_MouseMotionEvent{SDL_MOUSEMOTION, 0, window, 0, display.leftHeld ? SDL_BUTTON_LMASK : 0u,
                                            x, y, 0, 0};
        break;
    case DESKTOP_KEY_DOWN:
    case DESKTOP_KEY_UP: {
        const auto key = static_cast<SDL_Keycode>(value);
        const bool down = kind == DESKTOP_KEY_DOWN;
        event.key = SDL_KeyboardEvent{static_cast<Uint32>(down ? SDL_KEYDOWN : SDL_KEYUP), 0, window,
                                      static_cast<Uint8>(down ? SDL_PRESSED : SDL_RELEASED), 0, 0, 0,
                                      SDL_Keysym{SDL_GetScancodeFromKey(key), key, KMOD_NONE, 0}};
        break;
    }
    case DESKTOP_WINDOW:
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = static_cast<Uint8>(value);
        break;
    case DESKTOP_QUIT: event.type = SDL_QUIT; break;
    // A real resize: SDL reports it as the desktop would.
    case DESKTOP_RESIZE: SDL_SetWindowSize(display.window, x, y); return;
    default: return;
    }
    SDL_PushEvent(&event);
}

bool SavePresented(const char* picture, std::uint64_t& presents)
{
    const Display& display = TheDisplay();
    if (!active || display.thread != GetCurrentThreadId() || !display.presented)
        return false;
    presents = display.presents;
    return cairo_surface_write_to_png(display.presented, picture) == CAIRO_STATUS_SUCCESS;
}

} // namespace display
