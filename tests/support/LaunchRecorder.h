// Records the programs started while the object lives instead of starting
// them.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

struct Launch {
    std::u16string program;
    std::u16string commandLine;
};

class LaunchRecorder {
public:
    LaunchRecorder()
        : previous_(SetProcessLauncher([this](std::u16string_view program, std::u16string_view commandLine) {
              // The views are copied into strings, as the record must outlast the call; returning
              // true tells the caller that the program started.
              launches_.push_back({std::u16string(program), std::u16string(commandLine)});
              return true;
          }))
    {
    }
    // The installed launcher holds a pointer to this object, so it must be replaced before the
    // object goes.
    ~LaunchRecorder() { SetProcessLauncher(previous_); }
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    const std::vector<Launch>& Launches() const { return launches_; }

private:
    ProcessLauncher previous_;
    std::vector<Launch> launches_;
};
