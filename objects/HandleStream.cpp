/*
 * Moves raw bytes between the record streams and a platform file handle, and works out how many
 * bytes lie between the file position and the end.
 */
#include "objects/HandleStream.h"

#include "platform/errors.h"
#include "platform/files.h"

bool HandleStream::IsOpen() const
{
    return file_ && file_ != INVALID_HANDLE_VALUE;
}

std::uint32_t HandleStream::RawWrite(const void* buffer, std::uint32_t length)
{
    DWORD written = 0;
    if (!IsOpen() || !WriteFile(file_, buffer, length, &written, nullptr))
        return 0;
    return written;
}

std::uint32_t HandleStream::RawRead(void* buffer, std::uint32_t length)
{
    DWORD read = 0;
    if (!IsOpen() || !ReadFile(file_, buffer, length, &read, nullptr))
        return 0;
    return read;
}

std::uint64_t HandleStream::RawRemaining()
{
    if (!IsOpen())
        return 0;
    DWORD sizeHigh = 0;
    // 0xFFFFFFFF can be a real low half of a size as well as the failure value, so the last error
    // decides; clearing it first keeps an older error from counting.
    SetLastError(ERROR_SUCCESS);
    const DWORD sizeLow = GetFileSize(file_, &sizeHigh);
    if (sizeLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        return 0;
    LONG positionHigh = 0;
    const DWORD positionLow = SetFilePointer(file_, 0, &positionHigh, FILE_CURRENT);
    if (positionLow == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return 0;
    const std::uint64_t size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    // High 1 and low 16 give 4294967312.
    const std::uint64_t position = (static_cast<std::uint64_t>(static_cast<DWORD>(positionHigh)) << 32) | positionLow;
    return size > position ? size - position : 0;
}
