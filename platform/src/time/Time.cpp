// Calendar and file-time conversions and the time calls over CurrentClock.
#include "platform/time.h"

namespace {

constexpr std::int64_t UnitsPerMillisecond = 10000;
constexpr std::int64_t UnitsPerDay = 864000000000;
constexpr std::int64_t UnitsPerMinute = 600000000;
// Days from 0000-03-01 (proleptic Gregorian) to 1601-01-01.
constexpr std::int64_t DaysTo1601 = 584694;

// Days since 0000-03-01 of a date, and back (the era-based civil calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years start in March here, so January and February belong to the year before and a leap day
    // falls at the very end. 1601-01-01 becomes day 306 of year 1600: 4 eras of 146097 days plus
    // 306 give 584694, which is DaysTo1601.
    year -= month <= 2;
    std::int64_t era = year / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra);
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    std::int64_t era = days / 146097;
    auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year isn't
    // counted into the next one.
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The five months from March to July have 153 days, and the pattern of lengths then repeats.
    // Day 306 gives index 10 and day 1, hence January, and the year goes up by one again.
    unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
unsigned DaysInMonth(unsigned year, unsigned month)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void SystemTimeOf(std::uint64_t fileTime, SYSTEMTIME* time)
{
    FILETIME value = MakeFileTime(fileTime);
    FileTimeToSystemTime(&value, time);
}

// Shifts a file time by minutes; false when the result leaves the range.
BOOL Shift(const FILETIME* from, FILETIME* to, std::int64_t minutes)
{
    if (from == nullptr || to == nullptr) {
        return FALSE;
    }
    auto value = static_cast<std::int64_t>(FileTimeValue(*from));
    std::int64_t shifted = value + minutes * UnitsPerMinute;
    // A negative value is a file time with its top bit set, which FileTimeToSystemTime refuses
    // too. Moving file time 0 back by one minute gives -600000000 and fails.
    if (value < 0 || shifted < 0) {
        return FALSE;
    }
    *to = MakeFileTime(static_cast<std::uint64_t>(shifted));
    return TRUE;
}

} // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime)
{
    // The order matters: the month is checked before DaysInMonth uses it. The day of the week is
    // not looked at.
    if (time == nullptr || fileTime == nullptr || time->wYear < 1601 || time->wYear > 30827 || time->wMonth < 1 ||
        time->wMonth > 12 || time->wDay < 1 || time->wDay > DaysInMonth(time->wYear, time->wMonth) ||
        time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
        return FALSE;
    }
    std::int64_t days = DaysFromCivil(time->wYear, time->wMonth, time->wDay) - DaysTo1601;
    // One second past midnight on 1601-01-02 is 1 day and 1000 ms, which makes 864010000000 units.
    std::int64_t ms = ((time->wHour * 60 + time->wMinute) * 60 + time->wSecond) * 1000 + time->wMilliseconds;
    *fileTime = MakeFileTime(static_cast<std::uint64_t>(days * UnitsPerDay + ms * UnitsPerMillisecond));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time)
{
    if (fileTime == nullptr || time == nullptr || (fileTime->dwHighDateTime & 0x80000000u) != 0) {
        return FALSE;
    }
    auto value = static_cast<std::int64_t>(FileTimeValue(*fileTime));
    std::int64_t days = value / UnitsPerDay;
    // Units below a millisecond are dropped, so converting to a SYSTEMTIME and back can return a
    // slightly earlier file time.
    std::int64_t ms = (value % UnitsPerDay) / UnitsPerMillisecond;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days + DaysTo1601, year, month, day);
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    time->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    time->wHour = static_cast<WORD>(ms / 3600000);
    time->wMinute = static_cast<WORD>(ms / 60000 % 60);
    time->wSecond = static_cast<WORD>(ms / 1000 % 60);
    time->wMilliseconds = static_cast<WORD>(ms % 1000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local)
{
    // Uses the offset in force now, not the one on the converted date, so a summer time converted
    // in winter gets the winter offset.
    return Shift(utc, local, CurrentClock().LocalOffsetMinutes());
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc)
{
    return Shift(local, utc, -static_cast<std::int64_t>(CurrentClock().LocalOffsetMinutes()));
}

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two values still gives the
// right interval across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentClock().Milliseconds() & 0xFFFFFFFFu); }

void GetSystemTime(SYSTEMTIME* time) { SystemTimeOf(CurrentClock().UtcNow(), time); }

void GetLocalTime(SYSTEMTIME* time)
{
    // The clock is fetched once so that the time and the offset come from the same one, even if
    // SetClock runs in between.
    Clock& clock = CurrentClock();
    auto local = static_cast<std::int64_t>(clock.UtcNow()) + clock.LocalOffsetMinutes() * UnitsPerMinute;
    SystemTimeOf(static_cast<std::uint64_t>(local < 0 ? 0 : local), time);
}

void GetSystemTimeAsFileTime(FILETIME* fileTime) { *fileTime = MakeFileTime(CurrentClock().UtcNow()); }

// With a VirtualClock installed this moves its time forward by ms and returns without really
// waiting.
void Sleep(DWORD ms) { CurrentClock().Sleep(ms); }
