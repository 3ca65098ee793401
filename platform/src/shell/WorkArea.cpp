/*
 * Computes screen rectangles from the current screen size and the scaled bar heights. Nothing is
 * cached, so a rotation or a panel change shows in the next call.
 */
#include "WorkArea.h"

#include <algorithm>

#include "platform/shell.h"
#include "platform/sip.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/src/window/WindowState.h"

namespace shell {

using controls::Scaled;

RECT TitleBarPlace()
{
    const SIZE screen = window::ScreenSize();
    return RECT{0, 0, screen.cx, Scaled(TITLE_BAR_HEIGHT)};
}

RECT WorkArea()
{
    const SIZE screen = window::ScreenSize();
    return RECT{0, Scaled(TITLE_BAR_HEIGHT), screen.cx, screen.cy - Scaled(MENU_BAR_HEIGHT)};
}

SIPINFO PanelInfo()
{
    SIPINFO info{};
    info.cbSize = sizeof info;
    // SipGetInfo refuses a structure whose cbSize is unset, so the size goes in first.
    SipGetInfo(&info);
    return info;
}

RECT VisibleDesktop()
{
    RECT area = WorkArea();
    const SIPINFO info = PanelInfo();
    // With a work area from 26 to 294, a panel top of 214 gives a bottom of 214. A panel top of 10
    // gives 26, an empty area instead of an inverted one.
    if ((info.fdwFlags & SIPF_ON) && info.rcSipRect.bottom > info.rcSipRect.top)
        area.bottom = std::max(area.top, std::min(area.bottom, info.rcSipRect.top));
    return area;
}

bool PanelShown() { return (PanelInfo().fdwFlags & SIPF_ON) != 0; }

RECT MenuBarPlace()
{
    const RECT work = WorkArea();
    return RECT{0, work.bottom, work.right, window::ScreenSize().cy};
}

} // namespace shell
