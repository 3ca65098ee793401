// Line settings, time-outs, purging and modem status of serial ports.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <utility>

#include "platform/errors.h"
#include "platform/serial.h"
#include "platform/src/kernel/HostErrors.h"
#include "platform/src/serial/SerialPorts.h"

namespace platform {
namespace {

// Read in both directions, by SpeedOf and BaudRateOf. The 0 entry serves only the way back, for a
// device whose speed is B0.
constexpr std::array<std::pair<DWORD, speed_t>, 15> Speeds{{
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}, {0, B0},
}};

// Only exact rates from the table are accepted. Rate 0 is refused, since setting B0 asks a
// terminal to hang up.
bool SpeedOf(DWORD baudRate, speed_t& speed)
{
    for (const auto& [rate, host] : Speeds) {
        if (rate == baudRate && rate != 0) {
            speed = host;
            return true;
        }
    }
    return false;
}

DWORD BaudRateOf(speed_t speed)
{
    for (const auto& [rate, host] : Speeds) {
        if (host == speed) {
            return rate;
        }
    }
    // A host speed outside the table is reported as 9600 rather than as an error.
    return 9600;
}

// Like SpeedOf and ParityFlags, leaves its output untouched when the value is refused.
bool CharacterSize(BYTE byteSize, tcflag_t& size)
{
    switch (byteSize) {
    case 5: size = CS5; return true;
    case 6: size = CS6; return true;
    case 7: size = CS7; return true;
    case 8: size = CS8; return true;
    default: return false;
    }
}

bool ParityFlags(BYTE parity, tcflag_t& flags)
{
    switch (parity) {
    case NOPARITY: flags = 0; return true;
    case ODDPARITY: flags = PARENB | PARODD; return true;
    case EVENPARITY: flags = PARENB; return true;
    // CMSPAR turns the parity bit into a constant: with PARODD it is always 1 (mark), without it
    // always 0 (space).
    case MARKPARITY: flags = PARENB | PARODD | CMSPAR; return true;
    case SPACEPARITY: flags = PARENB | CMSPAR; return true;
    default: return false;
    }
}

void SetFlag(tcflag_t& flags, tcflag_t flag, bool on)
{
    flags = on ? (flags | flag) : (flags & ~flag);
}

// DTR and RTS as the settings ask; devices without modem lines ignore it.
void DriveModemLines(int fd, const DCB& state)
{
    // Only DISABLE lowers the line; every other DTR setting, handshake included, raises it.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ::ioctl(fd, state.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
    // Under handshake RTS belongs to the hardware flow control that ApplyLineSettings turns on
    // with CRTSCTS, so it is not set by hand.
    if (state.fRtsControl != RTS_CONTROL_HANDSHAKE) {
        ::ioctl(fd, state.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
    }
}

} // namespace

// Changes only the attributes in memory; SerialPort::SetState reads them from the device before
// and writes them back after.
bool ApplyLineSettings(const DCB& state, termios& attributes)
{
    speed_t speed{};
    tcflag_t size = 0;
    tcflag_t parity = 0;
    // Everything is checked before the first change, so a refusal leaves the attributes as they
    // were. One and a half stop bits are refused too.
    if (!SpeedOf(state.BaudRate, speed) || !CharacterSize(state.ByteSize, size) || !ParityFlags(state.Parity, parity) ||
        (state.StopBits != ONESTOPBIT && state.StopBits != TWOSTOPBITS)) {
        return false;
    }
    ::cfsetispeed(&attributes, speed);
    ::cfsetospeed(&attributes, speed);
    // The old bits must go first, because the sizes share a field: adding CS7 to a CS8 still in
    // place would leave 8 bits.
    attributes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    attributes.c_cflag |= size | parity | (state.StopBits == TWOSTOPBITS ? CSTOPB : 0);
    // CRTSCTS covers both directions, so asking for either CTS or RTS flow control turns on both.
    SetFlag(attributes.c_cflag, CRTSCTS, state.fOutxCtsFlow || state.fRtsControl == RTS_CONTROL_HANDSHAKE);
    SetFlag(attributes.c_iflag, INPCK, state.fParity && state.Parity != NOPARITY);
    // IXON lets a received XOFF pause our output; IXOFF sends XOFF and XON to pace the far end.
    SetFlag(attributes.c_iflag, IXON, state.fOutX);
    SetFlag(attributes.c_iflag, IXOFF, state.fInX);
    attributes.c_cc[VSTART] = static_cast<cc_t>(state.XonChar);
    attributes.c_cc[VSTOP] = static_cast<cc_t>(state.XoffChar);
    return true;
}

// Only the speed is taken from the attributes. The rest is fixed at 8 data bits, no parity, one
// stop bit and no flow control, which is true of a port just put into raw mode by OpenSerialPort;
// a change there must be matched here.
DCB LineSettingsOf(const termios& attributes)
{
    DCB state{};
    state.DCBlength = sizeof(DCB);
    state.BaudRate = BaudRateOf(::cfgetospeed(&attributes));
    state.fBinary = 1;
    state.fDtrControl = DTR_CONTROL_ENABLE;
    state.fRtsControl = RTS_CONTROL_ENABLE;
    state.XonLim = 2048;
    state.XoffLim = 512;
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    state.XonChar = 0x11;
    state.XoffChar = 0x13;
    return state;
}

} // namespace platform

using platform::Fail;
using platform::SerialPortOf;

BOOL GetCommState(HANDLE port, DCB* dcb)
{
    // The shared pointer keeps the port and its descriptor open for the whole call, even if
    // another thread closes the handle meanwhile.
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    if (!dcb) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *dcb = serial->State();
    return TRUE;
}

// The modem lines are driven only once the device has accepted the settings, so a refused DCB does
// not touch DTR or RTS.
BOOL SetCommState(HANDLE port, const DCB* dcb)
{
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    if (!dcb) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!serial->SetState(*dcb)) {
        return FALSE;
    }
    platform::DriveModemLines(serial->Fd(), *dcb);
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts)
{
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    if (!timeouts) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *timeouts = serial->Timeouts();
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts)
{
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    if (!timeouts) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // A read or write already running keeps the time-outs it copied when it began.
    serial->SetTimeouts(*timeouts);
    return TRUE;
}

BOOL PurgeComm(HANDLE port, DWORD flags)
{
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    // An unknown bit refuses the whole call before anything is discarded.
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const bool input = flags & PURGE_RXCLEAR;
    const bool output = flags & PURGE_TXCLEAR;
    // The abort flags alone are accepted and succeed without touching the device.
    if (!input && !output) {
        return TRUE;
    }
    // TCIFLUSH drops bytes received but not read, TCOFLUSH those written but not sent; both flags
    // together need the single TCIOFLUSH, as the values are not bits to combine.
    return ::tcflush(serial->Fd(), input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH) == 0
               ? TRUE
               : platform::FailFromErrno();
}

BOOL GetCommModemStatus(HANDLE port, DWORD* status)
{
    auto serial = SerialPortOf(port);
    if (!serial) {
        return FALSE;
    }
    if (!status) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    int lines = 0;
    // A device with real modem lines answers here, and carrier detect is reported as RLSD.
    if (::ioctl(serial->Fd(), TIOCMGET, &lines) == 0) {
        *status = ((lines & TIOCM_CTS) ? MS_CTS_ON : 0) | ((lines & TIOCM_DSR) ? MS_DSR_ON : 0) |
                  ((lines & TIOCM_RI) ? MS_RING_ON : 0) | ((lines & TIOCM_CD) ? MS_RLSD_ON : 0);
        return TRUE;
    }
    // No modem lines: the far end being there stands for them.
    pollfd entry{serial->Fd(), 0, 0};
    // Hang-up and error are reported by poll even when no events are asked for, and the zero
    // time-out keeps the call from waiting.
    const bool hungUp = ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR));
    *status = hungUp ? 0 : platform::SerialDefaultModemStatus();
    return TRUE;
}
