// Watches that the program answers: armed before each action with the
// program's process, patted whenever the program answers, disarmed after
// the action. No answer within the limit means a hung program: its threads' stacks are written to the dump
// file (gdb -p in batch mode) and it is killed, so that whatever waits on it
// returns.
// The limit is the program's own time: what the soak spends on its own
// work (set aside) and what the program's main thread spends waiting for a
// processor on a loaded machine do not count.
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
    // How long the silence lasted when the watchdog bit, and how much of it
    // the program waited for a processor.
    std::string Silence();
    const std::filesystem::path& Dump() const { return dump_; }

    // The soak's own work (reading a saved file back, drawing a view of its
    // own): the program is not waited for meanwhile. The limit starts again
    // when it ends.
    class Aside {
    public:
        explicit Aside(Watchdog& watchdog);
        ~Aside();
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        Watchdog& watchdog_;
    };

private:
    void Run();
    void Bite(pid_t program);
    // The silence starts now; the mutex is held.
    void Restart();

    const std::chrono::milliseconds limit_;
    const std::filesystem::path dump_;
    std::mutex mutex_;
    std::condition_variable changed_;
    pid_t program_ = 0;
    std::string what_;
    std::chrono::steady_clock::time_point since_;
    std::chrono::nanoseconds queuedSince_{};
    int aside_ = 0;
    std::string bitten_;
    std::string silence_;
    bool stop_ = false;
    std::thread thread_;
};
