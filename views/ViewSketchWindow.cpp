/*
 * Forwards capture and queue draining to the system and counts nested wait cursors.
 */
#include "views/ViewSketchWindow.h"

#include "platform/window.h"

void ViewSketchWindow::SetCapture(HWND window) { ::SetCapture(window); }

HWND ViewSketchWindow::GetCapture() { return ::GetCapture(); }

void ViewSketchWindow::ReleaseCapture() { ::ReleaseCapture(); }

void ViewSketchWindow::BeginWaitCursor()
{
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor; an inner one would save the wait cursor itself.
    if (waitDepth_++ == 0)
        before_ = previous;
}

void ViewSketchWindow::EndWaitCursor()
{
    // An end without a begin is ignored, so the depth never falls below 0.
    if (waitDepth_ > 0 && --waitDepth_ == 0)
        SetCursor(before_);
}

void ViewSketchWindow::DrainMessageQueue(std::int32_t milliseconds) { ::DrainMessageQueue(milliseconds); }
