// Every test program works in a device folder of its own, made when it
// starts and removed when it ends: no test touches the user's device, and
// parallel test programs never see each other's windows or registry.
// A test's TempDevice takes over for its own duration.
#include "tests/support/TempDevice.h"

namespace {

const TempDevice processDevice;

} // namespace
