// The scroll bar control ("SCROLLBAR"): a bar of its own that reports to its
// parent. Values, drawing and the stylus are those of a window's own bars.
#include "../window/ScrollBarCore.h"
#include "ControlSupport.h"

namespace controls {

namespace {

namespace scroll = window::scroll;

// Turns scroll bar messages into changes of one ScrollBarState per control. SBM_ messages read or
// write the values directly, while stylus, timer and capture messages go to the shared scroll code
// with a Route, which carries the parent and the message to report with, and a Visit, which looks
// the state up and lends it out as a Bar. Painting builds its Bar from the same state, so both
// work on the same values, arrows and tracker.
struct ScrollBarState {
    scroll::Values values;
    UINT disabledArrows = ESB_ENABLE_BOTH;
    scroll::Tracker tracker;
};

constexpr UINT_PTR RepeatTimer = 1;

bool Vertical(HWND control) { return (StyleOf(control) & SBS_VERT) != 0; }

// The rectangle, direction and enabled flag are read from the window at each call; just the
// values, the arrows and the tracker last between messages.
scroll::Bar BarOf(HWND control, ScrollBarState& state)
{
    RECT client{};
    GetClientRect(control, &client);
    return scroll::Bar{client, Vertical(control), IsWindowEnabled(control) != FALSE, state.disabledArrows,
                       state.values, state.tracker};
}

scroll::Route RouteOf(HWND control)
{
    return scroll::Route{GetParent(control), Vertical(control) ? WM_VSCROLL : WM_HSCROLL,
                         reinterpret_cast<LPARAM>(control), control, RepeatTimer, nullptr};
}

// The state is looked up again at each visit, so no reference to it is held between visits. Once
// the state is gone the visit returns false without calling run.
scroll::Visit VisitOf(HWND control)
{
    return [control](const std::function<bool(scroll::Bar&)>& run) {
        ScrollBarState* state = StateOf<ScrollBarState>(control);
        if (!state)
            return false;
        scroll::Bar bar = BarOf(control, *state);
        // A true answer from run means that something visible changed.
        if (run(bar))
            InvalidateRect(control, nullptr, FALSE);
        return true;
    };
}

POINT PointOf(LPARAM lParam)
{
    // The casts to short keep the sign: a low word of 0xFFFB is -5, left of the bar, and not
    // 65531.
    const auto raw = static_cast<std::uintptr_t>(lParam);
    return POINT{static_cast<short>(LOWORD(raw)), static_cast<short>(HIWORD(raw))};
}

int SetValues(HWND control, ScrollBarState& state, const SCROLLINFO& info, BOOL redraw)
{
    const int position = scroll::Apply(state.values, info);
    if (redraw)
        InvalidateRect(control, nullptr, FALSE);
    return position;
}

void Paint(HWND control, ScrollBarState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    scroll::Paint(dc, BarOf(control, state));
    EndPaint(control, &paint);
}

LRESULT Message(HWND control, ScrollBarState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        // The size must be checked before the other fields are read or written.
        if (!info || info->cbSize < sizeof(SCROLLINFO))
            return 0;
        return SetValues(control, state, *info, static_cast<BOOL>(wParam));
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info || info->cbSize < sizeof(SCROLLINFO))
            return FALSE;
        // During a thumb drag the caller gets the tracked position, while SBM_GETPOS still gives
        // the stored one.
        const bool dragged = state.tracker.pressed == scroll::Part::Thumb;
        return scroll::Read(state.values, dragged ? state.tracker.trackPos : state.values.pos, *info);
    }
    case SBM_SETPOS: {
        // Must be read before SetValues overwrites it, since the message returns the former
        // position.
        const int old = state.values.pos;
        const SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        SetValues(control, state, info, static_cast<BOOL>(lParam));
        return old;
    }
    case SBM_GETPOS: return state.values.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // A change of range also answers with the former position, not with the former range.
        const int old = state.values.pos;
        const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        SetValues(control, state, info, message == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (auto* minimum = reinterpret_cast<int*>(wParam))
            *minimum = state.values.min;
        if (auto* maximum = reinterpret_cast<int*>(lParam))
            *maximum = state.values.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // Replaces the earlier choice as a whole: an arrow whose bit is missing is enabled again.
        state.disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        InvalidateRect(control, nullptr, FALSE);
        return TRUE;
    case WM_LBUTTONDOWN: scroll::StylusDown(RouteOf(control), VisitOf(control), PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: scroll::StylusMove(RouteOf(control), VisitOf(control), PointOf(lParam)); return 0;
    case WM_LBUTTONUP: scroll::StylusUp(RouteOf(control), VisitOf(control)); return 0;
    case WM_TIMER:
        if (wParam == RepeatTimer)
            scroll::RepeatTick(RouteOf(control), VisitOf(control));
        return 0;
    case WM_CAPTURECHANGED:
        // Capture can also change while no part is pressed, and then there is nothing to cancel.
        if (state.tracker.pressed != scroll::Part::None)
            scroll::Cancel(RouteOf(control), VisitOf(control));
        return 0;
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_PAINT: Paint(control, state); return 0;
    // Claims the background as erased, so that nothing is wiped before WM_PAINT draws the bar.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

LRESULT ScrollBarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WithState<ScrollBarState>(control, message, wParam, lParam, &Message);
}

} // namespace controls
