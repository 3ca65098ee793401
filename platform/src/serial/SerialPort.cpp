// Opening a serial port, and reading and writing it within its time-outs.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/serial/SerialPorts.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// No limit on a wait.
constexpr std::int64_t Forever = -1;

// Rounds up, so that 0.4 ms left waits 1 ms instead of polling in a busy loop. A moment already
// past gives 0, because WaitFor takes a negative number as no limit.
std::int64_t MillisecondsUntil(SteadyClock::time_point moment)
{
    auto left = std::chrono::ceil<Milliseconds>(moment - SteadyClock::now()).count();
    return std::max<std::int64_t>(left, 0);
}

// Waits for the descriptor to be ready for events; 0 on a time-out, the
// returned events otherwise, -1 on a failure (errno set).
int WaitFor(int fd, short events, std::int64_t waitMs)
{
    pollfd entry{fd, events, 0};
    // poll takes an int, which the longest total of about 49 days would overflow; one wait is
    // therefore held to 2^30 ms, about 12 days.
    int timeout = waitMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(waitMs, 1 << 30));
    for (;;) {
        int ready = ::poll(&entry, 1, timeout);
        // A signal is not a time-out, so the wait starts again.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready <= 0 ? ready : entry.revents;
    }
}

// multiplier * count + constant, kept within what a clock can add (about 49 days).
std::int64_t TotalTimeoutMs(DWORD multiplier, DWORD constant, DWORD count)
{
    // The 64-bit sum cannot overflow, even with all three values at their largest. Multiplier 10,
    // constant 100 and 50 bytes give 600 ms.
    const std::uint64_t total = static_cast<std::uint64_t>(multiplier) * count + constant;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(total, MAXDWORD));
}

// The limits of one read, from the port's time-outs.
struct ReadLimits {
    std::int64_t totalMs = Forever;    // for the whole read
    std::int64_t intervalMs = Forever; // between bytes, once one has come
    bool returnAtOnce = false;         // with what has arrived
    // The first successful read ends the call, however many bytes it brought.
    bool returnOnAnyByte = false;
};

// The special combinations with MAXDWORD are tested first, because the general rules below would
// take those values as ordinary times.
ReadLimits ReadLimitsOf(const COMMTIMEOUTS& t, DWORD toRead)
{
    ReadLimits limits;
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        limits.returnAtOnce = true;
        return limits;
    }
    // Waits up to the constant for a first byte and takes the multiplier as a marker, not as a
    // factor.
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
        t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD) {
        limits.returnOnAnyByte = true;
        limits.totalMs = t.ReadTotalTimeoutConstant;
        return limits;
    }
    // Both at zero means no total limit. With the interval zero as well, the read waits until the
    // buffer is full or the line fails.
    if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0) {
        limits.totalMs = TotalTimeoutMs(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, toRead);
    }
    // MAXDWORD outside the two cases above sets no interval limit.
    if (t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD) {
        limits.intervalMs = t.ReadIntervalTimeout;
    }
    return limits;
}

// The far end is gone: reads and writes fail from now on.
BOOL HungUp() { return Fail(ERROR_GEN_FAILURE); }

} // namespace

// Takes over the descriptor, which the destructor closes; that also gives up the lock
// OpenSerialPort placed on the device.
SerialPort::SerialPort(int fd, bool canRead, bool canWrite, const DCB& state)
    : fd_(fd), canRead_(canRead), canWrite_(canWrite), state_(state)
{
}

SerialPort::~SerialPort()
{
    ::close(fd_);
}

DCB SerialPort::State() const
{
    std::lock_guard guard(lock_);
    return state_;
}

// The lock covers reading, changing and writing the attributes, so two callers cannot undo each
// other's changes. Starting from the device's present attributes keeps the flags a DCB does not
// cover.
BOOL SerialPort::SetState(const DCB& state)
{
    std::lock_guard guard(lock_);
    termios attributes{};
    if (::tcgetattr(fd_, &attributes) != 0) {
        return FailFromErrno();
    }
    if (!ApplyLineSettings(state, attributes)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (::tcsetattr(fd_, TCSANOW, &attributes) != 0) {
        return FailFromErrno();
    }
    // Recorded only after the device call succeeds, so State goes on giving the former settings
    // after a failure.
    state_ = state;
    state_.DCBlength = sizeof(DCB);
    return TRUE;
}

COMMTIMEOUTS SerialPort::Timeouts() const
{
    std::lock_guard guard(lock_);
    return timeouts_;
}

void SerialPort::SetTimeouts(const COMMTIMEOUTS& timeouts)
{
    std::lock_guard guard(lock_);
    timeouts_ = timeouts;
}

// On failure, read still tells how many bytes had reached the buffer. A request for 0 bytes
// succeeds without looking at the device.
BOOL SerialPort::Read(void* buffer, DWORD toRead, DWORD& read)
{
    read = 0;
    if (!canRead_) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    // Timeouts returns a copy under the lock, which is free again before any waiting, so settings
    // can be changed during a long read.
    const ReadLimits limits = ReadLimitsOf(Timeouts(), toRead);
    const auto start = SteadyClock::now();
    // Without a total limit this moment means nothing, and the loop does not use it.
    const auto deadline = start + Milliseconds(limits.totalMs);
    auto lastByte = start;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (read < toRead) {
        // With returnAtOnce the wait is 0 on each round, so the loop collects what is already
        // there and stops when nothing is left.
        std::int64_t waitMs = limits.returnAtOnce ? 0 : limits.totalMs < 0 ? Forever : MillisecondsUntil(deadline);
        // The interval counts from the latest byte and only after one has come. With 500 ms of the
        // total left and 20 ms of the interval, the wait is 20 ms; silence before the first byte
        // is bounded by the total alone.
        if (read > 0 && limits.intervalMs >= 0) {
            std::int64_t intervalLeft = MillisecondsUntil(lastByte + Milliseconds(limits.intervalMs));
            waitMs = waitMs < 0 ? intervalLeft : std::min(waitMs, intervalLeft);
        }
        int ready = WaitFor(fd_, POLLIN, waitMs);
        if (ready < 0) {
            return FailFromErrno();
        }
        if (ready == 0) {
            return TRUE; // time-out: what has come is the result
        }
        ssize_t n = ::read(fd_, bytes + read, toRead - read);
        if (n > 0) {
            read += static_cast<DWORD>(n);
            lastByte = SteadyClock::now();
            if (limits.returnOnAnyByte) {
                return TRUE;
            }
            continue;
        }
        // Readiness without data is possible, and then the loop waits again. With a hang-up or
        // error flagged it must not, as poll would report that at once each time.
        if (n < 0 && (errno == EINTR || errno == EAGAIN) && !(ready & (POLLHUP | POLLERR))) {
            continue;
        }
        // The descriptor does not block and VMIN is 1, so an idle line gives EAGAIN; 0 bytes
        // therefore means the far end has gone, as does EIO.
        return n == 0 || errno == EIO || errno == EAGAIN ? HungUp() : FailFromErrno();
    }
    return TRUE;
}

// Tries to write first and waits only when the device takes no more. As in Read, running out of
// time is a success with a smaller count.
BOOL SerialPort::Write(const void* buffer, DWORD toWrite, DWORD& written)
{
    written = 0;
    if (!canWrite_) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    const COMMTIMEOUTS t = Timeouts();
    // Both values at zero mean no limit; the deadline is then computed but not used.
    const bool limited = t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0;
    const auto deadline =
        SteadyClock::now() + Milliseconds(TotalTimeoutMs(t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant, toWrite));
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (written < toWrite) {
        ssize_t n = ::write(fd_, bytes + written, toWrite - written);
        if (n > 0) {
            written += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            return errno == EIO ? HungUp() : FailFromErrno();
        }
        // The deadline covers the whole write, not each wait: 1 ms a byte plus 100 for 200 bytes
        // leaves 300 ms in all.
        int ready = WaitFor(fd_, POLLOUT, limited ? MillisecondsUntil(deadline) : Forever);
        if (ready < 0) {
            return FailFromErrno();
        }
        if (ready == 0) {
            return TRUE; // time-out: the count tells what went out
        }
        if (ready & (POLLHUP | POLLERR)) {
            return HungUp();
        }
    }
    return TRUE;
}

std::shared_ptr<SerialPort> SerialPortOf(HANDLE handle) { return HandleObject<SerialPort>(handle); }

// Accepts exactly COM1: to COM9: in any case, and gives 0 for everything else. "com3:" is 3, while
// "COM3" and "COM10:" are 0.
int SerialPortNumber(LPCWSTR name)
{
    if (!name) {
        return 0;
    }
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
    // The tests run from left to right and stop at the first mismatch, so a short name is not read
    // past its terminator.
    bool matches = upper(name[0]) == u'C' && upper(name[1]) == u'O' && upper(name[2]) == u'M' && name[3] >= u'1' &&
                   name[3] <= u'9' && name[4] == u':' && name[5] == 0;
    return matches ? name[3] - u'0' : 0;
}

HANDLE OpenSerialPort(LPCWSTR name, DWORD access, DWORD creation)
{
    if (creation != OPEN_EXISTING) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto path = SerialDevicePath(SerialPortNumber(name));
    if (!path) {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool reading = (access & GENERIC_READ) != 0;
    const bool writing = (access & GENERIC_WRITE) != 0;
    // With neither access asked for, the device is opened for reading but the port refuses both
    // Read and Write; its settings can still be used.
    const int mode = writing ? (reading ? O_RDWR : O_WRONLY) : O_RDONLY;
    // Non-blocking, so that a missing carrier cannot hold the open.
    int fd = ::open(path->c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno == ENOENT || errno == ENXIO || errno == ENODEV ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Until a SerialPort owns the descriptor, each failure has to close it here. The error is set
    // after the close.
    auto refuse = [fd](DWORD error) {
        ::close(fd);
        Fail(error);
        return INVALID_HANDLE_VALUE;
    };
    termios attributes{};
    // Rejects a path that opens but is not a terminal, such as a plain file.
    if (!::isatty(fd) || ::tcgetattr(fd, &attributes) != 0) {
        return refuse(ERROR_NOT_SUPPORTED);
    }
    // Makes the port exclusive among openers that take this lock, within one process too. It comes
    // before any attribute is changed, so a refused open does not disturb the port's present user.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return refuse(ERROR_ACCESS_DENIED);
    }
    ::cfmakeraw(&attributes);
    // cfmakeraw already sets 8 bits without parity and clears IXON, but leaves these flags as the
    // last user had them.
    attributes.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY);
    attributes.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a cable without it still works; CREAD turns the receiver
    // on.
    attributes.c_cflag |= CLOCAL | CREAD;
    // With VMIN at 0 an idle line would return 0 bytes, which Read takes for a hang-up.
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &attributes) != 0) {
        return refuse(ErrorFromErrno(errno));
    }
    SetLastError(ERROR_SUCCESS);
    // The speed is the one the device already had. From here the SerialPort owns the descriptor
    // and closes it when its last reference goes.
    return InsertHandle(std::make_shared<SerialPort>(fd, reading, writing, LineSettingsOf(attributes)));
}

} // namespace platform
