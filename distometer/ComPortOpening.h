// Opening the meter's serial port off the calling thread: opening a
// Bluetooth port blocks while the stack connects to the meter, and the
// stack's windows come up meanwhile.
#pragma once

#include "platform/types.h"

// The open port, or INVALID_HANDLE_VALUE with the last error of the open.
//
// While the open runs, the calling thread dispatches its messages, and a
// window that moves to the top in the course of one is hidden. The
// foreground window's top-level window is hidden, without its caption, for
// as long; afterwards it is shown with its caption again and the foreground
// goes back to where it was. A quit message taken meanwhile is posted again
// once the open is over.
HANDLE OpenComPortHidingPopups(const char16_t* portName);
