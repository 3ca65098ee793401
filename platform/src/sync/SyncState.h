// The state of a waitable object (event, mutex, thread or process end),
// guarded by a robust mutex and a condition variable so that it can live in
// memory shared by the device's processes as well as in the process's own.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/src/kernel/Handles.h"
#include "platform/types.h"

namespace platform {

// An end is signalled like a manual-reset event, but only by what it watches.
enum class SyncKind : std::uint32_t { Event = 1, Mutex = 2, End = 3 };

struct SyncState {
    std::uint32_t magic;
    SyncKind kind;
    pthread_mutex_t lock;
    pthread_cond_t changed;
    std::uint32_t manualReset; // events
    std::uint32_t signalled;   // events
    std::int32_t ownerProcess; // mutexes: owner's process and thread id, 0 when free
    std::int32_t ownerThread;
    std::uint32_t recursion;
};

constexpr std::uint32_t SyncMagic = 0x564C5359; // "VLSY"

// Sets up a state; shared states are usable from several processes.
void InitializeSyncState(SyncState& state, SyncKind kind, bool shared);

// A locked state; a lock left by a dead process is taken over.
class SyncLock {
public:
    explicit SyncLock(SyncState& state);
    ~SyncLock();
    SyncLock(const SyncLock&) = delete;
    SyncLock& operator=(const SyncLock&) = delete;

private:
    SyncState& state_;
};

// With the state locked: takes the object when it is signalled (WAIT_OBJECT_0,
// or WAIT_ABANDONED for a mutex of an ended thread); WAIT_TIMEOUT otherwise.
DWORD TryTake(SyncState& state);
// With the state locked: whether TryTake would succeed.
bool Available(const SyncState& state);

// Waits until the object can be taken or the time-out passes.
DWORD WaitAndTake(SyncState& state, DWORD timeoutMs);

std::int32_t CurrentThread();

// A waitable kernel object: its state and what keeps the state's memory.
class Waitable : public KernelObject {
public:
    virtual SyncState& State() = 0;
};

// A waitable whose state lives in this process only.
class PrivateWaitable : public Waitable {
public:
    PrivateWaitable(SyncKind kind);
    ~PrivateWaitable() override;
    SyncState& State() override { return state_; }

private:
    SyncState state_;
};

// The end of a thread or process: signalled for good when it ends, with its exit code.
class Completion final : public PrivateWaitable {
public:
    Completion();
    void End(DWORD exitCode);
    DWORD ExitCode() const { return exitCode_.load(); }

private:
    std::atomic<DWORD> exitCode_;
};

} // namespace platform
