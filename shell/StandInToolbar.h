// The common controls' toolbar, which the window layer does not have yet:
// a bare bar that only holds other windows.
#pragma once

#include "platform/window.h"

namespace standin {

inline constexpr const char16_t* ToolbarClass = u"VelumarBar";

// Registers the class once per process; true when it exists.
bool RegisterToolbarClass(HINSTANCE instance);

} // namespace standin
