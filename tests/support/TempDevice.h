// A fresh device folder for one test: made in the host's temporary folder,
// made the device folder while the object lives, then removed with its
// runtime folder; the device folder chosen before is restored.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempDevice {
public:
    TempDevice() : TempDevice(std::filesystem::temp_directory_path()) {}
    // Made in that host folder instead.
    explicit TempDevice(const std::filesystem::path& parent);
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // Host path of a path relative to the device folder, written with "/".
    std::filesystem::path Host(std::string_view relative) const { return folder_ / relative; }
    // Writes a host file (and its folders) below the device folder.
    void WriteFile(std::string_view relative, std::string_view contents) const;
    std::string ReadFile(std::string_view relative) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
