// Scroll bars of both kinds: values, layout, drawing and the stylus.
#include "ScrollBarCore.h"

#include <algorithm>
#include <utility>

#include "../gdi/GdiObjects.h"

namespace window::scroll {

namespace {

// The last position that still fills a page: for 0 to 99 with a page of 10 it is 99 - 9 = 90. A
// page of 0 or 1 leaves the maximum as it is. Computed in 64 bits so that extreme ranges don't
// overflow.
long long MaxPos(const Values& values)
{
    return static_cast<long long>(values.max) - std::max(static_cast<long long>(values.page) - 1, 0LL);
}

// The upper bound is raised to the minimum where needed, because std::clamp requires ordered
// bounds. A page larger than the range therefore gives the minimum.
int Clamp(const Values& values, long long position)
{
    return static_cast<int>(std::clamp(position, static_cast<long long>(values.min),
                                       std::max(MaxPos(values), static_cast<long long>(values.min))));
}

int Along(bool vertical, POINT point) { return vertical ? point.y : point.x; }

// The right and bottom edges are outside, so touching rectangles never share a point.
bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// When this is false the bar gets no thumb and takes no press.
bool Usable(const Bar& bar)
{
    return bar.enabled && Movable(bar.values) && bar.disabledArrows != ESB_DISABLE_BOTH;
}

// Only the arrows can be disabled one by one; for the other parts the answer is false.
bool ArrowDisabled(const Bar& bar, Part part)
{
    return (part == Part::LineUp && (bar.disabledArrows & ESB_DISABLE_LTUP)) ||
           (part == Part::LineDown && (bar.disabledArrows & ESB_DISABLE_RTDN));
}

// All lengths are in the owner's coordinates. The thumb's start and end mean something only while
// thumbShown is set.
struct Layout {
    RECT lineUp;
    RECT lineDown;
    int across0;
    int across1;
    int trackStart;
    int trackEnd;
    bool thumbShown = false;
    int thumbStart = 0;
    int thumbEnd = 0;
};

Layout LayoutOf(const Bar& bar)
{
    const RECT& r = bar.rect;
    const bool vertical = bar.vertical;
    const int start = vertical ? r.top : r.left;
    const int end = std::max(start, static_cast<int>(vertical ? r.bottom : r.right));
    Layout layout;
    layout.across0 = vertical ? r.left : r.top;
    layout.across1 = vertical ? r.right : r.bottom;
    const int thickness = layout.across1 - layout.across0;
    // The arrows are square until the bar gets too short, then share its length: with a thickness
    // of 16 and a length of 20 each gets 10 and the track is empty.
    const int arrow = std::max(0, std::min(thickness, (end - start) / 2));
    layout.lineUp = Oriented(vertical, start, layout.across0, start + arrow, layout.across1);
    layout.lineDown = Oriented(vertical, end - arrow, layout.across0, end, layout.across1);
    layout.trackStart = start + arrow;
    layout.trackEnd = end - arrow;
    // Past this point the bar is movable, so MaxPos is above the minimum and the division for the
    // offset can't be by zero.
    if (!Usable(bar))
        return layout;
    const Values& values = bar.values;
    const long long track = layout.trackEnd - layout.trackStart;
    const long long width = static_cast<long long>(values.max) - values.min + 1;
    // The thumb takes the page's share of the track: a track of 200, a range of 0 to 99 and a page
    // of 10 give 200 * 10 / 100 = 20. Without a page it is as long as the bar is thick.
    long long thumb = values.page ? track * values.page / width : thickness;
    // Keeps the thumb large enough to hit: half the thickness, and at least 4.
    thumb = std::max<long long>(thumb, std::max(thickness / 2, 4));
    if (thumb > track)
        return layout;
    // A dragged thumb follows the stylus even when the owner has not yet taken over the position.
    const int shown = Clamp(values, bar.tracker.pressed == Part::Thumb ? bar.tracker.trackPos : values.pos);
    // The thumb's start moves over what the thumb leaves free, so at MaxPos its end meets the
    // track's end. With a track of 200, a thumb of 20 and positions 0 to 90, position 45 gives 180
    // * 45 / 90 = 90.
    const long long offset = (track - thumb) * (shown - values.min) / (MaxPos(values) - values.min);
    layout.thumbShown = true;
    layout.thumbStart = layout.trackStart + static_cast<int>(offset);
    layout.thumbEnd = layout.thumbStart + static_cast<int>(thumb);
    return layout;
}

// Arrows are reported even when disabled, which Press checks for itself. Without a thumb the track
// belongs to no part, as there is nothing to page towards.
Part PartAt(const Bar& bar, const Layout& layout, POINT point)
{
    if (!Inside(bar.rect, point))
        return Part::None;
    const int along = Along(bar.vertical, point);
    if (along < layout.trackStart)
        return Part::LineUp;
    if (along >= layout.trackEnd)
        return Part::LineDown;
    if (!layout.thumbShown)
        return Part::None;
    if (along < layout.thumbStart)
        return Part::PageUp;
    return along < layout.thumbEnd ? Part::Thumb : Part::PageDown;
}

// The position that puts the thumb's start at start.
int ThumbPos(const Bar& bar, const Layout& layout, int start)
{
    const long long span = (layout.trackEnd - layout.trackStart) - (layout.thumbEnd - layout.thumbStart);
    // The thumb fills the track and has nowhere to go.
    if (span <= 0)
        return bar.values.min;
    const long long offset = std::clamp<long long>(start - layout.trackStart, 0, span);
    // The inverse of the offset in LayoutOf, rounded to the nearest position by adding half the
    // span. With a span of 40 and positions 0 to 100, an offset of 13 gives (1300 + 20) / 40 = 33.
    return Clamp(bar.values, bar.values.min + (offset * (MaxPos(bar.values) - bar.values.min) + span / 2) / span);
}

// The thumb has no code here, since Drag and Release build its codes themselves.
WORD CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    case Part::LineDown: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// The position counts for the two thumb codes and is 0 for the others.
struct Code {
    WORD code;
    int pos;
};

// An empty result can mean a miss or a thumb just taken, so the caller must tell them apart by
// tracker.pressed.
std::vector<Code> Press(Bar& bar, POINT point)
{
    Tracker& tracker = bar.tracker;
    // Cleared before the layout is computed, or a left-over drag would place the thumb at its old
    // trackPos.
    tracker = Tracker{};
    const Layout layout = LayoutOf(bar);
    const Part part = PartAt(bar, layout, point);
    if (part == Part::None || !Usable(bar) || ArrowDisabled(bar, part))
        return {};
    tracker.pressed = part;
    tracker.over = true;
    tracker.last = point;
    if (part != Part::Thumb)
        return {Code{CodeOf(part), 0}};
    // Remembering where the thumb was taken keeps it from jumping: taken at 43 with its start at
    // 40, grab is 3, and a move to 50 puts the start at 47.
    tracker.grab = Along(bar.vertical, point) - layout.thumbStart;
    tracker.trackPos = bar.values.pos;
    return {};
}

// Gives a code only when a dragged thumb reaches a new position. For the other parts it just notes
// whether the stylus is still on them; their codes come from Press and Repeat.
std::optional<Code> Drag(Bar& bar, POINT point)
{
    Tracker& tracker = bar.tracker;
    if (tracker.pressed == Part::None)
        return std::nullopt;
    tracker.last = point;
    const Layout layout = LayoutOf(bar);
    if (tracker.pressed != Part::Thumb) {
        tracker.over = PartAt(bar, layout, point) == tracker.pressed;
        return std::nullopt;
    }
    // The range may have changed during the drag and left no thumb to move.
    if (!layout.thumbShown)
        return std::nullopt;
    const int pos = ThumbPos(bar, layout, Along(bar.vertical, point) - tracker.grab);
    if (pos == tracker.trackPos)
        return std::nullopt;
    tracker.trackPos = pos;
    return Code{SB_THUMBTRACK, pos};
}

std::optional<Code> Repeat(Bar& bar)
{
    Tracker& tracker = bar.tracker;
    if (tracker.pressed == Part::None || tracker.pressed == Part::Thumb)
        return std::nullopt;
    // Worked out anew on each tick, because the thumb may have moved beneath a resting stylus.
    // Paging thus stops once the thumb reaches it.
    tracker.over = Usable(bar) && PartAt(bar, LayoutOf(bar), tracker.last) == tracker.pressed;
    if (!tracker.over)
        return std::nullopt;
    return Code{CodeOf(tracker.pressed), 0};
}

// The final thumb position goes out before the end code, and is read before the tracker is
// cleared. The bar's own position is not changed; that is left to the receiver.
std::vector<Code> Release(Bar& bar)
{
    Tracker& tracker = bar.tracker;
    std::vector<Code> codes;
    if (tracker.pressed == Part::None)
        return codes;
    if (tracker.pressed == Part::Thumb)
        codes.push_back(Code{SB_THUMBPOSITION, tracker.trackPos});
    codes.push_back(Code{SB_ENDSCROLL, 0});
    tracker = Tracker{};
    return codes;
}

// Only the low 16 bits of the position fit in the message, so 70000 arrives as 4464. During a drag
// the full value is in the tracker's trackPos.
void Send(const Route& route, const std::vector<Code>& codes)
{
    for (const Code& code : codes)
        SendMessageW(route.target, route.message, MAKEWPARAM(code.code, static_cast<WORD>(code.pos)), route.lParam);
}

// Drawing.
constexpr std::uint32_t Black = gdi::ToPixel(RGB(0, 0, 0));
constexpr std::uint32_t White = gdi::ToPixel(RGB(255, 255, 255));
constexpr std::uint32_t Face = gdi::ToPixel(RGB(212, 208, 200));
constexpr std::uint32_t Dark = gdi::ToPixel(RGB(128, 128, 128));

void Fill(const gdi::Canvas& canvas, const RECT& rect, std::uint32_t pixel)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        canvas.Span(rect.left, rect.right, y, pixel);
}

// The lines lie inside the rectangle.
void Outline(const gdi::Canvas& canvas, const RECT& r, std::uint32_t pixel, int width)
{
    Fill(canvas, RECT{r.left, r.top, r.right, r.top + width}, pixel);
    Fill(canvas, RECT{r.left, r.bottom - width, r.right, r.bottom}, pixel);
    Fill(canvas, RECT{r.left, r.top, r.left + width, r.bottom}, pixel);
    Fill(canvas, RECT{r.right - width, r.top, r.right, r.bottom}, pixel);
}

// A triangle pointing to the start of the bar (up) or to its end.
void Arrow(const gdi::Canvas& canvas, const RECT& box, bool vertical, bool up, std::uint32_t pixel)
{
    // The right edge is exclusive, hence the 1: a box from 0 to 16 has its middle at 7.
    const int cx = (box.left + box.right - 1) / 2;
    const int cy = (box.top + box.bottom - 1) / 2;
    const int r = std::max(2, std::min(box.right - box.left, box.bottom - box.top) / 4);
    for (int i = 0; i <= r; ++i) {
        // Each step draws one line across the bar's direction. With r = 4 the upward triangle
        // grows from 1 pixel to 9, and the other one shrinks from 9 to 1.
        const int half = up ? i : r - i;
        if (vertical)
            canvas.Span(cx - half, cx + half + 1, cy - r / 2 + i, pixel);
        else
            for (int y = cy - half; y <= cy + half; ++y)
                canvas.Put(cx - r / 2 + i, y, pixel);
    }
}

// An arrow looks pressed only while the stylus is on it, so sliding off shows it released although
// the press goes on.
void PaintArrow(const gdi::Canvas& canvas, const Bar& bar, const RECT& box, Part part, int line)
{
    const bool down = bar.tracker.over && bar.tracker.pressed == part;
    const bool disabled = !Usable(bar) || ArrowDisabled(bar, part);
    Fill(canvas, box, down ? Dark : Face);
    Outline(canvas, box, Black, line);
    Arrow(canvas, box, bar.vertical, part == Part::LineUp, down ? White : disabled ? Dark : Black);
}

} // namespace

// The order matters: the page is limited by the new range, and the position by both.
int Apply(Values& values, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        values.min = info.nMin;
        // A maximum below the minimum makes a range of one position.
        values.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        values.page = info.nPage;
    const long long width = static_cast<long long>(values.max) - values.min + 1;
    if (values.page > width)
        values.page = static_cast<UINT>(width);
    // Clamped even when the mask has no position, since a smaller range or larger page can leave
    // the old one out of bounds.
    values.pos = Clamp(values, (info.fMask & SIF_POS) ? info.nPos : values.pos);
    return values.pos;
}

// Fields the mask doesn't name keep the caller's values.
BOOL Read(const Values& values, int trackPos, SCROLLINFO& info)
{
    if (!(info.fMask & SIF_ALL))
        return FALSE;
    if (info.fMask & SIF_RANGE) {
        info.nMin = values.min;
        info.nMax = values.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = values.page;
    if (info.fMask & SIF_POS)
        info.nPos = values.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = trackPos;
    return TRUE;
}

bool Movable(const Values& values) { return MaxPos(values) > values.min; }

RECT Oriented(bool vertical, int along0, int across0, int along1, int across1)
{
    return vertical ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

void Paint(const gdi::Canvas& canvas, const Bar& original, int dx, int dy)
{
    // Only the rectangle is moved. The values and the tracker are references, so this bar still
    // shares them with the original.
    const Bar bar{RECT{original.rect.left + dx, original.rect.top + dy, original.rect.right + dx,
                       original.rect.bottom + dy},
                  original.vertical, original.enabled, original.disabledArrows, original.values, original.tracker};
    const Layout layout = LayoutOf(bar);
    const int line = 1;
    const bool vertical = bar.vertical;
    const auto band = [&](int start, int end) {
        return Oriented(vertical, start, layout.across0, end, layout.across1);
    };
    // The track goes first and the thumb last, as each later step paints over the earlier ones.
    Fill(canvas, band(layout.trackStart, layout.trackEnd), White);
    const Tracker& tracker = bar.tracker;
    if (tracker.over && tracker.pressed == Part::PageUp)
        Fill(canvas, band(layout.trackStart, layout.thumbStart), Dark);
    if (tracker.over && tracker.pressed == Part::PageDown)
        Fill(canvas, band(layout.thumbEnd, layout.trackEnd), Dark);
    Outline(canvas, bar.rect, Black, line);
    PaintArrow(canvas, bar, layout.lineUp, Part::LineUp, line);
    PaintArrow(canvas, bar, layout.lineDown, Part::LineDown, line);
    if (layout.thumbShown) {
        const RECT thumb = band(layout.thumbStart, layout.thumbEnd);
        Fill(canvas, thumb, Face);
        Outline(canvas, thumb, Black, line);
    }
}

void Paint(HDC dc, const Bar& bar)
{
    gdi::DeviceContext* context = gdi::FindDc(dc);
    if (!context || !context->bitmap)
        return;
    const gdi::Canvas canvas(*context);
    Paint(canvas, bar, 0, 0);
}

// The visit only decides what was pressed. Capture and timer are set up after it and before the
// code is sent, so they are in place whatever the receiver does in response. A visit that finds no
// bar leaves pressed at None.
void StylusDown(const Route& route, const Visit& visit, POINT point)
{
    std::vector<Code> codes;
    Part pressed = Part::None;
    visit([&](Bar& bar) {
        codes = Press(bar, point);
        pressed = bar.tracker.pressed;
        return pressed != Part::None;
    });
    if (pressed == Part::None)
        return;
    SetCapture(route.owner);
    // The thumb sends codes when it moves and needs no repeat.
    if (pressed != Part::Thumb)
        SetTimer(route.owner, route.timer, SCROLL_FIRST_REPEAT_MS, route.procedure);
    Send(route, codes);
}

void StylusMove(const Route& route, const Visit& visit, POINT point)
{
    std::optional<Code> code;
    visit([&](Bar& bar) {
        const bool over = bar.tracker.over;
        code = Drag(bar, point);
        // A new thumb position or a change of the pressed look both call for redrawing.
        return code || over != bar.tracker.over;
    });
    if (code)
        Send(route, {*code});
}

// The tracker is already cleared when the capture is released, so an owner told of the lost
// capture finds no press left to cancel. Without a press the capture and timer are left alone.
void StylusUp(const Route& route, const Visit& visit)
{
    std::vector<Code> codes;
    visit([&](Bar& bar) {
        codes = Release(bar);
        return !codes.empty();
    });
    if (codes.empty())
        return;
    KillTimer(route.owner, route.timer);
    if (GetCapture() == route.owner)
        ReleaseCapture();
    Send(route, codes);
}

void RepeatTick(const Route& route, const Visit& visit)
{
    bool pressed = false;
    visit([&](Bar& bar) {
        pressed = bar.tracker.pressed != Part::None;
        // This visit only looks, so nothing is redrawn.
        return false;
    });
    // A tick may arrive after the press has ended or the capture has gone elsewhere.
    if (!pressed || GetCapture() != route.owner) {
        Cancel(route, visit);
        return;
    }
    // Setting the same timer again replaces the first delay with the repeat interval.
    SetTimer(route.owner, route.timer, SCROLL_REPEAT_MS, route.procedure);
    std::optional<Code> code;
    visit([&](Bar& bar) {
        const bool over = bar.tracker.over;
        code = Repeat(bar);
        return over != bar.tracker.over;
    });
    if (code)
        Send(route, {*code});
}

void Cancel(const Route& route, const Visit& visit)
{
    // Takes the old tracker and clears it in one step; the bar is redrawn only if something was
    // pressed.
    visit([](Bar& bar) { return std::exchange(bar.tracker, Tracker{}).pressed != Part::None; });
    KillTimer(route.owner, route.timer);
}

} // namespace window::scroll
