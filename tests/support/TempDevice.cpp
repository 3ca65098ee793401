/*
 * Makes a uniquely named folder, chooses it as the device folder, and puts the earlier choice back
 * at the end. Nested objects must therefore end in reverse order of their making.
 */
#include "tests/support/TempDevice.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/device.h"

namespace fs = std::filesystem;

TempDevice::TempDevice(const fs::path& parent) : previous_(ChosenDeviceFolder())
{
    std::string pattern = (parent / "velumar-device-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary device folder");
    }
    folder_ = pattern;
    SetDeviceFolder(folder_);
}

TempDevice::~TempDevice()
{
    std::error_code error;
    // Asked for while this device is still the chosen one, since the next line switches away.
    fs::path runtime = DeviceRuntimeFolder();
    SetDeviceFolder(previous_);
    fs::remove_all(runtime, error);
    fs::remove_all(folder_, error);
}

void TempDevice::WriteFile(std::string_view relative, std::string_view contents) const
{
    fs::path path = Host(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string TempDevice::ReadFile(std::string_view relative) const
{
    std::ifstream in(Host(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
