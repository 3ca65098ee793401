/*
 * Owns one serial port handle and does blocking exchanges on it. Open takes the handle, configures
 * line and timeouts, and keeps the port only if each step succeeds. SendCommand writes a command
 * and reads its reply at once; ReadReply also works alone, for polling. A null handle_ means
 * closed, and these calls test it first.
 */
#include "distometer/DistoPort.h"

#include <string>

#include "distometer/ComPortOpening.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/strings.h"
#include "platform/time.h"

namespace {

constexpr unsigned char LineFeed = 10;
constexpr unsigned char CarriageReturn = 13;

// The modem lines of a freshly opened Bluetooth port come up a moment after the open.
constexpr DWORD SettleMs = 150;

} // namespace

DistoPort::~DistoPort() { CloseIfOpen(); }

bool DistoPort::Open(const char16_t* portName)
{
    if (handle_) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    const std::weak_ptr<const char> watch = life_;
    HANDLE port = OpenComPortHidingPopups(portName);
    if (port == INVALID_HANDLE_VALUE || !port) {
        return false;
    }
    // The device may have been destroyed during the open. Only the local variable then holds the
    // handle, so it is closed here and no member is touched.
    if (watch.expired()) {
        CloseHandle(port);
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Must be set before the configure calls, which work on handle_.
    handle_ = port;
    bool ready = ConfigureLine() && ConfigureTimeouts();
    if (ready) {
        Sleep(SettleMs);
        DWORD status = 0;
        // A status of 0 means that no modem line is up, and the port is given up.
        ready = GetCommModemStatus(handle_, &status) && status != 0;
    }
    if (!ready) {
        // Saved first because closing may overwrite the error.
        const DWORD error = GetLastError();
        Close();
        SetLastError(error);
    }
    return ready;
}

bool DistoPort::ConfigureLine()
{
    DCB state{};
    state.DCBlength = sizeof(DCB);
    if (!GetCommState(handle_, &state)) {
        return false;
    }
    if (state.DCBlength < sizeof(DCB)) {
        state.DCBlength = sizeof(DCB);
    }
    // Settings not named here stay as GetCommState read them.
    state.BaudRate = 9600;
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    state.EvtChar = static_cast<char>(LineFeed);
    state.fTXContinueOnXoff = 1;
    if (!SetCommState(handle_, &state)) {
        return false;
    }
    DCB check{};
    return GetCommState(handle_, &check) && check.DCBlength >= sizeof(DCB);
}

bool DistoPort::ConfigureTimeouts()
{
    COMMTIMEOUTS timeouts{};
    if (!GetCommTimeouts(handle_, &timeouts)) {
        return false;
    }
    timeouts.ReadIntervalTimeout = 50;
    // ReadByte asks for one byte, so a silent line ends each read after 150 ms plus the port's own
    // multiplier.
    timeouts.ReadTotalTimeoutConstant = 150;
    timeouts.WriteTotalTimeoutConstant = 500;
    if (!SetCommTimeouts(handle_, &timeouts)) {
        return false;
    }
    COMMTIMEOUTS check{};
    return GetCommTimeouts(handle_, &check) && check.ReadIntervalTimeout == timeouts.ReadIntervalTimeout &&
           check.ReadTotalTimeoutMultiplier == timeouts.ReadTotalTimeoutMultiplier &&
           check.ReadTotalTimeoutConstant == timeouts.ReadTotalTimeoutConstant &&
           check.WriteTotalTimeoutMultiplier == timeouts.WriteTotalTimeoutMultiplier &&
           check.WriteTotalTimeoutConstant == timeouts.WriteTotalTimeoutConstant;
}

bool DistoPort::Close()
{
    if (!handle_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    CloseHandle(handle_);
    // Cleared whatever CloseHandle returned, so a second Close fails and does not close the handle
    // twice.
    handle_ = nullptr;
    return true;
}

bool DistoPort::CloseIfOpen() { return handle_ ? Close() : false; }

std::uint32_t DistoPort::SendCommand(const char16_t* command, DistoReplyLine& reply)
{
    if (!handle_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!command) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string bytes = WideToAnsi(command);
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return 0;
    }
    DWORD terminator = 0;
    // A failed write here adds 0 to the count, and the reply is still read. Sending "c" in full
    // returns 2.
    WriteFile(handle_, &CarriageReturn, 1, &terminator, nullptr);
    ReadReply(reply);
    return written + terminator;
}

bool DistoPort::ReadByte(unsigned char& byte)
{
    DWORD read = 0;
    // A read that times out succeeds with zero bytes, so only the count shows whether a byte came.
    return ReadFile(handle_, &byte, 1, &read, nullptr) && read == 1;
}

std::uint32_t DistoPort::ReadReply(DistoReplyLine& reply)
{
    if (!handle_) {
        SetLastError(ERROR_INVALID_HANDLE);
        // This class does not settle a wait, so callers that loop for a reply run out of tries and
        // stop.
        reply.replyClass = DISTO_REPLY_OTHER;
        return 0;
    }
    reply.Read([this](unsigned char& byte) { return ReadByte(byte); });
    return reply.Length();
}

// 0 gives "sm 0"; SendCommand adds the carriage return.
std::u16string DistoCommandText(std::int32_t value) { return u"sm " + FormatText(u"%d", value); }
