// Installs the built program into the device's program folder, as a
// handheld's installation would: "\Program Files\Velumar\Velumar.exe" and the
// two companion libraries, the data files the program ships (the symbols
// among them, drawn by the build), the
// libraries' registrations, and the system sounds the program plays where the
// device has none. The device is the one the environment names
// (VELUMAR_DEVICE, or the user's default). A fresh device gets the folders
// every handheld has ("\My Documents", "\Windows"); what is there stays.
//
// The program and the libraries are links to what the build made, so that
// the installation follows every build; a link is replaced whole. Data files
// are copied only where the device has none yet: the user's own lists (the
// text library, the area codes) are never overwritten. The program's help
// file is named in its registry key unless a name is there already.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/com.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "windowframework/ProgramKey.h"

namespace fs = std::filesystem;

namespace {

// Points name (in the folder) at target, replacing whatever was there.
bool Link(const fs::path& folder, const std::string& name, const fs::path& target)
{
    const fs::path place = folder / name;
    fs::path partial = place;
    partial += ".new";
    std::error_code error;
    fs::remove(partial, error);
    fs::create_symlink(fs::absolute(target), partial, error);
    if (!error)
        fs::rename(partial, place, error);
    if (error)
        std::cerr << "velumar-install: cannot place " << place << ": " << error.message() << "\n";
    return !error;
}

// The folders a handheld always has, made where the device lacks them: the
// file dialogs start in "\My Documents", and a host names sketches there.
bool MakeDeviceFolders()
{
    for (const int folder : {CSIDL_PERSONAL, CSIDL_WINDOWS, CSIDL_PROGRAM_FILES}) {
        WCHAR path[MAX_PATH]{};
        SHGetSpecialFolderPathW(nullptr, path, folder, FALSE);
        if (!SHGetSpecialFolderPathW(nullptr, path, folder, TRUE)) {
            std::cerr << "velumar-install: cannot make the device's folder " << Utf16ToUtf8(path) << "\n";
            return false;
        }
    }
    return true;
}

bool CopyDataFiles(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), from, error);
        if (error || !it->is_regular_file() || relative == "CMakeLists.txt")
            continue;
        const fs::path place = to / relative;
        if (fs::exists(place))
            continue;
        fs::create_directories(place.parent_path(), error);
        if (!error)
            fs::copy_file(it->path(), place, error);
        if (error)
            std::cerr << "velumar-install: cannot copy " << it->path() << ": " << error.message() << "\n";
    }
    return !error;
}

bool Register(const std::u16string& library)
{
    const std::u16string path = std::u16string(PROGRAM_FOLDER) + u"\\" + library;
    const HRESULT result = RegisterServerLibrary(path.c_str());
    if (FAILED(result))
        std::cerr << "velumar-install: cannot register " << Utf16ToUtf8(path) << "\n";
    return SUCCEEDED(result);
}

// Names the shipped help file for the program's help, leaving a name the
// user gave alone.
bool NameHelpFile()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        std::cerr << "velumar-install: cannot open the program's registry key\n";
        return false;
    }
    LONG result = RegQueryValueExW(key, u"HelpFile", nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_FILE_NOT_FOUND) {
        const std::u16string file = std::u16string(PROGRAM_FOLDER) + u"\\Velumar Help.htm";
        result = RegSetValueExW(key, u"HelpFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                                static_cast<DWORD>((file.size() + 1) * sizeof(char16_t)));
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        std::cerr << "velumar-install: cannot name the help file\n";
    return result == ERROR_SUCCESS;
}

} // namespace

int main()
{
    const fs::path folder = DevicePathToHost(PROGRAM_FOLDER);
    std::error_code error;
    fs::create_directories(folder, error);
    if (folder.empty() || error) {
        std::cerr << "velumar-install: cannot make the program folder in " << DeviceFolder() << "\n";
        return 1;
    }
    if (!MakeDeviceFolders())
        return 1;
    bool installed = Link(folder, "Velumar.exe", VELUMAR_PROGRAM) && Link(folder, "Velmarklink.dll", VELMARKLINK) &&
                     Link(folder, "Velmarkkeys.dll", VELMARKKEYS);
    installed = installed && CopyDataFiles(VELUMAR_INSTALLED_FILES, folder);
    installed = installed && CopyDataFiles(VELUMAR_SYMBOLS, folder / "Icons");
    installed = installed && NameHelpFile();
    installed = installed && Register(u"Velmarklink.dll") && Register(u"Velmarkkeys.dll");
    if (installed && !InstallSystemSounds())
        std::cerr << "velumar-install: cannot place the system sounds; the program stays silent\n";
    if (!installed)
        return 1;
    std::cout << "Velumar is installed in " << folder.string() << "\n";
    return 0;
}
