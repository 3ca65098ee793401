// The library's type library: its classes and interfaces as hosts read
// them, and the dispatch of each dual interface.
#pragma once

#include "platform/typelib.h"

// Made on first use; it lives until the library unloads.
ITypeLib& ControlTypeLibrary();
// The type info of one of the library's interfaces, borrowed from it.
ITypeInfo& ControlTypeInfo(REFIID iid);
// IDispatch::GetTypeInfo of the interface: its type info at index 0.
HRESULT GiveTypeInfo(REFIID iid, UINT index, ITypeInfo** info);
