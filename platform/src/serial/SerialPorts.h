// Serial ports behind CreateFileW and the handle table (see platform/serial.h).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/serial.h"
#include "platform/src/kernel/Handles.h"

namespace platform {

// One open port: a host terminal device in raw, non-blocking mode, with the
// settings the caller gave it.
class SerialPort final : public DeviceStream {
public:
    SerialPort(int fd, bool canRead, bool canWrite, const DCB& state);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    BOOL Read(void* buffer, DWORD toRead, DWORD& read) override;
    BOOL Write(const void* buffer, DWORD toWrite, DWORD& written) override;

    int Fd() const { return fd_; }
    DCB State() const;
    BOOL SetState(const DCB& state);
    COMMTIMEOUTS Timeouts() const;
    void SetTimeouts(const COMMTIMEOUTS& timeouts);

private:
    const int fd_;
    const bool canRead_;
    const bool canWrite_;
    mutable std::mutex lock_;
    DCB state_;
    COMMTIMEOUTS timeouts_{};
};

// The port behind a handle; null with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<SerialPort> SerialPortOf(HANDLE handle);

// 1 to 9 for the names "COM1:" to "COM9:" (any case), else 0.
int SerialPortNumber(LPCWSTR name);
inline bool IsSerialPortName(LPCWSTR name) { return SerialPortNumber(name) != 0; }
HANDLE OpenSerialPort(LPCWSTR name, DWORD access, DWORD creation);

// The device's serial settings in its registry.
std::optional<std::string> SerialDevicePath(int portNumber);
DWORD SerialDefaultModemStatus();

// Line settings on a terminal's attributes; false for settings it cannot take.
bool ApplyLineSettings(const DCB& state, struct termios& attributes);
// What a freshly opened raw terminal reports.
DCB LineSettingsOf(const struct termios& attributes);

} // namespace platform
