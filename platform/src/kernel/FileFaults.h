// The points of the file layer where a test may make a save fail or end
// (files.h, InjectFileFault): the writes, syncs, closes and renames of files
// and registry hives. Nothing is checked beyond one atomic load unless a
// test armed a fault.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/types.h"

namespace platform {

// Whether the injected fault takes this point (FILE_FAULT_WRITE or
// FILE_FAULT_FLUSH) on the open file; when it does, errno is EIO. A fault
// that ends the process never returns.
bool FaultAt(DWORD point, int fd);
// The same for a rename, matched on either name.
bool FaultAt(DWORD point, const std::filesystem::path& from, const std::filesystem::path& to);

// WriteFully of a file, sync, close and rename, each with its point.
bool WriteFileFully(int fd, const void* buffer, std::size_t size, std::size_t& done);
bool SyncFile(int fd);
// Closes the descriptor of a file that was written; false when the close
// failed.
bool CloseWrittenFile(int fd);
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace platform
