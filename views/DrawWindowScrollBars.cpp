// The frame's scroll bars, kept in step with the renderer's view.
#include <algorithm>

#include "geometry/Numeric.h"
#include "platform/controls.h"
#include "views/DrawWindow.h"
#include "views/WindowQueries.h"

namespace {

void Shrink(HWND bar) { SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }

// Fits after the bars moved, until the view's size holds: with and without
// bars is two.
constexpr int MaxRefits = 3;

SIZE ClientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

} // namespace

bool DrawWindow::UpdateScrollBars(bool show)
{
    if (!hScrollBar || !vScrollBar || !frame)
        return false;
    if (!show) {
        for (HWND bar : {hScrollBar, vScrollBar}) {
            EnableWindow(bar, FALSE);
            Shrink(bar);
        }
        frame->LayoutChildren(false);
        return false;
    }
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return false;
    const SIZE before = ClientSize(Window());
    const bool horizontal = PlaceScrollBars();
    // The renderer fitted the page to the view before the bars went: the
    // page is fitted again to the view's new size, at once, so that a command
    // already waiting in the queue finds the view as it settles. (Zoomed in,
    // a fit passes through the whole page, whose view has no bars: fitting
    // again would never end, and the view keeps its zoom.) The fit moves
    // the bars again, which refit here in turn; a few rounds settle it.
    if (screen->IsZoomed() || refitting)
        return horizontal;
    refitting = true;
    SIZE fitted = before;
    for (int round = 0; round < MaxRefits; ++round) {
        const SIZE now = ClientSize(Window());
        if (now.cx == fitted.cx && now.cy == fitted.cy)
            break;
        fitted = now;
        document->OnSize();
    }
    refitting = false;
    return horizontal;
}

bool DrawWindow::PlaceScrollBars()
{
    sizeEnabled = false;
    frame->LayoutChildren(true);
    std::int32_t hRange = 0;
    std::int32_t vRange = 0;
    std::int32_t hPos = 0;
    std::int32_t vPos = 0;
    document->GetScrollInfo(hRange, vRange, hPos, vPos);
    UseScrollBar(hScrollBar, hRange != 0, true);
    UseScrollBar(vScrollBar, vRange != 0, false);
    sizeEnabled = true;
    return hRange != 0;
}

void DrawWindow::UseScrollBar(HWND bar, bool used, bool horizontal)
{
    if (!used) {
        if (!IsShown(bar))
            return;
        SCROLLINFO cleared{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        SetScrollInfo(bar, SB_CTL, &cleared, TRUE);
        EnableWindow(bar, FALSE);
        ShowWindow(bar, SW_HIDE);
        Shrink(bar);
        frame->Relayout();
        return;
    }
    EnableWindow(bar, TRUE);
    if (!IsShown(bar))
        ShowWindow(bar, SW_SHOW);
    frame->Relayout();
    std::int32_t hRange = 0;
    std::int32_t vRange = 0;
    std::int32_t hPos = 0;
    std::int32_t vPos = 0;
    document->GetScrollInfo(hRange, vRange, hPos, vPos);
    WorldRect view;
    Screen()->GetViewRect(view);
    const double extent = horizontal ? view.right - view.left : view.top - view.bottom;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, horizontal ? hRange : vRange,
                    static_cast<UINT>(std::max(RoundToInt(extent), 0)), horizontal ? hPos : vPos, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

void DrawWindow::UpdateScrollPositions()
{
    WORLDSCREEN* screen = Screen();
    if (!screen)
        return;
    for (HWND bar : {hScrollBar, vScrollBar}) {
        if (!bar || !IsShown(bar))
            continue;
        std::int32_t pos = 0;
        if (bar == hScrollBar)
            screen->GetHorzScrollPos(pos);
        else
            screen->GetVertScrollPos(pos);
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        SetScrollPos(bar, SB_CTL, std::clamp(pos, minimum, std::max(minimum, maximum)), TRUE);
    }
}

void DrawWindow::OnScroll(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool horizontal = message == WM_HSCROLL;
    HWND bar = horizontal ? hScrollBar : vScrollBar;
    WORLDSCREEN* screen = Screen();
    if (!screen || !bar || reinterpret_cast<HWND>(lParam) != bar)
        return;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &info);
    std::int32_t current = 0;
    if (horizontal)
        screen->GetHorzScrollPos(current);
    else
        screen->GetVertScrollPos(current);
    std::int32_t pos = 0;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
    case SB_TOP:
        pos = current - 1;
        if (pos < info.nMin)
            return;
        break;
    case SB_LINEDOWN:
    case SB_BOTTOM:
        pos = current + 1;
        if (pos > info.nMax)
            return;
        break;
    case SB_PAGEUP: pos = current - static_cast<std::int32_t>(info.nPage); break;
    case SB_PAGEDOWN: pos = current + static_cast<std::int32_t>(info.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<short>(HIWORD(wParam)); break;
    default: return;
    }
    if (horizontal)
        screen->SetHorzScrollPos(pos);
    else
        screen->SetVertScrollPos(pos);
    SetScrollPos(bar, SB_CTL, pos, TRUE);
}
