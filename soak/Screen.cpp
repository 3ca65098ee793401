/*
 * Pure lookups on one snapshot, with nothing sent to the program: windows are told apart by class
 * name, parent handle and place in the list, page numbers by the title's text. Window pointers
 * handed back by the searches over the list point into the snapshot, so it must outlive them. What
 * is not found comes back as null, 0, empty text or an empty rectangle.
 */
#include "soak/Screen.h"

#include <cstdlib>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dialog.h"

namespace {

constexpr std::string_view FrameClass = "POCKETPC2002";
// Top-level windows that stand beside the frame while the user works in it.
constexpr std::array<std::string_view, 4> BesideTheFrame{"Desktop", "SipWndClass", "ShellTitleBar", "ToolbarWindow32"};

// Climbs parent by parent. A window is not below itself, and a parent that the snapshot lacks ends
// the climb with false.
bool IsBelow(const Snapshot& shot, const ProbeWindow& window, std::uintptr_t ancestor)
{
    for (std::uintptr_t parent = window.parent; parent != 0;) {
        if (parent == ancestor)
            return true;
        const auto found = std::find_if(shot.windows.begin(), shot.windows.end(),
                                        [parent](const ProbeWindow& w) { return w.handle == parent; });
        parent = found == shot.windows.end() ? 0 : found->parent;
    }
    return false;
}

} // namespace

const ProbeWindow* FrontWindow(const Snapshot& shot)
{
    // The list runs front to back, so the first window that is neither hidden, a child nor beside
    // the frame decides. Input panel, dialog, frame gives the dialog; input panel, frame gives
    // null.
    for (const ProbeWindow& w : shot.windows) {
        if (w.parent != 0 || !w.visible)
            continue;
        if (w.className == FrameClass)
            return nullptr;
        if (std::find(BesideTheFrame.begin(), BesideTheFrame.end(), w.className) == BesideTheFrame.end())
            return &w;
    }
    return nullptr;
}

bool IsPopupMenu(const ProbeWindow& window) { return window.className == "PopupMenu"; }

std::vector<const ProbeWindow*> ControlsOf(const Snapshot& shot, const ProbeWindow& window)
{
    std::vector<const ProbeWindow*> controls;
    for (const ProbeWindow& w : shot.windows)
        if (w.visible && w.rect.right > w.rect.left && w.rect.bottom > w.rect.top && IsBelow(shot, w, window.handle))
            controls.push_back(&w);
    return controls;
}

std::string MessageText(const Snapshot& shot, const ProbeWindow& window)
{
    const ProbeWindow* text = shot.FindItem(HandleOf(window), IDC_MESSAGEBOX_TEXT);
    return text ? text->text : std::string();
}

std::string Title(const Snapshot& shot)
{
    const ProbeWindow* frame = shot.Find(std::string(FrameClass));
    return frame ? frame->text : std::string();
}

int PagesInTitle(const std::string& title)
{
    // The last colon counts, so one in the sketch's name does no harm.
    const std::size_t colon = title.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(title.c_str() + colon + 1);
}

int PageInTitle(const std::string& title)
{
    // Skips the five characters of "Page "; atoi stops at the colon, so "Page 2:3" gives 2.
    const std::size_t page = title.rfind("Page ");
    return page == std::string::npos ? 0 : std::atoi(title.c_str() + page + 5);
}

RECT ViewRect(const Snapshot& shot)
{
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    return view && view->visible ? view->rect : RECT{};
}

RECT KeypadRect(const Snapshot& shot)
{
    const ProbeWindow* panel = shot.Find("SipWndClass");
    return panel && panel->visible ? panel->rect : RECT{};
}

RECT BarRect(const Snapshot& shot)
{
    for (const ProbeWindow& w : shot.windows)
        if (w.parent == 0 && w.visible && w.className == "ToolbarWindow32")
            return w.rect;
    return RECT{};
}
