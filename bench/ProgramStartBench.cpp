// The program's start with a sketch of 2,000 areas named on its command
// line, from the exec of the installed program to the sketch painted in its
// view, next to reading the same file alone into a document. The start is
// seen through the test probe: a snapshot asked for as soon as the main
// window exists is written once the program first has nothing left to do,
// which is after the view painted the sketch; the cost of one more snapshot
// of the idle program is taken off. The ratio of the two times is printed.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LabelledSquares.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "sketch/Sketch.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int AreaCount = 2000;
constexpr const char16_t* SketchPath = u"\\My Documents\\Big.vn3";
constexpr WPARAM ExitCommand = 40007;
constexpr auto Patience = std::chrono::seconds(60);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t Spawn(const fs::path& program, const std::vector<std::string>& arguments, const std::vector<std::string>& own)
{
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envText;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 8) != "VELUMAR_")
            envText.emplace_back(*entry);
    envText.insert(envText.end(), own.begin(), own.end());
    std::vector<char*> argv;
    for (std::string& text : argvText)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t process = -1;
    if (::posix_spawn(&process, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + program.string());
    return process;
}

template <typename Done>
bool PollUntil(Done done)
{
    const auto deadline = Clock::now() + Patience;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// A device of its own with the program installed, run before, and the
// sketch written.
class Device {
public:
    Device()
    {
        std::string pattern = (fs::temp_directory_path() / "velumar-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a device folder");
        folder_ = pattern;
        probe_ = folder_.string() + "-probe";
        fs::create_directories(probe_);
        SetDeviceFolder(folder_);
        const pid_t installer = Spawn(VELUMAR_INSTALL, {}, {"VELUMAR_DEVICE=" + folder_.string()});
        int status = 0;
        ::waitpid(installer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("cannot install the program");
        MarkRunBefore();
        WriteSketch();
    }
    ~Device()
    {
        std::error_code error;
        const fs::path runtime = DeviceRuntimeFolder();
        fs::remove_all(runtime, error);
        fs::remove_all(folder_, error);
        fs::remove_all(probe_, error);
    }

    // Exec to the sketch painted, less the cost of a snapshot; the program
    // has ended when this returns.
    Clock::duration StartToFirstPaint(Clock::duration& snapshotCost)
    {
        const auto start = Clock::now();
        const pid_t program = Spawn(folder_ / "Program Files/Velumar/Velumar.exe", {"\\My Documents\\Big.vn3"},
                                    {"VELUMAR_DEVICE=" + folder_.string(), "VELUMAR_HEADLESS=1",
                                     "VELUMAR_TEST_PROBE=" + probe_.string()});
        HWND main = nullptr;
        PollUntil([&] { return (main = FindWindowW(u"POCKETPC2002", nullptr)) != nullptr; });
        const bool painted = main && Snapshot(main);
        const auto firstPaint = Clock::now() - start;
        // The sketch is in the view, not a failed open's empty page.
        const bool opened = painted && ShownWindows().find("Vorn - Big - Page 1:1") != std::string::npos;
        const auto before = Clock::now();
        const bool again = painted && Snapshot(main);
        snapshotCost = Clock::now() - before;
        if (main)
            PostMessageW(main, WM_COMMAND, ExitCommand, 0);
        int status = 0;
        if (!PollUntil([&] { return ::waitpid(program, &status, WNOHANG) == program; })) {
            ::kill(program, SIGKILL);
            ::waitpid(program, &status, 0);
        }
        if (!painted || !again || !opened)
            throw std::runtime_error("the program did not paint the sketch");
        return firstPaint - snapshotCost;
    }

private:
    static void MarkRunBefore()
    {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        const DWORD zero = 0;
        RegSetValueExW(key, u"RunOnce", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
        RegCloseKey(key);
    }

    static void WriteSketch()
    {
        SKETCH sketch(nullptr, nullptr, nullptr, 0);
        SKETCH_SETTINGS& settings = *sketch.Components()->world->Members()->settings;
        settings.exportSpreadsheet = 0;
        settings.exportBitmaps = 0;
        settings.exportPngs = 0;
        settings.allowAutoSaveToStore = 0;
        AddLabelledSquares(*sketch.Components()->world->Holder(), AreaCount);
        CreateDirectoryW(u"\\My Documents", nullptr);
        if (sketch.Save(SketchPath) != 1)
            throw std::runtime_error("cannot write the sketch");
    }

    // The window list of the last snapshot.
    std::string ShownWindows() const
    {
        std::ifstream in(probe_ / ("windows-" + std::to_string(snapshots_) + ".txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Snapshot(HWND main)
    {
        const int number = ++snapshots_;
        PostMessageW(main, RegisterWindowMessageW(TEST_PROBE_MESSAGE), PROBE_SNAPSHOT, number);
        const fs::path windows = probe_ / ("windows-" + std::to_string(number) + ".txt");
        return PollUntil([&] { return fs::exists(windows); });
    }

    fs::path folder_;
    fs::path probe_;
    int snapshots_ = 0;
};

Device& TheDevice()
{
    static Device device;
    return device;
}

// Reading the file into a document, as the program's open does.
double ReadMilliseconds(SKETCH& reader)
{
    const auto start = Clock::now();
    if (reader.Open(SketchPath) != 1)
        throw std::runtime_error("cannot read the sketch");
    return Milliseconds(Clock::now() - start);
}

double MedianReadMilliseconds()
{
    SKETCH reader(nullptr, nullptr, nullptr, 0);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(ReadMilliseconds(reader));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_ReadSketchOf2000Areas(benchmark::State& state)
try {
    TheDevice();
    SKETCH reader(nullptr, nullptr, nullptr, 0);
    for (auto _ : state)
        state.SetIterationTime(ReadMilliseconds(reader) / 1000.0);
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
BENCHMARK(BM_ReadSketchOf2000Areas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProgramStartToFirstPaintOf2000Areas(benchmark::State& state)
try {
    Device& device = TheDevice();
    const double read = MedianReadMilliseconds();
    double total = 0;
    double snapshots = 0;
    for (auto _ : state) {
        Clock::duration snapshotCost{};
        const double start = Milliseconds(device.StartToFirstPaint(snapshotCost));
        state.SetIterationTime(start / 1000.0);
        total += start;
        snapshots += Milliseconds(snapshotCost);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read;
    state.counters["snapshot_ms"] = snapshots / n;
    state.counters["start_per_read"] = total / n / read;
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
BENCHMARK(BM_ProgramStartToFirstPaintOf2000Areas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
