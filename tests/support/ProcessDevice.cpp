// Every test program works in a device folder of its own, made when it
// starts and removed when it ends: no test touches the user's device, and
// parallel test programs never see each other's windows or registry.
// A test's TempDevice takes over for its own duration. A test's child
// (ChildProcess) works in the device its parent named in its environment.
#include <cstdlib>
#include <optional>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDevice.h"

namespace {

const std::optional<TempDevice> processDevice =
    std::getenv(childprocess::RuntimeVariable) ? std::optional<TempDevice>() : std::optional<TempDevice>(std::in_place);

} // namespace
