// The window layer the view gives its document: the repaint before long
// work handles paints only, and the wait cursor nests.
#include "tests/platform/WindowFixture.h"
#include "views/ViewSketchWindow.h"

namespace {

using ViewSketchWindowTest = WindowFixture;

constexpr UINT Tapped = WM_USER + 1;

} // namespace

TEST_F(ViewSketchWindowTest, TheRepaintBeforeLongWorkLeavesInputAndQuitQueued)
{
    HWND view = Top();
    Pump();
    // Creating and pumping the window logged messages of their own; clearing them makes the counts
    // below speak for the drain alone.
    log.clear();
    InvalidateRect(view, nullptr, FALSE);
    PostMessageW(view, Tapped, 0, 0);
    // The quit is posted last and also comes out last, because WM_QUIT is handed over only once
    // the posted messages are gone.
    PostQuitMessage(3);

    ViewSketchWindow window;
    window.DrainMessageQueue(0);
    EXPECT_EQ(Of(WM_PAINT).size(), 1u);
    EXPECT_TRUE(Of(Tapped).empty());
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, Tapped);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(ViewSketchWindowTest, TheWaitCursorLastsUntilTheOutermostEnd)
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // A known cursor to start from, so the last check can tell that it was restored.
    SetCursor(arrow);
    ViewSketchWindow window;
    window.BeginWaitCursor();
    // Two begins need two ends: after the first end one is still open and the wait cursor stays.
    window.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    window.EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    window.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}
