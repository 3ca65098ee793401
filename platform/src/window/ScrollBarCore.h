// What a window's own scroll bars and the "SCROLLBAR" control share: the
// values and their clamping, where the arrows, the track and the thumb lie,
// the drawing in the handheld's look, and following the stylus.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/controls.h"

namespace gdi {
struct Canvas;
}

namespace window::scroll {

struct Values {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
};

// Sets what the mask names and clamps the rest to it; returns the position.
int Apply(Values& values, const SCROLLINFO& info);
// FALSE when the mask asks for nothing.
BOOL Read(const Values& values, int trackPos, SCROLLINFO& info);
// Whether the position can move at all.
bool Movable(const Values& values);

// A rectangle given by lengths along and across a bar.
RECT Oriented(bool vertical, int along0, int across0, int along1, int across1);

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The stylus on a bar, from press to release.
struct Tracker {
    Part pressed = Part::None;
    bool over = false;  // the stylus is on the pressed part
    int trackPos = 0;   // the dragged thumb's position
    int grab = 0;       // where along the thumb it was taken
    POINT last{};
};

// A bar as its owner keeps it, for the length of one visit.
struct Bar {
    RECT rect; // in the owner's coordinates
    bool vertical;
    bool enabled; // the owner is
    UINT disabledArrows;
    Values& values;
    Tracker& tracker;
};

// Draws the bar moved by (dx, dy).
void Paint(const gdi::Canvas& canvas, const Bar& bar, int dx, int dy);
void Paint(HDC dc, const Bar& bar);

// Where a bar's codes go, and the window that holds the capture and the
// repeat timer while it is pressed.
struct Route {
    HWND target;
    UINT message;
    LPARAM lParam;
    HWND owner;
    UINT_PTR timer;
    TIMERPROC procedure; // null: WM_TIMER to the owner
};

// Runs the function on the bar (under whatever lock guards it) and, when it
// answers that the bar's look changed, shows the change; false when there is
// no such bar.
using Visit = std::function<bool(const std::function<bool(Bar&)>&)>;

// The stylus in the owner's coordinates. The codes are sent with the visit
// over, so that the receiver may set the bar's values.
void StylusDown(const Route& route, const Visit& visit, POINT point);
void StylusMove(const Route& route, const Visit& visit, POINT point);
void StylusUp(const Route& route, const Visit& visit);
void RepeatTick(const Route& route, const Visit& visit);
// Ends a press without a code (the capture went elsewhere).
void Cancel(const Route& route, const Visit& visit);

} // namespace window::scroll
