#include "tests/program/ProgramFixture.h"

#include <filesystem>

void ProgramFixture::SetUp() { Install(); }

void ProgramFixture::Install() { ASSERT_TRUE(ProgramDriver::Install()) << "installing the program"; }

void ProgramFixture::TearDown()
{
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
