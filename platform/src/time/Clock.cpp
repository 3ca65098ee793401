/*
 * Supplies time from the system or from a virtual clock that moves only when told to. CurrentClock
 * picks the replacement if one is set and the system clock otherwise, so callers should ask it
 * again rather than keep the reference.
 */
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/time.h"

namespace {

std::atomic<Clock*> replacement{nullptr};

SystemClock& TheSystemClock()
{
    static SystemClock* clock = new SystemClock; // usable until the very end of the process
    return *clock;
}

} // namespace

std::uint64_t SystemClock::Milliseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::uint64_t SystemClock::UtcNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // File times count units of 100 ns: a second is 10000000 of them, and the constant moves the
    // start from 1970 to 1601.
    return static_cast<std::uint64_t>(now.tv_sec) * 10000000 + static_cast<std::uint64_t>(now.tv_nsec) / 100 +
           FILETIME_UNIX_EPOCH;
}

std::int32_t SystemClock::LocalOffsetMinutes()
{
    time_t now = ::time(nullptr);
    tm local {};
    ::localtime_r(&now, &local);
    return static_cast<std::int32_t>(local.tm_gmtoff / 60);
}

void SystemClock::Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

VirtualClock::VirtualClock(std::uint64_t utcStart, std::int32_t localOffsetMinutes)
    : utc_(utcStart), offset_(localOffsetMinutes)
{
}

void VirtualClock::Advance(std::uint64_t ms)
{
    ticks_ += ms;
    utc_ += ms * 10000;
}

// Leaves the tick count alone, so setting the date doesn't disturb measured intervals.
void VirtualClock::SetUtc(std::uint64_t utcFileTime) { utc_ = utcFileTime; }

void VirtualClock::SetLocalOffsetMinutes(std::int32_t minutes) { offset_ = minutes; }

std::uint64_t VirtualClock::Milliseconds() { return ticks_; }

std::uint64_t VirtualClock::UtcNow() { return utc_; }

std::int32_t VirtualClock::LocalOffsetMinutes() { return offset_; }

void VirtualClock::Sleep(DWORD ms)
{
    Advance(ms);
    std::this_thread::yield(); // lets other threads see the time move, as a sleep would
}

Clock& CurrentClock()
{
    Clock* clock = replacement.load();
    return clock ? *clock : TheSystemClock();
}

// Stores only the pointer: the clock must outlive its use here, and null brings the system clock
// back.
void SetClock(Clock* clock) { replacement.store(clock); }
