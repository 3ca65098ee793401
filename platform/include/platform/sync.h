// Threads, waits, events, mutexes and critical sections.
//
// Events and mutexes with a name are shared by every process of the device
// (the name is case-sensitive; events and mutexes share one namespace). A
// named object lives while some process holds a handle to it. A mutex whose
// owning thread ended without releasing it is taken over by the next waiter,
// which gets WAIT_ABANDONED.
#pragma once

#include "platform/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// The exit code of a thread or process that has not ended.
constexpr DWORD STILL_ACTIVE = 259;

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// A thread handle is signalled when the thread has ended. creationFlags must
// be 0 (no suspended start).
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD creationFlags, DWORD* threadId);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();

// Real time, whatever clock is set (time.h). Waiting on a mutex the thread
// owns succeeds at once and counts one more ownership.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);
// waitAll false: returns WAIT_OBJECT_0 + the index of the first signalled
// object (WAIT_ABANDONED_0 + index for an abandoned mutex). waitAll true:
// waits until all are signalled at once and takes them together.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs);

// With a name: creates or opens the device-wide event; when it existed the
// last error is ERROR_ALREADY_EXISTS and manualReset/initialState are those
// it was created with. Null on failure, e.g. when the name belongs to a mutex
// (ERROR_INVALID_HANDLE).
HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// With a name: creates or opens the device-wide mutex; when it existed the
// last error is ERROR_ALREADY_EXISTS and initialOwner is not granted.
HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// In-process recursive lock.
struct CRITICAL_SECTION {
    void* lock;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
