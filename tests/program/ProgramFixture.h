// The running program under a test: the driver (ProgramDriver.h) with the
// test's checks on what it did. Whatever the test started is killed and
// reaped when it ends, also when a check fails.
#pragma once

#include <gtest/gtest.h>

#include "tests/program/ProgramDriver.h"

class ProgramFixture : public ::testing::Test, protected ProgramDriver {
protected:
    void SetUp() override;
    // Runs the installer on the device, as SetUp does.
    void Install();
    void TearDown() override;

    // The driver's, each expected to have done what it was asked.
    Snapshot TakeSnapshot(HWND target);
    double ViewZoom(HWND main);
    void WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas = TwoAreas,
                     std::int32_t formatCode = 0, bool metric = false);
    void WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                          std::int32_t formatCode = 0, bool metric = false);

    // The desktop's help viewer replaced by a stand-in that notes each
    // address it is asked to open: the PATH entry to Start the program with.
    std::string HelpViewerStandIn();
    // The addresses the stand-in was asked to open, in order.
    std::vector<std::string> OpenedInViewer();
    // Where the viewer opens the help page the installation shipped, at the
    // anchor.
    std::string ShippedHelpAddress(std::string_view anchor);
    // On a device the program has run on before: the sketch of TwoAreas
    // written to "\My Documents\<name>.vn3", the program started on it; its
    // main window once the title names the sketch, else null.
    HWND StartOnSketch(const std::u16string& name, pid_t& program);

    // Define Area accepted with Enter as it comes (the code, its floor, the
    // name): the area editor then draws a GLA1 area.
    void AcceptDefineArea(HWND main);
    // Exit from the menu once the input given has been taken, the question
    // whether to save answered with the button; the program ends.
    void ExitAnswering(HWND main, pid_t program, int button);
};
