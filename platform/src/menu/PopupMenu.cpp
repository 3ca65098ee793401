#include <algorithm>
#include <mutex>

#include "platform/errors.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/src/menu/MenuTree.h"
#include "platform/src/window/WindowState.h"
#include "platform/strings.h"

namespace menu {
namespace {

constexpr int ItemHeight = 18;
constexpr int SeparatorHeight = 7;
constexpr int CheckMargin = 16; // room for the check mark left of the text
constexpr int RightMargin = 10;
constexpr COLORREF GrayText = RGB(128, 128, 128);

// The popup being tracked on this thread; one at a time.
struct Tracking {
    Menu* menu = nullptr;
    HFONT font = nullptr;
    int width = 0;
    bool done = false;
    UINT chosen = 0;
};

thread_local Tracking* current = nullptr;

struct Scripts {
    std::mutex lock;
    PopupScript script;
};

Scripts& AllScripts()
{
    static Scripts scripts;
    return scripts;
}

int HeightOf(const Item& item) { return (item.flags & MF_SEPARATOR) ? SeparatorHeight : ItemHeight; }

// The item's band in the popup's client area (inside the one-pixel frame).
RECT ItemRect(const Tracking& tracking, std::size_t index)
{
    int top = 1;
    for (std::size_t i = 0; i < index; ++i)
        top += HeightOf(tracking.menu->items[i]);
    return RECT{1, top, tracking.width - 1, top + HeightOf(tracking.menu->items[index])};
}

int Height(const Tracking& tracking)
{
    int height = 2;
    for (const Item& item : tracking.menu->items)
        height += HeightOf(item);
    return height;
}

// The index of the item at the client point; -1 outside every item.
int HitTest(const Tracking& tracking, POINT point)
{
    for (std::size_t i = 0; i < tracking.menu->items.size(); ++i) {
        const RECT r = ItemRect(tracking, i);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

HFONT MenuFont()
{
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = 400;
    lstrcpyW(font.lfFaceName, u"Tahoma");
    return CreateFontIndirectW(&font);
}

int MeasureWidth(Menu* menu, HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    for (const Item& item : menu->items) {
        SIZE size{};
        if (!item.text.empty())
            GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return widest + CheckMargin + RightMargin + 2;
}

void DrawCheck(HDC dc, const RECT& band, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 2, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int mid = (band.top + band.bottom) / 2;
    const POINT mark[] = {{band.left + 4, mid}, {band.left + 7, mid + 3}, {band.left + 12, mid - 3}};
    Polyline(dc, mark, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawItem(HDC dc, const Item& item, const RECT& band)
{
    if (item.flags & MF_SEPARATOR) {
        const int y = (band.top + band.bottom) / 2;
        const RECT line{band.left + 2, y, band.right - 2, y + 1};
        FillRect(dc, &line, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return;
    }
    const COLORREF colour = (item.flags & (MF_GRAYED | MF_DISABLED)) ? GrayText : RGB(0, 0, 0);
    if (item.flags & MF_CHECKED)
        DrawCheck(dc, band, colour);
    SetTextColor(dc, colour);
    RECT text{band.left + CheckMargin, band.top, band.right - RightMargin, band.bottom};
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (item.sub) {
        const int mid = (band.top + band.bottom) / 2;
        for (int i = 0; i < 4; ++i) {
            const RECT arrow{band.right - 8 + i, mid - 3 + i, band.right - 7 + i, mid + 4 - i};
            FillRect(dc, &arrow, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
}

void Paint(HWND window, const Tracking& tracking)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT all{0, 0, tracking.width, Height(tracking)};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inside{1, 1, all.right - 1, all.bottom - 1};
    FillRect(dc, &inside, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, tracking.font);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < tracking.menu->items.size(); ++i)
        DrawItem(dc, tracking.menu->items[i], ItemRect(tracking, i));
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

POINT ClientPoint(LPARAM lParam)
{
    // Outside points arrive as unsigned 16-bit words.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void Tap(Tracking& tracking, LPARAM lParam, bool up)
{
    const int hit = HitTest(tracking, ClientPoint(lParam));
    if (hit < 0) {
        if (!up)
            tracking.done = true; // a tap outside cancels
        return;
    }
    const Item& item = tracking.menu->items[static_cast<std::size_t>(hit)];
    if (!up || (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) || item.sub)
        return;
    tracking.chosen = item.id;
    tracking.done = true;
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Tracking* tracking = current;
    if (tracking) {
        switch (message) {
        case WM_PAINT:
            Paint(window, *tracking);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            Tap(*tracking, lParam, message == WM_LBUTTONUP);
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

// Keeps the popup on the screen, aligned to the point as asked.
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
    const SIZE screen = window::ScreenSize();
    x = std::max(0, std::min(x, static_cast<int>(screen.cx) - width));
    y = std::max(0, std::min(y, static_cast<int>(screen.cy) - height));
    return POINT{x, y};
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

// Pumps the thread's messages until the popup is done; true when a WM_QUIT
// was taken (its code in *quitCode).
bool RunLoop(HWND popup, Tracking& tracking, int* quitCode)
{
    MSG message;
    while (!tracking.done && IsWindow(popup)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            *quitCode = static_cast<int>(message.wParam);
            return true;
        }
        if (got < 0)
            break;
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            tracking.done = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

UINT Track(HMENU handle, Menu* menu, UINT flags, int x, int y, HWND owner)
{
    RegisterPopupClass();
    Tracking tracking;
    tracking.menu = menu;
    tracking.font = MenuFont();
    tracking.width = MeasureWidth(menu, tracking.font);
    const int height = Height(tracking);
    const POINT origin = Origin(flags, x, y, tracking.width, height);
    current = &tracking;
    HWND popup = CreateWindowExW(0, WC_POPUPMENU, u"", WS_POPUP | WS_VISIBLE, origin.x, origin.y,
                                 tracking.width, height, owner, nullptr, nullptr, nullptr);
    int quitCode = 0;
    bool quit = false;
    if (popup) {
        const HWND previousCapture = SetCapture(popup);
        UpdateWindow(popup);
        RunScript(popup, handle);
        quit = RunLoop(popup, tracking, &quitCode);
        if (GetCapture() == popup)
            ReleaseCapture();
        if (previousCapture && IsWindow(previousCapture))
            SetCapture(previousCapture);
        DestroyWindow(popup);
    }
    current = nullptr;
    DeleteObject(tracking.font);
    if (quit) {
        PostQuitMessage(quitCode);
        return 0;
    }
    return tracking.chosen;
}

} // namespace
} // namespace menu

using namespace menu;

BOOL TrackPopupMenuEx(HMENU handle, UINT flags, int x, int y, HWND owner, void*)
{
    Menu* menu = Find(handle);
    if (!menu || menu->items.empty() || current) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const UINT chosen = Track(handle, menu, flags, x, y, owner);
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
    Tracking* tracking = current;
    if (!tracking || !rect || Find(handle) != tracking->menu || position >= tracking->menu->items.size())
        return FALSE;
    *rect = ItemRect(*tracking, position);
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return TRUE;
}

PopupScript SetPopupScript(PopupScript script)
{
    Scripts& scripts = AllScripts();
    std::lock_guard guard(scripts.lock);
    PopupScript previous = std::move(scripts.script);
    scripts.script = std::move(script);
    return previous;
}
