// Serial ports.
//
// The device's ports "COM1:" to "COM9:" (any case) are opened with CreateFileW
// (files.h) and served by ReadFile, WriteFile and CloseHandle like files.
// Each port is mapped to a host serial device by a REG_SZ value of the
// device's registry, named after the port and holding the host path:
//
//     HKEY_LOCAL_MACHINE "Drivers\Velumar\Serial"   "COM5:" = "/dev/rfcomm0"
//
// (a meter paired with rfcomm appears as /dev/rfcommN; tests map a
// pseudo-terminal). A port without a value, or whose device is missing, does
// not exist (ERROR_FILE_NOT_FOUND); a path that is not a terminal device is
// refused (ERROR_NOT_SUPPORTED). Ports are opened with OPEN_EXISTING only and
// are never shared: a port open elsewhere gives ERROR_ACCESS_DENIED. Opening
// never waits for a carrier.
//
// The line is raw: bytes pass unchanged both ways (no echo, no line editing,
// no carriage-return or line-feed translation).
//
// Reading follows the time-outs (COMMTIMEOUTS) and never blocks longer than
// they allow; a time-out is success with fewer bytes than asked (maybe 0).
// A line that went away (the far end hung up) makes reads fail.
//
// Modem status: devices without modem lines (a pseudo-terminal) report the
// REG_DWORD "ModemStatus" of the same key, by default
// MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON, while the far end is there, and 0 once
// it has hung up.
#pragma once

#include "platform/types.h"

inline constexpr const WCHAR* SERIAL_PORTS_KEY = u"Drivers\\Velumar\\Serial";
inline constexpr const WCHAR* SERIAL_MODEM_STATUS_VALUE = u"ModemStatus";

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;

constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

// Line settings. BaudRate is bits per second (one of the host's standard
// rates); ByteSize 5 to 8; one and a half stop bits are not supported.
// fOutxCtsFlow or RTS_CONTROL_HANDSHAKE turn on hardware flow control, fOutX
// and fInX software flow control with XonChar and XoffChar. The other fields
// are kept as set and reported back unchanged.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28);

// Time-outs in milliseconds. Reading n bytes may take at most
// ReadTotalTimeoutMultiplier * n + ReadTotalTimeoutConstant (no limit when
// both are 0), and at most ReadIntervalTimeout between two bytes once the
// first has come (no limit when 0). ReadIntervalTimeout MAXDWORD with both
// total values 0 returns at once with what has arrived; with the multiplier
// MAXDWORD as well and a constant between 1 and MAXDWORD - 1 the read returns
// as soon as any byte has arrived, or after the constant. Writes are limited
// the same way by the write values; a write that runs out of time succeeds
// with the count of bytes that went out. A new port has all values 0.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
static_assert(sizeof(COMMTIMEOUTS) == 20);

constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// GetCommModemStatus bits.
constexpr DWORD MS_CTS_ON = 0x10;
constexpr DWORD MS_DSR_ON = 0x20;
constexpr DWORD MS_RING_ON = 0x40;
constexpr DWORD MS_RLSD_ON = 0x80;

// PurgeComm flags: the abort flags are accepted (no read or write is ever
// pending on another thread's behalf); the clear flags drop what is queued.
constexpr DWORD PURGE_TXABORT = 0x1;
constexpr DWORD PURGE_RXABORT = 0x2;
constexpr DWORD PURGE_TXCLEAR = 0x4;
constexpr DWORD PURGE_RXCLEAR = 0x8;

// GetCommState reports DCBlength = sizeof(DCB). A new port reports the
// device's speed, 8 data bits, no parity, one stop bit, no flow control,
// DTR and RTS enabled.
BOOL GetCommState(HANDLE port, DCB* dcb);
// ERROR_INVALID_PARAMETER for settings the device cannot take; then nothing
// is changed.
BOOL SetCommState(HANDLE port, const DCB* dcb);
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);
BOOL PurgeComm(HANDLE port, DWORD flags);
BOOL GetCommModemStatus(HANDLE port, DWORD* status);
