// The area names remembered in the registry: REG_MULTI_SZ values of the
// program's key, each name in UTF-16 followed by a zero unit, the whole
// followed by one more zero unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/DesktopAreaCodeTable.h"

// The longest name an area keeps; the name fields and the lists take no
// more.
constexpr int AreaNameLength = static_cast<int>(decltype(VNFILE_DAT_MEMBER::name)::MaxLength);

// Appends the value's names to names in stored order, up to the first
// empty one or the end of the data; nothing for a missing key or value.
void ReadAreaNames(const char16_t* value, std::vector<std::u16string>& names);
// Sets the value to the non-empty names, or deletes it when there are none.
// The key is opened, never created: without it nothing is written.
void WriteAreaNames(const char16_t* value, const std::vector<std::u16string>& names);

// The multi-string of the non-empty names, its last zero unit included.
std::u16string MultiStringOf(const std::vector<std::u16string>& names);
// The names of a multi-string, up to the first empty one or the end.
void AppendMultiString(std::u16string_view data, std::vector<std::u16string>& names);
