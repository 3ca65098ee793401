/*
 * Opens a sketch as the document or merges one into it. Open gives desktop names to the desktop
 * reader, and other names, or a desktop-named file found not compressed, to the pocket reader.
 * Either way the file is parsed before the document is reset, and its header data and path are
 * kept for later saves. Import reads into a ScratchDocument and merges only after the unit check,
 * so a return of 0 or 2 comes before the open document's pages are touched.
 */
#include "sketch/SketchFiles.h"

#include <algorithm>
#include <optional>

#include "data/DataFiles.h"
#include "data/ProgramLocation.h"
#include "data/SketchSettings.h"
#include "document/World.h"
#include "formats/FileStream.h"
#include "formats/SketchFile.h"
#include "geometry/Numeric.h"
#include "platform/strings.h"
#include "pocket/PocketFile.h"
#include "sketch/Sketch.h"
#include "sketch/SketchFileNames.h"
#include "sketch/SketchFileTimes.h"

namespace {

constexpr std::string_view DuoGraph = "DuoGraph";
constexpr std::int32_t DrainMilliseconds = 10;

// kNotCompressed is kept apart from kRefused for Open, which then tries the pocket reader; Import
// treats both as a refusal.
enum class DesktopRead { kRead, kNotCompressed, kRefused };

// A file that cannot be opened is refused quietly; a damaged or newer one
// with its message.
DesktopRead ReadDesktopSketch(const std::u16string& path, VNFile_VN2File& file)
{
    FileInStream in(path);
    if (!in.IsOpen())
        return DesktopRead::kRefused;
    switch (ReadSketchFile(in, file)) {
    case SketchFileResult::kRead:
        return DesktopRead::kRead;
    case SketchFileResult::kNotCompressed:
        return DesktopRead::kNotCompressed;
    case SketchFileResult::kDamaged:
        ShowSketchFileError(DataFileStatus::Damaged);
        break;
    case SketchFileResult::kNewerVersion:
        ShowSketchFileError(DataFileStatus::Incompatible);
        break;
    }
    return DesktopRead::kRefused;
}

bool ReadPocketSketch(const std::u16string& path, OBJECT_HOLDER& store, PocketFileHeader* header)
{
    FILEREADER reader;
    return reader.SetTarget(path.c_str(), &store) && reader.Read(header);
}

// Goes through a file time, so a stamp that the calendar cannot hold ends as all-zero fields.
DateFields StampDate(const std::int32_t& days, const std::int32_t& seconds)
{
    FILETIME time{};
    DaysToFileTime(time, days, seconds);
    DateFields fields;
    FileTimeToDateFields(fields, time);
    return fields;
}

} // namespace

WaitCursor::WaitCursor(SketchWindow& window) : window_(window)
{
    window_.BeginWaitCursor();
    window_.DrainMessageQueue(DrainMilliseconds);
}

WaitCursor::~WaitCursor()
{
    window_.EndWaitCursor();
}

// The store keeps a pointer to frames, so frames must stay declared before store: it is then built
// first and destroyed last. Settings and members are those of the open world, not copies made
// here.
ScratchDocument::ScratchDocument(WORLD& world, ComponentBlock& components)
{
    WorldMembers* members = world.Members();
    store.Init(nullptr, nullptr, members->settings, &frames, nullptr, nullptr, &components, members);
}

std::int32_t ScratchDocument::PageCount() const
{
    // The last key is the highest page number with a frame: two pages in the store and a frame for
    // page 4 give a count of 4.
    const std::int32_t framed = frames.pages.empty() ? 0 : frames.pages.rbegin()->first;
    return std::max(store.GetPageCount(), framed);
}

void SetInfoText(FileInfoBlock::Text& field, std::u16string_view text)
{
    FileInfoBlock::SetText(field, text.substr(0, FileInfoBlock::TextUnits - 1));
}

std::int32_t SKETCH::Open(const std::u16string& path)
{
    if (path.empty() || !World())
        return 0;
    WaitCursor wait(*window_);
    if (IsDesktopSketchPath(path)) {
        VNFile_VN2File file;
        switch (ReadDesktopSketch(path, file)) {
        case DesktopRead::kRead:
            return OpenDesktop(path, file);
        case DesktopRead::kRefused:
            return 0;
        case DesktopRead::kNotCompressed:
            // Perhaps a pocket sketch under a desktop name.
            break;
        }
    }
    return OpenPocket(path);
}

// The file is already parsed when this runs, so no step below reports a refusal, and the old
// document can be dropped at once.
std::int32_t SKETCH::OpenDesktop(const std::u16string& path, const VNFile_VN2File& file)
{
    ResetFileState();
    World()->NewDocument();
    formatCode_ = file.header.fileVersion;
    TakeDesktopFileInfo(file);
    OBJECT_HOLDER* holder = World()->Holder();
    holder->ImportDesktopFile(file);
    // Reads the creator text that TakeDesktopFileInfo has just put in the block, so that call must
    // come first.
    if (FileInfoBlock::GetText(fileHeader_.block->createdBy).find(Utf8ToUtf16(DuoGraph)) != std::u16string::npos) {
        holder->ApplyDefaultTextFont();
        RecomputePages(1, holder->GetPageCount());
        // RecomputePages leaves the last page current; the opened sketch starts on page 1.
        holder->SetCurrentPage(1);
    }
    // Comes after the import and the page work, so that a change mark left by them does not make a
    // freshly opened sketch count as modified.
    World()->ClearModified();
    currentPath_ = path;
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
    return 1;
}

void SKETCH::TakeDesktopFileInfo(const VNFile_VN2File& file)
{
    const VNFILE_HEADER& header = file.header;
    fileHeader_.major = PocketMajorVersion;
    fileHeader_.minor = PocketMinorVersion;
    fileHeader_.block = std::make_unique<FileInfoBlock>();
    FileInfoBlock& block = *fileHeader_.block;
    // StampSave takes an origin of 0 as a block without creation data and fills it in; a version
    // other than 0 here keeps the file's own creator and creation date through later saves.
    block.origin = header.fileVersion;

    const std::string creatorId = header.createdBy.Text();
    const std::string creatorVersion = header.createdByVersion.Text();
    // The single space between id and version is where SplitCreator parts them again on saving.
    // With both header texts empty, the result is "VRN4WIN", a space and this program's version.
    SetInfoText(block.createdBy, AnsiToWide(creatorId.empty() ? "VRN4WIN" : creatorId) + u" " +
                                     (creatorVersion.empty() ? ProgramFileVersion() : AnsiToWide(creatorVersion)));
    SetInfoText(block.savedBy, AnsiToWide(header.modifiedBy.Text()) + u" " + AnsiToWide(header.modifiedByVersion.Text()));
    block.created = StampDate(header.createdDays, header.createdSeconds);
    block.saved = StampDate(header.modifiedDays, header.modifiedSeconds);
}

// Makes each page current in turn, because RecomputePage takes no page number. The last page stays
// current, so callers set the page they want afterwards; a range with last below first changes
// nothing.
void SKETCH::RecomputePages(std::int32_t first, std::int32_t last)
{
    OBJECT_HOLDER* holder = World()->Holder();
    for (std::int32_t page = first; page <= last; ++page) {
        holder->SetCurrentPage(page);
        World()->RecomputePage();
    }
}

std::int32_t SKETCH::OpenPocket(const std::u16string& path)
{
    // Read whole before the document changes: a refused file leaves the
    // open document as it was.
    PocketSketch file;
    FILEREADER reader;
    if (!reader.SetTarget(path.c_str(), World()->Holder()) || !reader.Parse(file))
        return 0;
    ResetFileState();
    World()->NewDocument();
    file.LoadInto(*World()->Holder(), &fileHeader_);
    World()->ClearModified();
    // The name moves to the desktop format: after opening "plan.abc", SaveCurrent starts from
    // "plan.vn3" and so takes the desktop writer.
    currentPath_ = WithExtension(path, u".vn3");
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
    return 1;
}

// Returns 1 when the pages were merged, 0 when the file or the program's state does not allow it,
// and 2 when the units do not fit.
std::int32_t SKETCH::Import(const std::u16string& path)
{
    SKETCH_SETTINGS* settings = Settings();
    if (path.empty() || !World() || !settings)
        return 0;
    WaitCursor wait(*window_);
    ScratchDocument imported(*World(), components_);
    bool duoGraph = false;
    if (IsDesktopSketchPath(path)) {
        VNFile_VN2File file;
        if (ReadDesktopSketch(path, file) != DesktopRead::kRead)
            return 0;
        // Desktop files must match the current unit exactly, and this is known before the import.
        // Pocket sketches need only agree on metric or not, and are checked after loading.
        if (VNFile_VN2File::SettingsUnit(file.unitCode, settings->defaultUnit) != settings->currentUnit)
            return 2;
        imported.store.ImportDesktopFile(file);
        duoGraph = file.header.createdBy.Text().find(DuoGraph) != std::string::npos;
        if (duoGraph)
            imported.store.ApplyDefaultTextFont();
    } else if (!ReadPocketSketch(path, imported.store, nullptr)) {
        return 0;
    } else if (const std::optional<std::int32_t> unit = imported.store.LoadedUnit();
               unit && IsMetricUnit(*unit) != IsMetricUnit(settings->currentUnit)) {
        // The unit is known only once the scratch store is loaded; leaving here just discards that
        // store. A sketch that gives no unit passes the check.
        return 2;
    }
    OBJECT_HOLDER* holder = World()->Holder();
    const std::int32_t importedPages = imported.PageCount();
    const std::int32_t offset = holder->MergePages(imported.store, imported.frames);
    if (duoGraph) {
        // Only the pages that came in: the document's own keep their frames.
        const std::int32_t current = holder->GetCurrentPage();
        // Imported pages follow the offset: with an offset of 3 and two imported pages, pages 4
        // and 5 are recomputed.
        RecomputePages(offset + 1, offset + importedPages);
        holder->SetCurrentPage(current);
    }
    if (WORLDSCREEN* screen = Screen()) {
        screen->ZoomToFrame();
        screen->Redraw();
    }
    return 1;
}
