// The shell's extra dialog controls: the capitalising edit "CAPEDIT" and the
// input-panel preference "SIPPREF".
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/shell.h"
#include "platform/src/controls/ControlSupport.h"
#include "platform/strings.h"

namespace controls {

namespace {

// Asks SIPPREF to lower the panel unless an edit took the focus meanwhile.
constexpr UINT WM_SIPPREF_SETTLE = WM_USER + 1;

// A parent whose WM_COMMAND a SIPPREF watches.
struct Watch {
    WNDPROC previous = nullptr;
    HWND sipPref = nullptr; // null once the SIPPREF is gone
    bool lowerPending = false;
};

struct Watches {
    std::mutex lock;
    std::map<HWND, Watch> parents;
};

Watches& All()
{
    static auto* watches = new Watches;
    return *watches;
}

std::optional<Watch> WatchOf(HWND parent)
{
    Watches& all = All();
    std::lock_guard guard(all.lock);
    auto it = all.parents.find(parent);
    return it == all.parents.end() ? std::nullopt : std::optional<Watch>(it->second);
}

// Changes the parent's entry; false when it has none.
template <typename Change>
bool Update(HWND parent, Change&& change)
{
    Watches& all = All();
    std::lock_guard guard(all.lock);
    auto it = all.parents.find(parent);
    if (it == all.parents.end())
        return false;
    change(it->second);
    return true;
}

bool IsEdit(HWND window)
{
    WCHAR name[16]{};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, WC_EDIT) == 0 || lstrcmpiW(name, WC_CAPEDIT) == 0;
}

void EditFocus(HWND parent, const Watch& watch, WORD code)
{
    if (code == EN_SETFOCUS) {
        Update(parent, [](Watch& w) { w.lowerPending = false; });
        SHSipPreference(parent, SIP_UP);
    } else {
        // Wait for the focus to settle: the next edit's EN_SETFOCUS follows.
        Update(parent, [](Watch& w) { w.lowerPending = true; });
        PostMessageW(watch.sipPref, WM_SIPPREF_SETTLE, 0, 0);
    }
}

// Lowers the panel when the edits lost the focus and none took it back.
void Settle(HWND parent)
{
    bool lower = false;
    Update(parent, [&lower](Watch& w) { lower = std::exchange(w.lowerPending, false); });
    if (lower)
        SHSipPreference(parent, SIP_DOWN);
}

LRESULT WatchedParentProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::optional<Watch> watch = WatchOf(parent);
    if (!watch)
        return DefWindowProcW(parent, message, wParam, lParam);
    const WORD code = HIWORD(wParam);
    const auto from = reinterpret_cast<HWND>(lParam);
    if (message == WM_COMMAND && watch->sipPref && (code == EN_SETFOCUS || code == EN_KILLFOCUS) &&
        GetParent(from) == parent && IsEdit(from))
        EditFocus(parent, *watch, code);
    if (message == WM_NCDESTROY) {
        Watches& all = All();
        std::lock_guard guard(all.lock);
        all.parents.erase(parent);
    }
    return CallWindowProcW(watch->previous, parent, message, wParam, lParam);
}

void StartWatching(HWND sipPref)
{
    const HWND parent = GetParent(sipPref);
    if (!parent || WatchOf(parent))
        return;
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongW(parent, GWL_WNDPROC));
    {
        Watches& all = All();
        std::lock_guard guard(all.lock);
        all.parents[parent] = Watch{previous, sipPref, false};
    }
    SetWindowLongW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedParentProc));
}

// The parent gets its own procedure back unless another took it over since;
// then the watch stays in between, idle, until the parent goes.
void StopWatching(HWND sipPref)
{
    const HWND parent = GetParent(sipPref);
    const std::optional<Watch> watch = WatchOf(parent);
    if (!watch || watch->sipPref != sipPref)
        return;
    Settle(parent);
    if (GetWindowLongW(parent, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&WatchedParentProc)) {
        SetWindowLongW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(watch->previous));
        Watches& all = All();
        std::lock_guard guard(all.lock);
        all.parents.erase(parent);
    } else {
        Update(parent, [](Watch& w) { w.sipPref = nullptr; });
    }
}

} // namespace

LRESULT CapEditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        DWORD start = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        if (start == 0)
            wParam = CharUpperUnit(static_cast<WCHAR>(wParam));
    }
    return EditProc(control, message, wParam, lParam);
}

LRESULT SipPrefProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: StartWatching(control); return 0;
    case WM_DESTROY: StopWatching(control); return 0;
    case WM_SIPPREF_SETTLE: Settle(GetParent(control)); return 0;
    default: return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace controls

BOOL SHInitExtraControls()
{
    InitControls();
    return TRUE;
}
