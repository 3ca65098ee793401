#include <string>
#include <string_view>

#include "data/DocumentMessages.h"
#include "data/PageForms.h"
#include "data/ProgramLocation.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "formats/DesktopSketch.h"
#include "formats/FileStream.h"
#include "formats/SketchFile.h"
#include "formats/SpreadsheetWorkbook.h"
#include "formats/WholeFileWriter.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "pocket/PocketFile.h"
#include "shell/BitmapSurface.h"
#include "shell/ScreenRect.h"
#include "shell/UserInterface.h"
#include "sketch/Sketch.h"
#include "sketch/SketchFileNames.h"
#include "sketch/SketchFileTimes.h"
#include "sketch/SketchFiles.h"

namespace {

constexpr std::u16string_view SavedByProgram = u"VELMARKP";

bool IsReadOnlyFile(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Format codes the desktop writer does not keep (before 24, and 29) become
// the save format of the settings, with its extension. For a save format
// other than 1 or 3 the code and the name stay: the file keeps a name that
// opens it again.
void ConvertSaveFormat(std::u16string& path, std::int32_t& formatCode, std::int32_t saveFormat)
{
    if (formatCode >= 24 && formatCode != 29)
        return;
    if (saveFormat == 1) {
        formatCode = 32;
        path = WithExtension(path, u".vn3");
    } else if (saveFormat == 3) {
        formatCode = 24;
        path = WithExtension(path, u".vn2");
    }
}

// The text up to its first space is the creator id, the rest the version
// text; a text without a space leaves both as they are.
template <std::size_t IdSize, std::size_t VersionSize>
void SplitCreator(std::u16string_view text, FixedText<IdSize>& id, ShortText<VersionSize>& version)
{
    const std::size_t space = text.find(u' ');
    if (space == text.npos)
        return;
    id.Set(WideToAnsi(text.substr(0, space)).substr(0, IdSize - 1));
    version.Set(WideToAnsi(text.substr(space + 1)).substr(0, VersionSize - 2));
}

void StampFromDate(std::int32_t& days, std::int32_t& seconds, const DateFields& date)
{
    FILETIME time{};
    DateFieldsToFileTime(time, date);
    FileTimeToDays(days, seconds, time);
}

// The block of this save: saved by this program now; the creation data
// only once, and a document first written in the pocket format counts as
// created by this desktop writer.
void StampSave(FileInfoBlock& block, std::int32_t major)
{
    SetInfoText(block.savedBy, std::u16string(SavedByProgram) + u" " + ProgramFileVersion());
    block.saved = CurrentDateFields();
    if (block.origin == 0) {
        block.origin = major;
        block.created = block.saved;
        block.createdBy = block.savedBy;
    }
    if (FileInfoBlock::GetText(block.createdBy).find(u"Pocket ") != std::u16string::npos)
        block.createdBy = block.savedBy;
}

void StampHeader(VNFILE_HEADER& header, const FileInfoBlock& block)
{
    const std::string version = WideToAnsi(ProgramFileVersion());
    header.writerVersion.Set(version.substr(0, 10));
    SplitCreator(FileInfoBlock::GetText(block.createdBy), header.createdBy, header.createdByVersion);
    SplitCreator(FileInfoBlock::GetText(block.savedBy), header.modifiedBy, header.modifiedByVersion);
    StampFromDate(header.createdDays, header.createdSeconds, block.created);
    StampFromDate(header.modifiedDays, header.modifiedSeconds, block.saved);
}

} // namespace

std::int32_t SKETCH::Save(const std::u16string& path)
{
    std::u16string target = path;
    WaitCursor wait(*window_);
    SKETCH_SETTINGS* settings = Settings();
    std::int32_t formatCode = formatCode_;
    const bool desktop = IsDesktopSketchPath(target);
    if (desktop && settings)
        ConvertSaveFormat(target, formatCode, settings->defaultSaveFormat);
    // Checked on the name that is written, after any conversion.
    if (IsReadOnlyFile(target)) {
        ShowDocumentMessage({u"The file is read only and can not be overwritten.", u"Save Failed", MessageButtons::Ok,
            true});
        return 0;
    }
    if (target.empty() || !World())
        return 0;
    if (!(desktop ? SaveDesktop(target, formatCode) : SavePocket(target))) {
        // The old file is still whole: say that this one was not written.
        ShowDocumentMessage({u"The file could not be saved.", u"Save Failed", MessageButtons::Ok, true});
        return 0;
    }
    currentPath_ = target;
    formatCode_ = formatCode;
    // The sketch is in its file. What is made beside it afterwards tells
    // its own failures; saving the sketch again would not mend them.
    World()->ClearModified();
    AfterSave(target);
    return 1;
}

bool SKETCH::SaveDesktop(std::u16string& path, std::int32_t& formatCode)
{
    VNFile_VN2File root;
    root.SetVersion(static_cast<std::uint8_t>(formatCode), root.header.fileFlags);
    // The file information changes only with a save that succeeds.
    std::int32_t major = fileHeader_.major;
    std::int32_t minor = fileHeader_.minor;
    if (major == 0) {
        major = PocketMajorVersion;
        minor = PocketMinorVersion;
    }
    FileInfoBlock block = fileHeader_.block ? *fileHeader_.block : FileInfoBlock{};
    StampSave(block, major);
    StampHeader(root.header, block);
    root.fixedByte1 = 2;
    root.fixedByte2 = 1;
    World()->Holder()->ExportDesktopFile(root);

    const bool written = WriteFileReplacing(path, [&root](const std::u16string& temporary) {
        FileOutStream out(temporary);
        return out.IsOpen() && WriteSketchFile(out, root) && out.Close();
    });
    if (!written)
        return false;
    fileHeader_.major = major;
    fileHeader_.minor = minor;
    fileHeader_.block = std::make_unique<FileInfoBlock>(block);
    return true;
}

bool SKETCH::SavePocket(const std::u16string& path)
{
    FILEWRITER writer;
    return writer.SetTarget(path.c_str(), World()->Holder()) && writer.Write(&fileHeader_);
}

void SKETCH::AfterSave(const std::u16string& path)
{
    if (SKETCH_SETTINGS* settings = Settings()) {
        if (settings->exportSpreadsheet)
            ExportSpreadsheet(SpreadsheetPathFor(path));
        ExportPageImages(Utf16ToUtf8(currentPath_), settings->exportBitmaps != 0, settings->exportPngs != 0);
    }
    const std::u16string root = World()->FindBackupRoot(false);
    if (!root.empty())
        World()->BackupFile(path, root);
}

bool SKETCH::SaveCurrent()
{
    if (currentPath_.empty())
        return false;
    const std::u16string path = currentPath_;
    return Save(path) == 1;
}

bool SKETCH::ExportSpreadsheet(const std::u16string& path)
{
    OBJECT_HOLDER* holder = World() ? World()->Holder() : nullptr;
    if (!holder)
        return false;
    SpreadsheetWorkbook workbook;
    holder->ExportCalculations(workbook);
    if (workbook.Save(path))
        return true;
    ShowDocumentMessage({u"The calculation workbook could not be saved.", u"Save Failed", MessageButtons::Ok, true});
    return false;
}

bool SKETCH::ExportPageImages(const std::string& path, bool writeBitmaps, bool writePngs)
{
    OBJECT_HOLDER* holder = World() ? World()->Holder() : nullptr;
    SKETCH_SETTINGS* settings = Settings();
    WORLDSCREEN* screen = Screen();
    if ((!writeBitmaps && !writePngs) || !holder || !settings || !screen || !Ui())
        return true;
    const auto& forms = GetFormStore().Forms();
    const auto form = forms.find(holder->GetPaperForm());
    if (form == forms.end())
        return true;
    const std::int32_t height = PageImageHeight(settings->exportWidth, form->second.width, form->second.height);
    if (height <= 0)
        return true;

    BitmapSurface image(settings->exportWidth, height, RGB(255, 255, 255));
    GDISurface* const previousSurface = screen->GetSurface();
    const std::int32_t previousPage = holder->GetCurrentPage();
    // Each page is fitted to the image: the view, zoomed or not, comes back
    // as it was and the window hears nothing of the fits.
    const WORLDSCREEN::ViewState previousView = screen->SetViewAside();
    const auto restore = [&] {
        screen->SetSurface(previousSurface);
        holder->SetCurrentPage(previousPage);
        screen->RestoreView(previousView);
    };
    screen->SetSurface(&image);
    bool written = false;
    try {
        written = RenderPageImages(image, PageImageBase(path), writeBitmaps, writePngs);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return written;
}

bool SKETCH::RenderPageImages(BitmapSurface& image, const std::string& base, bool writeBitmaps, bool writePngs)
{
    OBJECT_HOLDER* holder = World()->Holder();
    WORLDSCREEN* screen = Screen();
    const std::int32_t count = holder->GetPageCount();
    for (std::int32_t page = 1; page <= count; ++page) {
        holder->SetCurrentPage(page);
        ScreenRect area;
        screen->GetScreenRect(area);
        image.Clear();
        screen->AttachDC();
        screen->PreparePage();
        StampFooter(image);
        Ui()->OnPaint(area, false);
        screen->DetachDC();

        const std::string name = base + "-" + std::to_string(page);
        // Every page would fail alike: one message, no more images.
        try {
            if (!image.SaveImages(writeBitmaps ? name + ".bmp" : "", writePngs ? name + ".png" : "")) {
                ShowDocumentMessage({u"The page images could not be saved.", u"Save Failed", MessageButtons::Ok, true});
                return false;
            }
        } catch (const BitmapFormatError& error) {
            ShowDocumentMessage({error.Message(), u"Error", MessageButtons::Ok, true});
            return false;
        }
    }
    return true;
}
