// Writing a file whole or not at all, so that a failed save never leaves a
// half-written file where a good one was.
#pragma once

#include <functional>
#include <string>

#include "formats/DesktopStream.h"

// The writer fills a temporary file beside the target (the target's name
// with ".tmp" added), which replaces the target only when every write
// succeeded. False when anything failed; the target is then as it was and
// the temporary file is gone.
bool WriteWholeFile(const std::u16string& path, const std::function<void(DesktopOutStream&)>& write);
