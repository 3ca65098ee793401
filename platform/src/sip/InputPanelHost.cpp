// The input-panel host of this process: one current method in one panel
// window, and the callback that turns its keys into posted messages.
#include "platform/sip.h"

#include <string>

#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "../gdi/Scaled.h"
#include "../window/WindowState.h"

namespace {

constexpr const char16_t* PanelClass = u"SipWndClass";
// The panel's size at 96 dpi.
constexpr int PanelWidth = 240;
constexpr int PanelHeight = 80;

class KeyDelivery final : public IIMCallback {
public:
    // A key counts as pressed unless KEYEVENTF_KEYUP is set, so flags of 0 mean key down.
    HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) override
    {
        const bool down = (flags & KEYEVENTF_KEYUP) == 0;
        return window::InjectTypedKey(virtualKey, down, {}, false) ? S_OK : E_FAIL;
    }
    HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, const UINT*, const UINT* characters) override
    {
        const bool down = (keyFlags & KeyStateDownFlag) != 0;
        std::u16string typed;
        // Text goes with the key-down event alone; a key-up is injected with an empty string, so
        // one keystroke does not type its characters twice. Each UINT is cut to one UTF-16 unit.
        if (down && characters) {
            for (UINT i = 0; i < count; ++i)
                typed.push_back(static_cast<char16_t>(characters[i]));
        }
        const bool delivered = window::InjectTypedKey(static_cast<BYTE>(virtualKey), down, typed, true);
        return delivered ? S_OK : E_FAIL;
    }
};

// The process's single panel state. The host owns one reference to method, and method, current and
// panel are set and cleared together. The shown and flags fields outlive a change of method, so a
// new one takes over the visibility already asked for; flags never holds SIPF_ON, which is derived
// from shown.
struct Host {
    IInputMethod* method = nullptr;
    CLSID current = IID_NULL;
    HWND panel = nullptr;
    bool shown = false;
    DWORD flags = 0;
    KeyDelivery delivery;
};

Host& TheHost()
{
    static Host host;
    return host;
}

// Right above the menu bar, as the screen's resolution and orientation
// place both.
int PanelTop() { return window::ScreenSize().cy - gdi::Scaled(MENU_BAR_HEIGHT) - gdi::Scaled(PanelHeight); }

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTINGCHANGE && wParam == SETTINGCHANGE_SCREEN)
        MoveWindow(hwnd, 0, PanelTop(), gdi::Scaled(PanelWidth), gdi::Scaled(PanelHeight), TRUE);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreatePanel()
{
    WNDCLASSW panelClass{};
    panelClass.lpfnWndProc = &PanelProc;
    panelClass.lpszClassName = PanelClass;
    // This runs for each new panel. Once the class exists, registering it again fails, and the
    // result is ignored because CreateWindowExW finds the class already there.
    RegisterClassW(&panelClass);
    // Without WS_VISIBLE the window starts hidden; it is shown only once a method has been
    // selected into it.
    return CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, PanelClass, u"Input Panel", WS_POPUP, 0, PanelTop(),
                           gdi::Scaled(PanelWidth), gdi::Scaled(PanelHeight), nullptr, nullptr, nullptr, nullptr);
}

SIPINFO CurrentInfo(const Host& host)
{
    SIPINFO info{};
    info.cbSize = sizeof(SIPINFO);
    info.fdwFlags = host.flags | (host.shown ? SIPF_ON : 0);
    // Without a panel the rectangle stays all zero, which shell::VisibleDesktop treats as taking
    // no room.
    if (host.panel)
        GetWindowRect(host.panel, &info.rcSipRect);
    return info;
}

// The method lets go before its window is destroyed, because Select gave it that window to work
// in. Hiding is sent only if the panel was shown, which pairs it with an earlier Showing. With no
// method set, only a leftover panel is destroyed.
void ReleaseCurrent(Host& host)
{
    if (host.method) {
        if (host.shown)
            host.method->Hiding();
        host.method->Deselect();
        host.method->Release();
        host.method = nullptr;
    }
    host.current = IID_NULL;
    if (host.panel) {
        DestroyWindow(host.panel);
        host.panel = nullptr;
    }
}

} // namespace

BOOL SipSetCurrentIM(const CLSID* clsid)
{
    if (!clsid)
        return FALSE;
    Host& host = TheHost();
    if (host.method && *clsid == host.current)
        return TRUE;
    // The old method goes before the new one is created, so any failure from here on leaves no
    // current method. IID_NULL stops after this step and simply deselects.
    ReleaseCurrent(host);
    if (*clsid == IID_NULL)
        return TRUE;
    IInputMethod* method = nullptr;
    // The host loads its methods itself, whether or not the program uses COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HRESULT made =
        CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod, reinterpret_cast<void**>(&method));
    // Only a successful CoInitializeEx may be balanced, and that includes S_FALSE. If the thread
    // already runs in another COM mode the call fails, and there is nothing to undo.
    if (SUCCEEDED(com))
        CoUninitialize();
    if (FAILED(made))
        return FALSE;
    host.panel = CreatePanel();
    // host.method is still null here, so ReleaseCurrent destroys the panel without calling
    // Deselect on a method that was never selected. The local reference must therefore be released
    // by hand.
    if (!host.panel || FAILED(method->Select(host.panel))) {
        method->Release();
        ReleaseCurrent(host);
        return FALSE;
    }
    // The reference from CoCreateInstance passes to the host, and ReleaseCurrent gives it up.
    host.method = method;
    host.current = *clsid;
    IMINFO imInfo{};
    imInfo.cbSize = sizeof(IMINFO);
    imInfo.fdwFlags = host.flags;
    method->GetInfo(&imInfo);
    // Taken after the panel exists, so the method receives the real panel rectangle.
    SIPINFO info = CurrentInfo(host);
    method->ReceiveSipInfo(&info);
    method->RegisterCallback(&host.delivery);
    // SipShowIM may have run before any method was chosen; the request is honoured now.
    if (host.shown) {
        ShowWindow(host.panel, SW_SHOWNA);
        method->Showing();
    }
    return TRUE;
}

BOOL SipGetCurrentIM(CLSID* clsid)
{
    if (!clsid)
        return FALSE;
    *clsid = TheHost().current;
    return TRUE;
}

BOOL SipShowIM(DWORD flags)
{
    Host& host = TheHost();
    const bool show = (flags & SIPF_ON) != 0;
    // Repeating the current state does nothing, so a method does not get Showing or Hiding twice
    // in a row.
    if (show == host.shown)
        return TRUE;
    host.shown = show;
    if (host.panel)
        ShowWindow(host.panel, show ? SW_SHOWNA : SW_HIDE);
    if (host.method)
        show ? host.method->Showing() : host.method->Hiding();
    return TRUE;
}

BOOL SipGetInfo(SIPINFO* info)
{
    if (!info || info->cbSize < sizeof(SIPINFO))
        return FALSE;
    // The copy would overwrite cbSize, so a caller with a larger structure gets its own size back.
    const DWORD size = info->cbSize;
    *info = CurrentInfo(TheHost());
    info->cbSize = size;
    return TRUE;
}

BOOL SipSetInfo(SIPINFO* info)
{
    if (!info || info->cbSize < sizeof(SIPINFO))
        return FALSE;
    Host& host = TheHost();
    // SIPF_ON is dropped because visibility changes only through SipShowIM, which also tells the
    // window and the method.
    host.flags = info->fdwFlags & ~SIPF_ON;
    if (host.method && info->dwImDataSize && info->pvImData)
        host.method->SetImData(info->dwImDataSize, info->pvImData);
    return TRUE;
}

BOOL SipUserOptions(HWND parent)
{
    Host& host = TheHost();
    return host.method && SUCCEEDED(host.method->UserOptionsDlg(parent)) ? TRUE : FALSE;
}

HWND SipPanelWindow() { return TheHost().panel; }
