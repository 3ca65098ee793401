// The device: one folder on the host that holds the handheld's whole file
// namespace ("\" is that folder), its registry hives and, beside it, the
// runtime folder of its named objects.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The host folder behind "\". Unless set, it is $VELUMAR_DEVICE when that is
// set, else $XDG_DATA_HOME/velumar/device, else ~/.local/share/velumar/device.
// It is created when first asked for.
std::filesystem::path DeviceFolder();
void SetDeviceFolder(const std::filesystem::path& hostFolder);
// The folder that SetDeviceFolder set; empty while the default is in use.
std::filesystem::path ChosenDeviceFolder();

// The host folder for the device's named events and mutexes (and other
// per-boot state), outside the device namespace: $XDG_RUNTIME_DIR or /tmp,
// then a folder named after the device folder. Created when first asked for.
std::filesystem::path DeviceRuntimeFolder();

// Maps a device path ("\My Documents\a.pvn"; "/" is taken as "\", a path
// without a leading "\" starts at the root) to the host path. Every component
// that exists is found whatever its case; the first one that does not exist
// and the rest are kept as written. "." and ".." are applied to the path as
// written. Empty when the path is empty, climbs above "\" or names a
// component the device cannot hold (one of :*?"<>| or a control character).
// Links that the user put into the device folder are followed (a storage
// card mounted elsewhere, for instance).
std::filesystem::path DevicePathToHost(std::u16string_view devicePath);

// The device path of a host path inside the device folder ("\" for the folder
// itself); empty when the path lies outside it.
std::u16string HostPathToDevice(const std::filesystem::path& hostPath);
