/*
 * Checks events, mutexes, thread handles and critical sections inside one process, then named
 * events and mutexes shared by two. Each cross-process test pairs a routine, registered under a
 * name, with a parent that starts it as a ChildProcess by that name. The two pass single
 * characters to order their steps. The routine counts the expectations that failed and returns the
 * sum, and the parent expects 0 from Wait.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace {

TEST(Sync, EventsResetAutomaticallyOrByHand)
{
    // The second argument chooses manual reset and the third the initial state: the automatic
    // event starts set, the manual one unset.
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A successful wait on an automatic event uses up its signal, so the same wait repeated at
    // once times out.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manual, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    HANDLE both[] = {automatic, manual};
    SetEvent(manual);
    // The automatic event was used up above, so the manual one at index 1 satisfies the wait and
    // its index is added to the answer.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), WAIT_TIMEOUT);
    SetEvent(automatic);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT); // taken by the wait for all
    CloseHandle(automatic);
    CloseHandle(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Thread body that stays alive until the event passed as its parameter is set; the 42 becomes the
// thread's exit code.
DWORD WaitThenExit(void* parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 42;
}

TEST(Sync, AThreadHandleIsSignalledWhenTheThreadEnds)
{
    // Holds the thread back, so the STILL_ACTIVE and timeout checks below cannot race with its
    // end.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitThenExit, go, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(SetEvent(thread)); // only its end signals it
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
    // Closed only once the thread has ended, because the thread waits on it.
    CloseHandle(go);
}

// Carries the mutex into the thread and the result of its wait back out. It lives on the starter's
// stack, so the starter must wait for the thread before reading it or returning.
struct MutexTrial {
    HANDLE mutex;
    DWORD result = 0;
};

// Tries the mutex without blocking, then tries to release it whether or not it was obtained. The
// exit code is 1 for a successful release, otherwise the error, read here on the thread where the
// release failed.
DWORD TryMutex(void* parameter)
{
    auto* trial = static_cast<MutexTrial*>(parameter);
    trial->result = WaitForSingleObject(trial->mutex, 0);
    return ReleaseMutex(trial->mutex) ? 1 : GetLastError();
}

DWORD TakeAndEnd(void* parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 0; // ends without releasing
}

TEST(Sync, MutexesBelongToAThreadCountAndAreAbandoned)
{
    // Created already owned by this thread; the wait below raises the count to two.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // owned twice now
    MutexTrial trial{mutex};
    HANDLE thread = CreateThread(nullptr, 0, TryMutex, &trial, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(trial.result, WAIT_TIMEOUT);
    EXPECT_EQ(code, ERROR_NOT_OWNER);
    // Two releases balance the creation and the wait. The third fails because the thread no longer
    // owns the mutex.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));

    thread = CreateThread(nullptr, 0, TakeAndEnd, mutex, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The owner ended without releasing. WAIT_ABANDONED still grants the mutex, which is why the
    // release after it succeeds.
    EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(Sync, CriticalSectionsExcludeOtherThreads)
{
    // Static so that the lambda can use them without captures, which it needs to convert to a
    // plain thread function. A static keeps its value if the test is repeated in one process,
    // hence the reset of total.
    static CRITICAL_SECTION section;
    static long total;
    total = 0;
    InitializeCriticalSection(&section);
    auto add = [](void*) -> DWORD {
        for (int i = 0; i < 10000; ++i) {
            EnterCriticalSection(&section);
            EnterCriticalSection(&section); // recursive
            // Reading and writing are separate steps, so without exclusion the threads could
            // overwrite each other's additions and the total would fall short of 2 * 10000 =
            // 20000.
            long value = total;
            total = value + 1;
            // Each entry needs its own leave; after only one, the section would still be held
            // against the other thread.
            LeaveCriticalSection(&section);
            LeaveCriticalSection(&section);
        }
        return 0;
    };
    HANDLE threads[] = {CreateThread(nullptr, 0, add, nullptr, 0, nullptr),
                        CreateThread(nullptr, 0, add, nullptr, 0, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(total, 20000);
    CloseHandle(threads[0]);
    CloseHandle(threads[1]);
    DeleteCriticalSection(&section);
}

int OpenOptionsChanged(ParentChannel& parent)
{
    // Asks for an automatic event that starts set, but the parent's event of that name exists. The
    // call opens that one and the arguments have no effect.
    HANDLE mine = CreateEventW(nullptr, FALSE, TRUE, u"OptionsChanged");
    // The error has to be read straight after the creation, before another call can change it;
    // ERROR_ALREADY_EXISTS tells that the event was opened, not made.
    int faults = mine == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
    faults += WaitForSingleObject(mine, 0) != WAIT_TIMEOUT; // the creator's initial state holds
    SetEvent(mine);
    parent.Tell('s');
    // Waits until the parent sets it again after resetting it.
    faults += WaitForSingleObject(mine, 10000) != WAIT_OBJECT_0;
    faults += WaitForSingleObject(mine, 0) != WAIT_OBJECT_0; // manual reset, as created
    return faults;
}

// Registers the routine; the name must match the one given to ChildProcess in the test below.
const ChildRoutine openOptionsChanged("OpenOptionsChanged", OpenOptionsChanged);

TEST(Sync, ANamedEventIsSharedByTheProcessesOfTheDevice)
{
    TempDevice device;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"OptionsChanged");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    ChildProcess child("OpenOptionsChanged");
    // Blocks until the child has set the event, so the wait without a timeout that follows must
    // succeed.
    EXPECT_EQ(child.Hear(), 's');
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    Sleep(50);
    SetEvent(event);
    EXPECT_EQ(child.Wait(), 0);
    CloseHandle(event);
}

// Tells 'w' once it has seen the mutex refused, and 'o' once it owns it. It then ends as the
// owner, leaving the mutex abandoned for the parent to find.
int TakeKeyboardsMutex(ParentChannel& parent)
{
    // TRUE asks for ownership, but that counts only for a mutex newly made. The parent's already
    // exists, so the wait below times out.
    HANDLE mine = CreateMutexW(nullptr, TRUE, u"AvailableKeyboardsMutex");
    int faults = mine == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
    faults += WaitForSingleObject(mine, 0) != WAIT_TIMEOUT;
    parent.Tell('w');
    faults += WaitForSingleObject(mine, 10000) != WAIT_OBJECT_0;
    parent.Tell('o');
    // Keeps the child alive and owning the mutex until the parent has made its own attempt.
    parent.Hear();
    return faults; // ends owning it
}

const ChildRoutine takeKeyboardsMutex("TakeKeyboardsMutex", TakeKeyboardsMutex);

TEST(Sync, ANamedMutexExcludesOtherProcessesAndIsNotGrantedWhenItExisted)
{
    TempDevice device;
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"AvailableKeyboardsMutex");
    ASSERT_NE(mutex, nullptr);
    ChildProcess child("TakeKeyboardsMutex");
    EXPECT_EQ(child.Hear(), 'w');
    // Released only after 'w', so the child's first wait is sure to have met an owned mutex.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(child.Hear(), 'o');
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    child.Tell('x');
    EXPECT_EQ(child.Wait(), 0);
    // The child ended without releasing it.
    EXPECT_EQ(WaitForSingleObject(mutex, 5000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(Sync, ANamedObjectLivesWhileAHandleIsOpen)
{
    TempDevice device;
    HANDLE first = CreateEventW(nullptr, TRUE, TRUE, u"Name");
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, u"Name");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Set although the second creation asked for an unset event: both handles reach the first
    // one's state.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    // Events and mutexes share their names, so a mutex cannot take the name of a living event.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(first);
    CloseHandle(second);
    // With both handles closed the name is free again, and this creation gets a new event with its
    // own initial state.
    HANDLE again = CreateEventW(nullptr, TRUE, FALSE, u"Name");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
    CloseHandle(again);
    // Names are case-sensitive and may hold any character.
    HANDLE odd = CreateEventW(nullptr, TRUE, FALSE, u"a/b\\c d");
    // ERROR_SUCCESS shows that a name differing only in case made a second event.
    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, u"A/B\\C D");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(odd);
    CloseHandle(other);
}

} // namespace
