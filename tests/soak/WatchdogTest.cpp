// The soak's watchdog holds the program to its own time: neither the soak's
// own slow work nor a machine too busy to run the program is taken for a
// program that does not answer; a program that stays silent is still found.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "soak/Watchdog.h"
#include "tests/support/TempDevice.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds Limit = 300ms;

// A child process standing in for the program, ended by the test.
class Child {
public:
    explicit Child(const std::function<void()>& body)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            body();
            ::_exit(0);
        }
    }
    ~Child()
    {
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether it was killed (by the watchdog) within the time.
    bool KilledWithin(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

void Sleep()
{
    for (;;)
        ::pause();
}

// Runs on the one processor only, without end.
void SpinOn(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    ::sched_setaffinity(0, sizeof set, &set);
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

int FirstAllowedCpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return 0;
}

TEST(WatchdogTest, TheSoaksOwnWorkIsSetAsideAndTheLimitStartsAgainAfterIt)
{
    TempDevice folder;
    Watchdog watchdog(Limit, folder.Host("stacks.txt"));
    Child program(Sleep);
    watchdog.Arm(program.Pid(), "reading a file back");
    {
        const Watchdog::Aside aside(watchdog);
        std::this_thread::sleep_for(3 * Limit);
        EXPECT_EQ(watchdog.Bitten(), "") << "the soak's own work was counted";
    }
    std::this_thread::sleep_for(Limit / 3);
    EXPECT_EQ(watchdog.Bitten(), "") << "the time before the soak's own work was counted";
    // A program that stays silent afterwards is still found, and killed.
    EXPECT_TRUE(program.KilledWithin(20s));
    EXPECT_EQ(watchdog.Bitten(), "reading a file back");
}

TEST(WatchdogTest, TimeTheProgramWaitsForAProcessorIsNotItsOwn)
{
    TempDevice folder;
    Watchdog watchdog(Limit, folder.Host("stacks.txt"));
    // The program busy on one processor with three others: a quarter of the
    // time is its own.
    const int cpu = FirstAllowedCpu();
    Child program([cpu] { SpinOn(cpu); });
    std::vector<std::unique_ptr<Child>> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(std::make_unique<Child>([cpu] { SpinOn(cpu); }));
    watchdog.Arm(program.Pid(), "saving");
    std::this_thread::sleep_for(2 * Limit);
    EXPECT_EQ(watchdog.Bitten(), "") << "the time it waited for a processor was counted";
    // Its own time runs out all the same.
    EXPECT_TRUE(program.KilledWithin(30s));
    EXPECT_EQ(watchdog.Bitten(), "saving");
}

} // namespace
