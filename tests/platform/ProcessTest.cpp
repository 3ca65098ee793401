/*
 * Checks what the platform layer tells a program about its modules and versions, and how it starts
 * programs and builds command lines. Tests that need real files make a TempDevice and compare
 * device paths with the host paths behind them. Registered modules and the process launcher are
 * state shared beyond a single test. The first test therefore needs to run before a program module
 * is registered, and the launcher test puts the previous launcher back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/strings.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

std::u16string ModulePath(HMODULE module)
{
    WCHAR buffer[MAX_PATH];
    DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
    return std::u16string(buffer, length);
}

std::u16string FileVersion(LPCWSTR path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) {
        return u"<none>";
    }
    // The size is in bytes and the elements are two bytes wide. The extra element covers an odd
    // size: 7 bytes give 3 + 1 = 4 elements, which hold 8.
    std::vector<char16_t> block(size / 2 + 1);
    void* value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path, handle, size, block.data()) ||
        !VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &length)) {
        return u"<no entry>";
    }
    // The value points into block, so the text is copied out before block is freed.
    return std::u16string(static_cast<const char16_t*>(value));
}

TEST(Process, ModulesLiveInTheProgramFolderWithTheirVersionTexts)
{
    // Before any program names itself, the program is Velumar.exe, without version information.
    EXPECT_EQ(ModulePath(nullptr), u"\\Program Files\\Velumar\\Velumar.exe");
    EXPECT_EQ(FileVersion(u"\\Program Files\\Velumar\\Velumar.exe"), u"<none>");

    // Registering a module as the program makes it the one that a null module name stands for.
    HMODULE program = RegisterModule(u"Velumar.exe", u"1.2.412.0", ModuleKind::Program);
    HMODULE library = RegisterModule(u"VelMarkLink.dll", u"1.0.7.0", ModuleKind::Library);
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    EXPECT_EQ(GetModuleHandleW(u"velmarklink.DLL"), library);
    EXPECT_EQ(ModulePath(library), u"\\Program Files\\Velumar\\VelMarkLink.dll");
    EXPECT_EQ(FileVersion(u"\\Program Files\\Velumar\\Velumar.exe"), u"1.2.412.0");
    EXPECT_EQ(FileVersion(u"\\program files\\velumar\\VELMARKLINK.dll"), u"1.0.7.0");
    // The same file name in another folder has no version, so the lookup goes by the whole path.
    EXPECT_EQ(FileVersion(u"\\Windows\\Velumar.exe"), u"<none>");
    // The empty u"" literal joins with the macro's literal and makes the whole text UTF-16.
    RegisterModule(u"VelMarkKeys.dll", u"" VELUMAR_FILE_VERSION, ModuleKind::Library);
    EXPECT_EQ(FileVersion(u"\\Program Files\\Velumar\\VelMarkKeys.dll"), u"" VELUMAR_FILE_VERSION);

    DWORD size = GetFileVersionInfoSizeW(u"\\Program Files\\Velumar\\Velumar.exe", nullptr);
    std::vector<char16_t> block(size / 2);
    ASSERT_TRUE(GetFileVersionInfoW(u"\\Program Files\\Velumar\\Velumar.exe", 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\Missing", &value, &length));
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileVersion", &value, &length));
    EXPECT_EQ(length, 10u); // characters with the terminator
}

TEST(Process, ALongModuleNameIsCutAsTheCallerCanTell)
{
    // The folder's 23 characters and the name's 1104 make 1127, too long for the first buffer of
    // 1024 and short enough for the second of 2048.
    std::u16string longName = std::u16string(1100, u'n') + u".exe";
    HMODULE module = RegisterModule(longName, u"", ModuleKind::Library);
    std::u16string full = u"\\Program Files\\Velumar\\" + longName;
    std::vector<WCHAR> buffer(1024, u'?');
    // A return equal to the buffer size tells the caller of the cut: 1023 characters and a
    // terminator were written. A full copy returns the length without the terminator.
    EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), 1024), 1024u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer.data()), full.substr(0, 1023));
    buffer.assign(2048, u'?');
    EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), 2048), full.size());
    EXPECT_EQ(std::u16string(buffer.data()), full);
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), buffer.data(), 2048), 0u);
}

TEST(Process, TheSystemIsVersion420)
{
    OSVERSIONINFO info{};
    // The caller states the structure's size before the call; the size of 4 tried below is
    // refused.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 20u);
    info.dwOSVersionInfoSize = 4;
    EXPECT_FALSE(GetVersionEx(&info));
}

TEST(Process, HelpViewerArgumentsOpenTheFileAtTheAnchor)
{
    TempDevice device;
    device.WriteFile("Windows/Velumar Help.htm", "<html/>");
    // The expected link has the file's spelling on disk, even for the case that asks in other
    // capitals. Characters such as the space and semicolon are percent-encoded, and a line that
    // names no file inside the device gives no arguments.
    std::string file = "file://" + device.Host("Windows").string() + "/Velumar%20Help.htm";
    struct Case {
        const char16_t* line;
        std::vector<std::string> arguments;
    } const cases[] = {
        {u"file:\\Windows\\Velumar Help.htm#Main_Contents", {"xdg-open", file + "#Main_Contents"}},
        {u"file:\\WINDOWS\\velumar help.HTM#DisplaySettings", {"xdg-open", file + "#DisplaySettings"}},
        {u"file:\\Windows\\Velumar Help.htm", {"xdg-open", file}},
        {u"file:\\Windows\\Velumar Help.htm#a;b $(x)", {"xdg-open", file + "#a%3Bb%20%24%28x%29"}},
        {u"file:\\Windows\\Missing.htm#Main_Contents", {}},
        {u"file:\\..\\etc\\passwd", {}},
        {u"\\Windows\\Velumar Help.htm", {}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.line));
        EXPECT_EQ(HelpViewerArguments(c.line), c.arguments);
    }
}

TEST(Process, CreateProcessFindsTheDeviceProgram)
{
    std::vector<std::pair<std::u16string, std::u16string>> started;
    // Stands in for starting a program: it records what it was asked to run and fails for
    // broken.exe alone. Bare names reach it with the \Windows folder added.
    ProcessLauncher previous = SetProcessLauncher([&](std::u16string_view program, std::u16string_view line) {
        started.emplace_back(program, line);
        return program != u"\\Windows\\broken.exe";
    });
    // A named string rather than a literal, because CreateProcessW takes a writable command line.
    std::u16string line = u"file:\\Windows\\Help.htm#Main_Contents";
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(u"peghelp.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_FALSE(CreateProcessW(u"broken.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The launcher refers to the local list started, so it must not stay installed after this
    // test.
    SetProcessLauncher(previous);
    EXPECT_EQ(started, (std::vector<std::pair<std::u16string, std::u16string>>{
                           {u"\\Windows\\peghelp.exe", line}, {u"\\Windows\\broken.exe", u""}}));
    // Without a test launcher, a program the device does not know is not found.
    EXPECT_FALSE(CreateProcessW(u"\\Windows\\unknown.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Process, ARegisteredProgramRunsOnTheHostWithTheCommandLine)
{
    TempDevice device;
    // The script writes its first argument to line.txt beside itself and exits with 3. Finding the
    // whole line there shows that it arrived as one argument, not split at its spaces.
    device.WriteFile("host/record.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/line.txt\"\nexit 3\n");
    fs::permissions(device.Host("host/record.sh"), fs::perms::owner_all);
    RegisterDeviceProgram(u"\\Program Files\\Velumar\\Recorder.exe", device.Host("host/record.sh"));
    std::u16string line = u"\\My Documents\\a b.vn3 /s";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(u"\\program files\\velumar\\recorder.EXE", line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, nullptr, &info));
    // The exit code and line.txt are settled only when the script has ended, so the wait comes
    // before both are read.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    EXPECT_EQ(device.ReadFile("host/line.txt"), "\\My Documents\\a b.vn3 /s");
}

// Globals, because the entry function is a plain function pointer and cannot capture.
std::u16string receivedLine;
HINSTANCE receivedInstance;

int RecordingWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    receivedInstance = instance;
    receivedLine = commandLine;
    return 7;
}

TEST(Process, TheEntryPassesHostPathsInsideTheDeviceAsDevicePaths)
{
    TempDevice device;
    device.WriteFile("My Documents/a b.vn3", "x");
    std::string inside = device.Host("My Documents/a b.vn3").string();
    const char* argv[] = {"velumar", inside.c_str(), "/s", "/etc/passwd", "word"};
    // The program name is left out and the rest joined with spaces, without quotes. The path
    // inside the device becomes a device path; /etc/passwd lies outside it and stays as it is.
    EXPECT_EQ(ProgramCommandLine(5, argv), u"\\My Documents\\a b.vn3 /s /etc/passwd word");
    // A count of 2 passes just the program name and the first path, so the other arguments must
    // not show up in receivedLine.
    EXPECT_EQ(RunWinMain(2, argv, RecordingWinMain), 7);
    EXPECT_EQ(receivedLine, u"\\My Documents\\a b.vn3");
    EXPECT_EQ(receivedInstance, GetModuleHandleW(nullptr));
    EXPECT_EQ(ProgramCommandLine(1, argv), u"");
}

} // namespace
