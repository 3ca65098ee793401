#include "TitleBar.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "WorkArea.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/src/window/WindowState.h"
#include "platform/sync.h"

namespace shell {

namespace {

using controls::Scaled;

constexpr COLORREF BandColour = RGB(0, 0, 128);
constexpr COLORREF InkColour = RGB(255, 255, 255);
// At 96 dpi.
constexpr int TextMargin = 6;
constexpr int TextHeight = 12;
constexpr int ButtonWidth = 28;
constexpr int ButtonMargin = 3;

// The button at the bar's right end: a dialog's "OK", or the "X" that
// hides an application's window behind the desktop.
enum class Button { None, Done, Close };

// What the bar shows.
struct Shown {
    HWND window = nullptr;
    std::u16string title;
    Button button = Button::None;
    bool operator==(const Shown&) const = default;
};

struct Bar {
    std::mutex lock;
    HWND window = nullptr;
    std::set<HWND> done; // windows that asked for the Done button
    Shown requested;     // what the bar was last asked to show
    HWND pressedFor = nullptr; // the window whose button the pen went down on
};

Bar& TheBar()
{
    static auto* bar = new Bar;
    return *bar;
}

Shown Current()
{
    Shown shown;
    shown.window = GetForegroundWindow();
    bool application = false;
    window::Inspect(shown.window, [&](window::WindowManager&, window::Window& foreground) {
        shown.title = foreground.text;
        application = !foreground.owner && !(foreground.style & WS_CHILD) &&
                      window::Upper(foreground.windowClass->name) != window::Upper(WC_DIALOG);
    });
    Bar& bar = TheBar();
    std::lock_guard guard(bar.lock);
    if (shown.window && bar.done.contains(shown.window))
        shown.button = Button::Done;
    else if (application)
        shown.button = Button::Close;
    return shown;
}

// Paints at once on the bar's own thread, so that no paint of the bar is left
// waiting for a loop that drains the queue without dispatching; another
// thread's change is painted when the bar's thread next pumps.
void Repaint(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        UpdateWindow(window);
}

// Repaints the bar when what it shows has changed.
void Notice()
{
    const Shown now = Current();
    HWND window;
    {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        if (now == bar.requested)
            return;
        bar.requested = now;
        window = bar.window;
    }
    if (window)
        Repaint(window);
}

HWND PressedFor()
{
    Bar& bar = TheBar();
    std::lock_guard guard(bar.lock);
    return bar.pressedFor;
}

RECT ButtonRect(const RECT& client)
{
    return RECT{client.right - Scaled(ButtonMargin + ButtonWidth), Scaled(ButtonMargin),
                client.right - Scaled(ButtonMargin), client.bottom - Scaled(ButtonMargin)};
}

bool Inside(const RECT& rect, LPARAM position)
{
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(position)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(position)));
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

HFONT TitleFont()
{
    LOGFONTW font{};
    font.lfHeight = -Scaled(TextHeight);
    font.lfWeight = FW_BOLD;
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    return CreateFontIndirectW(&font);
}

void DrawButton(HDC dc, const RECT& button, Button kind, bool pressed)
{
    if (pressed)
        controls::InColour(dc, InkColour, [&] { Rectangle(dc, button.left, button.top, button.right, button.bottom); });
    else
        controls::Frame(dc, button, InkColour);
    SetTextColor(dc, pressed ? BandColour : InkColour);
    RECT text = button;
    DrawTextW(dc, kind == Button::Done ? u"OK" : u"X", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    const Shown shown = Current();
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH band = CreateSolidBrush(BandColour);
    FillRect(dc, &client, band);
    DeleteObject(band);
    HFONT font = TitleFont();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, InkColour);
    const RECT button = ButtonRect(client);
    const bool withButton = shown.button != Button::None;
    RECT text{Scaled(TextMargin), 0, (withButton ? button.left : client.right) - Scaled(TextMargin), client.bottom};
    DrawTextW(dc, shown.title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (withButton)
        DrawButton(dc, button, shown.button, PressedFor() == shown.window);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(window, &paint);
}

void PenDown(HWND window, LPARAM position)
{
    const Shown shown = Current();
    RECT client{};
    GetClientRect(window, &client);
    if (shown.button == Button::None || !Inside(ButtonRect(client), position))
        return;
    {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        bar.pressedFor = shown.window;
    }
    SetCapture(window);
    Repaint(window);
}

// The button is no longer pressed; returns the window it was pressed for.
HWND Release(HWND window)
{
    HWND target;
    {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        target = std::exchange(bar.pressedFor, nullptr);
    }
    if (target)
        Repaint(window);
    return target;
}

// The pen leaves the button: on it, the window that asked for "OK" hears
// IDOK, and an application's window goes behind the desktop.
void PenUp(HWND window, LPARAM position)
{
    const HWND target = Release(window);
    if (!target)
        return;
    if (GetCapture() == window)
        ReleaseCapture();
    RECT client{};
    GetClientRect(window, &client);
    if (!Inside(ButtonRect(client), position))
        return;
    bool done;
    {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        done = bar.done.contains(target);
    }
    if (done)
        PostMessageW(target, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    else
        window::MoveBehindDesktop(target);
}

// Keeps the bar across the top of the screen; false when it is no window.
bool Fit(HWND window)
{
    const RECT place = TitleBarPlace();
    RECT now{};
    if (!GetWindowRect(window, &now))
        return false;
    if (now.right != place.right || now.bottom != place.bottom) {
        MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
        Repaint(window);
    }
    return true;
}

LRESULT TitleBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_SCREEN)
            Fit(window);
        return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: PenDown(window, lParam); return 0;
    case WM_LBUTTONUP: PenUp(window, lParam); return 0;
    case WM_CAPTURECHANGED: Release(window); return 0;
    case WM_NCDESTROY: {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        if (bar.window == window)
            bar.window = nullptr;
        return 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void EnsureTitleBar()
{
    Bar& bar = TheBar();
    HWND existing;
    {
        std::lock_guard guard(bar.lock);
        existing = bar.window;
    }
    if (existing && Fit(existing))
        return;
    controls::RegisterControlClass(TITLE_BAR_CLASS, &TitleBarProc);
    window::WindowManager::Instance().shellNotice = &Notice;
    const RECT place = TitleBarPlace();
    HWND created = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, TITLE_BAR_CLASS, u"", WS_POPUP | WS_VISIBLE,
                                   place.left, place.top, place.right - place.left, place.bottom - place.top,
                                   nullptr, nullptr, nullptr, nullptr);
    {
        const Shown shown = Current();
        std::lock_guard guard(bar.lock);
        bar.window = created;
        bar.requested = shown;
    }
    if (created)
        Repaint(created);
}

void AddDoneButton(HWND window)
{
    {
        Bar& bar = TheBar();
        std::lock_guard guard(bar.lock);
        // Handles are never reused: a window that is gone only needs forgetting.
        std::erase_if(bar.done, [](HWND kept) { return !IsWindow(kept); });
        bar.done.insert(window);
    }
    Notice();
}

} // namespace shell
