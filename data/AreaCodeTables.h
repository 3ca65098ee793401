// Colour codes and line-type names of the desktop format, and the small code
// conversions between the area-code table and the definition record.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

// The colour of a desktop colour code; black for a code outside the table.
COLORREF ColorFromIndex(int code);
// The desktop colour code of a colour; 0 for a colour outside the table.
int ColorToCode(COLORREF colour);

// Desktop line-type name of a pen style code; "CONTINUOUS" for unknown codes.
// The two directions are deliberately not mirror images.
const char* LineTypeName(std::int32_t code);
// Pen style code of a desktop line-type name, compared exactly; 0 when unknown.
std::int32_t LineTypeFromName(std::string_view name);

// Table fill code <-> the definition record's fill word.
std::int32_t FillCodeToRecord(std::int16_t code);
std::int16_t FillCodeFromRecord(std::int32_t filled);
// Table line-style byte <-> the definition record's line-style code.
std::int32_t LineStyleCodeToRecord(std::uint8_t code);
std::uint8_t LineStyleCodeFromRecord(std::int32_t code);
