// Watches that the program answers: armed before each action with the
// program's process, patted whenever the program answers, disarmed after
// the action. No answer within the limit means a hung program: its threads' stacks are written to the dump
// file (gdb -p in batch mode) and it is killed, so that whatever waits on it
// returns.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::filesystem::path dump);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Arm(pid_t program, std::string what);
    // The program answered: the limit starts again.
    void Pat();
    void Disarm();
    // What was under way when the watchdog bit; empty while it has not.
    std::string Bitten();
    const std::filesystem::path& Dump() const { return dump_; }

private:
    void Run();
    void Bite(pid_t program);

    const std::chrono::milliseconds limit_;
    const std::filesystem::path dump_;
    std::mutex mutex_;
    std::condition_variable changed_;
    pid_t program_ = 0;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_;
    std::string bitten_;
    bool stop_ = false;
    std::thread thread_;
};
