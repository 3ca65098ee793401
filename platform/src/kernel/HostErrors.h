// Translation of host (errno) failures to the platform's error codes.
#pragma once

#include "platform/types.h"

namespace platform {

DWORD ErrorFromErrno(int error);
// Sets the last error from errno and returns FALSE, for one-line failures.
BOOL FailFromErrno();
BOOL Fail(DWORD error);

} // namespace platform
