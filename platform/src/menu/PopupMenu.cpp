// Popup menus tracked with the stylus: the top popup and the submenus opened
// from it form one chain with one modal loop.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/menu.h"
#include "platform/src/menu/PopupLevel.h"
#include "platform/src/window/WindowState.h"

namespace menu {
namespace {

// The open chain of popups on this thread, outermost first; one chain at a time.
struct Chain {
    std::vector<Level> levels;
    HFONT font = nullptr;
    bool done = false;
    UINT chosen = 0;
};

thread_local Chain* current = nullptr;

struct Scripts {
    std::mutex lock;
    PopupScript script;
};

Scripts& AllScripts()
{
    static Scripts scripts;
    return scripts;
}

void RunScript(HWND popup, HMENU menu)
{
    PopupScript script;
    {
        Scripts& scripts = AllScripts();
        std::lock_guard guard(scripts.lock);
        script = scripts.script;
    }
    if (script)
        script(popup, menu);
}

Level* LevelOf(Chain& chain, HWND window)
{
    for (Level& level : chain.levels)
        if (level.window == window)
            return &level;
    return nullptr;
}

// The innermost popup holding the screen point; -1 when none does.
int LevelAt(const Chain& chain, POINT point)
{
    for (std::size_t i = chain.levels.size(); i-- > 0;) {
        RECT r{};
        GetWindowRect(chain.levels[i].window, &r);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void Highlight(Level& level, int item)
{
    if (level.highlight == item)
        return;
    level.highlight = item;
    // The popup is named after its highlighted item, for whoever reads the
    // windows on the screen.
    const bool named = item >= 0 && static_cast<std::size_t>(item) < level.menu->items.size();
    SetWindowTextW(level.window, named ? level.menu->items[static_cast<std::size_t>(item)].text.c_str() : u"");
    InvalidateRect(level.window, nullptr, FALSE);
}

// Closes the popups opened from the one at the index.
void CloseAfter(Chain& chain, std::size_t index)
{
    while (chain.levels.size() > index + 1) {
        const HWND window = chain.levels.back().window;
        chain.levels.pop_back();
        DestroyWindow(window);
    }
}

RECT Screen()
{
    const SIZE size = window::ScreenSize();
    return RECT{0, 0, size.cx, size.cy};
}

POINT KeptOnScreen(int x, int y, int width, int height)
{
    const RECT screen = Screen();
    x = std::max<int>(screen.left, std::min<int>(x, screen.right - width));
    y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - height));
    return POINT{x, y};
}

// The top popup aligned to the point as asked.
POINT Origin(UINT flags, int x, int y, int width, int height)
{
    if (flags & TPM_RIGHTALIGN)
        x -= width;
    else if (flags & TPM_CENTERALIGN)
        x -= width / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= height;
    else if (flags & TPM_VCENTERALIGN)
        y -= height / 2;
    return KeptOnScreen(x, y, width, height);
}

// A submenu beside its parent, its first item level with the item opening it.
POINT Beside(const Level& parent, int item, int width, int height)
{
    RECT frame{};
    GetWindowRect(parent.window, &frame);
    const int x = frame.right + width <= Screen().right ? frame.right : frame.left - width;
    const int y = frame.top + ItemRect(parent, static_cast<std::size_t>(item)).top - 1;
    return KeptOnScreen(x, y, width, height);
}

// Shows the popup as the chain's innermost; null when no window could be made.
// A popup takes neither the activation nor the focus from the window it
// opened over (the frame keeps its input panel and its size); the loop
// takes the thread's keys.
HWND Show(Chain& chain, Level level, POINT origin, HWND owner)
{
    level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_POPUPMENU, u"", WS_POPUP | WS_VISIBLE, origin.x,
                                   origin.y, level.width, level.height, owner, nullptr, nullptr, nullptr);
    if (level.window) {
        chain.levels.push_back(level);
        UpdateWindow(level.window);
    }
    return level.window;
}

// Opens the submenu of the highlighted item of the innermost popup.
void OpenSubmenu(Chain& chain)
{
    const Level& parent = chain.levels.back();
    if (parent.highlight < 0)
        return;
    const Item& item = parent.menu->items[static_cast<std::size_t>(parent.highlight)];
    if (!item.sub || !Selectable(item) || item.sub->items.empty())
        return;
    const Level level = LayOut(item.sub, chain.font);
    // The top popup keeps the capture for the chain.
    if (HWND popup = Show(chain, level, Beside(parent, parent.highlight, level.width, level.height), parent.window))
        RunScript(popup, Handle(level.menu));
}

// Ends the chain with the item's command; false when the item takes no
// choice (a submenu, a grayed item, a separator).
bool Choose(Chain& chain, const Item& item)
{
    if (!Selectable(item) || item.sub)
        return false;
    chain.chosen = item.id;
    chain.done = true;
    return true;
}

// The pen on the item at the index of a popup: a submenu open from another
// item closes, the item is highlighted and its own submenu opens.
void PenOn(Chain& chain, std::size_t index, int hit)
{
    Level& level = chain.levels[index];
    if (index + 1 < chain.levels.size() && level.highlight == hit)
        return; // its submenu is the one open
    CloseAfter(chain, index);
    const Item& item = level.menu->items[static_cast<std::size_t>(hit)];
    Highlight(level, Selectable(item) ? hit : -1);
    OpenSubmenu(chain);
}

POINT ClientPoint(LPARAM lParam)
{
    // Outside points arrive as unsigned 16-bit words.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A stylus message to any popup of the chain (the top one holds the capture).
void Pen(Chain& chain, HWND window, UINT message, WPARAM keys, LPARAM lParam)
{
    const bool penDown = message == WM_LBUTTONDOWN || (keys & MK_LBUTTON);
    if (message == WM_MOUSEMOVE && !penDown)
        return;
    POINT point = ClientPoint(lParam);
    ClientToScreen(window, &point);
    const int index = LevelAt(chain, point);
    if (index < 0) {
        if (message == WM_LBUTTONDOWN)
            chain.done = true; // a tap outside every popup cancels
        else if (message == WM_MOUSEMOVE)
            Highlight(chain.levels.back(), -1);
        return;
    }
    const Level& level = chain.levels[static_cast<std::size_t>(index)];
    ScreenToClient(level.window, &point);
    const int hit = HitTest(level, point);
    if (hit < 0)
        return;
    const Item& item = level.menu->items[static_cast<std::size_t>(hit)];
    if (message != WM_LBUTTONUP)
        PenOn(chain, static_cast<std::size_t>(index), hit);
    else
        Choose(chain, item);
}

// The item the keys reach from the highlight going the one way (+1 down, -1
// up) round the popup, past those that take no keys; with nothing
// highlighted, the first or the last.
int Step(const Level& level, int direction)
{
    const std::vector<Item>& items = level.menu->items;
    const int count = static_cast<int>(items.size());
    int at = level.highlight;
    for (int tried = 0; tried < count; ++tried) {
        at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
        if (Selectable(items[static_cast<std::size_t>(at)]))
            return at;
    }
    return level.highlight;
}

// The keys a menu takes, acting on the innermost popup.
void Key(Chain& chain, WPARAM key)
{
    const std::size_t innermost = chain.levels.size() - 1;
    Level& level = chain.levels.back();
    switch (key) {
    case VK_UP:
    case VK_DOWN: Highlight(level, Step(level, key == VK_DOWN ? 1 : -1)); break;
    case VK_RETURN:
        if (level.highlight < 0 || !Choose(chain, level.menu->items[static_cast<std::size_t>(level.highlight)]))
            OpenSubmenu(chain);
        break;
    case VK_ESCAPE:
        if (innermost == 0)
            chain.done = true;
        else
            CloseAfter(chain, innermost - 1);
        break;
    case VK_LEFT:
        if (innermost > 0)
            CloseAfter(chain, innermost - 1);
        break;
    case VK_RIGHT: OpenSubmenu(chain); break;
    default: break;
    }
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Chain* chain = current;
    if (const Level* level = chain ? LevelOf(*chain, window) : nullptr; level && level->menu) {
        switch (message) {
        case WM_PAINT:
            Paint(*level, chain->font);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            Pen(*chain, window, message, wParam, lParam);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPopupClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PopupProcedure;
        windowClass.lpszClassName = WC_POPUPMENU;
        RegisterClassW(&windowClass);
    });
}

// Pumps the thread's messages until the chain is done; true when a WM_QUIT
// was taken (its code in *quitCode). The keys are the menu's, whichever
// window they came to: those it does not use go nowhere.
bool RunLoop(Chain& chain, int* quitCode)
{
    MSG message;
    while (!chain.done && IsWindow(chain.levels.front().window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            *quitCode = static_cast<int>(message.wParam);
            return true;
        }
        if (got < 0)
            break;
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
            if (message.message == WM_KEYDOWN && !chain.done)
                Key(chain, message.wParam);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

UINT Track(Menu* menu, UINT flags, int x, int y, HWND owner)
{
    RegisterPopupClass();
    Chain chain;
    chain.font = MenuFont();
    current = &chain;
    const Level top = LayOut(menu, chain.font);
    int quitCode = 0;
    bool quit = false;
    bool looped = false;
    if (HWND popup = Show(chain, top, Origin(flags, x, y, top.width, top.height), owner)) {
        const HWND previousCapture = SetCapture(popup);
        if (owner)
            SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
        RunScript(popup, Handle(menu));
        quit = RunLoop(chain, &quitCode);
        looped = true;
        if (GetCapture() == popup)
            ReleaseCapture();
        if (previousCapture && IsWindow(previousCapture))
            SetCapture(previousCapture);
        CloseAfter(chain, 0);
        DestroyWindow(popup);
    }
    current = nullptr;
    DeleteObject(chain.font);
    if (looped && owner && IsWindow(owner))
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    if (quit) {
        PostQuitMessage(quitCode);
        return 0;
    }
    return chain.chosen;
}

} // namespace

void CancelShowing(const Menu* menu)
{
    Chain* chain = current;
    if (!chain || std::none_of(chain->levels.begin(), chain->levels.end(),
                               [menu](const Level& level) { return level.menu == menu; }))
        return;
    chain->done = true;
    // Until the loop closes them, the popups draw and take input no more.
    for (Level& level : chain->levels)
        level.menu = nullptr;
}

} // namespace menu

using namespace menu;

BOOL TrackPopupMenuEx(HMENU handle, UINT flags, int x, int y, HWND owner, void*)
{
    Menu* menu = Find(handle);
    if (!menu || menu->items.empty() || current) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const UINT chosen = Track(menu, flags, x, y, owner);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && !(flags & TPM_NONOTIFY) && owner)
        PostMessageW(owner, WM_COMMAND, chosen, 0);
    return chosen != 0;
}

BOOL EndMenu()
{
    if (!current)
        return FALSE;
    current->done = true;
    return TRUE;
}

BOOL GetMenuItemRect(HWND window, HMENU handle, UINT position, RECT* rect)
{
    const Menu* menu = Find(handle);
    if (!current || !rect || !menu)
        return FALSE;
    for (const Level& level : current->levels) {
        if (level.menu != menu)
            continue;
        if ((window && window != level.window) || position >= menu->items.size())
            return FALSE;
        const RECT band = ItemRect(level, position);
        POINT topLeft{band.left, band.top};
        POINT bottomRight{band.right, band.bottom};
        ClientToScreen(level.window, &topLeft);
        ClientToScreen(level.window, &bottomRight);
        *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        return TRUE;
    }
    return FALSE;
}

PopupScript SetPopupScript(PopupScript script)
{
    Scripts& scripts = AllScripts();
    std::lock_guard guard(scripts.lock);
    PopupScript previous = std::move(scripts.script);
    scripts.script = std::move(script);
    return previous;
}
