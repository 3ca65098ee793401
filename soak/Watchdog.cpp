#include "soak/Watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

Watchdog::Watchdog(std::chrono::milliseconds limit, std::filesystem::path dump)
    : limit_(limit), dump_(std::move(dump)), thread_([this] { Run(); })
{
}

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
        deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_all();
}

void Watchdog::Pat()
{
    std::lock_guard lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + limit_;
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

void Watchdog::Run()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (program_ == 0) {
            changed_.wait(lock);
            continue;
        }
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && program_ != 0 &&
            std::chrono::steady_clock::now() >= deadline_) {
            const pid_t program = program_;
            program_ = 0;
            bitten_ = what_;
            lock.unlock();
            Bite(program);
            lock.lock();
        }
    }
}

// gdb's own output goes to the dump as well: what it could not read is
// part of the story.
void Watchdog::Bite(pid_t program)
{
    const std::string pid = std::to_string(program);
    std::vector<std::string> arguments{"gdb", "-p", pid, "-batch", "-nx", "-ex", "set pagination off",
                                       "-ex", "thread apply all bt"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, dump_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t gdb = -1;
    if (::posix_spawnp(&gdb, "gdb", &actions, nullptr, argv.data(), environ) == 0) {
        // gdb gets a minute; a gdb that hangs too is no reason to hang here.
        bool ended = false;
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
