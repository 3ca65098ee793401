/*
 * Starts the running test binary again as a child and follows it to its end. The constructor makes
 * a socket pair, hands one end to the child at a fixed descriptor, and passes a flag and the
 * routine's name as arguments. In the child, ChildRoutineOf recognises the flag, and RunChild
 * looks the name up and gives the routine its channel. In the parent, a positive id_ means a child
 * not yet reaped; EndsWithin alone reaps it and keeps its exit code, and the waiting and killing
 * methods go through it.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device.h"

extern char** environ;

namespace fs = std::filesystem;
using childprocess::RuntimeVariable;

namespace {

constexpr const char* ChildFlag = "--velumar-child";
// The child's end of the channel, in the child.
constexpr int ChildChannel = 3;
constexpr std::chrono::milliseconds PollStep{2};

// A static inside the function is built on first use, so routines registered during static
// initialisation of other source files find the map ready, whatever the order.
std::map<std::string, ChildBody>& Routines()
{
    static std::map<std::string, ChildBody> routines;
    return routines;
}

// The environment with the device folder and the runtime folder of this
// moment, which the child takes as its own.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // The "=" belongs to the prefix, so a longer variable name that merely begins the same way
        // is kept. The inherited entries must go, or the child would have two of each and might
        // read the old one.
        if (text.rfind("VELUMAR_DEVICE=", 0) != 0 && text.rfind(std::string(RuntimeVariable) + "=", 0) != 0)
            variables.push_back(text);
    }
    variables.push_back("VELUMAR_DEVICE=" + DeviceFolder().string());
    variables.push_back(std::string(RuntimeVariable) + "=" + DeviceRuntimeFolder().string());
    return variables;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn is
// done. The null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The descriptor moved above the child's fixed one, so that placing it there
// is a real copy (a copy onto itself would keep it closed on exec).
int AboveChildChannel(int descriptor)
{
    if (descriptor > ChildChannel)
        return descriptor;
    // This picks the lowest free descriptor from 4 upwards, or gives -1 on failure, which the
    // constructor checks before spawning.
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, ChildChannel + 1);
    ::close(descriptor);
    return moved;
}

} // namespace

namespace childprocess {

Channel::~Channel() { Reset(-1); }

void Channel::Reset(int descriptor)
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
}

bool Channel::Tell(char byte)
{
    // Without MSG_NOSIGNAL, writing to a child that has already gone would raise SIGPIPE and end
    // the whole test program; this way it is just a false result.
    return descriptor_ >= 0 && ::send(descriptor_, &byte, 1, MSG_NOSIGNAL) == 1;
}

char Channel::Hear(std::chrono::milliseconds limit)
{
    pollfd ready{descriptor_, POLLIN, 0};
    char byte = '\0';
    // A closed other end also wakes poll, and recv then returns 0. Since '\0' stands for silence,
    // a '\0' sent as a message cannot be told from it.
    if (descriptor_ < 0 || ::poll(&ready, 1, static_cast<int>(limit.count())) != 1 ||
        ::recv(descriptor_, &byte, 1, 0) != 1)
        return '\0';
    return byte;
}

} // namespace childprocess

ChildRoutine::ChildRoutine(const char* name, ChildBody body)
{
    // The abort comes while static objects are being built, before main picks a routine, so a
    // doubled name cannot quietly run the wrong one.
    if (!Routines().emplace(name, body).second) {
        std::fprintf(stderr, "two child routines are named %s\n", name);
        std::abort();
    }
}

ChildProcess::ChildProcess(const char* routine)
{
    int ends[2];
    // Close-on-exec on both ends keeps them out of other programs started meanwhile. A stray copy
    // of an end would hide from the other side that it was closed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        ADD_FAILURE() << "no channel for child " << routine << ": " << std::strerror(errno);
        return;
    }
    channel_.Reset(ends[0]);
    const int childEnd = AboveChildChannel(ends[1]);

    std::error_code error;
    const std::string program = fs::read_symlink("/proc/self/exe", error).string();
    std::vector<std::string> arguments{program, ChildFlag, routine};
    std::vector<std::string> environment = ChildEnvironment();
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made at descriptor 3 does not inherit close-on-exec, so it is the one end that
    // stays open in the new program.
    posix_spawn_file_actions_adddup2(&actions, childEnd, ChildChannel);
    // posix_spawn returns its error number instead of setting errno. ENOENT stands in when the
    // program's path or the child's descriptor could not be had.
    const int failed = error || childEnd < 0
                           ? ENOENT
                           : ::posix_spawn(&id_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    if (failed) {
        id_ = -1;
        ADD_FAILURE() << "child " << routine << " did not start: " << std::strerror(failed);
    }
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::EndsWithin(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // With no child left this returns true at once and leaves status_ as it was, so asking again
    // after the end is harmless. A limit of 0 makes it a single look without sleeping.
    while (id_ > 0) {
        int status = 0;
        const pid_t ended = ::waitpid(id_, &status, WNOHANG);
        // An error other than an interruption means there is no child to wait for; it counts as
        // ended with -1, since otherwise the loop would run on to the deadline.
        if (ended == id_ || (ended < 0 && errno != EINTR)) {
            status_ = ended == id_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            id_ = -1;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        } else if (ended == 0) {
            std::this_thread::sleep_for(PollStep);
        }
    }
    return true;
}

HWND ChildProcess::AwaitWindow(LPCWSTR className, LPCWSTR windowName, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (HWND window = FindWindowW(className, windowName))
            return window;
        // This look may reap the child, but the exit code is kept, so a later Wait still returns
        // it.
        if (EndsWithin(std::chrono::milliseconds(0)) || std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        std::this_thread::sleep_for(PollStep);
    }
}

int ChildProcess::Wait(std::chrono::milliseconds limit)
{
    if (EndsWithin(limit))
        return status_;
    ADD_FAILURE() << "the child did not end within " << limit.count() << " ms";
    Kill();
    return -1;
}

void ChildProcess::Kill()
{
    // The guard matters beyond saving work: kill with 0 signals the caller's whole process group,
    // and with -1 every process it may signal.
    if (id_ <= 0)
        return;
    ::kill(id_, SIGKILL);
    if (!EndsWithin(childprocess::DefaultLimit))
        ADD_FAILURE() << "child " << id_ << " did not end when killed";
    // A child that was killed reports -1, even if it exited by itself just before the signal.
    status_ = -1;
}

const char* ChildRoutineOf(int argc, char** argv)
{
    return argc >= 3 && std::strcmp(argv[1], ChildFlag) == 0 ? argv[2] : nullptr;
}

int RunChild(const char* routine)
{
    const auto found = Routines().find(routine);
    if (found == Routines().end()) {
        std::fprintf(stderr, "no child routine is named %s\n", routine);
        // RunChild's own exit codes 126 and 125 reach the parent through Wait like a routine's
        // result, so routines should not use them.
        return 126;
    }
    // The device comes from the environment; it must lead to the parent's
    // runtime folder, or the two processes would not see each other.
    const char* runtime = std::getenv(RuntimeVariable);
    if (!runtime || DeviceRuntimeFolder() != fs::path(runtime)) {
        std::fprintf(stderr, "child %s is not in its parent's device\n", routine);
        return 125;
    }
    ParentChannel parent(ChildChannel);
    return found->second(parent);
}
