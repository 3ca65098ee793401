/*
 * Converts file times to and from desktop stamps and calendar fields. The stamp arithmetic is left
 * to VNFILE_HEADER and the calendar to the Windows time functions, with FILETIME as the form both
 * sides share, so a stamp reaches calendar fields in two steps.
 */
#include "sketch/SketchFileTimes.h"

#include "formats/DesktopHeader.h"

void FileTimeToDays(std::int32_t& days, std::int32_t& seconds, const FILETIME& time)
{
    VNFILE_HEADER::FileTimeToStamp(static_cast<std::int64_t>(FileTimeValue(time)), &days, &seconds);
}

void DaysToFileTime(FILETIME& time, const std::int32_t& days, const std::int32_t& seconds)
{
    time = MakeFileTime(static_cast<std::uint64_t>(VNFILE_HEADER::StampToFileTime(&days, &seconds)));
}

void FileTimeToDateFields(DateFields& fields, const FILETIME& time)
{
    SYSTEMTIME date{};
    if (!FileTimeToSystemTime(&time, &date)) {
        fields = DateFields{};
        return;
    }
    fields = DateFields{date.wYear, date.wMonth, date.wDay, date.wHour, date.wMinute, date.wSecond,
        date.wMilliseconds};
}

void DateFieldsToFileTime(FILETIME& time, const DateFields& fields)
{
    // The 0 in third place is the day of the week, which SystemTimeToFileTime ignores.
    const SYSTEMTIME date{static_cast<WORD>(fields.year), static_cast<WORD>(fields.month), 0,
        static_cast<WORD>(fields.day), static_cast<WORD>(fields.hour), static_cast<WORD>(fields.minute),
        static_cast<WORD>(fields.second), static_cast<WORD>(fields.millisecond)};
    if (!SystemTimeToFileTime(&date, &time))
        time = FILETIME{0, 0};
}
