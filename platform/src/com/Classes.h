// What the COM runtime and the input-panel host read of the class
// registrations under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

#include "platform/types.h"

namespace com {

// A REG_SZ value of a key below HKEY_CLASSES_ROOT (null name: the key's
// default value); empty when missing.
std::u16string ClassesText(const std::u16string& keyPath, LPCWSTR name);

} // namespace com
