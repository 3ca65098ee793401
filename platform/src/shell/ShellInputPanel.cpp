// The shell's side of the input panel: raising and lowering it for a
// window, its state across activations, and its information.
#include "TitleBar.h"
#include "WorkArea.h"
#include "platform/errors.h"
#include "platform/shell.h"
#include "platform/sip.h"
#include "platform/src/kernel/HostErrors.h"

namespace {

// Callers must set cbSize before the call; a null pointer or a smaller structure is refused, and
// nothing in it is touched.
bool Usable(const SHACTIVATEINFO* info) { return info && info->cbSize >= sizeof(SHACTIVATEINFO); }

// Only what the caller changed: the panel's visibility, the other flags,
// and a data block for the input method.
BOOL SetSipInfo(const SIPINFO* wanted)
{
    if (!wanted || wanted->cbSize < sizeof(SIPINFO))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    SIPINFO info = shell::PanelInfo();
    // The XOR leaves just the flags that differ. If the panel is up and the caller clears only
    // SIPF_ON, changed equals SIPF_ON, so SipSetInfo is skipped and only the visibility call below
    // runs.
    const DWORD changed = info.fdwFlags ^ wanted->fdwFlags;
    if ((changed & ~SIPF_ON) || (wanted->dwImDataSize && wanted->pvImData)) {
        info.fdwFlags = wanted->fdwFlags;
        info.dwImDataSize = wanted->dwImDataSize;
        info.pvImData = wanted->pvImData;
        if (!SipSetInfo(&info))
            return FALSE;
    }
    return (changed & SIPF_ON) ? SipShowIM(wanted->fdwFlags & SIPF_ON) : TRUE;
}

} // namespace

BOOL SHSipPreference(HWND, SIPSTATE state)
{
    switch (state) {
    case SIP_UP: return SipShowIM(SIPF_ON);
    case SIP_DOWN:
    case SIP_FORCEDOWN: return SipShowIM(SIPF_OFF);
    case SIP_UNCHANGED: return TRUE;
    }
    return platform::Fail(ERROR_INVALID_PARAMETER);
}

BOOL SHSipInfo(UINT action, UINT, void* pvParam, UINT)
{
    auto* info = static_cast<SIPINFO*>(pvParam);
    switch (action) {
    case SPI_GETSIPINFO:
        // SipGetInfo checks the caller's cbSize, so it must be filled in even for a query. The
        // host leaves rcVisibleDesktop zero, which is why it is added afterwards.
        if (!info || !SipGetInfo(info))
            return platform::Fail(ERROR_INVALID_PARAMETER);
        info->rcVisibleDesktop = shell::VisibleDesktop();
        return TRUE;
    case SPI_SETSIPINFO: return SetSipInfo(info);
    default: return platform::Fail(ERROR_INVALID_PARAMETER);
    }
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD flags)
{
    if (!Usable(info) || flags != 0)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    shell::EnsureTitleBar();
    if (LOWORD(wParam) == WA_INACTIVE) {
        info->fActive = 0;
        // fSipUp carries the panel's state from this deactivation to the next activation, so the
        // window has to pass the same structure each time.
        info->fSipUp = shell::PanelShown() ? 1 : 0;
        return TRUE;
    }
    info->fActive = 1;
    // A zeroed structure has fSipUp 0, so a window's first activation lowers the panel.
    return SHSipPreference(window, info->fSipUp ? SIP_UP : SIP_DOWN);
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info)
{
    if (!Usable(info))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    shell::EnsureTitleBar();
    // Only the active window's record follows the panel. An inactive window keeps what it saved
    // when it was deactivated, and gets that state back later.
    if (wParam == SPI_SETSIPINFO && GetActiveWindow() == window)
        info->fSipUp = shell::PanelShown() ? 1 : 0;
    return TRUE;
}
