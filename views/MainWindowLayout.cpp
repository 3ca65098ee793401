// The frame's layout of the view, the scroll bars and the status strip, and
// the menu states a host's control sets.
#include "controllink/ControlCodes.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "views/MainWindow.h"
#include "views/WindowQueries.h"

// Gives the view what is left of the client area; nothing else moves here. A client area of 240 by
// 268 with a 24 high strip at the bottom and both bars shown at a thickness of 13 leaves the view
// 227 by 231.
void MainWindow::LayoutChildren(bool withoutScrollBars)
{
    if (!Window() || !view.Window())
        return;
    RECT area{};
    GetClientRect(Window(), &area);
    if (IsShown(statusLine.GetBar())) {
        const int thickness = statusLine.GetStripHeight();
        switch (statusLine.GetPlacement()) {
        case ToolbarWindow::Top: area.top += thickness; break;
        case ToolbarWindow::Bottom: area.bottom -= thickness; break;
        case ToolbarWindow::Left: area.left += thickness; break;
        case ToolbarWindow::Right: area.right -= thickness; break;
        default: break;
        }
    }
    if (!withoutScrollBars) {
        if (IsShown(hScrollBar))
            area.bottom -= scrollBarThickness;
        if (IsShown(vScrollBar))
            area.right -= scrollBarThickness;
    }
    MoveWindow(view.Window(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

// Works in two passes. The first spreads the view over the space the bars will share, so that its
// rectangle shows where their edges lie; the last shrinks it again to make room. Measured from an
// already shrunken view, the bars would creep inwards by their thickness at every call.
void MainWindow::Relayout()
{
    LayoutChildren(true);
    if (hScrollBar && vScrollBar && view.Window()) {
        RECT place{};
        GetWindowRect(view.Window(), &place);
        POINT corner{place.left, place.top};
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its
        // parent's client coordinates.
        ScreenToClient(Window(), &corner);
        const int w = place.right - place.left;
        const int h = place.bottom - place.top;
        const int t = scrollBarThickness;
        const bool horizontal = IsShown(hScrollBar);
        const bool vertical = IsShown(vScrollBar);
        // Both along the view's edges; the corner between them belongs to
        // neither, so that they never cover each other.
        if (horizontal)
            MoveWindow(hScrollBar, corner.x, corner.y + h - t, w - (vertical ? t : 0), t, TRUE);
        if (vertical)
            MoveWindow(vScrollBar, corner.x + w - t, corner.y, t, h - (horizontal ? t : 0), TRUE);
    }
    LayoutChildren(false);
}

// Asks the bar for its menu at each call. Without a bar or a menu nothing happens, and the result
// is 0 either way.
std::int32_t MainWindow::EnableCommand(UINT commandId, bool enable)
{
    HMENU menu = menuBar ? reinterpret_cast<HMENU>(SendMessageW(menuBar, SHCMBM_GETMENU, 0, 0)) : nullptr;
    if (menu)
        EnableMenuItem(menu, commandId, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    return 0;
}

// A set bit greys its command and a clear bit enables it, so a mask of 0 enables all five. The
// whole state is set each time, not just the changes.
void MainWindow::ChangeMenus(std::uint32_t mask)
{
    EnableCommand(40003, (mask & MenuValues_New) == 0);
    EnableCommand(40004, (mask & MenuValues_Open) == 0);
    EnableCommand(40005, (mask & MenuValues_Save) == 0);
    EnableCommand(40006, (mask & MenuValues_SaveAs) == 0);
    EnableCommand(40043, (mask & MenuValues_Import) == 0);
}

void MainWindow::StateChanged(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t, std::int32_t)
{
}
