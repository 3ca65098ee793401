// The program's main frame run in this process, on a device of its own:
// its dialogs are answered by the modal script (platform/dialog.h).
#pragma once

#include <memory>

#include "platform/dialog.h"
#include "platform/process.h"
#include "tests/program/ProgramFixture.h"
#include "views/MainWindow.h"

class FrameFixture : public ProgramFixture {
protected:
    void TearDown() override
    {
        CloseFrame();
        ProgramFixture::TearDown();
    }

    void CloseFrame()
    {
        SetModalScript({});
        if (frame_ && frame_->Window())
            DestroyWindow(frame_->Window());
        frame_.reset();
        // The frame's quit message is this test's to take.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    MainWindow& StartFrame()
    {
        frame_ = std::make_unique<MainWindow>(MainWindow::ClassName, MainWindow::WindowName);
        EXPECT_EQ(frame_->Initialise(GetModuleHandleW(nullptr), SW_SHOW), 1);
        return *frame_;
    }

    std::unique_ptr<MainWindow> frame_;
};
