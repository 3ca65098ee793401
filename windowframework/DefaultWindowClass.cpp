/*
 * Ties each object to one system window. The constructor registers the object unbound; Create
 * stores the module and runs Open, and a creation message that fits the match mode then binds the
 * object through MatchWindow. From then on matching is a plain comparison of handles, until
 * Destroy unbinds. Binding and unbinding go through SetWindow, which keeps the registry in step
 * with the object's own handle.
 */
#include "windowframework/DefaultWindowClass.h"

#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "windowframework/SharedProcedures.h"
#include "windowframework/WindowRegistry.h"

DefaultWindowClass::DefaultWindowClass(LPCWSTR caption, std::int32_t matchMode)
    : caption(caption), matchMode(matchMode)
{
    RegisterWindowObject(this, 0);
}

DefaultWindowClass::~DefaultWindowClass()
{
    UnregisterWindowObject(this, 0);
}

bool DefaultWindowClass::MatchWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window)
        return hwnd == window;
    if (!hwnd || !UnboundMayClaim(message))
        return false;
    bool matched = false;
    switch (matchMode) {
    case ByCaption:
        matched = CaptionMatches(hwnd);
        break;
    case ByPropertyPage:
        matched = message == WM_INITDIALOG && IsFocusedPage(hwnd);
        break;
    case ByCreateStruct:
        // This class's MatchCreateStruct refuses everything, so the mode works only for a class
        // that overrides it.
        matched = message == WM_CREATE && MatchCreateStruct(wParam, lParam);
        break;
    default:
        break;
    }
    if (matched)
        SetWindow(hwnd);
    return matched;
}

bool DefaultWindowClass::Create(HINSTANCE moduleInstance, HWND parent)
{
    if (window)
        return false;
    instance = moduleInstance;
    return Open(parent) != 0;
}

bool DefaultWindowClass::Destroy()
{
    if (!window || !IsWindow(window) || !DestroyWindow(window))
        return false;
    // Unbound only after DestroyWindow returns, so that the messages sent during destruction still
    // match this object.
    SetWindow(nullptr);
    return true;
}

std::int32_t DefaultWindowClass::SetMatchMode(std::int32_t mode)
{
    matchMode = mode;
    return 0;
}

std::int32_t DefaultWindowClass::SetMatchParent(std::int32_t index, HWND parent)
{
    pageIndex = index;
    expectedParent = parent;
    return 0;
}

bool DefaultWindowClass::MatchCreateStruct(WPARAM, LPARAM)
{
    return false;
}

std::int32_t DefaultWindowClass::RunDialogResource(WORD templateNumber, HWND parent)
{
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(templateNumber), RT_DIALOG);
    const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const auto* dialog = static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr);
    if (!dialog)
        return 0;
    return static_cast<std::int32_t>(DialogBoxIndirectParamW(instance, dialog, parent, SharedDialogProc, 0));
}

void DefaultWindowClass::SetWindow(HWND hwnd)
{
    window = hwnd;
    // Without a registry the object's own handle is still set; only the rebinding is skipped.
    if (WindowRegistry* windows = WindowRegistry::Existing())
        windows->Rebind(this, hwnd);
}

bool DefaultWindowClass::CaptionMatches(HWND hwnd) const
{
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0 || !caption)
        return false;
    // One place more for the terminator, which the resize drops again: a caption of 4 characters
    // gets a buffer of 5 and ends as 4. A failed read gives 0, an empty text and no match.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return !text.empty() && text == caption;
}

bool DefaultWindowClass::IsFocusedPage(HWND hwnd) const
{
    const HWND parent = GetParent(hwnd);
    // With an expected parent only that one will do; without one, any existing parent window
    // passes.
    if (!parent || (expectedParent ? parent != expectedParent : !IsWindow(parent)))
        return false;
    const auto tab = reinterpret_cast<HWND>(SendMessageW(parent, PSM_GETTABCONTROL, 0, 0));
    if (!tab || !IsWindow(tab))
        return false;
    // Pages of one sheet share their parent, so the index of the focused tab tells them apart.
    return SendMessageW(tab, TCM_GETCURFOCUS, 0, 0) == pageIndex;
}
