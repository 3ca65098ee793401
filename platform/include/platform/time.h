// Tick count, calendar time and file times, all read from one clock that a
// test can replace by a VirtualClock.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/types.h"

// 100-nanosecond intervals since 1 January 1601 (UTC unless said otherwise).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

// Milliseconds since the clock started; wraps after 49.7 days.
DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
// Fails for years outside 1601..30827 and for fields out of range
// (wDayOfWeek is ignored on input).
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time);
// Shift by the clock's present offset from UTC.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
void GetSystemTimeAsFileTime(FILETIME* fileTime);
// Lets the clock run on by ms (a virtual clock advances at once).
void Sleep(DWORD ms);

// 64-bit value of a FILETIME and back.
constexpr std::uint64_t FileTimeValue(FILETIME t)
{
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
constexpr FILETIME MakeFileTime(std::uint64_t value)
{
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}
// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t FILETIME_UNIX_EPOCH = 116444736000000000ull;

// The source of all time readings above.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds.
    virtual std::uint64_t Milliseconds() = 0;
    // Present UTC time as a FILETIME value.
    virtual std::uint64_t UtcNow() = 0;
    // Present offset of local time from UTC, in minutes (east positive).
    virtual std::int32_t LocalOffsetMinutes() = 0;
    virtual void Sleep(DWORD ms) = 0;
};

// The host's clocks and time zone.
class SystemClock final : public Clock {
public:
    std::uint64_t Milliseconds() override;
    std::uint64_t UtcNow() override;
    std::int32_t LocalOffsetMinutes() override;
    void Sleep(DWORD ms) override;
};

// A clock that moves only when told to: by Advance, or by Sleep, which
// advances it by the time asked for and returns at once. Safe to use from
// several threads.
class VirtualClock final : public Clock {
public:
    // Starts at tick 0, at the given UTC time, with the given local offset.
    explicit VirtualClock(std::uint64_t utcStart = FILETIME_UNIX_EPOCH, std::int32_t localOffsetMinutes = 0);
    void Advance(std::uint64_t ms);
    void SetUtc(std::uint64_t utcFileTime);
    void SetLocalOffsetMinutes(std::int32_t minutes);

    std::uint64_t Milliseconds() override;
    std::uint64_t UtcNow() override;
    std::int32_t LocalOffsetMinutes() override;
    void Sleep(DWORD ms) override;

private:
    std::atomic<std::uint64_t> ticks_{0};
    std::atomic<std::uint64_t> utc_;
    std::atomic<std::int32_t> offset_;
};

// The clock in use (a SystemClock unless replaced). SetClock(nullptr) goes
// back to the system clock; the caller keeps ownership of the clock it sets.
Clock& CurrentClock();
void SetClock(Clock* clock);
