/*
 * Runs a thread routine on a detached std::thread and exposes its end as a waitable handle. The
 * thread and the handle share one Completion, so either may go first: closing the handle doesn't
 * stop the thread, and the exit code outlives it.
 */
#include <future>
#include <thread>

#include "platform/errors.h"
#include "platform/src/sync/SyncState.h"
#include "platform/sync.h"

namespace {


} // namespace

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD creationFlags,
                    DWORD* threadId)
{
    if (start == nullptr || creationFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto end = std::make_shared<platform::Completion>();
    // Shared, so that the promise outlives set_value even when this call has returned.
    auto started = std::make_shared<std::promise<DWORD>>();
    std::future<DWORD> id = started->get_future();
    try {
        std::thread([end, start, parameter, started] {
            started->set_value(GetCurrentThreadId());
            end->End(start(parameter));
        }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Blocks until the new thread has reported its id, which only that thread can find out. It is
    // the same kernel id that mutexes record as their owner.
    DWORD tid = id.get();
    if (threadId) {
        *threadId = tid;
    }
    return platform::InsertHandle(end);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto end = platform::HandleObject<platform::Completion>(thread);
    if (!end || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = end->ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(platform::CurrentThread()); }
