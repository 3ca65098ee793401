// The values of the program's registry key that more than one part of the
// program reads or writes.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"
#include "windowframework/ProgramKey.h"
// The area names the area-definition sheet remembers (REG_MULTI_SZ): the
// user's for later sessions, and those of this session only, forgotten
// when the application object goes.
inline constexpr const char16_t* UserAreaNamesValue = u"UserAreaNames";
inline constexpr const char16_t* SessionAreaNamesValue = u"SessionAreaNames";

// The data of a value of the key as UTF-16 units, whatever its type (an
// odd last byte belongs to no unit); nothing when the key or the value is
// missing or the value is longer than maxBytes.
std::optional<std::u16string> ReadProgramUnits(const char16_t* name, DWORD maxBytes);
// The same up to the first zero unit.
std::optional<std::u16string> ReadProgramText(const char16_t* name, DWORD maxBytes);
