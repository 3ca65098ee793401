// Dialogs made from templates, the modal loop and EndDialog.
#include <map>
#include <mutex>

#include "DialogState.h"
#include "platform/errors.h"
#include "platform/src/gdi/Scaled.h"
#include "platform/src/window/WindowState.h"
#include "platform/strings.h"

using namespace dialog;
using gdi::Scaled;

namespace {

// Builds dialog windows from templates, pumps messages for the modal ones and ends both kinds.
// Create makes the window, enters its DialogState in one process-wide map and then makes the
// items; for a modal dialog RunModal follows, looping until that state says ended. EndDialog only
// records the result and the flag for a modal dialog, whose loop destroys the window later, but
// destroys a modeless one at once. The lock covers the map and the script just while they are read
// or changed, not while windows or scripts run.
struct Dialogs {
    std::mutex lock;
    std::map<HWND, std::shared_ptr<DialogState>> states;
    ModalScript script;
};

Dialogs& All()
{
    // Allocated once and never freed, so that windows still going away at process exit find a
    // working map and lock.
    static auto* dialogs = new Dialogs;
    return *dialogs;
}

HFONT DialogFont(const DLGTEMPLATE& dialog)
{
    LOGFONTW font{};
    // Points become pixels at 72 to the inch: 9 points at 96 dpi give 9 * 96 / 72 = 12. The minus
    // sign asks for that character height rather than a cell height.
    font.lfHeight = -static_cast<LONG>((dialog.pointSize ? dialog.pointSize : 8) * GetScreenDpi() / 72);
    font.lfWeight = FW_NORMAL;
    const std::u16string_view face = dialog.fontFace ? dialog.fontFace : u"";
    // Stops one short of LF_FACESIZE; the zeroed structure supplies the terminator.
    for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        font.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&font);
}

// The far edges are converted from x + cx and y + cy, not from a rounded size, so that items
// touching in the template touch in pixels. With a base width of 6, x 3 and cx 3 give edges 4 and
// 9.
RECT ToPixels(const DialogState& state, int x, int y, int cx, int cy)
{
    const LONG ux = state.baseUnits.cx;
    const LONG uy = state.baseUnits.cy;
    return RECT{x * ux / 4, y * uy / 8, (x + cx) * ux / 4, (y + cy) * uy / 8};
}

// Where the dialog goes on the screen: centred in the work area, or at its
// template position from the owner's corner (the work area's without one).
POINT Placement(const DLGTEMPLATE& dialog, HWND owner, SIZE size, RECT templated)
{
    const SIZE screen = window::ScreenSize();
    const int top = Scaled(TITLE_BAR_HEIGHT);
    // Centred in what is left below the title bar: for a screen 320 high, top 26 and a dialog 200
    // high, y is 26 + 94 / 2 = 73.
    if (dialog.style & DS_CENTER)
        return POINT{(screen.cx - size.cx) / 2, top + (screen.cy - top - size.cy) / 2};
    RECT origin{0, top, 0, 0};
    if (owner)
        GetWindowRect(owner, &origin);
    return POINT{origin.left + templated.left, origin.top + templated.top};
}

HWND CreateItem(HWND window, HINSTANCE instance, const DialogState& state, const DLGITEMTEMPLATE& item)
{
    RECT place = ToPixels(state, item.x, item.y, item.cx, item.cy);
    // Template positions do not count the caption, so items move down by it; Create makes the
    // window taller by the same amount.
    place.top += state.captionHeight;
    place.bottom += state.captionHeight;
    // A control must be a child, and WS_POPUP excludes WS_CHILD.
    const DWORD style = (item.style & ~WS_POPUP) | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it.
    HWND control = CreateWindowExW(item.exStyle, item.className, item.text ? item.text : u"", style, place.left,
                                   place.top, place.right - place.left, place.bottom - place.top, window,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
    // The controls share the state's font without owning it; Forget deletes it.
    if (control)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return control;
}

HWND Create(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, LPARAM parameter,
            bool modal)
{
    if (!dialog) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    InitControls();
    RegisterDialogClass();
    auto state = std::make_shared<DialogState>();
    state->modal = modal;
    state->baseUnits = SIZE{Scaled(6), Scaled(13)};
    // WS_CAPTION is made of two bits, so both are compared: a border alone gives no caption.
    state->captionHeight = (dialog->style & WS_CAPTION) == WS_CAPTION ? Scaled(CAPTION_HEIGHT) : 0;
    const RECT templated = ToPixels(*state, dialog->x, dialog->y, dialog->cx, dialog->cy);
    const RECT extent = ToPixels(*state, 0, 0, dialog->cx, dialog->cy);
    const SIZE size{extent.right, extent.bottom + state->captionHeight};
    const bool child = (dialog->style & WS_CHILD) != 0;
    const POINT at = child ? POINT{templated.left, templated.top} : Placement(*dialog, owner, size, templated);
    // Kept hidden until the items exist and WM_INITDIALOG has been handled.
    const DWORD style = (dialog->style & ~WS_VISIBLE) | (child ? 0 : WS_POPUP);
    HWND window = CreateWindowExW(dialog->exStyle, WC_DIALOG, dialog->caption ? dialog->caption : u"", style, at.x,
                                  at.y, size.cx, size.cy, owner, nullptr, instance, nullptr);
    if (!window)
        return nullptr;
    state->font = DialogFont(*dialog);
    {
        Dialogs& all = All();
        std::lock_guard guard(all.lock);
        // Entered before the items are made, so that StateOf answers for the dialog during their
        // creation. Messages sent inside CreateWindowExW above still find no state.
        all.states[window] = state;
    }
    for (const DLGITEMTEMPLATE& item : dialog->items) {
        // One item that cannot be made fails the whole dialog.
        if (!CreateItem(window, instance, *state, item)) {
            DestroyWindow(window);
            return nullptr;
        }
        // The first default button wins; without one defaultId stays IDOK. The class is compared
        // too because the type bits mean other things elsewhere: SS_CENTER on a static has the
        // same value.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && lstrcmpiW(item.className, WC_BUTTON) == 0 &&
            !state->hasDefault) {
            state->defaultId = item.id;
            state->hasDefault = true;
        }
    }
    // Set after the items are made, so that messages from their creation do not reach the caller's
    // procedure before WM_INITDIALOG.
    SetWindowLongW(window, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    HWND focus = GetNextDlgTabItem(window, nullptr, FALSE);
    // TRUE from the procedure accepts the proposed item; otherwise a focus it set itself inside
    // the dialog is kept. The focus is applied below, once the window is visible.
    if (SendMessageW(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter) && IsWindow(focus))
        state->lastFocus = focus;
    else if (IsChild(window, GetFocus()))
        state->lastFocus = GetFocus();
    // The procedure may have destroyed the dialog while initialising it, as EndDialog does to a
    // modeless one.
    if (!IsWindow(window))
        return nullptr;
    if ((dialog->style & WS_VISIBLE) || modal)
        ShowWindow(window, SW_SHOW);
    if (!child && IsWindowVisible(window) && !state->ended) {
        SetActiveWindow(window);
        if (dialog->style & DS_SETFOREGROUND)
            SetForegroundWindow(window);
        if (state->lastFocus && IsWindow(state->lastFocus))
            FocusItem(state->lastFocus);
    }
    return window;
}

// The window that a modal dialog keeps disabled: its owner's top level.
HWND TopLevel(HWND window)
{
    // A child window cannot be an owner, so the climb ends at the first window without WS_CHILD,
    // or at null.
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

void RunScript(HWND dialog)
{
    ModalScript script;
    {
        Dialogs& all = All();
        std::lock_guard guard(all.lock);
        // Copied so that the script runs unlocked: it may call functions that take this lock,
        // which is not recursive.
        script = all.script;
    }
    if (script)
        script(dialog);
}

INT_PTR RunModal(HWND window, HWND owner)
{
    // This reference keeps the result readable after the window is gone and Forget has dropped the
    // map's entry.
    const std::shared_ptr<DialogState> state = StateOf(window);
    if (!state)
        return -1;
    const HWND disabled = TopLevel(owner);
    // EnableWindow returns nonzero for a window that was already disabled. Such an owner, say
    // under an outer modal dialog, is left disabled afterwards.
    const bool reenable = disabled && !EnableWindow(disabled, FALSE);
    // A dialog ended during WM_INITDIALOG skips both the script and the loop.
    if (!state->ended)
        RunScript(window);
    bool quit = false;
    int quitCode = 0;
    MSG message;
    while (!state->ended && IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = static_cast<int>(message.wParam);
            state->result = IDCANCEL;
            break;
        }
        if (got < 0)
            break;
        // TRUE means the message has been handled, so it must not be dispatched a second time.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner comes back before the dialog goes, so that it is activated.
    if (reenable)
        EnableWindow(disabled, TRUE);
    if (IsWindow(window))
        DestroyWindow(window);
    // GetMessageW took the quit message off the queue. It is posted again, with its code, so that
    // the enclosing loop ends too.
    if (quit)
        PostQuitMessage(quitCode);
    return state->result;
}

} // namespace

namespace dialog {

const DLGTEMPLATE* FindTemplate(HINSTANCE instance, LPCWSTR name)
{
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    return resource ? static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(instance, resource))) : nullptr;
}

std::shared_ptr<DialogState> StateOf(HWND window)
{
    Dialogs& all = All();
    std::lock_guard guard(all.lock);
    auto it = all.states.find(window);
    return it == all.states.end() ? nullptr : it->second;
}

bool HasModalScript()
{
    Dialogs& all = All();
    std::lock_guard guard(all.lock);
    return static_cast<bool>(all.script);
}

void Forget(HWND window)
{
    std::shared_ptr<DialogState> state;
    {
        Dialogs& all = All();
        std::lock_guard guard(all.lock);
        auto it = all.states.find(window);
        if (it == all.states.end())
            return;
        state = it->second;
        // A second call finds no entry and returns above, so the font is deleted once. Setting
        // ended below also stops a modal loop still holding the state.
        all.states.erase(it);
    }
    if (state->font)
        DeleteObject(state->font);
    state->font = nullptr;
    state->ended = true;
}

} // namespace dialog

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure,
                                LPARAM parameter)
{
    HWND window = Create(instance, dialog, owner, procedure, parameter, true);
    return window ? RunModal(window, owner) : -1;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const DLGTEMPLATE* dialog = FindTemplate(instance, name);
    return dialog ? DialogBoxIndirectParamW(instance, dialog, owner, procedure, parameter) : -1;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure,
                                LPARAM parameter)
{
    return Create(instance, dialog, owner, procedure, parameter, false);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const DLGTEMPLATE* dialog = FindTemplate(instance, name);
    return dialog ? CreateDialogIndirectParamW(instance, dialog, owner, procedure, parameter) : nullptr;
}

BOOL EndDialog(HWND window, INT_PTR result)
{
    const std::shared_ptr<DialogState> state = StateOf(window);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The loop tests ended between messages, so a modal window lives on until the handler calling
    // this has returned.
    state->result = result;
    state->ended = true;
    if (!state->modal)
        DestroyWindow(window);
    return TRUE;
}

ModalScript SetModalScript(ModalScript script)
{
    Dialogs& all = All();
    std::lock_guard guard(all.lock);
    ModalScript previous = std::move(all.script);
    all.script = std::move(script);
    // Handed back so that the caller can restore it later.
    return previous;
}

BOOL MapDialogRect(HWND window, RECT* rect)
{
    // The caption is not added here, unlike in CreateItem. With base units 6 by 13, {4, 8, 8, 16}
    // becomes {6, 13, 12, 26}.
    const std::shared_ptr<DialogState> state = StateOf(window);
    if (!state || !rect)
        return FALSE;
    *rect = ToPixels(*state, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}
