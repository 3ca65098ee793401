// The window layer the drawing view gives its document: the stylus capture
// of the view's window, the wait cursor and the repaint before long work.
#pragma once

#include "sketch/SketchWindow.h"

class ViewSketchWindow final : public SketchWindow {
public:
    void SetCapture(HWND window) override;
    HWND GetCapture() override;
    void ReleaseCapture() override;

    // Nested calls keep the wait cursor until the outermost ends.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void DrainMessageQueue(std::int32_t milliseconds) override;

private:
    int waitDepth_ = 0;
    HCURSOR before_ = nullptr;
};
