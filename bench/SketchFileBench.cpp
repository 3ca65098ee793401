// A desktop sketch of 2,000 labelled areas opened and saved by the program's
// own document. The open is set next to inflating the file's bytes and
// parsing its records alone, and its steps are timed apart: inflate, records,
// objects (the document made from the records) and the first paint of the
// view. Each save is set next to writing the bytes it wrote with one write.
// A crafted pocket sketch flooded with label records is opened next to
// reading as many records. A sketch of ten pages is saved with its workbook
// and both kinds of page image, as a device set so does on every save.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "LabelledSquares.h"
#include "ThreadClock.h"
#include "data/DocumentMessages.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "formats/DesktopSketch.h"
#include "formats/FileStream.h"
#include "formats/MemoryStream.h"
#include "formats/WholeStreamCompression.h"
#include "platform/device.h"
#include "platform/files.h"
#include "pocket/PocketFile.h"
#include "shell/BitmapSurface.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "tests/support/LabelFlood.h"

namespace fs = std::filesystem;

namespace {

using Clock = ThreadClock;
using WallClock = std::chrono::steady_clock;
constexpr const char16_t* DesktopPath = u"\\My Documents\\Big.vn3";
constexpr const char16_t* PocketPath = u"\\My Documents\\Big.pvn";
constexpr const char16_t* FloodPath = u"\\My Documents\\Flood.pvn";
constexpr const char16_t* TwinPath = u"\\My Documents\\Twin.pvn";


void QuietSettings(SKETCH& sketch)
{
    SKETCH_SETTINGS& settings = *sketch.Components()->world->Members()->settings;
    settings.exportSpreadsheet = 0;
    settings.exportBitmaps = 0;
    settings.exportPngs = 0;
    settings.allowAutoSaveToStore = 0;
}

// A device folder of its own holding the sketch in both formats.
class Device {
public:
    Device()
    {
        std::string pattern = (fs::temp_directory_path() / "velumar-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a device folder");
        folder_ = pattern;
        SetDeviceFolder(folder_);
        CreateDirectoryW(u"\\My Documents", nullptr);
        SKETCH sketch(nullptr, nullptr, nullptr, 0);
        QuietSettings(sketch);
        AddLabelledSquares(*sketch.Components()->world->Holder(), 2000);
        if (sketch.Save(DesktopPath) != 1 || sketch.Save(PocketPath) != 1)
            throw std::runtime_error("cannot write the sketch");
    }
    ~Device()
    {
        std::error_code error;
        fs::remove_all(DeviceRuntimeFolder(), error);
        fs::remove_all(folder_, error);
    }

private:
    fs::path folder_;
};

Device& TheDevice()
{
    static Device device;
    return device;
}

std::vector<std::uint8_t> FileBytes(const char16_t* path)
{
    std::ifstream in(DevicePathToHost(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The document of the program with a view of the handheld's size.
class OpenDocument {
public:
    OpenDocument() : sketch_(nullptr, nullptr, nullptr, 0), view_(240, 268, RGB(255, 255, 255))
    {
        QuietSettings(sketch_);
        Screen().SetSurface(&view_);
    }
    ~OpenDocument() { Screen().SetSurface(nullptr); }

    SKETCH& Sketch() { return sketch_; }
    WORLD& World() { return *sketch_.Components()->world; }
    WORLDSCREEN& Screen() { return *sketch_.Components()->worldScreen; }

    void Paint()
    {
        Screen().ZoomToFrame();
        ScreenRect area;
        Screen().GetScreenRect(area);
        Screen().AttachDC();
        Screen().PreparePage();
        sketch_.Components()->userInterface->OnPaint(area, false);
        Screen().DetachDC();
    }

private:
    SKETCH sketch_;
    BitmapSurface view_;
};

// The open as the program does it, then its steps one by one.
void BM_OpenDesktopSketchOf2000Areas(benchmark::State& state)
try {
    TheDevice();
    OpenDocument document;
    double open = 0;
    double inflate = 0;
    double records = 0;
    double objects = 0;
    double paint = 0;
    for (auto _ : state) {
        // Into an empty document, as at the program's start: the last
        // one's teardown is not the open's.
        document.World().NewDocument();
        const auto start = Clock::now();
        if (document.Sketch().Open(DesktopPath) != 1)
            throw std::runtime_error("cannot open the sketch");
        document.Paint();
        const auto opened = Clock::now();
        open += Seconds(opened - start);
        state.SetIterationTime(Seconds(opened - start));

        document.World().NewDocument();
        const auto emptied = Clock::now();
        FileInStream file(DesktopPath);
        MemoryOutStream plain;
        if (InflateWholeStream(plain, file, WholeStream::kRaw) != WholeStream::kSuccess)
            throw std::runtime_error("cannot inflate the sketch");
        const auto inflated = Clock::now();
        MemoryInStream in(plain.Bytes());
        VNFile_VN2File root;
        root.Read(in);
        const auto read = Clock::now();
        document.World().Holder()->ImportDesktopFile(root);
        const auto made = Clock::now();
        document.Paint();
        const auto painted = Clock::now();
        inflate += Seconds(inflated - emptied);
        records += Seconds(read - inflated);
        objects += Seconds(made - read);
        paint += Seconds(painted - made);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["inflate_ms"] = inflate / n * 1000;
    state.counters["records_ms"] = records / n * 1000;
    state.counters["objects_ms"] = objects / n * 1000;
    state.counters["paint_ms"] = paint / n * 1000;
    state.counters["per_inflate_records"] = open / (inflate + records);
    state.counters["objects_per_records"] = objects / records;
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
BENCHMARK(BM_OpenDesktopSketchOf2000Areas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void WriteDeviceFile(const char16_t* path, const std::string& bytes)
{
    std::ofstream out(DevicePathToHost(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write a sketch");
}

// One rectangle whose labels are as many label records as the argument,
// each naming a label of its own, opened by the program's own document
// (refused with the damaged-file message, answered at once). Its baseline
// is reading the records of its twin, the same records with a page record
// in place of each label head, which the reader reads to the end.
void BM_OpenPocketSketchFloodedWithLabels(benchmark::State& state)
try {
    TheDevice();
    const auto count = static_cast<std::uint32_t>(state.range(0));
    WriteDeviceFile(FloodPath, LabelFloodSketch(count, LabelFlood::DistinctLabels));
    WriteDeviceFile(TwinPath, LabelFloodSketch(count, LabelFlood::PageRecords));
    const DocumentMessageSink previous =
        SetDocumentMessageSink([](const DocumentMessage&) { return MessageAnswer::Ok; });
    OpenDocument document;
    double open = 0;
    double records = 0;
    std::int32_t opened = 0;
    for (auto _ : state) {
        document.World().NewDocument();
        const auto start = Clock::now();
        opened = document.Sketch().Open(FloodPath);
        const auto done = Clock::now();
        PocketSketch twin;
        FILEREADER reader;
        if (!reader.SetTarget(TwinPath, document.World().Holder()) || !reader.Parse(twin))
            throw std::runtime_error("cannot read the twin's records");
        const auto read = Clock::now();
        open += Seconds(done - start);
        records += Seconds(read - done);
        state.SetIterationTime(Seconds(done - start));
    }
    SetDocumentMessageSink(previous);
    const double n = static_cast<double>(state.iterations());
    state.counters["opened"] = opened;
    state.counters["records_ms"] = records / n * 1000;
    state.counters["per_records"] = open / records;
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
// A fixed count: the refused open is so short that a minimum time would
// read the twin many thousand times.
BENCHMARK(BM_OpenPocketSketchFloodedWithLabels)
    ->Arg(40000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bytes into a new file with one write, synced to the disk when asked
// as every save is.
void WriteAtOnce(const fs::path& host, const std::vector<std::uint8_t>& bytes, bool sync)
{
    const int file = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         (!sync || ::fsync(file) == 0);
    if (file < 0 || ::close(file) != 0 || !written)
        throw std::runtime_error("cannot write " + host.string());
}

void SaveNextToOneWrite(benchmark::State& state, const char16_t* path)
try {
    TheDevice();
    OpenDocument document;
    if (document.Sketch().Open(DesktopPath) != 1)
        throw std::runtime_error("cannot open the sketch");
    const fs::path copy = DevicePathToHost(u"\\My Documents\\Copy.bin");
    double save = 0;
    double write = 0;
    double synced = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        if (document.Sketch().Save(path) != 1)
            throw std::runtime_error("cannot save the sketch");
        const auto saved = WallClock::now();
        const std::vector<std::uint8_t> bytes = FileBytes(path);
        const auto loaded = WallClock::now();
        WriteAtOnce(copy, bytes, false);
        const auto written = WallClock::now();
        WriteAtOnce(copy, bytes, true);
        const auto done = WallClock::now();
        save += Seconds(saved - start);
        write += Seconds(written - loaded);
        synced += Seconds(done - written);
        state.SetIterationTime(Seconds(saved - start));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(FileBytes(path).size());
    state.counters["write_ms"] = write / n * 1000;
    state.counters["synced_write_ms"] = synced / n * 1000;
    state.counters["per_write"] = save / write;
    state.counters["per_synced_write"] = save / synced;
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}

void BM_SaveDesktopSketchOf2000Areas(benchmark::State& state) { SaveNextToOneWrite(state, DesktopPath); }
void BM_SavePocketSketchOf2000Areas(benchmark::State& state) { SaveNextToOneWrite(state, PocketPath); }
BENCHMARK(BM_SaveDesktopSketchOf2000Areas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SavePocketSketchOf2000Areas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int PagedSketchPages = 10;
constexpr int AreasPerPage = 4;

// The time of a whole save, per page: the sketch, its workbook, and a BMP
// and a PNG of every page.
void BM_SaveSketchOf10PagesWithWorkbookAndImages(benchmark::State& state)
try {
    TheDevice();
    OpenDocument document;
    OBJECT_HOLDER& store = *document.World().Holder();
    for (int page = 1; page <= PagedSketchPages; ++page) {
        if (page > 1)
            store.AppendPage();
        for (int i = 0; i < AreasPerPage; ++i)
            AddLabelledSquare(store, i, page);
    }
    SKETCH_SETTINGS& settings = *document.World().Members()->settings;
    settings.exportSpreadsheet = 1;
    settings.exportBitmaps = 1;
    settings.exportPngs = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (document.Sketch().Save(u"\\My Documents\\Paged.vn3") != 1)
            throw std::runtime_error("cannot save the sketch");
        state.SetIterationTime(Seconds(Clock::now() - start) / PagedSketchPages);
    }
    if (!fs::exists(DevicePathToHost(u"\\My Documents\\Paged-10.png")))
        throw std::runtime_error("the page images are missing");
} catch (const std::exception& error) {
    state.SkipWithError(error.what());
}
BENCHMARK(BM_SaveSketchOf10PagesWithWorkbookAndImages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
