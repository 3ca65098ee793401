#include "windowframework/SharedProcedures.h"

#include "windowframework/DefaultWindowClass.h"
#include "windowframework/WindowRegistry.h"

namespace {

struct Dispatch {
    bool claimed = false;
    LRESULT result = 0;
};

// The registry is asked again at every step, so objects destroyed by a
// handler are skipped and objects bound meanwhile are still asked, as a walk
// over a copy that checks each object when it comes to it would do.
Dispatch DispatchToClaimants(HWND hwnd, UINT message, WPARAM matchWParam, LPARAM matchLParam, WPARAM wParam,
                             LPARAM lParam)
{
    Dispatch dispatch;
    const WindowRegistry* windows = WindowRegistry::Existing();
    if (!hwnd || !windows || windows->Empty())
        return dispatch;
    const bool unboundToo = DefaultWindowClass::UnboundMayClaim(message);
    WindowRegistry::Sequence before = windows->Newest() + 1;
    while (const auto entry = windows->Previous(hwnd, unboundToo, before)) {
        before = entry->sequence;
        if (!entry->object->MatchWindow(hwnd, message, matchWParam, matchLParam))
            continue;
        dispatch.result = entry->object->HandleMessage(hwnd, message, wParam, lParam);
        dispatch.claimed = true;
    }
    return dispatch;
}

} // namespace

LRESULT SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Dispatch dispatch = DispatchToClaimants(hwnd, message, wParam, lParam, wParam, lParam);
    return dispatch.claimed ? dispatch.result : DefWindowProcW(hwnd, message, wParam, lParam);
}

INT_PTR SharedDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToClaimants(hwnd, message, 0, 0, wParam, lParam).result;
}

int SharedPropSheetCallback(HWND hwnd, UINT message, LPARAM lParam)
{
    return static_cast<int>(DispatchToClaimants(hwnd, message, 0, 0, 0, lParam).result);
}
