// The window table and the atom table shared by the processes of one
// device: small files in the device's runtime folder. Only top-level
// windows are published (FindWindowW looks at no others); every window
// number is drawn from the device, so a number names one window device-wide.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "WindowState.h"

namespace window {

// A top-level window of another process of the device.
struct DeviceWindow {
    DWORD id = 0;
    pid_t process = 0;
    DWORD thread = 0;
    std::u16string className;
    std::u16string text;
    std::filesystem::path endpoint; // its thread's socket
};

// A new window number, unique among the device's processes (lock held).
DWORD NewWindowId(WindowManager& manager);
// Publishes (again, after a change of text) or withdraws a top-level window
// (lock held).
void PublishWindow(WindowManager& manager, Window& window);
void WithdrawWindow(Window& window);

// A window of another live process of the device.
std::optional<DeviceWindow> FindDeviceWindow(HWND handle);
// The top-level windows of the device's other live processes, oldest first.
std::vector<DeviceWindow> OtherProcessWindows();

// The device-wide number of a registered message (0xC000 and up, 0 when all
// are taken); none when the device's table cannot be used.
std::optional<UINT> DeviceMessageNumber(const std::u16string& upperName);

// False for a process that has ended (also one not yet reaped).
bool ProcessAlive(pid_t process);

// A forked child starts without the parent's reserved numbers.
void ForgetReservedIds();

} // namespace window
