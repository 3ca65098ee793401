// The times a sketch file carries: the desktop header's stamps (a day number
// from 1 January 1600 and the seconds of that day) and the pocket block's
// calendar fields, to and from file times.
#pragma once

#include <cstdint>

#include "formats/PocketFileHeader.h"
#include "platform/time.h"

void FileTimeToDays(std::int32_t& days, std::int32_t& seconds, const FILETIME& time);
void DaysToFileTime(FILETIME& time, const std::int32_t& days, const std::int32_t& seconds);

// A time the calendar cannot hold (a stamp before 1601) gives all-zero
// fields, and all-zero or invalid fields give file time 0.
void FileTimeToDateFields(DateFields& fields, const FILETIME& time);
void DateFieldsToFileTime(FILETIME& time, const DateFields& fields);
