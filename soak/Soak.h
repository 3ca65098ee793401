// A soak run: the program installed into a device of its own and started
// headless with the sanitizers' options, a laser meter on a
// pseudo-terminal, the soak's own process as a host through the
// integration control; then action after action, chosen from the seed or
// read from a log, each followed by a look at the program: it must answer
// within the watchdog's limit, stay alive, and its sanitizers must stay
// silent; the checks of the round-trip actions must hold.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "soak/Host.h"
#include "soak/Player.h"
#include "soak/SoakLog.h"
#include "soak/Watchdog.h"
#include "tests/program/ProgramDriver.h"
#include "tests/support/FakeMeter.h"

class Soak {
public:
    static constexpr std::chrono::seconds AnswerLimit{10};

    // The log, the program's standard error and a hung program's stacks go
    // into the work folder.
    explicit Soak(std::filesystem::path work);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // The exit status: 0 when nothing was found, 1 when something was, 2
    // when the soak could not start.
    int Run(std::chrono::seconds duration, std::uint64_t seed);
    // The round trips go through these formats only; a check chosen in
    // another goes through the desktop one (vn3), so that a seed plays
    // the same actions otherwise. For a fault known and being mended.
    void KeepFormats(std::vector<std::string> formats) { formats_ = std::move(formats); }
    int Replay(const std::filesystem::path& log);

private:
    std::optional<std::string> Start();
    std::optional<std::string> Step(Action action);
    std::optional<std::string> Health();
    std::optional<std::string> SanitizerReport();
    // Exit as the user does; a leak is reported only then.
    std::optional<std::string> Finish();
    int Failed(const std::string& what, std::uint64_t seed);
    void PrintFigures(std::chrono::steady_clock::duration spent) const;

    std::filesystem::path work_;
    std::filesystem::path logPath_;
    std::filesystem::path errors_;
    ProgramDriver driver_;
    Watchdog watchdog_;
    std::unique_ptr<FakeMeter> meter_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<SoakLogWriter> log_;
    pid_t program_ = -1;
    HWND main_ = nullptr;
    std::deque<Action> recent_;
    std::vector<std::string> formats_{"vn3", "vn2", "pvn"};
};
