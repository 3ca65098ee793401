// Writing a file whole or not at all, so that a failed save never leaves a
// half-written file where a good one was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formats/DesktopStream.h"

// The writer fills a temporary file beside the target (it is given that
// file's device path: a new empty file under a name that no other file had,
// which the writer opens and truncates); the file is synced to disk and
// renamed over the target only when the writer succeeded. False when anything failed: the target is
// then as it was and the temporary file is gone. A read-only target is never
// replaced.
bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const std::u16string& temporary)>& write);

// The same, for a writer of the desktop format's streams.
bool WriteWholeFile(const std::u16string& path, const std::function<void(DesktopOutStream&)>& write);
