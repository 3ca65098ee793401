// What the application object needs of the window layer: the stylus
// capture of the view window, and the view's window and paint cycle for the
// renderer. The window layer supplies the real one; the paint side goes to
// the renderer's own paint cycle unless replaced. Without a window layer
// there is no capture and nothing to paint on.
#pragma once

#include <cstdint>

#include "platform/types.h"

class WORLDSCREEN;

class SketchWindow {
public:
    SketchWindow() = default;
    SketchWindow(const SketchWindow&) = delete;
    SketchWindow& operator=(const SketchWindow&) = delete;
    virtual ~SketchWindow() = default;

    virtual void SetCapture(HWND window) = 0;
    // The window that holds the capture; null for none.
    virtual HWND GetCapture() = 0;
    virtual void ReleaseCapture() = 0;

    // Makes the view's window the renderer's drawing target.
    virtual void ShowRendererIn(WORLDSCREEN& screen, HWND view, HINSTANCE instance);
    // The renderer's paint cycle on the view, around a forwarded paint.
    virtual void BeginPaint(WORLDSCREEN& screen);
    virtual void EndPaint(WORLDSCREEN& screen);

    // The wait cursor while a file is opened or saved; the end puts the
    // cursor that was shown before back.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Lets the view repaint under the wait cursor before the work starts
    // (the window layer's is the free function below).
    virtual void DrainMessageQueue(std::int32_t /*milliseconds*/) {}
};

// Handles the paint messages waiting in the thread's queue, waiting the
// milliseconds once when nothing is pending. Only paint messages are handled:
// input or a close handled here would reach the document in the middle of
// the operation. A quit request stays queued.
void DrainMessageQueue(std::int32_t milliseconds);

// No window layer: no window ever holds the capture, and the renderer keeps
// the target it has.
class NoSketchWindow : public SketchWindow {
public:
    void SetCapture(HWND) override {}
    HWND GetCapture() override { return nullptr; }
    void ReleaseCapture() override {}
    void ShowRendererIn(WORLDSCREEN&, HWND, HINSTANCE) override {}
    void BeginPaint(WORLDSCREEN&) override {}
    void EndPaint(WORLDSCREEN&) override {}
};
