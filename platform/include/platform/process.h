// Modules, their version texts, the system version, starting programs and
// the program entry.
//
// Every module of the device lives in "\Program Files\Velumar\". Each
// deliverable names its module file once, with its version text, by
// VEL_MODULE in one of its source files:
//     VEL_MODULE(u"Velumar.exe", u"" VELUMAR_FILE_VERSION, ModuleKind::Program)
// (the build defines VELUMAR_FILE_VERSION from the project's version). The
// version text is then what GetFileVersionInfoW/VerQueryValueW report as
// "\StringFileInfo\040904b0\FileVersion" for that file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sync.h"
#include "platform/types.h"
#include "platform/window.h"

enum class ModuleKind { Program, Library };

// The folder of the device's modules, without a trailing backslash.
inline constexpr const WCHAR* PROGRAM_FOLDER = u"\\Program Files\\Velumar";
// The program's module file when no program registered one.
inline constexpr const WCHAR* DEFAULT_PROGRAM_FILE = u"Velumar.exe";

// Registers a module; returns its handle (the same for the same file name).
// The module registered last as a program is the program.
HMODULE RegisterModule(std::u16string_view fileName, std::u16string_view fileVersion, ModuleKind kind);
#define VEL_MODULE_CONCAT2(a, b) a##b
#define VEL_MODULE_CONCAT(a, b) VEL_MODULE_CONCAT2(a, b)
#define VEL_MODULE(fileName, fileVersion, kind)                                                  \
    namespace {                                                                                  \
    [[maybe_unused]] const HMODULE VEL_MODULE_CONCAT(velModule, __LINE__) =                      \
        RegisterModule(fileName, fileVersion, kind);                                             \
    }

// Null names the program's own module; otherwise a module file name or a
// device path to one, whatever the case. Null when unknown.
HMODULE GetModuleHandleW(LPCWSTR name);
// Device path of the module (null: the program). Copies at most size - 1
// characters and a terminator; returns the characters copied without the
// terminator, or size when the name was cut (then ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Version information of a module file given by its device path; 0 / FALSE
// (ERROR_FILE_NOT_FOUND) for a file without one.
DWORD GetFileVersionInfoSizeW(LPCWSTR path, DWORD* handle);
BOOL GetFileVersionInfoW(LPCWSTR path, DWORD handle, DWORD size, void* data);
// Looks up "\StringFileInfo\040904b0\FileVersion" (or "ProductVersion") in
// what GetFileVersionInfoW filled; *value points into that block and *length
// is the text's length in characters with its terminator.
BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** value, UINT* length);

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
using OSVERSIONINFO = OSVERSIONINFOW;
constexpr DWORD VER_PLATFORM_WIN32_CE = 3;
// The handheld's system: version 4.20. Fails (ERROR_INSUFFICIENT_BUFFER) when
// dwOSVersionInfoSize is smaller than the structure.
BOOL GetVersionExW(OSVERSIONINFOW* info);
inline BOOL GetVersionEx(OSVERSIONINFOW* info) { return GetVersionExW(info); }

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// Starts the device program application (a device path; a bare file name is
// looked for in "\Windows\") with the command line as the device passes it.
// The program must be one the device knows: registered (RegisterDeviceProgram),
// built in, or installed, that is a file of the device folder that is itself
// a host executable or a link to one (the installation links
// "\Program Files\Velumar\Velumar.exe" to the built program); otherwise
// FALSE with ERROR_FILE_NOT_FOUND. The program runs in the caller's device:
// its environment is the caller's with VELUMAR_DEVICE naming the device
// folder. hProcess and hThread are waitable and must be closed. "\Windows\peghelp.exe" is the help viewer: its
// command line "file:<device path of an HTML file>#<anchor>" opens that file
// at the anchor in the desktop's browser (xdg-open).
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, void* processSecurity, void* threadSecurity,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentFolder,
                    void* startupInfo, PROCESS_INFORMATION* info);
DWORD GetCurrentProcessId();
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// Maps a device program to a host executable, which is started with the
// command line as its single argument (none when the line is empty).
void RegisterDeviceProgram(std::u16string_view devicePath, const std::filesystem::path& hostExecutable);
// The host program argument vector for the help viewer's command line:
// {"xdg-open", "file:///host/path#anchor"}; empty when the line is not of the
// "file:" form or names no file of the device.
std::vector<std::string> HelpViewerArguments(std::u16string_view commandLine);

// Replaces how programs are started (tests record the calls instead); the
// launcher gets the resolved device path and the command line and returns
// whether the start succeeded. An empty launcher restores the real one.
// Returns the one replaced.
using ProcessLauncher = std::function<bool(std::u16string_view devicePath, std::u16string_view commandLine)>;
ProcessLauncher SetProcessLauncher(ProcessLauncher launcher);

// The program entry. The program defines
//     int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// and VEL_PROGRAM_MAIN() once; main then calls WinMain with the program's
// module handle and the host arguments joined by blanks, each one that is a
// host path inside the device folder given as its device path. The show
// command is one of window.h's SW_ values. VELUMAR_DPI=192 in the
// environment gives the program the screen of 192 dots per inch (gdi.h's
// SetScreenDpi); the default is 96. VELUMAR_ORIENTATION=landscape starts it
// with the screen turned (SetScreenOrientation); the default is portrait.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);
std::u16string ProgramCommandLine(int argc, const char* const* argv);
int RunWinMain(int argc, const char* const* argv, WinMainFunction winMain);
#define VEL_PROGRAM_MAIN()                                                                       \
    int main(int argc, char** argv) { return RunWinMain(argc, argv, &WinMain); }
