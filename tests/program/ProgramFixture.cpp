#include "tests/program/ProgramFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <png.h>

#include "document/ObjectHolder.h"
#include "document/Sketch.h"
#include "document/SketchSettings.h"
#include "document/World.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/strings.h"
#include "shell/WorldScreen.h"
#include "tests/document/StoreFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds Poll{10};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// The test's environment for a child: the device and the probe are this
// test's, the display not shown unless the test's own entries say so.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& own)
{
    std::vector<std::string> variables;
    bool leakOptions = false;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (StartsWith(variable, "VELUMAR_"))
            continue;
        leakOptions = leakOptions || StartsWith(variable, "LSAN_OPTIONS=");
        variables.emplace_back(variable);
    }
    if (!leakOptions)
        variables.emplace_back("LSAN_OPTIONS=suppressions=" VELUMAR_LSAN_SUPPRESSIONS);
    variables.emplace_back("VELUMAR_HEADLESS=1");
    for (const std::string& entry : own) {
        std::erase_if(variables, [&](const std::string& v) { return NameOf(v) == NameOf(entry); });
        if (entry.find('=') != std::string::npos)
            variables.push_back(entry);
    }
    return variables;
}

pid_t Spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const fs::path& errors = {})
{
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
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
    const int failed = ::posix_spawn(&process, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : process;
}

// Meanwhile this thread's messages are served: the program may call a
// control that lives here.
template <typename Done>
bool Await(std::chrono::milliseconds limit, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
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


std::vector<ProbeWindow> ReadWindows(const fs::path& path)
{
    std::vector<ProbeWindow> windows;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 9)
            continue;
        fields.resize(11);
        ProbeWindow w;
        w.handle = std::stoul(fields[0]);
        w.parent = std::stoul(fields[1]);
        w.id = std::stol(fields[2]);
        w.visible = fields[3] == "1";
        w.rect = RECT{std::stoi(fields[4]), std::stoi(fields[5]), std::stoi(fields[6]), std::stoi(fields[7])};
        w.className = fields[8];
        w.text = fields[9];
        w.minimized = fields[10] == "1";
        windows.push_back(w);
    }
    return windows;
}

} // namespace

COLORREF Picture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
}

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
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

int Picture::Differences(const Picture& other, const RECT& area) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) != other.Pixel(x, y) ? 1 : 0;
    return count;
}

RECT Picture::BoxOf(const std::function<bool(COLORREF)>& test, const RECT& area) const
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(Pixel(x, y)))
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
    return box;
}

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

void ProgramFixture::SetUp()
{
    probe_ = device_.Folder().parent_path() / (device_.Folder().filename().string() + "-probe");
    fs::create_directories(probe_);
    Install();
}

void ProgramFixture::Install()
{
    const pid_t installer = Spawn(VELUMAR_INSTALL, {}, {"VELUMAR_DEVICE=" + device_.Folder().string()});
    ASSERT_GT(installer, 0);
    started_.push_back(installer);
    ASSERT_EQ(WaitForExit(installer), 0) << "installing the program";
}

void ProgramFixture::TearDown()
{
    for (pid_t process : started_) {
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
    std::error_code error;
    fs::remove_all(probe_, error);
}

pid_t ProgramFixture::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                            const fs::path& errors)
{
    std::vector<std::string> own{"VELUMAR_DEVICE=" + device_.Folder().string(),
                                 "VELUMAR_TEST_PROBE=" + probe_.string()};
    own.insert(own.end(), environment.begin(), environment.end());
    const pid_t process = Spawn(device_.Host("Program Files/Velumar/Velumar.exe"), arguments, own, errors);
    if (process > 0)
        started_.push_back(process);
    return process;
}

std::optional<int> ProgramFixture::WaitForExit(pid_t process, std::chrono::milliseconds limit)
{
    int status = 0;
    const bool ended = Await(limit, [&] { return ::waitpid(process, &status, WNOHANG) == process; });
    if (!ended)
        return std::nullopt;
    std::erase(started_, process);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

HWND ProgramFixture::WaitForWindow(const char16_t* className, const char16_t* text)
{
    HWND found = nullptr;
    Await(Patience, [&] { return (found = FindWindowW(className, text)) != nullptr; });
    return found;
}

std::u16string ProgramFixture::WaitForText(HWND window, const std::u16string& expected)
{
    std::u16string text;
    Await(Patience, [&] {
        WCHAR buffer[256]{};
        GetWindowTextW(window, buffer, 256);
        text = buffer;
        return text == expected;
    });
    return text;
}

bool ProgramFixture::WaitUntilGone(HWND window)
{
    return Await(Patience, [&] { return !IsWindow(window); });
}

bool ProgramFixture::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return Await(limit, done);
}

void ProgramFixture::Stylus(HWND target, UINT message, int x, int y)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_STYLUS, message),
                 MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void ProgramFixture::Tap(HWND target, int x, int y)
{
    Stylus(target, WM_LBUTTONDOWN, x, y);
    Stylus(target, WM_LBUTTONUP, x, y);
}

void ProgramFixture::Key(HWND target, BYTE virtualKey)
{
    const UINT probe = RegisterWindowMessageW(TEST_PROBE_MESSAGE);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, virtualKey), 1);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, virtualKey), 0);
}

void ProgramFixture::KeyWith(HWND target, BYTE modifier, BYTE virtualKey)
{
    const UINT probe = RegisterWindowMessageW(TEST_PROBE_MESSAGE);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, modifier), 1);
    Key(target, virtualKey);
    PostMessageW(target, probe, MAKEWPARAM(PROBE_KEY, modifier), 0);
}

void ProgramFixture::Answer(HWND dialog, int button) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, 0), 0); }

void ProgramFixture::Command(HWND target, WORD command) { PostMessageW(target, WM_COMMAND, command, 0); }

void ProgramFixture::Type(HWND target, std::string_view keys)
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
        TakeSnapshot(target);
    }
}

void ProgramFixture::AcceptDefineArea(HWND main)
{
    HWND sheet = WaitForWindow(nullptr, u"Define Area");
    ASSERT_NE(sheet, nullptr);
    for (int step = 0; step < 5 && IsWindow(sheet); ++step) {
        Key(main, VK_RETURN);
        TakeSnapshot(main);
    }
    ASSERT_TRUE(WaitUntilGone(sheet));
}

void ProgramFixture::ExitAnswering(HWND main, pid_t program, int button)
{
    constexpr WORD ExitCommand = 40007;
    TakeSnapshot(main);
    Command(main, ExitCommand);
    HWND question = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(question, nullptr);
    Answer(question, button);
    EXPECT_EQ(WaitForExit(program), 0);
}

void ProgramFixture::Desktop(HWND target, WORD kind, LPARAM value)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_DESKTOP, kind), value);
}

void ProgramFixture::Turn(HWND target, int orientation)
{
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), PROBE_ORIENTATION, orientation);
}

void ProgramFixture::ChangeSettings(const std::function<void(SKETCH_SETTINGS&)>& change)
{
    SKETCH_SETTINGS settings;
    settings.LoadFromRegistry();
    change(settings);
    settings.SaveToRegistry();
}

void ProgramFixture::ArmFileFault(HWND target, DWORD points, UINT nth, std::string_view pathPart)
{
    {
        std::ofstream file(probe_ / "file-fault.txt", std::ios::binary | std::ios::trunc);
        file << pathPart;
    }
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), MAKEWPARAM(PROBE_FILE_FAULT, points),
                 static_cast<LPARAM>(nth));
}

Snapshot ProgramFixture::TakeSnapshot(HWND target)
{
    const int number = ++snapshots_;
    PostMessageW(target, RegisterWindowMessageW(TEST_PROBE_MESSAGE), PROBE_SNAPSHOT, number);
    const fs::path screen = probe_ / ("screen-" + std::to_string(number) + ".png");
    const fs::path windows = probe_ / ("windows-" + std::to_string(number) + ".txt");
    Snapshot snapshot;
    const bool taken = Await(Patience, [&] { return fs::exists(screen) && fs::exists(windows); });
    EXPECT_TRUE(taken) << "snapshot " << number;
    if (taken) {
        EXPECT_TRUE(ReadPng(screen, snapshot));
        snapshot.windows = ReadWindows(windows);
        const fs::path frame = probe_ / ("frame-" + std::to_string(number) + ".png");
        if (Picture picture; fs::exists(frame) && ReadPng(frame, picture)) {
            snapshot.frame = std::move(picture);
            std::ifstream(probe_ / ("frame-" + std::to_string(number) + ".txt")) >> snapshot.presents;
        }
    }
    return snapshot;
}

double ProgramFixture::ViewZoom(HWND main)
{
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    WorldRect frame{};
    sketch.Components()->worldScreen->GetFrameRect(frame);
    const Snapshot shot = TakeSnapshot(main);
    const ProbeWindow* view = shot.Find("PVDrawWndCls");
    EXPECT_NE(view, nullptr);
    if (!view)
        return 1;
    return std::max((frame.right - frame.left) / (view->rect.right - view->rect.left),
                    (frame.top - frame.bottom) / (view->rect.bottom - view->rect.top));
}

namespace {

HKEY OpenProgramKey()
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
}

} // namespace

std::string ProgramFixture::HelpViewerStandIn()
{
    const fs::path viewers = probe_ / "viewers";
    fs::create_directories(viewers);
    {
        std::ofstream script(viewers / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (probe_ / "opened.txt").string() << "'\n";
    }
    fs::permissions(viewers / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    return "PATH=" + viewers.string() + ":" + (path ? path : "/usr/bin:/bin");
}

std::vector<std::string> ProgramFixture::OpenedInViewer()
{
    std::ifstream notes(probe_ / "opened.txt");
    std::vector<std::string> opened;
    for (std::string line; std::getline(notes, line);)
        opened.push_back(line);
    return opened;
}

std::string ProgramFixture::ShippedHelpAddress(std::string_view anchor)
{
    std::string address =
        "file://" + device_.Host("Program Files/Velumar/Velumar Help.htm").string() + "#" + std::string(anchor);
    for (std::size_t space; (space = address.find(' ')) != std::string::npos;)
        address.replace(space, 1, "%20");
    return address;
}

void ProgramFixture::MarkRunBefore()
{
    HKEY key = OpenProgramKey();
    const DWORD zero = 0;
    RegSetValueExW(key, u"RunOnce", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
    RegCloseKey(key);
}

void ProgramFixture::SetProgramText(const char16_t* name, const std::u16string& text)
{
    HKEY key = OpenProgramKey();
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

std::u16string ProgramFixture::ProgramText(const char16_t* name)
{
    HKEY key = OpenProgramKey();
    std::u16string text(MAX_PATH, u'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        size = 0;
    RegCloseKey(key);
    text.resize(size / sizeof(char16_t));
    text.erase(std::find(text.begin(), text.end(), u'\0'), text.end());
    return text;
}

bool ProgramFixture::HasProgramValue(const char16_t* name)
{
    HKEY key = OpenProgramKey();
    DWORD type = 0;
    const bool held = RegQueryValueExW(key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return held;
}

void ProgramFixture::WriteSketch(const std::u16string& devicePath, const std::vector<RectangleArea>& areas,
                                 std::int32_t formatCode, bool metric)
{
    WriteDrawnSketch(
        devicePath,
        [&](OBJECT_HOLDER& store) {
            for (const RectangleArea& area : areas)
                AddRectangleArea(store, 1, area.width, area.height, area.code);
        },
        formatCode, metric);
}

HWND ProgramFixture::StartOnSketch(const std::u16string& name, pid_t& program)
{
    MarkRunBefore();
    const std::u16string path = u"\\My Documents\\" + name + u".vn3";
    WriteSketch(path);
    program = Start({Utf16ToUtf8(path)});
    HWND main = WaitForMainWindow();
    const std::u16string title = u"Vorn - " + name + u" - Page 1:1";
    return main && WaitForText(main, title) == title ? main : nullptr;
}

void ProgramFixture::WriteDrawnSketch(const std::u16string& devicePath, const std::function<void(OBJECT_HOLDER&)>& draw,
                                      std::int32_t formatCode, bool metric)
{
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    SKETCH_SETTINGS& settings = *sketch.Components()->world->Members()->settings;
    settings.exportSpreadsheet = 0;
    settings.exportBitmaps = 0;
    settings.exportPngs = 0;
    settings.allowAutoSaveToStore = 0;
    settings.currentUnit = metric ? 3 : 0;
    if (formatCode != 0)
        sketch.SetFormatCode(formatCode);
    OBJECT_HOLDER& store = *sketch.Components()->world->Holder();
    draw(store);
    CreateDirectoryW(u"\\My Documents", nullptr);
    ASSERT_EQ(sketch.Save(devicePath), 1);
}
