// The bottom menu bar: a toolbar along the bottom of the screen whose menu
// buttons open the popups of its menu.
#include <utility>
#include <vector>

#include "InputPanelButton.h"
#include "WorkArea.h"
#include "platform/errors.h"
#include "platform/shell.h"
#include "platform/src/controls/ControlSupport.h"

namespace {

// What the bar adds to its toolbar, kept in the window's user data.
struct MenuBar {
    // The toolbar's own procedure, which MenuBarProc replaced and calls for whatever it does not
    // handle fully.
    WNDPROC toolbar = nullptr;
    // Owned by the bar and destroyed with it; null when the template names no menu.
    HMENU menu = nullptr;
    HWND inputPanel = nullptr; // the shell's button at the bar's right end
    std::vector<std::pair<int, int>> popups; // command of a menu button, index of its popup
};

// Null before SHCreateMenuBar attaches the state and again once WM_DESTROY has freed it.
MenuBar* BarOf(HWND bar) { return reinterpret_cast<MenuBar*>(GetWindowLongW(bar, GWL_USERDATA)); }

// Null for a command without a popup, which is how OpenPopup tells plain buttons from menu
// buttons.
HMENU PopupOf(const MenuBar& bar, WPARAM command)
{
    for (const auto& [id, popup] : bar.popups)
        if (id == static_cast<int>(command))
            return GetSubMenu(bar.menu, popup);
    return nullptr;
}

// Opens the popup of the menu button under the point upward from the bar,
// the button shown pressed meanwhile; false when the point is on no
// enabled menu button.
bool OpenPopup(HWND window, const MenuBar& bar, LPARAM point)
{
    POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(point))),
             static_cast<short>(HIWORD(static_cast<std::uintptr_t>(point)))};
    // A negative result means the point is on no button.
    const LRESULT index = SendMessageW(window, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at));
    TBBUTTON button{};
    if (index < 0 || !SendMessageW(window, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return false;
    HMENU popup = PopupOf(bar, static_cast<WPARAM>(button.idCommand));
    if (!popup || !(button.fsState & TBSTATE_ENABLED))
        return false;
    RECT place{};
    SendMessageW(window, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place));
    // The popup is aligned by its bottom left corner, so y = 0, the top of the client area, makes
    // it open upward from the button's left edge.
    POINT corner{place.left, 0};
    ClientToScreen(window, &corner);
    const auto command = static_cast<WPARAM>(button.idCommand);
    SendMessageW(window, TB_PRESSBUTTON, command, TRUE);
    UpdateWindow(window);
    // Without TPM_RETURNCMD the chosen command goes to the bar's parent as a message. Its handling
    // may destroy the bar, so the window is tested before the button is released, and the bar's
    // state is not read again.
    TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, GetParent(window), nullptr);
    if (IsWindow(window))
        SendMessageW(window, TB_PRESSBUTTON, command, FALSE);
    return true;
}

void MoveTo(HWND window, const RECT& place)
{
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

// Stands in front of the toolbar's procedure. Messages that end in break still reach the toolbar;
// those that return are answered here alone.
LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MenuBar* bar = BarOf(window);
    if (!bar)
        return DefWindowProcW(window, message, wParam, lParam);
    // Copied out because WM_DESTROY deletes the state before the call at the end needs this
    // procedure.
    const WNDPROC toolbar = bar->toolbar;
    switch (message) {
    case SHCMBM_GETMENU: return reinterpret_cast<LRESULT>(bar->menu);
    case SHCMBM_GETSUBMENU: return reinterpret_cast<LRESULT>(PopupOf(*bar, static_cast<WPARAM>(lParam)));
    case WM_LBUTTONDOWN:
        // A modal dialog over the parent keeps the bar from running commands.
        if (!IsWindowEnabled(GetParent(window)) || OpenPopup(window, *bar, lParam))
            return 0;
        break;
    case WM_SETTINGCHANGE:
        // If the move changes the bar's size, the WM_SIZE that follows puts the input-panel button
        // in its new place.
        if (wParam == SETTINGCHANGE_SCREEN)
            MoveTo(window, shell::MenuBarPlace());
        break;
    case WM_SIZE:
        // Null until the last step of creation, so sizes set before then have no button to fit.
        if (bar->inputPanel)
            shell::FitInputPanelButton(bar->inputPanel);
        break;
    case WM_DESTROY:
        // The toolbar frees its own state at the very end.
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(toolbar));
        SetWindowLongW(window, GWL_USERDATA, 0);
        DestroyMenu(bar->menu);
        delete bar;
        break;
    default: break;
    }
    return CallWindowProcW(toolbar, window, message, wParam, lParam);
}

const MENUBARTEMPLATE* FindTemplate(HINSTANCE instance, UINT id)
{
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_MENUBAR);
    return resource ? static_cast<const MENUBARTEMPLATE*>(LockResource(LoadResource(instance, resource))) : nullptr;
}

// Adds the template's buttons in one message. The array need last just for the call.
void AddButtons(HWND window, HINSTANCE instance, const MENUBARTEMPLATE& layout)
{
    std::vector<TBBUTTON> buttons;
    for (const MENUBARBUTTON& b : layout.buttons) {
        LPCWSTR text = nullptr;
        // A buffer size of zero makes LoadStringW store a pointer to the resource's own text
        // instead of copying it, hence the address of text as the buffer. No string, or a failed
        // load, leaves the button without text.
        if (b.text == 0 || LoadStringW(instance, b.text, reinterpret_cast<LPWSTR>(&text), 0) == 0)
            text = nullptr;
        buttons.push_back(TBBUTTON{b.image, static_cast<int>(b.command), b.state, b.style, 0,
                                   reinterpret_cast<INT_PTR>(text)});
    }
    SendMessageW(window, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

} // namespace

// Checks the template and loads its menu before making a window, so a missing resource leaves
// nothing to undo. Once the state is attached, the bar owns the menu and frees both on WM_DESTROY.
BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || info->cbSize < sizeof(SHMENUBARINFO) || info->dwFlags != 0 || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const MENUBARTEMPLATE* layout = FindTemplate(info->hInstRes, info->nToolBarId);
    HMENU menu = layout && layout->menu ? LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(static_cast<WORD>(layout->menu)))
                                        : nullptr;
    // A template with menu 0 is accepted and gives a bar without popups; a menu that is named but
    // cannot be loaded is an error.
    if (!layout || (layout->menu && !menu)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    InitControls();
    const RECT place = shell::MenuBarPlace();
    HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, TOOLBARCLASSNAME, u"",
                               WS_POPUP | WS_VISIBLE | WS_BORDER | CCS_NORESIZE, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, info->hwndParent, nullptr,
                               info->hInstRes, nullptr);
    if (!bar) {
        // No state owns the menu yet, so it has to be destroyed here.
        DestroyMenu(menu);
        return FALSE;
    }
    auto* state = new MenuBar{nullptr, menu, nullptr, {}};
    for (const MENUBARBUTTON& b : layout->buttons)
        if (b.popup >= 0)
            state->popups.emplace_back(static_cast<int>(b.command), b.popup);
    // The state goes in before the procedure is replaced: without it MenuBarProc would hand
    // messages to DefWindowProcW, past the toolbar.
    SetWindowLongW(bar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(state));
    state->toolbar = reinterpret_cast<WNDPROC>(
        SetWindowLongW(bar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuBarProc)));
    // The images go in ahead of the buttons, whose image numbers refer to them.
    if (info->nBmpId != 0) {
        TBADDBITMAP images{info->hInstRes, static_cast<UINT_PTR>(info->nBmpId)};
        SendMessageW(bar, TB_ADDBITMAP, static_cast<WPARAM>(info->cBmpImages), reinterpret_cast<LPARAM>(&images));
    }
    AddButtons(bar, info->hInstRes, *layout);
    state->inputPanel = shell::MakeInputPanelButton(bar);
    info->hwndMB = bar;
    return TRUE;
}
