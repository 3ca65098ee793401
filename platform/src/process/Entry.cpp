// The program entry: host arguments to the device command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/window.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

// A host path inside the device folder becomes its device path: an absolute
// one always, a relative one when it names something that exists (so that an
// option such as "/s" or a plain word is left alone).
std::u16string DeviceArgument(const char* argument)
{
    fs::path path(argument);
    std::error_code error;
    if (path.is_absolute() || fs::exists(path, error)) {
        std::u16string device = HostPathToDevice(fs::absolute(path, error));
        if (!device.empty()) {
            return device;
        }
    }
    return Utf8ToUtf16(argument);
}

} // namespace

std::u16string ProgramCommandLine(int argc, const char* const* argv)
{
    std::u16string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += u' ';
        }
        line += DeviceArgument(argv[i]);
    }
    return line;
}

int RunWinMain(int argc, const char* const* argv, WinMainFunction winMain)
{
    std::u16string line = ProgramCommandLine(argc, argv);
    if (const char* dpi = std::getenv("VELUMAR_DPI"); dpi && *dpi) {
        SetScreenDpi(std::atoi(dpi));
    }
    if (const char* turned = std::getenv("VELUMAR_ORIENTATION"); turned && std::strcmp(turned, "landscape") == 0) {
        SetScreenOrientation(SCREEN_LANDSCAPE);
    }
    // Headless only when asked for: a program nobody can see is no use.
    StartDisplay();
    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    const int result = winMain(GetModuleHandleW(nullptr), nullptr, line.data(), SW_SHOW);
    StopDisplay();
    return result;
}
