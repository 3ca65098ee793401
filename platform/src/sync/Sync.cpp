// Waits, events, mutexes and critical sections.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/sync.h"
#include "platform/src/sync/NamedObjects.h"

using platform::SyncKind;
using platform::SyncLock;
using platform::SyncState;
using platform::Waitable;

namespace {

// Events, mutexes and ends share the Waitable type, so the lookup alone doesn't tell them apart.
// Callers that change a state pass the kind they need, which stops SetEvent from touching a mutex;
// waits pass none and accept each kind. The kind is read without the lock because it stays fixed
// once the state is set up.
std::shared_ptr<Waitable> WaitableOf(HANDLE handle, std::optional<SyncKind> kind = std::nullopt)
{
    auto object = platform::HandleObject<Waitable>(handle);
    if (object && kind && object->State().kind != *kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

// Creates an unnamed object, or creates or opens a named one.
HANDLE CreateObject(SyncKind kind, LPCWSTR name, const std::function<void(SyncState&)>& setUp)
{
    std::shared_ptr<Waitable> object;
    bool existed = false;
    if (name == nullptr || *name == u'\0') {
        object = std::make_shared<platform::PrivateWaitable>(kind);
        setUp(object->State());
    } else {
        // When the name is already open somewhere, setUp doesn't run: a manual-reset flag or
        // initial owner passed to this call is ignored and the existing state stays as it is.
        platform::NamedOpen opened = platform::OpenNamedObject(kind, name, setUp);
        if (!opened.object) {
            SetLastError(opened.error);
            return nullptr;
        }
        object = std::move(opened.object);
        existed = opened.existed;
    }
    HANDLE handle = platform::InsertHandle(std::move(object));
    // A named object that was opened still yields a handle, so the last error is what tells it
    // from a new one. It is set after InsertHandle so that nothing done there can overwrite it.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL SetSignal(HANDLE handle, bool signalled)
{
    auto event = WaitableOf(handle, SyncKind::Event);
    if (!event) {
        return FALSE;
    }
    SyncState& state = event->State();
    SyncLock lock(state);
    state.signalled = signalled ? 1 : 0;
    if (signalled) {
        // Even for an auto-reset event this wakes all threads sleeping on the state. Each runs
        // TryTake again under the lock, so the first clears the signal and the others go back to
        // sleep. A reset needs no wake-up, since it can't make a wait succeed.
        pthread_cond_broadcast(&state.changed);
    }
    return TRUE;
}

// Polls the objects until the condition holds: waiting on several states at
// once has no single condition variable to sleep on.
template <class Attempt>
DWORD PollUntil(DWORD timeoutMs, Attempt attempt)
{
    // Time-outs follow the real steady clock, so a clock installed with SetClock neither shortens
    // nor stretches a wait.
    auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // The attempt comes before the time check, so a time-out of 0 still tries once.
        if (DWORD result = attempt(); result != WAIT_TIMEOUT) {
            return result;
        }
        auto waited = std::chrono::steady_clock::now() - start;
        if (timeoutMs != INFINITE && waited >= std::chrono::milliseconds(timeoutMs)) {
            return WAIT_TIMEOUT;
        }
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8 and then 10 ms: short waits react quickly, long ones cost
        // little.
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

DWORD WaitForAny(const std::vector<std::shared_ptr<Waitable>>& objects, DWORD timeoutMs)
{
    return PollUntil(timeoutMs, [&]() -> DWORD {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SyncLock lock(objects[i]->State());
            DWORD result = platform::TryTake(objects[i]->State());
            if (result != WAIT_TIMEOUT) {
                // The index is added to the result, so object 2 gives WAIT_OBJECT_0 + 2, or
                // WAIT_ABANDONED + 2 for a mutex whose owner ended. The lowest available index
                // wins and later objects are left untouched.
                return result + static_cast<DWORD>(i);
            }
        }
        return WAIT_TIMEOUT;
    });
}

// Takes all objects at once when all are available, holding every state's
// lock meanwhile; a lock that is busy is given back and tried again later.
DWORD TakeAll(const std::vector<std::shared_ptr<Waitable>>& objects)
{
    std::vector<SyncState*> locked;
    auto release = [&] {
        for (SyncState* state : locked) {
            pthread_mutex_unlock(&state->lock);
        }
    };
    for (const auto& object : objects) {
        SyncState* state = &object->State();
        // A handle listed twice leads to the same state. Its lock is already held here, so a
        // second trylock would fail on each attempt and the wait could never succeed.
        if (std::find(locked.begin(), locked.end(), state) != locked.end()) {
            continue;
        }
        // Trying instead of blocking avoids a deadlock between two threads that wait for the same
        // objects in opposite order.
        int status = pthread_mutex_trylock(&state->lock);
        if (status == EOWNERDEAD) {
            pthread_mutex_consistent(&state->lock);
        } else if (status != 0) {
            release();
            return WAIT_TIMEOUT;
        }
        locked.push_back(state);
    }
    bool all = std::all_of(locked.begin(), locked.end(), [](SyncState* state) { return platform::Available(*state); });
    bool abandoned = false;
    for (SyncState* state : all ? locked : std::vector<SyncState*>{}) {
        // TryTake stands first in the expression so that it runs for each state; the other way
        // round, one abandoned mutex would leave the remaining objects untaken.
        abandoned = platform::TryTake(*state) == WAIT_ABANDONED || abandoned;
    }
    release();
    return !all ? WAIT_TIMEOUT : abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
}

} // namespace

DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs)
{
    auto waitable = WaitableOf(object);
    return waitable ? platform::WaitAndTake(waitable->State(), timeoutMs) : WAIT_FAILED;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Waitable>> waitables;
    for (DWORD i = 0; i < count; ++i) {
        waitables.push_back(WaitableOf(objects[i]));
        if (!waitables.back()) {
            return WAIT_FAILED;
        }
    }
    // A single object has its own condition variable to sleep on, so no polling is needed, and
    // waiting for one or for all means the same.
    if (count == 1) {
        return platform::WaitAndTake(waitables[0]->State(), timeoutMs);
    }
    if (waitAll) {
        return PollUntil(timeoutMs, [&] { return TakeAll(waitables); });
    }
    return WaitForAny(waitables, timeoutMs);
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    return CreateObject(SyncKind::Event, name, [&](SyncState& state) {
        state.manualReset = manualReset ? 1 : 0;
        state.signalled = initialState ? 1 : 0;
    });
}

BOOL SetEvent(HANDLE event) { return SetSignal(event, true); }

BOOL ResetEvent(HANDLE event) { return SetSignal(event, false); }

HANDLE CreateMutexW(void*, BOOL initialOwner, LPCWSTR name)
{
    return CreateObject(SyncKind::Mutex, name, [&](SyncState& state) {
        if (initialOwner) {
            state.ownerProcess = ::getpid();
            state.ownerThread = platform::CurrentThread();
            state.recursion = 1;
        }
    });
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto object = WaitableOf(mutex, SyncKind::Mutex);
    if (!object) {
        return FALSE;
    }
    SyncState& state = object->State();
    SyncLock lock(state);
    if (state.recursion == 0 || state.ownerProcess != ::getpid() || state.ownerThread != platform::CurrentThread()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // A mutex taken three times needs three releases: the count goes 3, 2, 1, 0, and only the last
    // step clears the owner and wakes the waiters.
    if (--state.recursion == 0) {
        state.ownerProcess = 0;
        state.ownerThread = 0;
        pthread_cond_broadcast(&state.changed);
    }
    return TRUE;
}

// The mutex lives on the heap until DeleteCriticalSection frees it, so the two calls must be
// paired, and entering is valid only between them. It is recursive: a thread may enter again while
// inside, but must leave as many times as it entered.
void InitializeCriticalSection(CRITICAL_SECTION* section) { section->lock = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    delete static_cast<std::recursive_mutex*>(section->lock);
    section->lock = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->lock)->lock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section)
{
    return static_cast<std::recursive_mutex*>(section->lock)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->lock)->unlock(); }
