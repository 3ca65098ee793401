// A second process for a test: the test program itself, started afresh by
// exec (never a bare fork, which would copy a process whose threads are
// running) to run one routine registered by name, in the device the test is
// using at that moment. Parent and child may pass single bytes. Every wait
// has a time limit, and a child still running when its ChildProcess goes is
// killed and reaped, so a failed check never leaves a process behind.
//
// A test program that starts children links veltestchild, whose main runs
// the named routine instead of the tests when it is started as a child.
#pragma once

#include <sys/types.h>

#include <chrono>

#include "platform/window.h"

namespace childprocess {

constexpr std::chrono::milliseconds DefaultLimit{10000};
// Names, in a child's environment, the runtime folder of its parent's device.
constexpr const char* RuntimeVariable = "VELUMAR_TEST_RUNTIME";

// One end of the byte channel between a test and its child.
class Channel {
public:
    explicit Channel(int descriptor = -1) : descriptor_(descriptor) {}
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Takes the descriptor over, closing the one held before.
    void Reset(int descriptor);
    bool Tell(char byte);
    // '\0' when nothing came within the limit or the other end is closed.
    char Hear(std::chrono::milliseconds limit = DefaultLimit);

private:
    int descriptor_;
};

} // namespace childprocess

// The child's side: its channel to the test that started it.
using ParentChannel = childprocess::Channel;
// A child's routine; its result is the child's exit code.
using ChildBody = int (*)(ParentChannel& parent);

// Makes a routine startable by name; defined at namespace scope, once per name.
class ChildRoutine {
public:
    ChildRoutine(const char* name, ChildBody body);
};

class ChildProcess {
public:
    // Starts the routine; a failure to start is reported as a test failure.
    explicit ChildProcess(const char* routine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Id() const { return id_; }
    bool Tell(char byte) { return channel_.Tell(byte); }
    char Hear(std::chrono::milliseconds limit = childprocess::DefaultLimit) { return channel_.Hear(limit); }

    // The top-level window of that class and name once it exists (hidden
    // ones too); null when the child ended first or the limit passed.
    HWND AwaitWindow(LPCWSTR className, LPCWSTR windowName,
                     std::chrono::milliseconds limit = childprocess::DefaultLimit);
    // The child's exit code; -1 when a signal ended it, or when it had not
    // ended within the limit (it is then killed).
    int Wait(std::chrono::milliseconds limit = childprocess::DefaultLimit);

private:
    // True once the child has ended and is reaped.
    bool EndsWithin(std::chrono::milliseconds limit);
    // Ends the child at once and reaps it.
    void Kill();

    pid_t id_ = -1;
    int status_ = -1;
    childprocess::Channel channel_;
};

// The routine a test program was started for as a child; null when it was
// started to run its tests.
const char* ChildRoutineOf(int argc, char** argv);
// Runs the routine in the parent's device and gives the child's exit code.
int RunChild(const char* routine);
