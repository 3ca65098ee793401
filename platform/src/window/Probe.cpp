/*
 * Lets a test drive this process through one registered window message and read back what its
 * windows show. DispatchProbe takes a request off the dispatch and either injects the input or
 * setting at once or queues a snapshot under the window manager's lock. SnapshotsPending and
 * TakeIdleSnapshots then work on the calling thread's entries in that queue, and the files are
 * written with the lock released. All of this hangs on the folder named by the environment: while
 * it is empty, requests are not recognised and no snapshot is taken.
 */
#include "Probe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../display/DesktopProbe.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/strings.h"

namespace fs = std::filesystem;

namespace window {

namespace {

// The thread is the one that dispatched the request, and no other thread writes the snapshot. The
// number ends up in the names of its files.
struct Snapshot {
    DWORD thread;
    LPARAM number;
};

// The folder the snapshots go to; empty while the probe is off. Read once.
const fs::path& ProbeFolder()
{
    static const fs::path folder = [] {
        const char* value = std::getenv("VELUMAR_TEST_PROBE");
        // A variable that is set but empty counts as not set.
        return value && *value ? fs::path(value) : fs::path();
    }();
    return folder;
}

// Guarded by the window manager's lock.
std::vector<Snapshot>& PendingSnapshots()
{
    // Never freed, so that no static destructor takes the list away from a thread still running at
    // exit.
    static auto* pending = new std::vector<Snapshot>;
    return *pending;
}

// Turns tabs and line breaks into spaces, since they separate the fields and rows of the windows'
// list. Doing this on UTF-8 bytes is sound because these values never occur inside a multi-byte
// character.
std::string LineText(std::u16string_view text)
{
    std::string line = Utf16ToUtf8(text);
    for (char& c : line)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return line;
}

// Writes one row for the window, then its children depth first, so a parent's row precedes those
// of its children. A handle the manager doesn't find is left out with everything below it. The
// caller holds the lock.
void DescribeWindow(const WindowManager& manager, HWND handle, HWND parent, std::string& out)
{
    const Window* window = manager.Find(handle);
    if (!window)
        return;
    const RECT place = manager.ScreenRect(*window);
    out += std::to_string(ToId(handle)) + '\t' + std::to_string(ToId(parent)) + '\t' +
           std::to_string(window->controlId) + '\t' + (manager.Visible(*window) ? "1" : "0") + '\t' +
           std::to_string(place.left) + '\t' + std::to_string(place.top) + '\t' + std::to_string(place.right) +
           '\t' + std::to_string(place.bottom) + '\t' + LineText(window->windowClass->name) + '\t' +
           LineText(window->text) + '\t' + ((window->style & WS_MINIMIZE) ? "1" : "0") + '\t' +
           ((window->style & WS_DISABLED) ? "0" : "1") + '\n';
    for (HWND child : window->children)
        DescribeWindow(manager, child, handle, out);
}

std::string DescribeWindows()
{
    WindowManager& manager = WindowManager::Instance();
    Lock lock(manager.mutex);
    std::string out;
    for (HWND handle : manager.topLevel)
        DescribeWindow(manager, handle, nullptr, out);
    return out;
}

// Appears under its name only when written whole.
template <typename Write>
void WriteWhole(const fs::path& target, Write write)
{
    fs::path partial = target;
    partial += ".part";
    // When the writer fails, the target is left as it was and the partial file may remain. An
    // error in the rename is dropped.
    if (write(partial)) {
        std::error_code error;
        fs::rename(partial, target, error);
    }
}

void WriteSnapshot(LPARAM number)
{
    const std::string suffix = std::to_string(number);
    ComposeScreen();
    WriteWhole(ProbeFolder() / ("screen-" + suffix + ".png"), [](const fs::path& path) {
        HDC screen = GetDC(nullptr);
        const BOOL saved = SaveBitmapAsPng(screen, path.c_str());
        ReleaseDC(nullptr, screen);
        return saved != FALSE;
    });
    // With a display, what it presented last; the windows' list comes last,
    // so that a test finding it finds the rest.
    std::uint64_t presents = 0;
    WriteWhole(ProbeFolder() / ("frame-" + suffix + ".png"), [&presents](const fs::path& path) {
        return display::SavePresented(path.c_str(), presents);
    });
    // The count stays 0 unless SavePresented sets it, and then no count file is written.
    if (presents != 0) {
        WriteWhole(ProbeFolder() / ("frame-" + suffix + ".txt"), [presents](const fs::path& path) {
            std::ofstream file(path, std::ios::binary);
            file << presents << '\n';
            // Flushing before the test brings a late write error to light while the file still has
            // its partial name.
            return static_cast<bool>(file.flush());
        });
    }
    const std::string windows = DescribeWindows();
    WriteWhole(ProbeFolder() / ("windows-" + suffix + ".txt"), [&windows](const fs::path& path) {
        std::ofstream file(path, std::ios::binary);
        file << windows;
        return static_cast<bool>(file.flush());
    });
}

void ArmFileFault(WORD points, LPARAM nth)
{
    std::ifstream file(ProbeFolder() / "file-fault.txt", std::ios::binary);
    // A missing file reads as empty text.
    const std::string part((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    InjectFileFault(points, static_cast<UINT>(nth), Utf8ToUtf16(part).c_str());
}

} // namespace

bool ProbeOn() { return !ProbeFolder().empty(); }

bool DispatchProbe(const MSG& message)
{
    // Registered messages begin at this number, so ordinary ones leave here without the message
    // ever being registered.
    if (ProbeFolder().empty() || message.message < WM_REGISTERED_FIRST)
        return false;
    static const UINT probe = RegisterWindowMessageW(TEST_PROBE_MESSAGE);
    if (message.message != probe)
        return false;
    // The low word of wParam tells the kind of request, the high word carries its value.
    const WORD value = HIWORD(message.wParam);
    // The input takes the request's place in the queue: it comes before
    // whatever the test posted after the request.
    switch (LOWORD(message.wParam)) {
    case PROBE_STYLUS:
        // The casts keep the sign: a low word of 0xFFFF is x = -1, not 65535.
        InjectStylusAt(value, static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)),
                       InputPlace::First);
        break;
    case PROBE_KEY: InjectTypedKey(static_cast<BYTE>(value), message.lParam != 0, {}, false, InputPlace::First); break;
    case PROBE_DESKTOP: display::PushDesktopInput(value, message.lParam); break;
    case PROBE_FILE_FAULT: ArmFileFault(value, message.lParam); break;
    case PROBE_ORIENTATION: SetScreenOrientation(static_cast<int>(message.lParam)); break;
    case PROBE_SNAPSHOT: {
        // Only noted here; the files are written once this thread is idle.
        Lock lock(WindowManager::Instance().mutex);
        PendingSnapshots().push_back(Snapshot{CurrentThread(), message.lParam});
        break;
    }
    default: break;
    }
    // A request of an unknown kind is taken out too.
    return true;
}

bool SnapshotsPending()
{
    if (ProbeFolder().empty())
        return false;
    const DWORD thread = CurrentThread();
    return std::ranges::any_of(PendingSnapshots(), [thread](const Snapshot& s) { return s.thread == thread; });
}

// The lock is open while the files are written, so the caller must look again at whatever it read
// before. The result tells that snapshots were taken, not that their files were written.
bool TakeIdleSnapshots(Lock& lock)
{
    if (ProbeFolder().empty())
        return false;
    std::vector<Snapshot>& pending = PendingSnapshots();
    std::vector<LPARAM> numbers;
    const DWORD thread = CurrentThread();
    // The entries leave the list before the lock is released, so a nested call can't write them a
    // second time.
    std::erase_if(pending, [&](const Snapshot& s) {
        if (s.thread != thread)
            return false;
        numbers.push_back(s.number);
        return true;
    });
    if (numbers.empty())
        return false;
    // WriteSnapshot takes the same lock to list the windows.
    lock.unlock();
    for (LPARAM number : numbers)
        WriteSnapshot(number);
    lock.lock();
    return true;
}

} // namespace window
