// The keypad library's type library: its class and the two interfaces
// between an input method and the panel host, as hosts read them.
#pragma once

#include "platform/typelib.h"

inline constexpr GUID LIBID_VelmarkPKeypadLib{
    0xFE2CFE64, 0x1BC3, 0x4D0A, {0x84, 0xB7, 0xF2, 0x05, 0x9A, 0x8D, 0x66, 0x2C}};

// Made on first use; it lives until the library unloads.
ITypeLib& KeypadTypeLibrary();
