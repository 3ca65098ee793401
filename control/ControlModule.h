// The lock of the integration control's library: live objects and server
// locks keep it loaded.
#pragma once

#include "platform/com.h"

ModuleLock& ControlModule();
