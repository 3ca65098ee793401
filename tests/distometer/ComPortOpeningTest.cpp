/*
 * Watches the calling thread while a serial port opens on a worker thread: messages go on being
 * dispatched, windows that come to the top are hidden, a quit is kept and a destroyed device is
 * left alone. The fixture holds the registry lock so that the open has to wait.
 * HoldUntilDispatching, called before the open, starts a thread timer that fires once the opening
 * code dispatches messages; it runs the test's action and then lets the lock go. The timer and
 * window procedures are plain functions, so they reach the test through file-wide variables.
 */
#include "distometer/ComPortOpening.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "distometer/DistoDevice.h"
#include "platform/device.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/window.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDevice.h"

namespace {

// Holds the machine registry's lock, so that an open, which looks the port
// up there, waits on its worker thread until the lock is let go: the
// waiting thread's message dispatching can then be watched.
class RegistryHold {
public:
    RegistryHold() = default;
    // The registry must exist already.
    void Hold()
    {
        const auto file = DevicePathToHost(u"\\Windows\\Registry") / "HKEY_LOCAL_MACHINE.lock";
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A flock lock conflicts between separate opens of a file even within one process, so it
        // holds up the worker thread too.
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            ADD_FAILURE() << "cannot hold the registry";
        }
    }
    ~RegistryHold() { Release(); }
    // A copy would close the same descriptor a second time.
    RegistryHold(const RegistryHold&) = delete;
    RegistryHold& operator=(const RegistryHold&) = delete;

    void Release()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            // Marks the lock as gone, so that the timer, a test and the destructor can all call
            // Release without closing a descriptor twice.
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// What the test does once the open is seen dispatching; then the open may end.
std::function<void()> onDispatch;
// Points at the running fixture's lock, which the timer procedure has no other way to reach.
RegistryHold* hold = nullptr;

void OnceDispatchingTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed; doing that first makes the action run once.
    KillTimer(nullptr, id);
    if (onDispatch) {
        onDispatch();
    }
    // Released last, so the open cannot finish before the action has run.
    hold->Release();
}

std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> windowHandler;

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_USER goes to the test's handler; other messages, such as those sent during creation,
    // get the default treatment.
    if (windowHandler && message == WM_USER) {
        return windowHandler(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ComPortOpeningTest : public ::testing::Test {
protected:
    ComPortOpeningTest()
    {
        // The port is mapped before the lock is taken, because Hold needs an existing registry and
        // a lookup or change made afterwards would have to wait.
        meter.MapPort(u"COM5:");
        registry.Hold();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = u"OpeningTestWindow";
        RegisterClassW(&windowClass);
    }
    ~ComPortOpeningTest() override
    {
        // The actions capture a test's locals by reference, so they must not outlast the test.
        onDispatch = nullptr;
        windowHandler = nullptr;
        hold = nullptr;
    }

    // Lets the open end from a timer that only a dispatching loop runs.
    void HoldUntilDispatching(std::function<void()> action)
    {
        onDispatch = std::move(action);
        hold = &registry;
        // With no window given, WM_TIMER goes to this thread's queue and the procedure runs when
        // some loop dispatches it.
        ASSERT_NE(SetTimer(nullptr, 0, 20, OnceDispatchingTimerProc), 0u);
    }

    HWND MakeWindow(const char16_t* caption)
    {
        return CreateWindowExW(0, u"OpeningTestWindow", caption, WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
    }

    TempDevice folder;
    PseudoTerminal meter;
    RegistryHold registry;
};

} // namespace

TEST_F(ComPortOpeningTest, AQuitTakenWhileThePortOpensIsPostedAgainAfterwards)
{
    // Posted before the open, so the loop that dispatches during it comes across the quit and
    // takes it off the queue.
    PostQuitMessage(7);
    HoldUntilDispatching(nullptr);
    HANDLE port = OpenComPortHidingPopups(u"COM5:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "posted once";
}

TEST_F(ComPortOpeningTest, ADeviceDestroyedWhileItsPortOpensIsNotTouchedAgain)
{
    auto* device = new DistoDevice;
    // The pointer is captured by reference, so setting it to null in the timer also shows the test
    // that the deletion took place inside Connect.
    HoldUntilDispatching([&device] {
        delete device;
        device = nullptr;
    });
    // The object is gone when the wait ends, so Connect must return false without using its
    // members again.
    EXPECT_FALSE(device->Connect(u"COM5:"));
    EXPECT_EQ(device, nullptr);

    DistoPort port;
    EXPECT_TRUE(port.Open(u"COM5:")) << "the port opened for the destroyed device was closed";
}

TEST_F(ComPortOpeningTest, WindowsComingToTheTopAreHiddenAndTheProgramComesBack)
{
    const HWND main = MakeWindow(u"Velumar");
    const HWND popup = MakeWindow(u"Bluetooth");
    ASSERT_TRUE(SetForegroundWindow(main));
    bool mainVisibleDuringOpen = true;
    int mainCaptionDuringOpen = -1;
    // Runs while the port is opening: it notes how the main window looks at that moment, then
    // brings the popup to the top to provoke the hiding.
    windowHandler = [&](HWND window, UINT, WPARAM, LPARAM) -> LRESULT {
        mainVisibleDuringOpen = IsWindowVisible(main);
        mainCaptionDuringOpen = GetWindowTextLengthW(main);
        BringWindowToTop(window);
        return 0;
    };
    // Posted rather than sent, so it waits in the queue until the open dispatches it.
    PostMessageW(popup, WM_USER, 0, 0);
    HoldUntilDispatching(nullptr);
    HANDLE port = OpenComPortHidingPopups(u"COM5:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);

    EXPECT_FALSE(mainVisibleDuringOpen);
    EXPECT_EQ(mainCaptionDuringOpen, 0);
    EXPECT_FALSE(IsWindowVisible(popup)) << "came to the top during the open";
    // A window procedure put in place during the open must have been taken out again.
    EXPECT_EQ(GetWindowLongW(popup, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&TestWindowProc));
    EXPECT_TRUE(IsWindowVisible(main));
    char16_t caption[32] = {};
    GetWindowTextW(main, caption, 32);
    EXPECT_EQ(std::u16string(caption), u"Velumar");
    EXPECT_EQ(GetForegroundWindow(), main);

    // A port that is not there: the program comes back all the same.
    registry.Release();
    EXPECT_EQ(OpenComPortHidingPopups(u"COM7:"), INVALID_HANDLE_VALUE);
    // The error of the failed open has to survive the work of bringing the windows back.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(IsWindowVisible(main));
    GetWindowTextW(main, caption, 32);
    EXPECT_EQ(std::u16string(caption), u"Velumar");
    EXPECT_EQ(GetForegroundWindow(), main);
    DestroyWindow(popup);
    DestroyWindow(main);
}
