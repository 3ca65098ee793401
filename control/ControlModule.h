// The lock of the integration control's library: live objects and server
// locks keep it loaded.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

ModuleLock& ControlModule();
// The library's own instance. Its window classes are registered under it, so
// that they stay apart from same-named classes of the host, which may hold
// its own copy of the window framework.
HINSTANCE ControlInstance();
