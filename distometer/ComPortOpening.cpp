#include "distometer/ComPortOpening.h"

#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sync.h"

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

// How long the caller waits between looks at the worker.
constexpr DWORD PumpIntervalMs = 100;

} // namespace

HANDLE OpenComPortHidingPopups(const char16_t* portName)
{
    if (!portName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    PortOpenRequest request;
    request.name = portName;
    HANDLE worker = CreateThread(nullptr, 0, PortOpenThreadProc, &request, 0, nullptr);
    if (!worker) {
        return INVALID_HANDLE_VALUE;
    }
    // The window layer's part joins here: while the worker runs, this thread
    // is to dispatch its messages and hide the windows the Bluetooth stack
    // brings to the top. Until then it only waits, in the same slices.
    while (WaitForSingleObject(worker, PumpIntervalMs) == WAIT_TIMEOUT) {
    }
    CloseHandle(worker);
    SetLastError(request.error);
    return request.handle;
}
