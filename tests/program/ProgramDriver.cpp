/*
 * Runs the program as a child process and works it from outside, as a test needs. Start launches
 * it with the device folder and a probe folder named in its environment. Input then goes to its
 * windows as posted messages, and TakeSnapshot asks for pictures and a window list, which come
 * back as files in the probe folder and are searched with the Snapshot and Picture methods.
 * Posting does not wait for the program, so a caller has to take a snapshot or use one of the
 * waits before it relies on an effect. The registry and sketch helpers work in the test's own
 * process. Children stay listed in started_ until they are reaped, so that EndAll can kill what is
 * left.
 */
#include "tests/program/ProgramDriver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include <png.h>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/strings.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "tests/document/StoreFixture.h"

// POSIX leaves it to the program to declare this variable itself.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The pause between two checks in Await, and so also the longest this thread's messages normally
// lie unserved while it waits.
constexpr std::chrono::milliseconds Poll{10};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Without an equals sign find gives npos and the whole text is the name, which lets
// ChildEnvironment take a bare name as an entry.
std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// The test's environment for a child: the device and the probe are this
// test's, the display not shown unless the test's own entries say so.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& own)
{
    std::vector<std::string> variables;
    // Set when the inherited environment already has LSAN_OPTIONS; that value then stays and the
    // suppressions below are not added.
    bool leakOptions = false;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        // Settings meant for the test process itself do not reach the child; what it needs of
        // these is added again below or through own.
        if (StartsWith(variable, "VELUMAR_"))
            continue;
        leakOptions = leakOptions || StartsWith(variable, "LSAN_OPTIONS=");
        variables.emplace_back(variable);
    }
    if (!leakOptions)
        variables.emplace_back("LSAN_OPTIONS=suppressions=" VELUMAR_LSAN_SUPPRESSIONS);
    variables.emplace_back("VELUMAR_HEADLESS=1");
    for (const std::string& entry : own) {
        // An own entry replaces the variable of the same name, so no name is left twice and the
        // later of two own entries wins. An entry without an equals sign only removes:
        // "VELUMAR_HEADLESS" drops the default set above, while "VELUMAR_HEADLESS=0" would replace
        // it.
        std::erase_if(variables, [&](const std::string& v) { return NameOf(v) == NameOf(entry); });
        if (entry.find('=') != std::string::npos)
            variables.push_back(entry);
    }
    return variables;
}

// Starts a program without waiting for it and returns its process id, or -1 if it could not be
// started. The caller has to reap the child. With an empty errors path the child shares the test's
// standard error; otherwise the file is created or emptied and takes it.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const fs::path& errors = {})
{
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // posix_spawn wants arrays of char pointers ended by a null. They point into argvText and
    // envText, so those vectors must not change or go out of scope before the call.
    std::vector<char*> argv;
    for (std::string& argument : argvText)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = ChildEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& variable : envText)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t process = -1;
    // posix_spawn returns the error number itself and does not search PATH, so argv[0] has to be a
    // usable path.
    const int failed = ::posix_spawn(&process, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : process;
}

// Meanwhile this thread's messages are served: the program may call a
// control that lives here.
template <typename Done>
bool Await(std::chrono::milliseconds limit, Done done)
{
    // A steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it is tried at least once even with a limit
    // of zero, and a condition met during the last pause still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        std::this_thread::sleep_for(Poll);
    }
    return true;
}


// Reads one window from each line of tab-separated fields, in the order of the file. A file that
// cannot be opened gives an empty list; a field that should be a number and is not makes the
// conversion throw.
std::vector<ProbeWindow> ReadWindows(const fs::path& path)
{
    std::vector<ProbeWindow> windows;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        // The first nine fields, up to the class name, are required. Splitting yields no field
        // after a final tab, so a line ending in an empty text comes out short and is still
        // accepted.
        if (fields.size() < 9)
            continue;
        // Fields left out become empty strings: the text is then empty, minimized false and
        // enabled true, since only "0" disables.
        fields.resize(12);
        ProbeWindow w;
        w.handle = std::stoul(fields[0]);
        w.parent = std::stoul(fields[1]);
        w.id = std::stol(fields[2]);
        w.visible = fields[3] == "1";
        w.rect = RECT{std::stoi(fields[4]), std::stoi(fields[5]), std::stoi(fields[6]), std::stoi(fields[7])};
        w.className = fields[8];
        w.text = fields[9];
        w.minimized = fields[10] == "1";
        w.enabled = fields[11] != "0";
        windows.push_back(w);
    }
    return windows;
}

} // namespace

// Outside the picture the answer is 0, the same as black. Comparing an area that reaches beyond
// both pictures therefore finds no difference there.
COLORREF Picture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Three bytes a pixel and no padding between rows: in a picture 10 wide, x 1 and y 2 give (2 *
    // 10 + 1) * 3 = 63.
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
}

// Returns false if the file cannot be opened or decoded. The size is stored before the pixels are
// decoded, so after a failure the contents of out are not to be used.
bool ReadPng(const std::filesystem::path& path, Picture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks libpng for tightly packed rows, which is the layout Pixel counts on.
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// Counts the pixels that differ in the area, whose right and bottom edges are not included. Both
// pictures are read at the same coordinates, with no tolerance for near colours.
int Picture::Differences(const Picture& other, const RECT& area) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) != other.Pixel(x, y) ? 1 : 0;
    return count;
}

// Returns the smallest rectangle around the pixels that pass the test, with right and bottom one
// past the last hit. Hits at (3,4) and (6,5) give {3,4,7,6}.
RECT Picture::BoxOf(const std::function<bool(COLORREF)>& test, const RECT& area) const
{
    // Starts inside out so that the first hit sets all four edges. With no hit it is returned like
    // this, with left not below right, which is how a caller can tell.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(Pixel(x, y)))
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
    return box;
}

// The first match in the order of the list; an id of 0 accepts any id. The pointer leads into this
// snapshot's windows and is good only as long as they are.
const ProbeWindow* Snapshot::Find(std::string_view className, long id) const
{
    for (const ProbeWindow& w : windows)
        if (w.className == className && (id == 0 || w.id == id))
            return &w;
    return nullptr;
}

const ProbeWindow* Snapshot::FindByText(std::string_view text) const
{
    for (const ProbeWindow& w : windows)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Looks for a top-level window with this caption that also has a direct child with the given id,
// which tells apart dialogs that share a caption.
const ProbeWindow* Snapshot::FindDialog(std::string_view caption, long itemId) const
{
    for (const ProbeWindow& w : windows) {
        if (w.parent != 0 || w.text != caption)
            continue;
        for (const ProbeWindow& item : windows)
            if (item.parent == w.handle && item.id == itemId)
                return &w;
    }
    return nullptr;
}

const ProbeWindow* Snapshot::FindItem(HWND dialog, long itemId) const
{
    for (const ProbeWindow& item : windows)
        if (item.parent == reinterpret_cast<std::uintptr_t>(dialog) && item.id == itemId)
            return &item;
    return nullptr;
}

// Finds a control that is a direct child of the sheet or sits on a page of it. Only a visible page
// counts, so a control with the same class and id on a hidden page is passed over.
const ProbeWindow* ControlOf(const Snapshot& shot, HWND sheet, std::string_view className, long id)
{
    const auto handle = reinterpret_cast<std::uintptr_t>(sheet);
    for (const ProbeWindow& w : shot.windows) {
        if (w.className != className || w.id != id)
            continue;
        if (w.parent == handle)
            return &w;
        for (const ProbeWindow& page : shot.windows)
            if (page.handle == w.parent && page.parent == handle && page.visible)
                return &w;
    }
    return nullptr;
}

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The probe folder lies beside the device folder, not in it, so the probe's files do not show up
// on the device. Its name is built from device_, which has to be constructed first.
ProgramDriver::ProgramDriver()
    : probe_(device_.Folder().parent_path() / (device_.Folder().filename().string() + "-probe"))
{
    fs::create_directories(probe_);
}

// Runs the installer on this test's device and waits for it. True only for exit code 0; a timeout
// gives no value, which does not equal 0 either.
bool ProgramDriver::Install()
{
    const pid_t installer = Spawn(VELUMAR_INSTALL, {}, {"VELUMAR_DEVICE=" + device_.Folder().string()});
    if (installer <= 0)
        return false;
    started_.push_back(installer);
    return WaitForExit(installer) == 0;
}

// The children are ended first, so that none still writes to the probe folder while it is removed.
// The error code keeps a failed removal from throwing out of the destructor.
ProgramDriver::~ProgramDriver()
{
    EndAll();
    std::error_code error;
    fs::remove_all(probe_, error);
}

// The blocking waitpid reaps each child after the kill, so none is left as a zombie and the
// device's files are no longer in use by it when this returns.
void ProgramDriver::EndAll()
{
    for (pid_t process : started_) {
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
    started_.clear();
}

pid_t ProgramDriver::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                            const fs::path& errors)
{
    // The caller's entries come last, so through ChildEnvironment they can replace or remove even
    // these two.
    std::vector<std::string> own{"VELUMAR_DEVICE=" + device_.Folder().string(),
                                 "VELUMAR_TEST_PROBE=" + probe_.string()};
    own.insert(own.end(), environment.begin(), environment.end());
    const pid_t process = Spawn(device_.Host("Program Files/Velumar/Velumar.exe"), arguments, own, errors);
    if (process > 0)
        started_.push_back(process);
    return process;
}

// Returns no value if the process is still running at the limit; it then stays in started_ for
// EndAll to kill.
std::optional<int> ProgramDriver::WaitForExit(pid_t process, std::chrono::milliseconds limit)
{
    int status = 0;
    const bool ended = Await(limit, [&] { return ::waitpid(process, &status, WNOHANG) == process; });
    if (!ended)
        return std::nullopt;
    // Once reaped, the process id may be given to another process, so it must leave the list that
    // EndAll kills.
    std::erase(started_, process);
    // A child ended by a signal is reported as a shell does, as 128 plus the signal: signal 11
    // gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A null class name or text matches any. Returns null if no such window turns up within patience_.
HWND ProgramDriver::WaitForWindow(const char16_t* className, const char16_t* text)
{
    HWND found = nullptr;
    Await(patience_, [&] { return (found = FindWindowW(className, text)) != nullptr; });
    return found;
}

// Returns the last text read, also when time runs out, so that a failed comparison in the test
// shows what the window really said. At most 255 characters are read, so a longer expected text is
// never met.
std::u16string ProgramDriver::WaitForText(HWND window, const std::u16string& expected)
{
    std::u16string text;
    Await(patience_, [&] {
        WCHAR buffer[256]{};
        GetWindowTextW(window, buffer, 256);
        text = buffer;
        return text == expected;
    });
    return text;
}

bool ProgramDriver::WaitUntilGone(HWND window)
{
    return Await(patience_, [&] { return !IsWindow(window); });
}

bool ProgramDriver::WaitUntil(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> limit)
{
    return Await(limit.value_or(patience_), done);
}

// Posts the probe's message with the kind in the low word and the mouse message in the high word.
// Coordinates are cut to 16 bits each, so -1 travels as 0xFFFF.
void ProgramDriver::Stylus(HWND target, UINT message, int x, int y)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_STYLUS, message),
                 MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void ProgramDriver::Tap(HWND target, int x, int y)
{
    Stylus(target, WM_LBUTTONDOWN, x, y);
    Stylus(target, WM_LBUTTONUP, x, y);
}

// The last parameter is 1 for pressing and 0 for letting go.
void ProgramDriver::Key(HWND target, BYTE virtualKey)
{
    const UINT probe = RegisterWindowMessageW(TEST_PROBE_MESSAGE);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, virtualKey), 1);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, virtualKey), 0);
}

// The modifier's press is posted before the key and its release after it, all to the same window,
// so the key arrives while the modifier is down.
void ProgramDriver::KeyWith(HWND target, BYTE modifier, BYTE virtualKey)
{
    const UINT probe = RegisterWindowMessageW(TEST_PROBE_MESSAGE);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, modifier), 1);
    Key(target, virtualKey);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, modifier), 0);
}

// Posted, not sent, so the test does not block in the dialog's handler; wait with WaitUntilGone
// before relying on the result.
void ProgramDriver::Answer(HWND dialog, int button) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, 0), 0); }

void ProgramDriver::Command(HWND target, WORD command) { PostMessageW(target, WM_COMMAND, command, 0); }

// Plain characters are passed on as virtual-key codes, which match only for digits and capital
// letters. Four characters stand for the arrow keys, a lowercase v among them.
void ProgramDriver::Type(HWND target, std::string_view keys)
{
    for (char key : keys) {
        switch (key) {
        case '>': Key(target, VK_RIGHT); break;
        case '^': Key(target, VK_UP); break;
        case '<': Key(target, VK_LEFT); break;
        case 'v': Key(target, VK_DOWN); break;
        case '\r': Key(target, VK_RETURN); break;
        case '\x7f': Key(target, VK_DELETE); break;
        default: Key(target, static_cast<BYTE>(key)); break;
        }
        // Waits for the program's answer to a snapshot request posted behind the key, so the next
        // key is not sent ahead of its work.
        TakeSnapshot(target);
    }
}

void ProgramDriver::Desktop(HWND target, WORD kind, LPARAM value)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_DESKTOP, kind), value);
}

void ProgramDriver::Turn(HWND target, int orientation)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), PROBE_ORIENTATION, orientation);
}

// Loads the stored settings first, so that saving keeps the values the callback leaves alone.
void ProgramDriver::ChangeSettings(const std::function<void(SKETCH_SETTINGS&)>& change)
{
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    change(settings);
    settings.SaveToRegistry();
}

void ProgramDriver::ArmFileFault(HWND target, DWORD points, UINT nth, std::string_view pathPart)
{
    {
        // The inner block closes the file before the message is posted, so the path part is fully
        // written when the program hears of it.
        std::ofstream file(probe_ / "file-fault.txt", std::ios::binary | std::ios::trunc);
        file << pathPart;
    }
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_FILE_FAULT, points),
                 static_cast<LPARAM>(nth));
}

Snapshot ProgramDriver::TakeSnapshot(HWND target)
{
    // Each request has its own number and file names, so files from a request that timed out are
    // not taken for the answer to a later one.
    const int number = ++snapshots_;
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), PROBE_SNAPSHOT, number);
    const fs::path screen = probe_ / ("screen-" + std::to_string(number) + ".png");
    const fs::path windows = probe_ / ("windows-" + std::to_string(number) + ".txt");
    Snapshot snapshot;
    // A program that is gone takes none.
    const auto taken = [&] { return fs::exists(screen) && fs::exists(windows); };
    // The wait also ends when the window is gone, hence the second look at the files: they may
    // have been finished just before. Without both, the snapshot goes back with nothing read into
    // it.
    if (!Await(patience_, [&] { return taken() || !IsWindow(target); }) || !taken())
        return snapshot;
    // The program has answered; reading the pictures is the caller's own time.
    if (answered_)
        answered_();
    snapshot.taken = ReadPng(screen, snapshot);
    snapshot.windows = ReadWindows(windows);
    const fs::path frame = probe_ / ("frame-" + std::to_string(number) + ".png");
    // The frame is optional and not waited for: if its file is not there by now, or cannot be
    // read, frame and presents stay unset.
    if (Picture picture; fs::exists(frame) && ReadPng(frame, picture)) {
        snapshot.frame = std::move(picture);
        std::ifstream(probe_ / ("frame-" + std::to_string(number) + ".txt")) >> snapshot.presents;
    }
    // Read whole: what is left of it would only fill the folder.
    std::error_code error;
    for (const char* name : {"screen-", "windows-", "frame-"})
        for (const char* suffix : {".png", ".txt"})
            fs::remove(probe_ / (name + std::to_string(number) + suffix), error);
    return snapshot;
}

// Polls with whole snapshots, each with its own wait, so the call can last longer than patience_.
// Returns null if the dialog is not found.
HWND ProgramDriver::WaitForDialog(HWND main, std::string_view caption, long itemId)
{
    HWND found = nullptr;
    Await(patience_, [&] {
        const Snapshot shot = TakeSnapshot(main);
        if (const ProbeWindow* dialog = shot.FindDialog(caption, itemId))
            found = HandleOf(*dialog);
        return found != nullptr;
    });
    return found;
}

// Returns a copy because the snapshot that owns the item ends with this function.
std::optional<ProbeWindow> ProgramDriver::ItemOf(HWND main, HWND dialog, long itemId)
{
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* item = shot.FindItem(dialog, itemId);
    return item ? std::optional<ProbeWindow>(*item) : std::nullopt;
}

std::string ProgramDriver::ItemText(HWND main, HWND dialog, long itemId)
{
    const std::optional<ProbeWindow> item = ItemOf(main, dialog, itemId);
    // The marker tells a missing item from one whose text is empty.
    return item ? item->text : "<none>";
}

bool ProgramDriver::Focus(HWND main, HWND dialog, long itemId)
{
    const std::optional<ProbeWindow> item = ItemOf(main, dialog, itemId);
    if (!item)
        return false;
    // With TRUE as the last parameter the first one is the control's handle. Posting to the dialog
    // puts the focus change ahead of keys that the caller posts there afterwards.
    PostMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(item->handle), TRUE);
    return true;
}

void ProgramDriver::EnterName(HWND main, HWND dialog, std::string_view name)
{
    Focus(main, dialog, edt1);
    // Virtual-key codes for letters are the capitals: a lowercase a, 0x61, would be a numeric
    // keypad key. The code of '.' is that of the Delete key, so the period needs its own.
    for (char c : name)
        Key(dialog, c == '.' ? VK_OEM_PERIOD : static_cast<BYTE>(std::toupper(static_cast<unsigned char>(c))));
    Settle(main);
}

void ProgramDriver::ChooseEntry(HWND main, HWND dialog, long list, int index)
{
    Focus(main, dialog, list);
    // Home gives a known start whatever was selected before, so index counts from zero: 2 means
    // Home and then Down twice.
    Key(dialog, VK_HOME);
    for (int i = 0; i < index; ++i)
        Key(dialog, VK_DOWN);
    Settle(main);
}

std::optional<double> ProgramDriver::ViewZoom(HWND main)
{
    // The frame comes from a new sketch made here, not from the one open in the program.
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    WorldRect frame{};
    sketch.Components()->worldScreen->GetFrameRect(frame);
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    if (!view)
        return std::nullopt;
    // World units per pixel, the larger of the two directions so that the whole frame fits. World
    // heights grow upwards, hence top minus bottom. A frame of 400 by 300 in a view of 200 by 100
    // gives 2 and 3, so 3.
    return std::max((frame.right - frame.left) / (view->rect.right - view->rect.left),
                    (frame.top - frame.bottom) / (view->rect.bottom - view->rect.top));
}

namespace {

// Creates the key if it is missing, so values can be written before the program has ever run. The
// caller closes it.
HKEY OpenProgramKey()
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

} // namespace

void ProgramDriver::MarkRunBefore()
{
    HKEY key = OpenProgramKey();
    const DWORD zero = 0;
    RegSetValueExW(key, u"RunOnce", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
    RegCloseKey(key);
}

void ProgramDriver::SetProgramText(const char16_t* name, const std::u16string& text)
{
    HKEY key = OpenProgramKey();
    // The size is in bytes and includes the closing zero: "AB" takes (2 + 1) * 2 = 6.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// Returns an empty text if the value is missing or does not fit in MAX_PATH characters;
// HasProgramValue tells a missing value from an empty one.
std::u16string ProgramDriver::ProgramText(const char16_t* name)
{
    HKEY key = OpenProgramKey();
    std::u16string text(MAX_PATH, u'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        size = 0;
    RegCloseKey(key);
    // The size came back in bytes and usually counts the closing zero: 6 bytes make 3 characters,
    // and the next line cuts the text to 2.
    text.resize(size / sizeof(char16_t));
    text.erase(std::find(text.begin(), text.end(), u'\0'), text.end());
    return text;
}

bool ProgramDriver::HasProgramValue(const char16_t* name)
{
    HKEY key = OpenProgramKey();
    DWORD type = 0;
    // With no buffer and no size the query only asks whether the value exists, whatever its type.
    const bool held = RegQueryValueExW(key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return held;
}

bool ProgramDriver::WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas,
                                 std::int32_t formatCode, bool metric)
{
    return WriteDrawnSketch(
        devicePath,
        [&](OBJECT_HOLDER& store) {
            for (const RectangleArea& area : areas)
                AddRectangleArea(store, 1, area.width, area.height, area.code);
        },
        formatCode, metric);
}

// Builds a sketch in the test's process, lets draw fill its store and saves it on the device. The
// settings and the format code are in place before draw runs.
bool ProgramDriver::WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                                      std::int32_t formatCode, bool metric)
{
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    SKETCH_SETTINGS& settings = *sketch.Components()->world->Members()->settings;
    settings.exportSpreadsheet = 0;
    settings.exportBitmaps = 0;
    settings.exportPngs = 0;
    settings.allowAutoSaveToStore = 0;
    settings.currentUnit = metric ? 3 : 0;
    // A code of 0 keeps the format code the new sketch already has.
    if (formatCode != 0)
        sketch.SetFormatCode(formatCode);
    OBJECT_HOLDER& store = *sketch.Components()->world->Holder();
    draw(store);
    // The result is ignored because the folder may well exist already. Only this folder is made
    // here.
    CreateDirectoryW(u"\\My Documents", nullptr);
    return sketch.Save(devicePath) == 1;
}
