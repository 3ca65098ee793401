/*
 * Drives the program through ProgramDriver and turns its results into gtest checks, so that a test
 * can use a snapshot, a zoom or a written sketch without testing for failure itself. SetUp
 * installs the program on the driver's device and TearDown ends the processes before their probe
 * folder goes. The longer helpers chain driver calls, waiting between input and check because the
 * program runs in another process. A failed ASSERT leaves only the helper it stands in; the
 * calling test goes on.
 */
#include "tests/program/ProgramFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/strings.h"

// A fatal failure in here makes gtest skip the test body, so no test runs on a device without the
// program.
void ProgramFixture::SetUp() { Install(); }

void ProgramFixture::Install() { ASSERT_TRUE(ProgramDriver::Install()) << "installing the program"; }

void ProgramFixture::TearDown()
{
    // The processes end first, as they may still write to the probe folder. The error code keeps a
    // failed removal from throwing.
    EndAll();
    std::error_code error;
    std::filesystem::remove_all(probe_, error);
}

Snapshot ProgramFixture::TakeSnapshot(HWND target)
{
    Snapshot shot = ProgramDriver::TakeSnapshot(target);
    EXPECT_TRUE(shot.taken) << "a snapshot of the program";
    return shot;
}

double ProgramFixture::ViewZoom(HWND main)
{
    const std::optional<double> zoom = ProgramDriver::ViewZoom(main);
    EXPECT_TRUE(zoom) << "the drawing view";
    // The test has failed by now; 1 lets the caller's arithmetic go on.
    return zoom.value_or(1);
}

void ProgramFixture::WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas,
                                 std::int32_t formatCode, bool metric)
{
    ASSERT_TRUE(ProgramDriver::WriteSketch(devicePath, areas, formatCode, metric));
}

void ProgramFixture::WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                                      std::int32_t formatCode, bool metric)
{
    ASSERT_TRUE(ProgramDriver::WriteDrawnSketch(devicePath, draw, formatCode, metric));
}

void ProgramFixture::AcceptDefineArea(HWND main)
{
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    // Stops as soon as the sheet is gone, with five Enters as the bound. The snapshot lets the
    // program take each Enter before the sheet is looked at again.
    for (int step = 0; step < 5 && IsWindow(sheet); ++step) {
        Key(main, VK_RETURN);
        TakeSnapshot(main);
    }
    ASSERT_TRUE(WaitUntilGone(sheet));
}

void ProgramFixture::ExitAnswering(HWND main, pid_t program, int button)
{
    constexpr WORD ExitCommand = 40007;
    TakeSnapshot(main);
    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, button);
    EXPECT_EQ(WaitForExit(program), 0);
}

std::string ProgramFixture::HelpViewerStandIn()
{
    const std::filesystem::path viewers = probe_ / "viewers";
    std::filesystem::create_directories(viewers);
    {
        // The inner block closes the file, so the script is complete before it can be run. It
        // appends, which keeps repeated requests and their order.
        std::ofstream script(viewers / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (probe_ / "opened.txt").string() << "'\n";
    }
    std::filesystem::permissions(viewers / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The folder comes first in PATH, so its xdg-open is found before the desktop's.
    return "PATH=" + viewers.string() + ":" + (path ? path : "/usr/bin:/bin");
}

std::vector<std::string> ProgramFixture::OpenedInViewer()
{
    // Before the first request there is no file; the read then fails at once and the list is
    // empty, which lets a test poll this.
    std::ifstream notes(probe_ / "opened.txt");
    std::vector<std::string> opened;
    for (std::string line; std::getline(notes, line);)
        opened.push_back(line);
    return opened;
}

std::string ProgramFixture::ShippedHelpAddress(std::string_view anchor)
{
    std::string address =
        "file://" + device_.Host("Program Files/Velumar/Velumar Help.htm").string() + "#" + std::string(anchor);
    // Only spaces are escaped: "Velumar Help.htm" becomes "Velumar%20Help.htm". Each round removes
    // one space, so the loop ends.
    for (std::size_t space; (space = address.find(' ')) != std::string::npos;)
        address.replace(space, 1, "%20");
    return address;
}

HWND ProgramFixture::StartOnSketch(const std::u16string& name, pid_t& program)
{
    MarkRunBefore();
    const std::u16string path = u"\\My Documents\\" + name + u".vn3";
    WriteSketch(path);
    program = Start({Utf16ToUtf8(path)});
    HWND main = WaitForMainWindow();
    const std::u16string title = u"Vorn - " + name + u" - Page 1:1";
    return main && WaitForText(main, title) == title ? main : nullptr;
}
