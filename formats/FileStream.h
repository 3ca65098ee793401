// Desktop streams over files of the device (the area-code table and symbol
// files), buffered so that fields of a few bytes do not each cost a call.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/DesktopStream.h"
#include "platform/types.h"

class FileInStream : public DesktopInStream {
public:
    // Opens an existing file for reading; IsOpen tells whether that worked.
    explicit FileInStream(const std::u16string& path);
    ~FileInStream() override;

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    std::uint64_t Position() const override { return bufferStart_ + bufferPos_; }
    std::uint64_t Remaining() const override { return size_ - Position(); }
    void StepBack(std::size_t count) override;

protected:
    std::size_t ReadSome(void* target, std::size_t count) override;

private:
    bool Refill();

    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::uint64_t size_ = 0;
    // The buffer holds the file's bytes from bufferStart_ on; the file's own
    // position is right behind them.
    std::array<std::uint8_t, 4096> buffer_{};
    std::uint64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
    std::size_t bufferPos_ = 0;
};

class FileOutStream : public DesktopOutStream {
public:
    // Creates the file, or empties an existing one.
    explicit FileOutStream(const std::u16string& path);
    ~FileOutStream() override;

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    void WriteBytes(const void* source, std::size_t count) override;
    bool Failed() const override { return failed_; }
    // Writes what is buffered and closes the file; false when any write failed.
    bool Close();

private:
    bool Flush();

    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t bufferLength_ = 0;
    bool failed_ = false;
};
