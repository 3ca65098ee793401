/*
 * Buffers file access for the desktop streams in blocks of 4096 bytes. Input is copied out of the
 * buffer, which is refilled once spent; output gathers in the buffer until it is full or the file
 * is closed. A write failure sticks and later bytes are dropped, so a writer can send all its
 * fields and check the result of Close once.
 */
#include "formats/FileStream.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

FileInStream::FileInStream(const std::u16string& path)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr))
{
    if (!IsOpen()) {
        return;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file_, &high);
    if (low == INVALID_FILE_SIZE && high == 0) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        return;
    }
    size_ = (static_cast<std::uint64_t>(high) << 32) | low;
}

FileInStream::~FileInStream()
{
    if (IsOpen()) {
        CloseHandle(file_);
    }
}

bool FileInStream::Refill()
{
    // Expects a spent buffer. Moving the start past it first keeps Position unchanged, even when
    // the read fails or finds the end.
    bufferStart_ += bufferLength_;
    bufferLength_ = 0;
    bufferPos_ = 0;
    DWORD read = 0;
    if (!IsOpen() || !ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &read, nullptr)) {
        return false;
    }
    bufferLength_ = read;
    return read > 0;
}

std::size_t FileInStream::ReadSome(void* target, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(target);
    std::size_t done = 0;
    while (done < count) {
        // An empty buffer looks the same as a spent one, so the first read and the read after a
        // far step back need no case of their own.
        if (bufferPos_ == bufferLength_ && !Refill()) {
            break;
        }
        // In a long enough file, 5000 bytes asked of an empty buffer arrive as 4096 and, after a
        // refill, 904.
        const std::size_t n = std::min(count - done, bufferLength_ - bufferPos_);
        std::memcpy(out + done, buffer_.data() + bufferPos_, n);
        bufferPos_ += n;
        done += n;
    }
    return done;
}

void FileInStream::StepBack(std::size_t count)
{
    // Stepping back over a byte just read ends here without a file call, since bufferPos_ is then
    // at least 1.
    if (count <= bufferPos_) {
        bufferPos_ -= count;
        return;
    }
    // Behind the buffer: start it afresh at the new position.
    const std::uint64_t target = Position() - std::min<std::uint64_t>(count, Position());
    LONG high = static_cast<LONG>(target >> 32);
    SetFilePointer(file_, static_cast<LONG>(target & 0xFFFFFFFFu), &high, FILE_BEGIN);
    // With the buffer empty at the target, the next ReadSome refills from there, and the file
    // position is again right behind the buffer.
    bufferStart_ = target;
    bufferLength_ = 0;
    bufferPos_ = 0;
}

FileOutStream::FileOutStream(const std::u16string& path)
    : file_(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
{
    // An unopened file counts as failed from the start, which keeps WriteBytes and Flush from
    // using the invalid handle.
    failed_ = !IsOpen();
}

FileOutStream::~FileOutStream()
{
    // Does nothing after an explicit Close. An error that first shows up here is lost, so a caller
    // who needs the result must call Close.
    Close();
}

bool FileOutStream::Flush()
{
    if (bufferLength_ == 0 || failed_) {
        bufferLength_ = 0;
        return !failed_;
    }
    DWORD written = 0;
    // A write that succeeds but takes fewer bytes than asked counts as a failure too.
    if (!WriteFile(file_, buffer_.data(), static_cast<DWORD>(bufferLength_), &written, nullptr) ||
        written != bufferLength_) {
        failed_ = true;
    }
    bufferLength_ = 0;
    return !failed_;
}

void FileOutStream::WriteBytes(const void* source, std::size_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    while (count > 0 && !failed_) {
        if (bufferLength_ == buffer_.size()) {
            Flush();
        }
        const std::size_t n = std::min(count, buffer_.size() - bufferLength_);
        std::memcpy(buffer_.data() + bufferLength_, in, n);
        bufferLength_ += n;
        in += n;
        count -= n;
    }
}

bool FileOutStream::Close()
{
    if (!IsOpen()) {
        return false;
    }
    Flush();
    // WriteFile may leave data in the system's cache; this call asks for it to reach the device,
    // so that its errors still count in the result.
    if (!FlushFileBuffers(file_)) {
        failed_ = true;
    }
    if (!CloseHandle(file_)) {
        failed_ = true;
    }
    // Marks the file as closed: a second Close returns false and does not touch the handle again.
    file_ = INVALID_HANDLE_VALUE;
    return !failed_;
}
