#include "distometer/ComPortOpening.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/window.h"

namespace {

// Owned by the waiting caller; the worker writes the result and ends.
struct PortOpenRequest {
    std::u16string name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
};

DWORD PortOpenThreadProc(void* parameter)
{
    auto* request = static_cast<PortOpenRequest*>(parameter);
    request->handle = CreateFileW(request->name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
    request->error = request->handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    return 0;
}

// How long the caller waits for the worker when no message is waiting.
constexpr DWORD PumpIntervalMs = 100;

// The procedure a window had before a dispatch put HidePopupWindowProc in
// its place. A dispatch may open another port, so a window can be entered
// again: only the outermost dispatch replaces and restores.
struct KeptProcedure {
    WNDPROC procedure = nullptr;
    int depth = 0;
};

std::unordered_map<HWND, KeptProcedure>& KeptProcedures()
{
    static std::unordered_map<HWND, KeptProcedure> kept;
    return kept;
}

LRESULT HidePopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position && !position->hwndInsertAfter) {
            ShowWindow(window, SW_HIDE);
        }
        return 0;
    }
    const auto found = KeptProcedures().find(window);
    return found != KeptProcedures().end() ? CallWindowProcW(found->second.procedure, window, message, wParam, lParam)
                                           : DefWindowProcW(window, message, wParam, lParam);
}

const LONG_PTR HidingProcedure = reinterpret_cast<LONG_PTR>(&HidePopupWindowProc);

void DispatchHidingPopups(const MSG& message)
{
    const HWND window = message.hwnd;
    if (!window || !IsWindow(window)) {
        DispatchMessageW(&message);
        return;
    }
    auto& kept = KeptProcedures();
    auto entry = kept.try_emplace(window).first;
    if (entry->second.depth == 0) {
        entry->second.procedure = reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, HidingProcedure));
    }
    ++entry->second.depth;
    DispatchMessageW(&message);
    entry = kept.find(window);
    if (--entry->second.depth == 0) {
        // Unless the window went away or changed its procedure itself meanwhile.
        if (GetWindowLongW(window, GWL_WNDPROC) == HidingProcedure) {
            SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(entry->second.procedure));
        }
        kept.erase(entry);
    }
}

// The foreground window and its ancestors, nearest first: the last is the
// top-level window, which stays hidden while the port opens.
class PopupHiding {
public:
    PopupHiding() : foreground_(GetForegroundWindow())
    {
        for (HWND window = foreground_; window; window = GetParent(window)) {
            chain_.push_back(window);
        }
        if (chain_.empty()) {
            return;
        }
        const HWND top = chain_.back();
        caption_.resize(static_cast<std::size_t>(GetWindowTextLengthW(top)) + 1);
        caption_.resize(static_cast<std::size_t>(GetWindowTextW(top, caption_.data(), static_cast<int>(caption_.size()))));
        SetWindowTextW(top, u"");
        ShowWindow(top, SW_HIDE);
    }

    ~PopupHiding()
    {
        if (chain_.empty()) {
            return;
        }
        const HWND top = chain_.back();
        SetWindowTextW(top, caption_.c_str());
        ShowWindow(top, SW_SHOWNORMAL);
        std::size_t first = 0;
        while (first < chain_.size() && !IsWindow(chain_[first])) {
            ++first;
        }
        if (first < chain_.size() && GetForegroundWindow() != foreground_) {
            SetForegroundWindow(chain_[first]);
        }
    }

    PopupHiding(const PopupHiding&) = delete;
    PopupHiding& operator=(const PopupHiding&) = delete;

private:
    HWND foreground_;
    std::vector<HWND> chain_;
    std::u16string caption_;
};

// Dispatches the thread's messages until the worker has ended. A quit
// message is kept back: taken again at once it would end nothing and keep
// the loop from waiting.
void PumpUntilEnded(HANDLE worker)
{
    bool quit = false;
    int exitCode = 0;
    while (WaitForSingleObject(worker, 0) == WAIT_TIMEOUT) {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitForSingleObject(worker, PumpIntervalMs);
        } else if (message.message == WM_QUIT) {
            quit = true;
            exitCode = static_cast<int>(message.wParam);
        } else {
            DispatchHidingPopups(message);
        }
    }
    if (quit) {
        PostQuitMessage(exitCode);
    }
}

} // namespace

HANDLE OpenComPortHidingPopups(const char16_t* portName)
{
    if (!portName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    PortOpenRequest request;
    request.name = portName;
    {
        PopupHiding hiding;
        HANDLE worker = CreateThread(nullptr, 0, PortOpenThreadProc, &request, 0, nullptr);
        if (worker) {
            PumpUntilEnded(worker);
            CloseHandle(worker);
        } else {
            request.error = GetLastError();
        }
    }
    SetLastError(request.error);
    return request.handle;
}
