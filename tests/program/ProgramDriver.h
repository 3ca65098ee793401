// The running program, driven from outside as a user drives it: a fresh
// device with the program installed as scripts/run installs it, the program
// started headless in processes of its own, its input and its screen
// through the platform's test probe (platform/window.h), its dialogs
// answered as a tap on their buttons would. Every wait is bounded; the
// processes still running are killed and reaped with the driver.
//
// It knows nothing of a test framework: the program tests (ProgramFixture)
// and the soak (soak/) both drive the program through it.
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
    bool enabled = true;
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
    // False when the program did not take it within the driver's patience.
    bool taken = false;

    // The first window of the class (and control id, when not 0); null for none.
    const ProbeWindow* Find(std::string_view className, long id = 0) const;
    const ProbeWindow* FindByText(std::string_view text) const;
    // The top-level window of the caption holding an item of the id; null for none.
    const ProbeWindow* FindDialog(std::string_view caption, long itemId) const;
    // The dialog's item of the id; null for none.
    const ProbeWindow* FindItem(HWND dialog, long itemId) const;
};

inline HWND HandleOf(const ProbeWindow& window) { return reinterpret_cast<HWND>(window.handle); }

// The control of the class and id on the shown page of the sheet, or the
// sheet's own; null for none.
const ProbeWindow* ControlOf(const Snapshot& shot, HWND sheet, std::string_view className, long id);
POINT Centre(const RECT& r);

class ProgramDriver {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds Patience{30};

    // A fresh device and its probe folder; nothing installed yet.
    ProgramDriver();
    // Ends what is still running; removes the probe folder.
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // Runs the installer on the device; false when it failed.
    bool Install();
    // Every wait below that takes no limit of its own waits this long.
    void SetPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    // Called whenever the program shows that it answers: a snapshot came.
    void OnAnswer(std::function<void()> observer) { answered_ = std::move(observer); }

    // Starts the installed program with the arguments; VARIABLE=value
    // entries are set in its environment, a bare VARIABLE is left out of it.
    // Its standard error goes to the errors file when one is named.
    pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                const std::filesystem::path& errors = {});
    // A process another part started, ended with the driver if still running.
    void KillAtEnd(pid_t process) { started_.push_back(process); }
    // Kills and reaps every process started that is still running.
    void EndAll();
    // The exit code (128 + the signal for one that a signal ended); none
    // when the process did not end in time.
    std::optional<int> WaitForExit(pid_t process, std::chrono::milliseconds limit = Patience);
    // A top-level window of the device (null class or text: any).
    HWND WaitForWindow(const char16_t* className, const char16_t* text);
    HWND WaitForMainWindow() { return WaitForWindow(u"POCKETPC2002", nullptr); }
    // Until the window's text is the one expected; the text last read.
    std::u16string WaitForText(HWND window, const std::u16string& expected);
    bool WaitUntilGone(HWND window);
    // Until done says so, within the limit (the patience when none); this
    // thread's messages are served meanwhile.
    bool WaitUntil(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> limit = {});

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
    // The program's nth file write, flush or rename (files.h, FILE_FAULT_)
    // on a host path holding pathPart fails, from the moment it takes this
    // request in its queue.
    void ArmFileFault(HWND target, DWORD points, UINT nth, std::string_view pathPart);
    // Desktop input through the display's own event queue (a DESKTOP_ kind).
    void Desktop(HWND target, WORD kind, LPARAM value = 0);
    // The device's screen turned to SCREEN_PORTRAIT or SCREEN_LANDSCAPE.
    void Turn(HWND target, int orientation);
    // The screen and windows once the program has nothing left to do; not
    // taken when the program did not get there within the patience, or
    // when the target window is gone.
    Snapshot TakeSnapshot(HWND target);
    // Until the program has taken everything sent so far: a key's character
    // is queued behind what was posted after the key.
    void Settle(HWND main) { TakeSnapshot(main); }

    // The dialog of the caption that holds the item, once it is shown; null
    // when it was not within the patience.
    HWND WaitForDialog(HWND main, std::string_view caption, long itemId);
    // The dialog's item as it is now; none when it has no such item.
    std::optional<ProbeWindow> ItemOf(HWND main, HWND dialog, long itemId);
    // The item's text; "<none>" when the dialog has no such item.
    std::string ItemText(HWND main, HWND dialog, long itemId);
    // The dialog's item takes the focus, as after a tap on it (an edit's
    // text selected whole). Only top-level windows are reached from another
    // process: the dialog moves the focus. False when there is no such item.
    bool Focus(HWND main, HWND dialog, long itemId);
    // A file dialog's name field replaced by the name, typed.
    void EnterName(HWND main, HWND dialog, std::string_view name);
    // The entry of the index (from 0) in a file dialog's list of types
    // (cmb1) or folders (cmb2), chosen with the keys.
    void ChooseEntry(HWND main, HWND dialog, long list, int index);

    // World feet per screen pixel while the drawing view shows the whole
    // page frame of a new sketch; none without a drawing view.
    std::optional<double> ViewZoom(HWND main);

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
    // False when it could not be saved.
    bool WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas = TwoAreas,
                     std::int32_t formatCode = 0, bool metric = false);
    // The same with the areas drawn into the sketch's store by the function.
    bool WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                          std::int32_t formatCode = 0, bool metric = false);

    TempDevice device_;
    std::filesystem::path probe_;

private:
    std::vector<pid_t> started_;
    int snapshots_ = 0;
    std::chrono::milliseconds patience_ = Patience;
    std::function<void()> answered_;
};
