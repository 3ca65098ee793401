// The trackbar ("msctls_trackbar32"): a thumb on a channel that the stylus
// or the keys move through a range, telling the parent each time.
#include <algorithm>
#include <optional>
#include <utility>

#include "../window/ScrollBarCore.h"
#include "ControlSupport.h"

namespace controls {

namespace {

using window::scroll::Oriented;

enum class Press { None, Page, Thumb };

// The position stays within the range because MoveTo and SetRange, which write it, both go through
// Clamped. The direction has meaning only during a page press and the grab only during a thumb
// press.
struct TrackbarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int page = 0; // 0: a fifth of the range
    int line = 1;
    int ticFrequency = 1;
    Press press = Press::None;
    int direction = 0; // of a page press: -1 toward the minimum, 1 toward the maximum
    int grab = 0;      // where along the thumb it was taken
    int last = 0;      // the stylus along the channel
};

constexpr UINT_PTR RepeatTimer = 1;

bool Vertical(HWND control) { return (StyleOf(control) & TBS_VERT) != 0; }

int Clamped(const TrackbarState& state, long long value)
{
    // The minimum is applied last, so a range whose maximum lies below its minimum yields the
    // minimum. The wide argument lets callers pass a sum beyond the int range.
    return static_cast<int>(std::max<long long>(state.min, std::min<long long>(value, state.max)));
}

int PageOf(const TrackbarState& state)
{
    // A range of 0 to 100 gives 20. A range of 0 to 3 would give 0, so it is raised to 1 and a
    // page press still moves the thumb.
    return state.page > 0 ? state.page : std::max(1, static_cast<int>((static_cast<long long>(state.max) - state.min) / 5));
}

// Where things lie, along the channel and across it.
struct Geometry {
    bool vertical;
    int start; // the thumb's centre at the minimum
    int end;   // and at the maximum
    int half;  // half the thumb's length, less its centre pixel
    int thumb0, thumb1;
    int channel0, channel1;
    int ticks0, ticks1; // across; empty without ticks
};

// Worked out afresh from the client size and style at each call, so painting and hit testing agree
// and a resize leaves nothing to update.
Geometry GeometryOf(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    const DWORD style = StyleOf(control);
    Geometry g{};
    g.vertical = (style & TBS_VERT) != 0;
    const int length = g.vertical ? client.bottom : client.right;
    const int thickness = g.vertical ? client.right : client.bottom;
    const int tickSpace = (style & TBS_NOTICKS) ? 0 : Scaled(5);
    const bool ticksFirst = (style & TBS_TOP) != 0; // above, or left of a vertical one
    const int band0 = ticksFirst ? tickSpace : 0;
    // Never below band0, so a control thinner than its tick space gets a thumb of no thickness,
    // not a negative one.
    const int band1 = std::max(band0, ticksFirst ? thickness : thickness - tickSpace);
    const int across = std::min(band1 - band0, Scaled(20));
    g.half = Scaled(5);
    g.start = g.half + Scaled(2);
    // With a length of 200 and Scaled changing nothing, half is 5, start 7 and end 192, so two
    // pixels stay free beyond the thumb at either end. A control too short for that gets end equal
    // to start, which CentreOf and ValueAt both cope with.
    g.end = std::max(g.start, length - 1 - g.half - Scaled(2));
    g.thumb0 = band0 + (band1 - band0 - across) / 2;
    g.thumb1 = g.thumb0 + across;
    g.channel0 = (g.thumb0 + g.thumb1) / 2 - Scaled(2);
    g.channel1 = g.channel0 + Scaled(4);
    g.ticks0 = ticksFirst ? band0 - Scaled(4) : band1 + Scaled(1);
    g.ticks1 = tickSpace ? g.ticks0 + Scaled(3) : g.ticks0;
    return g;
}

int CentreOf(const Geometry& g, const TrackbarState& state, int value)
{
    // An empty or reversed range has no proportion to work out, and an empty one would divide by
    // zero below.
    if (state.max <= state.min)
        return g.start;
    // Multiplying before dividing keeps the proportion: with start 7, end 192 and a range of 0 to
    // 100, the value 50 lies at 7 + 9250 / 100 = 99.
    return g.start + static_cast<int>(static_cast<long long>(g.end - g.start) * (value - state.min) /
                                      (static_cast<long long>(state.max) - state.min));
}

int ValueAt(const Geometry& g, const TrackbarState& state, int along)
{
    if (g.end <= g.start)
        return state.min;
    const long long range = static_cast<long long>(state.max) - state.min;
    const long long offset = std::clamp(along - g.start, 0, g.end - g.start);
    // Adding half the track length rounds to the nearest value, so the pixel CentreOf gave leads
    // back to its value: along 99 on a track from 7 to 192 gives (9200 + 92) / 185 = 50.
    return Clamped(state, state.min + (offset * range + (g.end - g.start) / 2) / (g.end - g.start));
}

int AlongOf(const Geometry& g, LPARAM lParam)
{
    const auto raw = static_cast<std::uintptr_t>(lParam);
    // The capture lets the stylus leave the window, where coordinates turn negative. Without the
    // signed cast, -1 would read as 65535 and throw the thumb to the far end.
    return static_cast<short>(g.vertical ? HIWORD(raw) : LOWORD(raw));
}

void Notify(HWND control, const TrackbarState& state, WORD code)
{
    // Only 16 bits of the position fit in the message, and only these two codes carry it. For the
    // others, or for a wider range, the parent has to ask with TBM_GETPOS.
    const bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    if (HWND parent = GetParent(control))
        SendMessageW(parent, Vertical(control) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, withPos ? static_cast<WORD>(state.pos) : 0), reinterpret_cast<LPARAM>(control));
}

// Tells the parent nothing, so a TBM_SETPOS from the program stays silent. Callers acting for the
// user follow it with Notify.
void MoveTo(HWND control, TrackbarState& state, long long value)
{
    state.pos = Clamped(state, value);
    InvalidateRect(control, nullptr, FALSE);
}

// Where a line, page or end step goes.
long long Target(const TrackbarState& state, WORD code)
{
    // Widened first, so that a step from near the int limits cannot overflow before Clamped brings
    // it back.
    const long long pos = state.pos;
    switch (code) {
    case TB_LINEUP: return pos - state.line;
    case TB_LINEDOWN: return pos + state.line;
    case TB_PAGEUP: return pos - PageOf(state);
    case TB_PAGEDOWN: return pos + PageOf(state);
    case TB_TOP: return state.min;
    case TB_BOTTOM: return state.max;
    default: return pos;
    }
}

// Moves first, so a parent that asks for the position while handling the message gets the new one.
// The message goes out even when the thumb already stands at the limit.
void Step(HWND control, TrackbarState& state, WORD code)
{
    MoveTo(control, state, Target(state, code));
    Notify(control, state, code);
}

// An empty result makes Message hand the key to DefWindowProcW. Left and up both go toward the
// minimum, whichever way the control lies.
std::optional<WORD> KeyCode(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP: return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return std::nullopt;
    }
}

// A page toward the stylus while the thumb has not reached it.
void PageTowardStylus(HWND control, TrackbarState& state)
{
    const Geometry g = GeometryOf(control);
    const int centre = CentreOf(g, state, state.pos);
    // The direction is fixed at the press, so a thumb that jumps past the stylus stops there and
    // does not swing back. On a track from 7 to 192 with a page of 20, a stylus at 150 takes the
    // position from 50 to 70 (centre 136) and then to 90 (centre 173), where paging ends.
    if ((state.direction < 0 && state.last < centre - g.half) || (state.direction > 0 && state.last > centre + g.half))
        Step(control, state, state.direction < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

void StylusDown(HWND control, TrackbarState& state, LPARAM lParam)
{
    if (!IsWindowEnabled(control))
        return;
    SetFocus(control);
    const Geometry g = GeometryOf(control);
    const int along = AlongOf(g, lParam);
    const int centre = CentreOf(g, state, state.pos);
    // Keeps the moves and the release coming here when the stylus leaves the window.
    SetCapture(control);
    state.last = along;
    if (along >= centre - g.half && along <= centre + g.half) {
        state.press = Press::Thumb;
        // StylusMove subtracts this, so the thumb does not jump to centre itself under the stylus:
        // taken at 102 with its centre at 99, it stays 3 behind.
        state.grab = along - centre;
        return;
    }
    state.press = Press::Page;
    state.direction = along < centre ? -1 : 1;
    // Started before the first step, because that step calls into the parent. Should the parent
    // take the capture there, Abandon finds the timer already running and stops it.
    SetTimer(control, RepeatTimer, SCROLL_FIRST_REPEAT_MS, nullptr);
    PageTowardStylus(control, state);
}

void StylusMove(HWND control, TrackbarState& state, LPARAM lParam)
{
    const Geometry g = GeometryOf(control);
    // Recorded for a page press too, since the next repeat compares the thumb with the latest
    // place of the stylus.
    state.last = AlongOf(g, lParam);
    if (state.press != Press::Thumb)
        return;
    const int value = ValueAt(g, state, state.last - state.grab);
    // Several pixels can stand for one value, and the parent hears only of real changes.
    if (value == state.pos)
        return;
    MoveTo(control, state, value);
    Notify(control, state, TB_THUMBTRACK);
}

void StylusUp(HWND control, TrackbarState& state)
{
    const Press press = state.press;
    if (press == Press::None)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and Message would otherwise treat the normal end as an abandoned press.
    state.press = Press::None;
    KillTimer(control, RepeatTimer);
    if (GetCapture() == control)
        ReleaseCapture();
    // A drag ends with its final position and then TB_ENDTRACK, a page press with TB_ENDTRACK
    // alone.
    if (press == Press::Thumb)
        Notify(control, state, TB_THUMBPOSITION);
    Notify(control, state, TB_ENDTRACK);
}

// The capture went elsewhere during a press.
void Abandon(HWND control, TrackbarState& state)
{
    state.press = Press::None;
    KillTimer(control, RepeatTimer);
    InvalidateRect(control, nullptr, FALSE);
}

void Repeat(HWND control, TrackbarState& state)
{
    // A timer message may still arrive when the press is over or the capture is gone. It must not
    // move the thumb then.
    if (state.press != Press::Page || GetCapture() != control) {
        Abandon(control, state);
        return;
    }
    // The same timer id replaces the longer-lived first delay with the repeat interval, so no
    // second timer runs.
    SetTimer(control, RepeatTimer, SCROLL_REPEAT_MS, nullptr);
    PageTowardStylus(control, state);
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PaintTicks(HDC dc, const Geometry& g, const TrackbarState& state, DWORD style, COLORREF ink)
{
    if (g.ticks1 <= g.ticks0)
        return;
    const auto tick = [&](int value) {
        const int at = CentreOf(g, state, value);
        FillWith(dc, Oriented(g.vertical, at, g.ticks0, at + 1, g.ticks1), ink);
    };
    tick(state.min);
    tick(state.max);
    // The two ends are marked in any case, the values between them only with TBS_AUTOTICKS.
    if (!(style & TBS_AUTOTICKS) || state.max <= state.min)
        return;
    // No denser than one tick a pixel.
    const long long range = static_cast<long long>(state.max) - state.min;
    const long long pixels = std::max(1, g.end - g.start);
    long long step = std::max(1, state.ticFrequency);
    // Widens the step by a whole factor, so ticks still fall on multiples of the frequency from
    // the minimum. A range of 1000 on 185 pixels with frequency 1 gives (1000 + 184) / 185 = 6,
    // hence about 166 ticks and not 1000.
    step *= std::max<long long>(1, (range / step + pixels - 1) / pixels);
    for (long long value = state.min + step; value < state.max; value += step)
        tick(static_cast<int>(value));
}

void Paint(HWND control, const TrackbarState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(control, &client);
    Fill(dc, client, ColourFromParent(control, dc, WM_CTLCOLORSTATIC));
    const Geometry g = GeometryOf(control);
    const bool enabled = IsWindowEnabled(control) != FALSE;
    const COLORREF ink = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
    // The channel reaches half a thumb beyond both extreme centres, so the thumb at a limit ends
    // flush with it. The extra 1 is there because a rectangle's far edge is not painted.
    const RECT channel = Oriented(g.vertical, g.start - g.half, g.channel0, g.end + g.half + 1, g.channel1);
    FillWith(dc, channel, RGB(255, 255, 255));
    Frame(dc, channel, ink);
    PaintTicks(dc, g, state, StyleOf(control), ink);
    const int centre = CentreOf(g, state, state.pos);
    const RECT thumb = Oriented(g.vertical, centre - g.half, g.thumb0, centre + g.half + 1, g.thumb1);
    FillWith(dc, thumb, state.press == Press::Thumb ? RGB(128, 128, 128) : RGB(212, 208, 200));
    Frame(dc, thumb, ink);
    EndPaint(control, &paint);
}

void SetRange(HWND control, TrackbarState& state, int minimum, int maximum, bool redraw)
{
    state.min = minimum;
    state.max = maximum;
    // A narrower range pulls the position in without telling the parent: 80 becomes 50 when the
    // maximum drops to 50.
    state.pos = Clamped(state, state.pos);
    if (redraw)
        InvalidateRect(control, nullptr, FALSE);
}

LRESULT Message(HWND control, TrackbarState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TBM_GETPOS: return state.pos;
    case TBM_GETRANGEMIN: return state.min;
    case TBM_GETRANGEMAX: return state.max;
    case TBM_SETPOS: MoveTo(control, state, static_cast<int>(lParam)); return 0;
    case TBM_SETRANGE: {
        const auto raw = static_cast<std::uintptr_t>(lParam);
        // Both limits travel as signed 16-bit halves. Wider ones need TBM_SETRANGEMIN and
        // TBM_SETRANGEMAX.
        SetRange(control, state, static_cast<short>(LOWORD(raw)), static_cast<short>(HIWORD(raw)), wParam != 0);
        return 0;
    }
    case TBM_SETRANGEMIN: SetRange(control, state, static_cast<int>(lParam), state.max, wParam != 0); return 0;
    case TBM_SETRANGEMAX: SetRange(control, state, state.min, static_cast<int>(lParam), wParam != 0); return 0;
    case TBM_SETTICFREQ:
        state.ticFrequency = std::max(1, static_cast<int>(wParam));
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case TBM_SETPAGESIZE: {
        // Read before the change, and it is the page in effect: a fifth of the range when none was
        // set. Storing 0 or less brings that automatic page back.
        const int old = PageOf(state);
        state.page = std::max(0, static_cast<int>(lParam));
        return old;
    }
    case TBM_GETPAGESIZE: return PageOf(state);
    case TBM_SETLINESIZE: return std::exchange(state.line, static_cast<int>(lParam));
    case TBM_GETLINESIZE: return state.line;
    // Makes a dialog leave the arrow keys to the control instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: StylusDown(control, state, lParam); return 0;
    case WM_MOUSEMOVE: StylusMove(control, state, lParam); return 0;
    case WM_LBUTTONUP: StylusUp(control, state); return 0;
    case WM_TIMER:
        if (wParam == RepeatTimer)
            Repeat(control, state);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const std::optional<WORD> code = KeyCode(wParam);
        if (!code)
            return DefWindowProcW(control, message, wParam, lParam);
        // A held key repeats WM_KEYDOWN and so steps each time, while its release sends the single
        // TB_ENDTRACK.
        if (message == WM_KEYDOWN)
            Step(control, state, *code);
        else
            Notify(control, state, TB_ENDTRACK);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (state.press != Press::None)
            Abandon(control, state);
        return 0;
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: Paint(control, state); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT TrackbarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<TrackbarState>(control, message, wParam, lParam, &Message);
}

} // namespace controls
