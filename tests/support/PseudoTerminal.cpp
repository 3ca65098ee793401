/*
 * Opens a pseudo-terminal pair and plays the far end of a serial line by writing and reading its
 * master. The slave's path goes into the registry under a port name, which ties the device's port
 * to this terminal. Both descriptors stay open from construction until HangUp or the destructor.
 * After HangUp the master is -1, so Send throws and Receive returns an empty string.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/registry.h"
#include "platform/serial.h"
#include "platform/strings.h"

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling one; O_CLOEXEC
    // keeps a started program from holding the master open past HangUp.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("cannot make a pseudo-terminal");
    }
    slave_ = ::ptsname(master_);
    keptSlave_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keptSlave_ < 0) {
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    }
}

PseudoTerminal::~PseudoTerminal()
{
    HangUp();
    if (keptSlave_ >= 0) {
        ::close(keptSlave_);
    }
}

void PseudoTerminal::MapPort(const WCHAR* port) const { MapSerialPort(port, slave_); }

void PseudoTerminal::Send(std::string_view bytes) const
{
    // One write may take only part: if 4 of 10 bytes go, the next round sends the other 6.
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            throw std::runtime_error("cannot write to the pseudo-terminal");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string PseudoTerminal::Receive(std::chrono::milliseconds wait, std::chrono::milliseconds pause) const
{
    std::string received;
    int timeout = static_cast<int>(wait.count());
    for (;;) {
        pollfd entry{master_, POLLIN, 0};
        if (::poll(&entry, 1, timeout) <= 0 || !(entry.revents & POLLIN)) {
            return received;
        }
        char buffer[256];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return received;
        }
        received.append(buffer, static_cast<std::size_t>(n));
        // The long wait covers the first byte only. With the defaults, 500 ms may pass before it,
        // then 50 ms of silence ends the reading.
        timeout = static_cast<int>(pause.count());
    }
}

void PseudoTerminal::HangUp()
{
    if (master_ >= 0) {
        ::close(master_);
        // The destructor calls HangUp too; -1 keeps it from closing a number that may since belong
        // to another file.
        master_ = -1;
    }
}

void MapSerialPort(const WCHAR* port, std::string_view hostPath)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SERIAL_PORTS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        0) {
        throw std::runtime_error("cannot make the serial ports' key");
    }
    std::u16string path = Utf8ToUtf16(hostPath);
    // The size is in bytes and includes the terminator: a path of 10 units gives 22.
    RegSetValueExW(key, port, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}
