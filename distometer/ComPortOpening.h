// Opening the meter's serial port off the calling thread: opening a
// Bluetooth port blocks while the stack connects to the meter.
#pragma once

#include "platform/types.h"

// The open port, or INVALID_HANDLE_VALUE with the last error of the open.
HANDLE OpenComPortHidingPopups(const char16_t* portName);
