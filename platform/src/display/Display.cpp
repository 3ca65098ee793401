// The SDL2 backend of the display: one desktop window showing the composed
// screen, enlarged by an integer factor, fed into the window manager's waits.
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <cairo.h>

#include "../gdi/GdiObjects.h"
#include "../window/WindowState.h"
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
    std::bitset<256> held; // device keys down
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

// Shows the screen when something on it changed since it was last shown.
void Present(Display& display)
{
    WindowManager& manager = WindowManager::Instance();
    const std::uint64_t changes = manager.screenChanges.load();
    if (changes == display.shown && !display.stale)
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
    SDL_RenderPresent(display.renderer);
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
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            Close();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseKeys(display);
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN)
            display.stale = true;
        return;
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
    if (display.texture)
        SDL_DestroyTexture(display.texture);
    if (display.renderer)
        SDL_DestroyRenderer(display.renderer);
    if (display.window)
        SDL_DestroyWindow(display.window);
    display = Display{};
}

} // namespace

bool DisplayWanted()
{
    const char* headless = std::getenv("VELUMAR_HEADLESS");
    if (headless && *headless && std::strcmp(headless, "0") != 0)
        return false;
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool StartDisplay()
{
    Display& display = TheDisplay();
    if (display.window)
        return true;
    if (!DisplayWanted())
        return false;
    // Ctrl+C ends the program as usual instead of becoming a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    SDL_InitSubSystem(SDL_INIT_AUDIO); // silent without
    display.wakeEvent = SDL_RegisterEvents(1);
    const SIZE screen = CurrentScreenSize();
    display.window = SDL_CreateWindow("Velumar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.cx, screen.cy,
                                      SDL_WINDOW_HIDDEN);
    display.renderer = display.window ? SDL_CreateRenderer(display.window, -1, 0) : nullptr;
    if (!display.renderer || display.wakeEvent == static_cast<Uint32>(-1) || !FitToScreen(display)) {
        Release(display);
        SDL_Quit();
        return false;
    }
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
