/*
 * Implements the locking, waiting and ownership rules that events, mutexes and thread ends share.
 * A wait locks the state, lets TryTake decide whether the object is available and, if not, sleeps
 * on the condition variable, which releases the lock meanwhile. Whoever makes an object available
 * changes the state under the same lock and then broadcasts. Death is handled at two levels: the
 * robust lock covers a holder that dies inside a short update, while the recorded owner ids reveal
 * a mutex whose owning thread has ended.
 */
#include "platform/src/sync/SyncState.h"

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process.h"
#include "platform/sync.h"

namespace platform {
namespace {

// Signal 0 delivers nothing and only checks that the thread exists. Only ESRCH counts as dead; an
// error such as EPERM means the thread is there but may not be signalled.
bool ThreadAlive(std::int32_t process, std::int32_t thread)
{
    return ::syscall(SYS_tgkill, process, thread, 0) == 0 || errno != ESRCH;
}

timespec MonotonicAfter(long ms)
{
    timespec at {};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += ms / 1000;
    at.tv_nsec += (ms % 1000) * 1000000;
    // Keeps the nanoseconds below one second, which pthread_cond_timedwait requires. With
    // 950000000 ns on the clock, 100 ms more gives 1050000000, which becomes one second and
    // 50000000 ns.
    if (at.tv_nsec >= 1000000000) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000;
    }
    return at;
}

long MonotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

std::int32_t CurrentThread() { return static_cast<std::int32_t>(::syscall(SYS_gettid)); }

void InitializeSyncState(SyncState& state, SyncKind kind, bool shared)
{
    // Zeroes leave the object unsignalled, auto-reset and without an owner. Fields that differ per
    // object must therefore be set after this call.
    std::memset(&state, 0, sizeof state);
    int scope = shared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE;
    pthread_mutexattr_t mutexAttributes;
    pthread_mutexattr_init(&mutexAttributes);
    pthread_mutexattr_setpshared(&mutexAttributes, scope);
    pthread_mutexattr_setrobust(&mutexAttributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&state.lock, &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);
    pthread_condattr_t conditionAttributes;
    pthread_condattr_init(&conditionAttributes);
    pthread_condattr_setpshared(&conditionAttributes, scope);
    // Deadlines from MonotonicAfter are on this clock; with the default realtime clock they would
    // be compared against the wrong time.
    pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC);
    pthread_cond_init(&state.changed, &conditionAttributes);
    pthread_condattr_destroy(&conditionAttributes);
    state.kind = kind;
    state.magic = SyncMagic;
}

SyncLock::SyncLock(SyncState& state) : state_(state)
{
    if (pthread_mutex_lock(&state_.lock) == EOWNERDEAD) {
        // EOWNERDEAD still means that this thread now holds the lock. Without marking it
        // consistent, the unlock would make the mutex unusable for good.
        pthread_mutex_consistent(&state_.lock);
    }
}

SyncLock::~SyncLock() { pthread_mutex_unlock(&state_.lock); }

bool Available(const SyncState& state)
{
    if (state.kind != SyncKind::Mutex) {
        return state.signalled != 0;
    }
    return state.recursion == 0 ||
           (state.ownerProcess == ::getpid() && state.ownerThread == CurrentThread()) ||
           !ThreadAlive(state.ownerProcess, state.ownerThread);
}

DWORD TryTake(SyncState& state)
{
    if (!Available(state)) {
        return WAIT_TIMEOUT;
    }
    if (state.kind != SyncKind::Mutex) {
        if (!state.manualReset) {
            state.signalled = 0;
        }
        return WAIT_OBJECT_0;
    }
    std::int32_t process = ::getpid();
    std::int32_t thread = CurrentThread();
    if (state.recursion > 0 && state.ownerProcess == process && state.ownerThread == thread) {
        ++state.recursion;
        return WAIT_OBJECT_0;
    }
    // A count above zero here means that the previous owner has ended, since Available has ruled
    // out a living stranger and the case above handled this thread. The dead owner's count is
    // dropped and ownership starts again at 1.
    bool abandoned = state.recursion > 0;
    state.ownerProcess = process;
    state.ownerThread = thread;
    state.recursion = 1;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

DWORD WaitAndTake(SyncState& state, DWORD timeoutMs)
{
    SyncLock lock(state);
    long deadline = timeoutMs == INFINITE ? 0 : MonotonicMs() + static_cast<long>(timeoutMs);
    for (;;) {
        DWORD result = TryTake(state);
        if (result != WAIT_TIMEOUT) {
            return result;
        }
        // A time-out of 250 ms sleeps at most 100, 100 and 50 ms unless woken; 0 returns after the
        // first try. An infinite wait doesn't use the deadline.
        long left = timeoutMs == INFINITE ? 100 : deadline - MonotonicMs();
        if (left <= 0) {
            return WAIT_TIMEOUT;
        }
        // A mutex owner may end without a word: look again at least every 100 ms.
        timespec until = MonotonicAfter(left < 100 ? left : 100);
        if (pthread_cond_timedwait(&state.changed, &state.lock, &until) == EOWNERDEAD) {
            pthread_mutex_consistent(&state.lock);
        }
    }
}

// Manual reset keeps the signal set after a successful wait, so later waiters pass as well.
Completion::Completion() : PrivateWaitable(SyncKind::End), exitCode_(STILL_ACTIVE) { State().manualReset = 1; }

void Completion::End(DWORD exitCode)
{
    // The code is stored before the signal is set, so a thread whose wait succeeds reads the final
    // exit code rather than STILL_ACTIVE.
    exitCode_ = exitCode;
    SyncLock lock(State());
    State().signalled = 1;
    pthread_cond_broadcast(&State().changed);
}

PrivateWaitable::PrivateWaitable(SyncKind kind) { InitializeSyncState(state_, kind, false); }

PrivateWaitable::~PrivateWaitable()
{
    pthread_cond_destroy(&state_.changed);
    pthread_mutex_destroy(&state_.lock);
}

} // namespace platform
