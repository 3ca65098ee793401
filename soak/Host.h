// The host the soak plays: the integration control loaded in the soak's own
// process, as a host program loads it, connected to the program the soak
// started. Its calls wait for the program's answers; a question the program
// asks meanwhile is answered as the action says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/control/RecordingSink.h"
#include "tests/program/ControlHost.h"

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Finds the running program and connects to it; false when it cannot.
    bool Connect();
    // SketchData, then the area walk; none when SketchData failed.
    std::optional<std::vector<HostArea>> Areas();
    long Pages();
    // NewSketch and LoadSketch, the program's "Save?" answered with the button.
    HRESULT NewSketch(int saveAnswer);
    HRESULT LoadSketch(const std::u16string& path, int saveAnswer);

private:
    RecordingSink sink_{DIID__IPVornICEvents2};
    IPVornIC3* control_ = nullptr;
    bool initialised_ = false;
};
