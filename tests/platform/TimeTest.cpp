/*
 * Checks calendar conversion and the replaceable clock of the platform layer. Dates travel from
 * SYSTEMTIME to a 64-bit FILETIME count and back, and dates outside the calendar must be turned
 * down. GetTickCount, Sleep, GetSystemTime and GetLocalTime read one process-wide clock. A
 * VirtualTime object puts its own clock there while it lives and takes it out in its destructor,
 * which lets the last test find the system clock in use.
 */
#include <gtest/gtest.h>

#include "platform/time.h"

namespace {

// Installs a virtual clock for one test.
class VirtualTime {
public:
    explicit VirtualTime(std::uint64_t utc, std::int32_t offset = 0) : clock(utc, offset) { SetClock(&clock); }
    // The body runs before the member clock is destroyed, so the global pointer is cleared while
    // the clock still exists.
    ~VirtualTime() { SetClock(nullptr); }
    VirtualClock clock;
};

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0)
{
    // The 0 fills wDayOfWeek, which sits between month and day in SYSTEMTIME.
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, ms};
}

TEST(Time, CalendarAndFileTimesConvertBothWays)
{
    struct Case {
        SYSTEMTIME date;
        std::uint64_t fileTime;
        WORD dayOfWeek;
    } const cases[] = {
        {Date(1601, 1, 1), 0, 1},
        {Date(1970, 1, 1), FILETIME_UNIX_EPOCH, 4},
        {Date(2006, 1, 1), 127805472000000000ull, 0},
        {Date(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ull, 2},
        {Date(2007, 2, 17, 12, 30), 128161890000000000ull, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileTime);
        FILETIME fileTime{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.date, &fileTime));
        EXPECT_EQ(FileTimeValue(fileTime), c.fileTime);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
        EXPECT_EQ(back.wYear, c.date.wYear);
        EXPECT_EQ(back.wMonth, c.date.wMonth);
        EXPECT_EQ(back.wDay, c.date.wDay);
        EXPECT_EQ(back.wHour, c.date.wHour);
        EXPECT_EQ(back.wMinute, c.date.wMinute);
        EXPECT_EQ(back.wSecond, c.date.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.date.wMilliseconds);
        // The weekday has to be worked out from the date: Date() passed 0, yet 1 January 1970 must
        // come back as 4, a Thursday.
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
    }
}

TEST(Time, AddingDaysInFileTimeGivesTheCalendarDate)
{
    // The build date of a version text: 1 January 2006 plus N days.
    SYSTEMTIME start = Date(2006, 1, 1);
    FILETIME fileTime{};
    ASSERT_TRUE(SystemTimeToFileTime(&start, &fileTime));
    // A day is 864000000000 units of 100 ns. 412 days are the 365 of 2006 plus 47, and 47 days
    // after 1 January 2007 is 17 February.
    FILETIME later = MakeFileTime(FileTimeValue(fileTime) + 412 * 864000000000ull);
    SYSTEMTIME date{};
    ASSERT_TRUE(FileTimeToSystemTime(&later, &date));
    EXPECT_EQ(date.wYear, 2007);
    EXPECT_EQ(date.wMonth, 2);
    EXPECT_EQ(date.wDay, 17);
}

TEST(Time, InvalidDatesAndTimesAreRefused)
{
    const SYSTEMTIME invalid[] = {Date(1600, 12, 31), Date(2001, 2, 29), Date(2000, 13, 1), Date(2000, 4, 31),
                                  Date(2000, 1, 0),   Date(2000, 1, 1, 24), Date(2000, 1, 1, 0, 60),
                                  Date(2000, 1, 1, 0, 0, 0, 1000)};
    for (const auto& date : invalid) {
        FILETIME fileTime{};
        EXPECT_FALSE(SystemTimeToFileTime(&date, &fileTime)) << date.wYear << "-" << date.wMonth << "-" << date.wDay;
    }
    // The high half has its top bit set, so the count is negative when read as a signed 64-bit
    // number.
    FILETIME negative{0, 0x80000000u};
    SYSTEMTIME date{};
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &date));
}

TEST(Time, TheVirtualClockMovesOnlyWhenAdvancedOrSlept)
{
    SYSTEMTIME noon = Date(2024, 6, 30, 12);
    FILETIME start{};
    ASSERT_TRUE(SystemTimeToFileTime(&noon, &start));
    // The offset is in minutes: 120 turns 12:00 UTC into 14:00 local time.
    VirtualTime time(FileTimeValue(start), 120);

    EXPECT_EQ(GetTickCount(), 0u);
    time.clock.Advance(1500);
    Sleep(250);
    // Advance and Sleep add up to 1500 + 250 ms, and the same 1750 ms make the system time
    // 12:00:01.750.
    EXPECT_EQ(GetTickCount(), 1750u);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_EQ(now.wHour, 12);
    EXPECT_EQ(now.wSecond, 1);
    EXPECT_EQ(now.wMilliseconds, 750);
    GetLocalTime(&now);
    EXPECT_EQ(now.wHour, 14);

    FILETIME local{};
    FILETIME utc{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&start, &local));
    EXPECT_EQ(FileTimeValue(local) - FileTimeValue(start), 120ull * 600000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(FileTimeValue(utc), FileTimeValue(start));
}

TEST(Time, TheTickCountWrapsAfter49Days)
{
    VirtualTime time(FILETIME_UNIX_EPOCH);
    time.clock.Advance(0xFFFFFFFFull);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    // 0xFFFFFFFF + 11 is 0x10000000A, of which the 32-bit count keeps the low half, 10.
    time.clock.Advance(11);
    EXPECT_EQ(GetTickCount(), 10u);
}

TEST(Time, TheSystemClockIsInUseUnlessReplaced)
{
    EXPECT_NE(dynamic_cast<SystemClock*>(&CurrentClock()), nullptr);
    DWORD before = GetTickCount();
    Sleep(20);
    // The unsigned difference stays right even if the count wraps between the two reads.
    EXPECT_GE(GetTickCount() - before, 20u);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    EXPECT_GE(now.wYear, 2024);
}

} // namespace
