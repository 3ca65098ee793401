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

    // Define Area accepted with Enter as it comes (the code, its floor, the
    // name): the area editor then draws a GLA1 area.
    void AcceptDefineArea(HWND main);
    // Exit from the menu once the input given has been taken, the question
    // whether to save answered with the button; the program ends.
    void ExitAnswering(HWND main, pid_t program, int button);
};
