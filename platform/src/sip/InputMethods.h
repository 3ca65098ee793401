// The input methods installed on the device.
#pragma once

#include <string>
#include <vector>

#include "platform/com.h"

namespace sip {

struct InstalledMethod {
    CLSID clsid;
    std::u16string name;
};

// The classes whose IsSIPInputMethod key says "1", in the registry's order,
// each named by its class key's default value (its class id when it has none).
std::vector<InstalledMethod> InstalledMethods();

} // namespace sip
