// The serial port that the Bluetooth stack gave the meter's serial-port profile.
#pragma once

#include <cstdint>

// n of the port "COMn:", or 0 when the stack has no such entry. Only read.
std::uint32_t GetBluetoothComPort();
