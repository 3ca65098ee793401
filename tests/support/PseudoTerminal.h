// A pseudo-terminal standing in for a serial device: the test plays the far
// end on the master side, and the device's port "COMn:" leads to the slave.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/types.h"

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slave_; }
    // Maps the port (e.g. u"COM5:") to this terminal in the current device's registry.
    void MapPort(const WCHAR* port) const;

    // Sends bytes from the far end.
    void Send(std::string_view bytes) const;
    // What has reached the far end within the wait, up to the first pause of
    // the given length after some byte came.
    std::string Receive(std::chrono::milliseconds wait = std::chrono::milliseconds(500),
                        std::chrono::milliseconds pause = std::chrono::milliseconds(50)) const;
    // The far end goes away: the line hangs up.
    void HangUp();
    int MasterFd() const { return master_; }

private:
    int master_ = -1;
    // Keeps the slave side alive while the port under test is closed.
    int keptSlave_ = -1;
    std::string slave_;
};

// Maps a port to any host path in the current device's registry.
void MapSerialPort(const WCHAR* port, std::string_view hostPath);
