// A laser meter played on a pseudo-terminal: it answers commands from a
// script on its own thread (a connect blocks the test's thread in reads)
// and sends lines of its own when told.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "tests/support/PseudoTerminal.h"

class FakeMeter {
public:
    // Maps the port (e.g. u"COM5:") to the meter.
    explicit FakeMeter(const WCHAR* port);
    ~FakeMeter();
    FakeMeter(const FakeMeter&) = delete;
    FakeMeter& operator=(const FakeMeter&) = delete;

    // The bytes the meter answers a command with (the command without its
    // carriage return): the first reply the first time, and so on; the last
    // one again once the list is used up. Unscripted commands get nothing.
    void Script(const std::string& command, std::vector<std::string> replies);
    // Sends bytes unasked.
    void Push(std::string_view bytes);
    // Every command received so far, in order.
    std::vector<std::string> Commands() const;

private:
    void Run();
    void Answer(const std::string& command);

    PseudoTerminal terminal_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> script_;
    std::map<std::string, std::size_t> asked_;
    std::vector<std::string> commands_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
