// Opening programs and documents of the device, and its special folders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/strings.h"
#include "platform/sync.h"
#include "tests/support/TempDevice.h"

namespace fs = std::filesystem;

namespace {

// Fields not set here, such as lpVerb and hProcess, stay null through the value initialisation.
// The strings are borrowed, not copied, so they must outlive the request. The default mask asks
// for no error dialog, leaving failures to be read from the result.
SHELLEXECUTEINFO Request(LPCWSTR file, LPCWSTR parameters = nullptr, ULONG mask = SEE_MASK_FLAG_NO_UI)
{
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    return info;
}

} // namespace

TEST(ShellExecute, StartsAProgramOfTheDeviceAndHandsOutItsProcess)
{
    TempDevice device;
    // The script writes its first argument, without a newline, to line.txt beside itself and exits
    // with 5. Only $1 is written, so reading back "a b /s" shows that the parameters arrived as
    // one unsplit argument.
    device.WriteFile("host/helper.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/line.txt\"\nexit 5\n");
    fs::permissions(device.Host("host/helper.sh"), fs::perms::owner_all);
    // Ties the device path to the host script; the test itself puts no Helper.exe on the device.
    RegisterDeviceProgram(u"\\Program Files\\Velumar\\Helper.exe", device.Host("host/helper.sh"));

    // SEE_MASK_NOCLOSEPROCESS asks for the process handle in hProcess, which the caller must then
    // close.
    SHELLEXECUTEINFO info = Request(u"\\Program Files\\Velumar\\Helper.exe", u"a b /s", SEE_MASK_NOCLOSEPROCESS);
    ASSERT_TRUE(ShellExecuteEx(&info));
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(info.hProcess);
    // Read only after the wait has seen the process end, so the script has finished writing.
    EXPECT_EQ(device.ReadFile("host/line.txt"), "a b /s");

    // Nothing is registered or written under this name. A failed start must leave hProcess null
    // even though a handle was asked for.
    SHELLEXECUTEINFO missing = Request(u"\\Program Files\\Velumar\\Missing.exe", nullptr, SEE_MASK_NOCLOSEPROCESS);
    EXPECT_FALSE(ShellExecuteEx(&missing));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.hProcess, nullptr);
}

TEST(ShellExecute, OpensAnHtmlDocumentInTheHelpViewer)
{
    TempDevice device;
    device.WriteFile("Windows/Help.htm", "<html/>");
    // The '#' belongs to the file's name here, so it must not be taken as the start of a fragment,
    // as it is in "Help.htm#Main_Contents".
    device.WriteFile("Windows/Plan #2.Html", "<html/>");
    device.WriteFile("My Documents/a.vn3", "x");
    std::vector<std::pair<std::u16string, std::u16string>> started;
    // Records launches instead of starting anything. The lambda holds a reference to started, so
    // the previous launcher has to be put back before this test returns.
    ProcessLauncher previous = SetProcessLauncher([&](std::u16string_view program, std::u16string_view line) {
        started.emplace_back(program, line);
        return true;
    });
    struct Case {
        const char16_t* file;
        const char16_t* verb;
        DWORD error; // 0: opened
        // Command line expected for the viewer: "file:" and the path as given, with its case and
        // fragment kept. Null where nothing may be started.
        const char16_t* line;
    } const cases[] = {
        {u"\\Windows\\Help.htm#Main_Contents", nullptr, 0, u"file:\\Windows\\Help.htm#Main_Contents"},
        {u"\\windows\\help.HTM", u"open", 0, u"file:\\windows\\help.HTM"},
        {u"\\Windows\\Plan #2.Html", nullptr, 0, u"file:\\Windows\\Plan #2.Html"},
        {u"\\Windows\\Missing.htm#Main_Contents", nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {u"\\My Documents\\a.vn3", nullptr, ERROR_NO_ASSOCIATION, nullptr},
        {u"\\Windows\\Help.htm", u"print", ERROR_INVALID_PARAMETER, nullptr},
        {u"", nullptr, ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.file));
        started.clear();
        SHELLEXECUTEINFO info = Request(c.file);
        info.lpVerb = c.verb;
        EXPECT_EQ(ShellExecuteEx(&info), c.error == 0);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_TRUE(started.empty());
        } else {
            // Comparing the whole vector also proves that the viewer was started exactly once.
            EXPECT_EQ(started, (std::vector<std::pair<std::u16string, std::u16string>>{
                                   {u"\\Windows\\peghelp.exe", c.line}}));
        }
        // The request did not ask for the process, so no handle comes back even after a successful
        // opening.
        EXPECT_EQ(info.hProcess, nullptr);
    }
    SHELLEXECUTEINFO small = Request(u"\\Windows\\Help.htm");
    // A structure size one byte short is refused, although the document exists and opened in the
    // first case.
    small.cbSize = sizeof small - 1;
    EXPECT_FALSE(ShellExecuteEx(&small));
    SetProcessLauncher(previous);
}

TEST(ShellFolders, SpecialFoldersAreDevicePaths)
{
    TempDevice device;
    struct Case {
        int folder;
        const char16_t* path;
    } const cases[] = {
        {CSIDL_PERSONAL, u"\\My Documents"},
        {CSIDL_PROGRAM_FILES, u"\\Program Files"},
        {CSIDL_WINDOWS, u"\\Windows"},
    };
    for (const Case& c : cases) {
        // The "?" makes a call that reports success without writing the path show up.
        WCHAR path[MAX_PATH] = u"?";
        ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.folder, FALSE));
        EXPECT_EQ(std::u16string(path), c.path);
    }
    WCHAR path[MAX_PATH];
    // The loop asked for this folder with FALSE, which must only name it. TRUE in the next call
    // creates it.
    EXPECT_FALSE(fs::exists(device.Host("My Documents")));
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_TRUE(fs::is_directory(device.Host("My Documents")));
    // An id other than the three in the table is refused.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x001A, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
