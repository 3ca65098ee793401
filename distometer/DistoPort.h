// The serial link to the laser meter: opening and configuring the port,
// writing commands and reading reply lines.
//
// The line runs at 9600 baud, 8 data bits, no parity, one stop bit. A
// command goes out as 8-bit characters followed by one carriage return; a
// reply line is every byte up to a line feed, each byte widened to one
// UTF-16 unit with sign extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "distometer/DistoReplyLine.h"
#include "platform/types.h"

class DistoPort {
public:
    DistoPort() = default;
    ~DistoPort();
    DistoPort(const DistoPort&) = delete;
    DistoPort& operator=(const DistoPort&) = delete;

    // Opens and configures the port (e.g. u"COM5:"); the port must answer
    // with a modem line up. False leaves the port closed; on an open port
    // false with ERROR_ALREADY_EXISTS. The open dispatches the thread's
    // messages while it waits: when they destroy the port, the opened handle
    // is closed again and false returned without touching the port.
    bool Open(const char16_t* portName);
    // False with ERROR_INVALID_HANDLE when the port is closed.
    bool Close();
    // False, and nothing done, when the port is closed.
    bool CloseIfOpen();

    // Writes the command and its carriage return and reads one reply line.
    // The bytes written; 0 when the port is closed (ERROR_INVALID_HANDLE), the
    // command is null or could not be written (then nothing is read).
    std::uint32_t SendCommand(const char16_t* command, DistoReplyLine& reply);
    // Reads one line; the characters stored (0 when nothing came within the
    // time-outs, or the port is closed: ERROR_INVALID_HANDLE). A line longer
    // than the reply buffer takes keeps its start; the rest of it is dropped.
    std::uint32_t ReadReply(DistoReplyLine& reply);

    // Null while closed.
    HANDLE Handle() const { return handle_; }

private:
    bool ConfigureLine();
    bool ConfigureTimeouts();
    // Reads one byte; false at a time-out or failure.
    bool ReadByte(unsigned char& byte);

    HANDLE handle_ = nullptr;
    // Expires with the port.
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// "sm " followed by the number: the command that sets the meter's mode.
std::u16string DistoCommandText(std::int32_t value);
