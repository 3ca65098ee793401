// Scroll bars: the calls for both kinds, and a window's own bars in its
// non-client part (the strips along its right and bottom edges).
#include "ScrollBars.h"

#include <algorithm>
#include <optional>

#include "../gdi/GdiObjects.h"
#include "WindowState.h"
#include "platform/gdi.h"

using namespace window;

namespace {

// Well above the ids programs give their own timers.
constexpr UINT_PTR RepeatTimer = 0x7FFFFF00;

// The constant is for 96 dpi, so at 192 dpi the strip is twice as thick. Fractions are cut off.
int Thickness() { return SCROLLBAR_THICKNESS * GetScreenDpi() / 96; }

// These two values also index the arrays in ScrollBars, so a bar number from a caller must pass
// this test first.
bool OwnBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Any value but SB_VERT gives the horizontal flag, so callers sort out other values beforehand.
DWORD StyleFlag(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The strip of a shown bar, in the window's coordinates.
RECT StripOf(const Window& window, int bar)
{
    // An empty rectangle contains no point, so a hidden bar is never hit.
    if (!(window.style & StyleFlag(bar)))
        return RECT{0, 0, 0, 0};
    const RECT client = ClientRect(window);
    // Both strips end where the client area does, leaving the corner to neither. In a window of
    // 240 by 320 with a thickness of 16, the vertical one spans 224 to 240 across and 0 to 304
    // down, the horizontal one 0 to 224 across and 304 to 320 down.
    return bar == SB_VERT ? RECT{client.right, 0, window.Width(), client.bottom}
                          : RECT{0, client.bottom, client.right, window.Height()};
}

// Made on first use, so a window that never needs bars carries none. The caller holds the lock, as
// the window is changed.
ScrollBars& BarsOf(Window& window)
{
    if (!window.scrollBars)
        window.scrollBars = std::make_unique<ScrollBars>();
    return *window.scrollBars;
}

// The result refers to the window's own values and tracker, so it must not outlive the lock under
// which it was made.
scroll::Bar BarOf(Window& window, int bar)
{
    ScrollBars& bars = BarsOf(window);
    return scroll::Bar{StripOf(window, bar), bar == SB_VERT, !(window.style & WS_DISABLED),
                       bars.disabledArrows[bar], bars.values[bar], bars.trackers[bar]};
}

void RepeatProc(HWND handle, UINT, UINT_PTR id, DWORD);

scroll::Route RouteOf(HWND handle, int bar)
{
    // The window is both receiver and owner here. Each bar has its own timer id, from which
    // RepeatProc gets the bar back.
    return scroll::Route{handle, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, 0, handle, RepeatTimer + bar, &RepeatProc};
}

// Keeps the handle, not the window, and looks it up under the lock on each visit. A window
// destroyed between two visits, perhaps by the handler of a scroll code, is then simply not found.
// The lock ends with the visit, before any code is sent.
scroll::Visit VisitOf(HWND handle, int bar)
{
    return [handle, bar](const std::function<bool(scroll::Bar&)>& run) {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (!window)
            return false;
        scroll::Bar view = BarOf(*window, bar);
        if (run(view))
            NoteScreenChange(manager);
        return true;
    };
}

void RepeatProc(HWND handle, UINT, UINT_PTR id, DWORD)
{
    // Undoes the sum in RouteOf.
    const int bar = static_cast<int>(id - RepeatTimer);
    scroll::RepeatTick(RouteOf(handle, bar), VisitOf(handle, bar));
}

// Asks without creating the bars, so it works on a const window.
bool Pressed(const Window& window, int bar)
{
    return window.scrollBars && window.scrollBars->trackers[bar].pressed != scroll::Part::None;
}

// Shows or hides bars; the client area follows (WM_SIZE).
void ShowBars(HWND handle, DWORD flags, bool show)
{
    // Carried out of the locked block, because SetWindowPos must run without the lock.
    bool changed;
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (!window)
            return;
        const DWORD style = show ? window->style | flags : window->style & ~flags;
        // Showing a shown bar or hiding a hidden one changes nothing and so causes no frame
        // change.
        changed = style != window->style;
        window->style = style;
    }
    if (changed)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

namespace window {

// Each shown bar takes its thickness from one side: the vertical from the width, the horizontal
// from the height. A window smaller than its bars gets an empty client area, not a negative one.
RECT ClientRect(const Window& window)
{
    const int thickness = Thickness();
    return RECT{0, 0, std::max(0, window.Width() - ((window.style & WS_VSCROLL) ? thickness : 0)),
                std::max(0, window.Height() - ((window.style & WS_HSCROLL) ? thickness : 0))};
}

// The point is in the window's coordinates. The corner between two shown bars belongs to neither
// and gives HTNOWHERE.
WORD HitTest(const Window& window, POINT point)
{
    const auto inside = [point](const RECT& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    };
    if (inside(ClientRect(window)))
        return HTCLIENT;
    if (inside(StripOf(window, SB_VERT)))
        return HTVSCROLL;
    return inside(StripOf(window, SB_HORZ)) ? HTHSCROLL : HTNOWHERE;
}

// Answers with the same codes as HitTest, so a press can be named even when the stylus has left
// the bar.
WORD PressedBar(const Window& window)
{
    if (Pressed(window, SB_VERT))
        return HTVSCROLL;
    return Pressed(window, SB_HORZ) ? HTHSCROLL : HTNOWHERE;
}

void PaintScrollBars(Window& window, gdi::Bitmap& target, int x, int y)
{
    if (!(window.style & (WS_VSCROLL | WS_HSCROLL)))
        return;
    // A temporary context that only lends the target bitmap to the canvas; x and y are the
    // window's place in that bitmap.
    gdi::DeviceContext dc;
    dc.bitmap = &target;
    const gdi::Canvas canvas(dc);
    for (int bar : {SB_HORZ, SB_VERT})
        if (window.style & StyleFlag(bar))
            scroll::Paint(canvas, BarOf(window, bar), x, y);
    const RECT client = ClientRect(window);
    // With both bars shown no strip covers the corner, so it is filled here in the bars' face
    // colour.
    if ((window.style & WS_VSCROLL) && (window.style & WS_HSCROLL))
        for (int row = client.bottom; row < window.Height(); ++row)
            canvas.Span(x + client.right, x + window.Width(), y + row, gdi::ToPixel(RGB(212, 208, 200)));
}

LRESULT ScrollBarInput(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CAPTURECHANGED) {
        for (int bar : {SB_HORZ, SB_VERT}) {
            bool pressed = false;
            // The press is looked up first and cancelled after Inspect has returned, since the
            // visit takes the lock itself.
            Inspect(handle, [&](WindowManager&, Window& window) { pressed = Pressed(window, bar); });
            if (pressed)
                scroll::Cancel(RouteOf(handle, bar), VisitOf(handle, bar));
        }
        return 0;
    }
    // For the non-client stylus messages the low word of wParam holds the hit code, which picks
    // the bar.
    const WORD hit = LOWORD(wParam);
    if (hit != HTVSCROLL && hit != HTHSCROLL)
        return 0;
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    RECT place{};
    GetWindowRect(handle, &place);
    const auto raw = static_cast<std::uintptr_t>(lParam);
    // The message has signed screen coordinates, while the bars are laid out from the window's
    // corner. A point at (150, 90) in a window at (100, 50) becomes (50, 40).
    const POINT point{static_cast<short>(LOWORD(raw)) - place.left, static_cast<short>(HIWORD(raw)) - place.top};
    if (message == WM_NCLBUTTONDOWN)
        scroll::StylusDown(RouteOf(handle, bar), VisitOf(handle, bar), point);
    else if (message == WM_NCMOUSEMOVE)
        scroll::StylusMove(RouteOf(handle, bar), VisitOf(handle, bar), point);
    else if (message == WM_NCLBUTTONUP)
        scroll::StylusUp(RouteOf(handle, bar), VisitOf(handle, bar));
    return 0;
}

} // namespace window

// Returns the position after clamping, which may differ from the one asked for, or 0 when the
// arguments are rejected or the window isn't found.
int SetScrollInfo(HWND handle, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!info || info->cbSize < sizeof(SCROLLINFO))
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageW(handle, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    if (!OwnBar(bar))
        return 0;
    int position = 0;
    // Stays unset when neither range nor page was given, so setting just a position never shows or
    // hides the bar.
    std::optional<bool> show;
    {
        WindowManager& manager = WindowManager::Instance();
        Lock lock(manager.mutex);
        Window* window = manager.Find(handle);
        if (!window)
            return 0;
        scroll::Values& values = BarsOf(*window).values[bar];
        position = scroll::Apply(values, *info);
        // A bar with nothing to scroll is hidden, unless SIF_DISABLENOSCROLL asks to keep it; it
        // is then drawn without a thumb and with grey arrows.
        if (info->fMask & (SIF_RANGE | SIF_PAGE))
            show = scroll::Movable(values) || (info->fMask & SIF_DISABLENOSCROLL);
        NoteScreenChange(manager);
    }
    // After the locked block, as ShowBars takes the lock itself.
    if (show)
        ShowBars(handle, StyleFlag(bar), *show);
    return position;
}

BOOL GetScrollInfo(HWND handle, int bar, SCROLLINFO* info)
{
    if (!info || info->cbSize < sizeof(SCROLLINFO))
        return FALSE;
    if (bar == SB_CTL)
        return SendMessageW(handle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
    BOOL result = FALSE;
    if (OwnBar(bar))
        Inspect(handle, [&](WindowManager&, Window& window) {
            // A window that never had bars has no values to report, so the call fails and leaves
            // the caller's structure alone.
            if (!window.scrollBars && !(window.style & (WS_HSCROLL | WS_VSCROLL)))
                return;
            const ScrollBars& bars = BarsOf(window);
            const scroll::Tracker& tracker = bars.trackers[bar];
            const scroll::Values& values = bars.values[bar];
            // The track position differs from the position only while the thumb is dragged. This
            // is where a handler gets it in full, beyond the 16 bits of the message.
            result = scroll::Read(values, tracker.pressed == scroll::Part::Thumb ? tracker.trackPos : values.pos, *info);
        });
    return result;
}

int SetScrollPos(HWND handle, int bar, int position, BOOL redraw)
{
    // Read before the change, under a separate lock, so another thread could move the bar in
    // between.
    const int old = GetScrollPos(handle, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(handle, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND handle, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(handle, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw)
{
    // Only the range is in the mask, so the zeros after it are ignored. The position is still
    // clamped to the new range, and an own bar may appear or vanish with it: 0 to 0 hides it.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    if (!IsWindow(handle) || (bar != SB_CTL && !OwnBar(bar)))
        return FALSE;
    SetScrollInfo(handle, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND handle, int bar, int* minimum, int* maximum)
{
    if (!minimum || !maximum)
        return FALSE;
    // Starts at zero, so both results are 0 when the call below fails.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const BOOL result = GetScrollInfo(handle, bar, &info);
    *minimum = info.nMin;
    *maximum = info.nMax;
    return result;
}

BOOL ShowScrollBar(HWND handle, int bar, BOOL show)
{
    if (!IsWindow(handle))
        return FALSE;
    // Here the handle is the control itself, so the whole window is shown or hidden.
    if (bar == SB_CTL) {
        ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // An unknown bar gives no flags and is refused.
    const DWORD flags = bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : OwnBar(bar) ? StyleFlag(bar) : 0;
    if (!flags)
        return FALSE;
    ShowBars(handle, flags, show != FALSE);
    return TRUE;
}

// Bits other than the two arrow bits are dropped; 0 enables both arrows again.
BOOL EnableScrollBar(HWND handle, UINT bar, UINT arrows)
{
    arrows &= ESB_DISABLE_BOTH;
    if (bar == SB_CTL)
        return SendMessageW(handle, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
    if (bar != SB_BOTH && !OwnBar(static_cast<int>(bar)))
        return FALSE;
    // Only the arrows' state changes; the bar stays shown or hidden as it was. With both arrows
    // disabled the thumb disappears too, because the bar no longer counts as usable.
    return Inspect(handle, [&](WindowManager& manager, Window& window) {
        ScrollBars& bars = BarsOf(window);
        for (int which : {SB_HORZ, SB_VERT})
            if (bar == SB_BOTH || static_cast<int>(bar) == which)
                bars.disabledArrows[which] = arrows;
        NoteScreenChange(manager);
    });
}
