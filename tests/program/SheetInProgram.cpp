/*
 * Works a property sheet from outside: each step takes a fresh snapshot of the main window, finds
 * the control by class and id, and taps by its rectangle. Single tabs are located from the drawn
 * pixels instead. A missing control fails the test in the tapping methods, while TextOf returns a
 * marker string.
 */
#include "tests/program/SheetInProgram.h"

namespace {

bool IsBlack(COLORREF c) { return c == RGB(0, 0, 0); }

} // namespace

// The tabs' side edges are black lines just below the line along the top
// of their strip.
std::vector<POINT> TabCentres(const Snapshot& shot, const RECT& tabs)
{
    // Up the strip's right end, beyond the tabs, to its top edge.
    const int x = tabs.right - 2;
    int edge = tabs.bottom - 1;
    while (edge > tabs.top && !IsBlack(shot.Pixel(x, edge)))
        --edge;
    const int row = edge + 1;
    std::vector<int> edges;
    // A black pixel directly right of the last recorded one is skipped, so an edge two pixels wide
    // counts once.
    for (int at = tabs.left; at < tabs.right; ++at)
        if (IsBlack(shot.Pixel(at, row)) && (edges.empty() || edges.back() != at - 1))
            edges.push_back(at);
    std::vector<POINT> centres;
    // Neighbouring edges bound a tab: edges at 10, 50 and 90 give centres at 30 and 70, and fewer
    // than two edges give none.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        centres.push_back(POINT{(edges[i] + edges[i + 1]) / 2, (edge + tabs.bottom) / 2});
    return centres;
}

void SheetInProgram::TapControl(HWND main, HWND sheet, std::string_view className, long id, TapAt where)
{
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* control = ControlOf(shot, sheet, className, id);
    ASSERT_NE(control, nullptr) << className << " " << id;
    POINT at = Centre(control->rect);
    if (where == TapAt::Top)
        at.y = control->rect.top + 2;
    else if (where == TapAt::Mark)
        at.x = control->rect.left + 5;
    Tap(main, at.x, at.y);
}

void SheetInProgram::TapTab(HWND main, HWND sheet, int index)
{
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* tabs = ControlOf(shot, sheet, "SysTabControl32", 0x3020);
    ASSERT_NE(tabs, nullptr);
    const std::vector<POINT> centres = TabCentres(shot, tabs->rect);
    // A negative index becomes huge in the cast, so it fails here too.
    ASSERT_GT(centres.size(), static_cast<std::size_t>(index));
    Tap(main, centres[static_cast<std::size_t>(index)].x, centres[static_cast<std::size_t>(index)].y);
}

std::string SheetInProgram::TextOf(HWND main, HWND sheet, std::string_view className, long id)
{
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* control = ControlOf(shot, sheet, className, id);
    return control ? control->text : "(none)";
}
