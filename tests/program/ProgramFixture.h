// The running program, driven from outside as a user drives it: a fresh
// device with the program installed as scripts/run installs it, the program
// started headless in processes of its own, its input and its screen
// through the platform's test probe (platform/window.h), its dialogs
// answered as a tap on their buttons would. Every wait is bounded; the
// processes still running are killed and reaped when the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/support/TempDevice.h"

class OBJECT_HOLDER;
class SKETCH_SETTINGS;

// A window of the program as the probe lists it.
struct ProbeWindow {
    std::uintptr_t handle = 0;
    std::uintptr_t parent = 0;
    long id = 0;
    bool visible = false;
    RECT rect{};
    std::string className;
    std::string text;
    bool minimized = false;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    COLORREF Pixel(int x, int y) const;
    // Pixels of the rectangle that differ between the two pictures.
    int Differences(const Picture& other, const RECT& area) const;
    // The box around the pixels within the area that pass the test; empty
    // (right not beyond left) when there are none.
    RECT BoxOf(const std::function<bool(COLORREF)>& test, const RECT& area) const;
};

// A PNG file of the host; false when it cannot be read.
bool ReadPng(const std::filesystem::path& path, Picture& out);

// The program's screen and windows at one idle moment; with a display, the
// frame it presented last and how many it presented.
struct Snapshot : Picture {
    std::vector<ProbeWindow> windows;
    std::optional<Picture> frame;
    std::uint64_t presents = 0;

    // The first window of the class (and control id, when not 0); null for none.
    const ProbeWindow* Find(std::string_view className, long id = 0) const;
    const ProbeWindow* FindByText(std::string_view text) const;
};

class ProgramFixture : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds Patience{30};

    void SetUp() override;
    // Runs the installer on the device, as SetUp does.
    void Install();
    void TearDown() override;

    // Starts the installed program with the arguments; VARIABLE=value
    // entries are set in its environment, a bare VARIABLE is left out of it.
    // Its standard error goes to the errors file when one is named.
    pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                const std::filesystem::path& errors = {});
    // A process another part started, ended with the test if still running.
    void KillAtEnd(pid_t process) { started_.push_back(process); }
    // The exit code; none when the process did not end in time.
    std::optional<int> WaitForExit(pid_t process, std::chrono::milliseconds limit = Patience);
    // A top-level window of the device (null class or text: any).
    HWND WaitForWindow(const char16_t* className, const char16_t* text);
    HWND WaitForMainWindow() { return WaitForWindow(u"POCKETPC2002", nullptr); }
    // Until the window's text is the one expected; the text last read.
    std::u16string WaitForText(HWND window, const std::u16string& expected);
    bool WaitUntilGone(HWND window);
    // Until done says so, within the limit; this thread's messages are
    // served meanwhile.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = Patience);

    // As the user: the stylus at a screen point, keys, a tap on a dialog's
    // button, a menu command.
    void Stylus(HWND target, UINT message, int x, int y);
    void Tap(HWND target, int x, int y);
    void Key(HWND target, BYTE virtualKey);
    // The key pressed while the modifier (Ctrl, Shift) is held.
    void KeyWith(HWND target, BYTE modifier, BYTE virtualKey);
    void Answer(HWND dialog, int button);
    void Command(HWND target, WORD command);
    // Key by key, each taken before the next: digits and letters, arrows
    // ("<^>v"), Enter ("\r"), Backspace ("\b"), Esc ("\x1b") and Delete
    // ("\x7f").
    void Type(HWND target, std::string_view keys);
    // Define Area accepted with Enter as it comes (the code, its floor, the
    // name): the area editor then draws a GLA1 area.
    void AcceptDefineArea(HWND main);
    // Exit from the menu once the input given has been taken, the question
    // whether to save answered with the button; the program ends.
    void ExitAnswering(HWND main, pid_t program, int button);
    // The program's nth file write, flush or rename (files.h, FILE_FAULT_)
    // on a host path holding pathPart fails, from the moment it takes this
    // request in its queue.
    void ArmFileFault(HWND target, DWORD points, UINT nth, std::string_view pathPart);
    // Desktop input through the display's own event queue (a DESKTOP_ kind).
    void Desktop(HWND target, WORD kind, LPARAM value = 0);
    // The device's screen turned to SCREEN_PORTRAIT or SCREEN_LANDSCAPE.
    void Turn(HWND target, int orientation);
    // The screen and windows once the program has nothing left to do.
    Snapshot TakeSnapshot(HWND target);
    // World feet per screen pixel while the drawing view shows the whole
    // page frame of a new sketch.
    double ViewZoom(HWND main);

    // The desktop's help viewer replaced by a stand-in that notes each
    // address it is asked to open: the PATH entry to Start the program with.
    std::string HelpViewerStandIn();
    // The addresses the stand-in was asked to open, in order.
    std::vector<std::string> OpenedInViewer();
    // Where the viewer opens the help page the installation shipped, at the
    // anchor.
    std::string ShippedHelpAddress(std::string_view anchor);

    // The program has run on this device before: no first-run question.
    void MarkRunBefore();
    // A text value of the program's registry key, set and read (empty when
    // missing); whether the key holds the value.
    void SetProgramText(const char16_t* name, const std::u16string& text);
    std::u16string ProgramText(const char16_t* name);
    bool HasProgramValue(const char16_t* name);
    // The settings in the device's registry, changed by the function.
    void ChangeSettings(const std::function<void(SKETCH_SETTINGS&)>& change);
    // A closed rectangle area of a sketch.
    struct RectangleArea {
        double width;
        double height;
        const char16_t* code;
    };
    inline static const std::vector<RectangleArea> TwoAreas{{40, 30, u"GLA1"}, {20, 60, u"GAR"}};
    // A sketch of closed areas written to the device path; the format
    // follows the extension, the desktop version is the format code (0: the
    // settings' save format) and the areas measure in feet, or in metres.
    void WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas = TwoAreas,
                     std::int32_t formatCode = 0, bool metric = false);
    // On a device the program has run on before: the sketch of TwoAreas
    // written to "\My Documents\<name>.vn3", the program started on it; its
    // main window once the title names the sketch, else null.
    HWND StartOnSketch(const std::u16string& name, pid_t& program);
    // The same with the areas drawn into the sketch's store by the function.
    void WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                          std::int32_t formatCode = 0, bool metric = false);

    TempDevice device_;
    std::filesystem::path probe_;

private:
    std::vector<pid_t> started_;
    int snapshots_ = 0;
};
