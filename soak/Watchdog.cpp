/*
 * Runs a thread that sleeps until the armed program's deadline and, if no answer has moved it, has
 * gdb write the stacks and then kills the program. The calling side only changes the state under
 * the mutex; the thread works the deadline out anew each time it wakes. A bite disarms the
 * watchdog, and its record stays for Bitten and Silence to read.
 */
#include "soak/Watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

// How long the process's main thread has waited, runnable, for a processor
// (the kernel's scheduler statistics); zero where they are not kept.
std::chrono::nanoseconds QueuedTime(pid_t process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/schedstat");
    long long running = 0, queued = 0;
    // The second figure is the time spent waiting in the run queue, in nanoseconds.
    if (!(in >> running >> queued))
        return {};
    return std::chrono::nanoseconds(queued);
}

std::string Seconds(std::chrono::steady_clock::duration duration)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(duration).count());
    return text;
}

} // namespace

// The thread is the last member, so everything Run reads is set up before it starts.
Watchdog::Watchdog(std::chrono::milliseconds limit, std::filesystem::path dump)
    : limit_(limit), dump_(std::move(dump)), thread_([this] { Run(); })
{
}

// If a bite is under way, the join waits until gdb is done and the program killed.
Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Watchdog::Arm(pid_t program, std::string what)
{
    {
        std::lock_guard lock(mutex_);
        program_ = program;
        what_ = std::move(what);
        Restart();
    }
    // While nothing is armed the thread waits without a time limit, so it must be woken to take up
    // the new deadline.
    changed_.notify_all();
}

// Needs no wake-up: the deadline only moves later, and the thread, waking at the old one, finds
// time left and sleeps again.
void Watchdog::Pat()
{
    std::lock_guard lock(mutex_);
    Restart();
}

void Watchdog::Disarm()
{
    std::lock_guard lock(mutex_);
    program_ = 0;
}

std::string Watchdog::Bitten()
{
    std::lock_guard lock(mutex_);
    return bitten_;
}

std::string Watchdog::Silence()
{
    std::lock_guard lock(mutex_);
    return silence_;
}

Watchdog::Aside::Aside(Watchdog& watchdog) : watchdog_(watchdog)
{
    std::lock_guard lock(watchdog_.mutex_);
    // A count rather than a flag, so that asides may nest; the watch resumes when the last one
    // ends.
    ++watchdog_.aside_;
}

Watchdog::Aside::~Aside()
{
    {
        std::lock_guard lock(watchdog_.mutex_);
        --watchdog_.aside_;
        watchdog_.Restart();
    }
    watchdog_.changed_.notify_all();
}

void Watchdog::Restart()
{
    since_ = std::chrono::steady_clock::now();
    queuedSince_ = program_ ? QueuedTime(program_) : std::chrono::nanoseconds{};
}

void Watchdog::Run()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (program_ == 0 || aside_ > 0) {
            changed_.wait(lock);
            continue;
        }
        // Clamped at zero, because a failed later reading gives 0, less than the starting figure.
        const auto queued = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::max(QueuedTime(program_) - queuedSince_, std::chrono::nanoseconds{}));
        const auto now = std::chrono::steady_clock::now();
        // With a limit of 10 s and 3 s queued, the deadline is 13 s after the last answer. If the
        // queued time has grown to 4 s by then, the thread sleeps on until 14 s.
        if (now < since_ + limit_ + queued) {
            changed_.wait_until(lock, since_ + limit_ + queued);
            continue;
        }
        const pid_t program = program_;
        // Disarmed and recorded before the kill, so one silence bites once and a caller freed by
        // the program's death already finds the reason in Bitten.
        program_ = 0;
        bitten_ = what_;
        silence_ = Seconds(now - since_) + ", " + Seconds(queued) + " of them waiting for a processor";
        // gdb may take a minute; holding the mutex meanwhile would block every other call to the
        // watchdog.
        lock.unlock();
        Bite(program);
        lock.lock();
    }
}

// gdb's own output goes to the dump as well: what it could not read is
// part of the story.
void Watchdog::Bite(pid_t program)
{
    const std::string pid = std::to_string(program);
    std::vector<std::string> arguments{"gdb", "-p", pid, "-batch", "-nx", "-ex", "set pagination off",
                                       "-ex", "thread apply all bt"};
    // These pointers lead into the strings of arguments, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Carried out in this order in the child: standard output is opened on the dump first, then
    // standard error is made a copy of it.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, dump_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t gdb = -1;
    // Without gdb there is no dump, but the program is killed below all the same.
    if (::posix_spawnp(&gdb, "gdb", &actions, nullptr, argv.data(), environ) == 0) {
        // gdb gets a minute; a gdb that hangs too is no reason to hang here.
        bool ended = false;
        // 600 rounds of 100 ms make the minute; waitpid returns 0 while gdb still runs.
        for (int waited = 0; waited < 600 && !ended; ++waited) {
            ended = ::waitpid(gdb, nullptr, WNOHANG) == gdb;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            ::kill(gdb, SIGKILL);
            ::waitpid(gdb, nullptr, 0);
        }
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::kill(program, SIGKILL);
}
