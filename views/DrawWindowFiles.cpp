// The view's File menu and its building blocks, and what it tells a host's
// control.
#include <string>

#include "data/SketchSettings.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "shell/SipManager.h"
#include "shell/UserInterface.h"
#include "sketch/SketchFileNames.h"
#include "views/DrawWindow.h"

namespace {

namespace Command {
// Runs the File menu on the view's document and tells a host's control about each step through
// NotifyControl. New, Open and Exit first pass MayCloseSketch, which refuses while an area is open
// and offers to save changes; every save here goes through SaveFile. The member ownFile holds the
// path that a save may overwrite without asking: opening and saving set it, a new sketch clears
// it. Message boxes, dialogs and notices can let other requests run, so several methods test the
// document again after them.
constexpr WORD New = 40003;
constexpr WORD Open = 40004;
constexpr WORD Save = 40005;
constexpr WORD SaveAs = 40006;
constexpr WORD Exit = 40007;
constexpr WORD Import = 40043;
} // namespace Command

} // namespace

// The result is 1 only for an Exit that went through; a refused Exit and the other commands give
// 0.
LRESULT DrawWindow::OnFileCommand(std::uint32_t command)
{
    switch (command) {
    case Command::New: OnNew(); return 0;
    case Command::Open: OnOpen(); return 0;
    case Command::Save: OnSave(); return 0;
    case Command::SaveAs: OnSaveAs(); return 0;
    case Command::Exit: return Exit();
    case Command::Import: OnImport(); return 0;
    default: return 0;
    }
}

void DrawWindow::OnNew()
{
    // The order matters: StartNewSketch discards the file state, so the user must have had the
    // chance to save or cancel before it runs.
    if (!document || !MayCloseSketch() || !StartNewSketch())
        return;
    UpdateTitles();
    const SKETCH_SETTINGS* settings = GetSettings();
    // With a host connected, its defineOnNew must be nonzero as well as the setting; without one
    // the setting alone decides. A sheet that is already open is not asked for again.
    if (settings && settings->defineAreaOnCreation && !document->IsDefineAreaOpen() &&
        (!IsLinkConnected() || defineOnNew != 0))
        RequestDefineArea();
}

bool DrawWindow::StartNewSketch()
{
    NotifyControl(ControlNotice::SketchClosed);
    if (!document)
        return false;
    // The old path and ownFile go before the new sketch is made, so that a later save cannot take
    // the old file for the new sketch's own.
    document->ResetFileState();
    ownFile.clear();
    ToRouter(Command::New);
    // Told once the new document exists: a host that asks for the sketch
    // then gets the new one.
    NotifyControl(ControlNotice::SketchOpened);
    if (!document)
        return false;
    ResetZoomState();
    return true;
}

void DrawWindow::OnOpen()
{
    if (!document || !MayCloseSketch())
        return;
    OpenFile(document->GetCurrentPath(), true);
    // Runs after OpenFile has set ownFile. If the extension changes here, the current path and
    // ownFile differ, and MaySaveInPlace then allows a save without a dialog only when no file is
    // found under the new name.
    FixFileExtension();
    ResetZoomState();
    if (sipManager)
        sipManager->Show();
}

void DrawWindow::OnSave()
{
    if (!document)
        return;
    const std::u16string path = document->GetCurrentPath();
    // A sketch with a name is saved even while an area is open.
    if (!World() || World()->AreAreasClosed())
        SaveFile(path, true, true);
    else if (!SaveFile(path, true, false))
        CheckAreasClosed();
}

void DrawWindow::OnSaveAs()
{
    if (document && CheckAreasClosed())
        SaveFile(document->GetCurrentPath(), false, true);
}

void DrawWindow::OnImport()
{
    // Result 2 stands for mixed units and is the only one reported here; a cancelled dialog gives
    // 0 and stays silent.
    if (ImportFile() == 2)
        MessageBoxW(Window(), u"This version does not support multiple units of measurement within a single sketch.",
                    u"Import failed.", MB_OK);
}

LRESULT DrawWindow::Exit()
{
    if (!MayCloseSketch())
        return 0;
    // The host hears that the sketch is closed before the exit command goes out, and that the
    // program is closing after it.
    NotifyControl(ControlNotice::SketchClosed);
    ToRouter(Command::Exit);
    NotifyControl(ControlNotice::ProgramClosing);
    return 1;
}

bool DrawWindow::MayCloseSketch()
{
    if (!CheckAreasClosed())
        return false;
    bool proceed = true;
    // Answering No goes on, Cancel stops, and Yes goes on only if the save worked: a cancelled
    // save dialog leaves proceed false and the sketch open.
    return AskSave(&proceed) != IDCANCEL && proceed;
}

// Clears only the flag in the input state; no UnZoom command is sent.
void DrawWindow::ResetZoomState()
{
    if (USERINTERFACE* ui = Ui(); ui && ui->GetState().zoomed != 0)
        SetInputValue(&InputState::zoomed, 0);
}

void DrawWindow::FixFileExtension()
{
    if (!document)
        return;
    std::u16string path = document->GetCurrentPath();
    FixSketchExtension(path, document->GetFormatCode());
    document->SetCurrentPath(path);
}

void DrawWindow::LeaveKeypad()
{
    if (!sipManager)
        return;
    SipState state;
    sipManager->SelectNullInputMethod(state);
    sipManager->Show();
}

bool DrawWindow::CheckAreasClosed()
{
    if (!World() || World()->AreAreasClosed())
        return true;
    MessageBoxW(Window(), u"Close current area(s) before continuing.", u"Invalid Operation.", MB_OK);
    return false;
}

std::int32_t DrawWindow::AskSave(bool* proceed)
{
    if (proceed)
        *proceed = true;
    // A sketch without changes answers IDNO, as if the user had declined, so callers need to test
    // only for IDCANCEL and proceed.
    if (!document || !document->IsModified())
        return IDNO;
    const int answer = MessageBoxW(MainWindow(), u"Want to save this file?", u"Save?", MB_YESNOCANCEL);
    if (answer != IDYES)
        return answer;
    const bool saved = SaveFile(document->GetCurrentPath(), true, true);
    if (proceed)
        *proceed = saved;
    return IDYES;
}

// The path is taken by value because the dialog writes the chosen name into it. LoadSketch passes
// false for showDialog and so opens a host's path directly.
bool DrawWindow::OpenFile(std::u16string path, bool showDialog)
{
    if (showDialog) {
        LeaveKeypad();
        const bool chosen = OpenFileDialog(MainWindow(), path);
        SelectKeypad();
        if (!chosen)
            return false;
    }
    // Tested after the dialog, since messages handled while it was open may have changed things.
    if (!document)
        return false;
    NotifyControl(ControlNotice::SketchClosed);
    const bool opened = document->Open(path) == 1;
    // Sent whether or not Open succeeded, so the SketchClosed above is followed by it in both
    // cases. A failed open leaves ownFile and the titles as they were.
    NotifyControl(ControlNotice::SketchOpened);
    if (opened) {
        ownFile = path;
        UpdateTitles();
    }
    return opened;
}

std::int32_t DrawWindow::ImportFile()
{
    std::u16string path;
    LeaveKeypad();
    const bool chosen = OpenFileDialog(MainWindow(), path);
    SelectKeypad();
    if (!chosen || !document)
        return 0;
    const std::int32_t result = document->Import(path);
    // An import leaves ownFile alone: the sketch keeps its own file, and the imported one is never
    // a target for saving in place.
    if (result == 1)
        NotifyControl(ControlNotice::SketchImported);
    return result;
}

bool DrawWindow::SaveFile(std::u16string path, bool saveInPlace, bool askName)
{
    std::int32_t format = GetFileFormat();
    // If SaveCurrent fails, control falls through to the dialog, or returns false when askName is
    // false.
    if (saveInPlace && MaySaveInPlace() && document->SaveCurrent()) {
        ownFile = document->GetCurrentPath();
        NotifyControl(ControlNotice::SketchSaved);
        return true;
    }
    if (!askName)
        return false;
    LeaveKeypad();
    const bool chosen = SaveFileDialog(MainWindow(), path, format);
    SelectKeypad();
    // MayLowerVersion compares with the document's present format, so it has to run before
    // SetFileFormat below.
    if (!chosen || !document || !MayLowerVersion(format))
        return false;
    // The new format must be set before Save and is put back if Save fails, so a failed save does
    // not change the sketch's format.
    const std::int32_t previous = GetFileFormat();
    SetFileFormat(format);
    if (document->Save(path) != 1) {
        SetFileFormat(previous);
        return false;
    }
    ownFile = document->GetCurrentPath();
    NotifyControl(ControlNotice::SketchSaved);
    UpdateTitles();
    return true;
}

// A pocket sketch is remembered under a desktop name beside it: a file
// already there is not its own and is replaced only when the user says so.
bool DrawWindow::MaySaveInPlace() const
{
    if (!document || document->GetCurrentPath().empty())
        return false;
    const std::u16string& path = document->GetCurrentPath();
    // The comparison ignores case: A.VN3 and a.vn3 are the same file. A new sketch has an empty
    // ownFile, so a path given to it passes only if no file is found there.
    return CompareNoCase(path, ownFile) == 0 || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool DrawWindow::MayLowerVersion(std::int32_t format)
{
    SKETCH_SETTINGS* settings = GetSettings();
    // Only a lower number asks: from 32 to 24 warns, from 24 to 32 or 32 to 32 does not.
    if (format >= GetFileFormat() || !settings || !settings->warnLowerVersion)
        return true;
    MessageCheckBoxWnd warning(u"",
                               u"Warning:  Saving to a lower file version may affect some of the attributes "
                               u"associated with newer features.",
                               u"Do not show this dialog again");
    warning.Create(instance, Window());
    if (warning.GetResult() != 1) {
        MessageBoxW(Window(), u"File not saved.", u"", MB_OK);
        return false;
    }
    // The check box counts only when the warning was accepted; ticking it and then refusing leaves
    // the warning on.
    if (warning.IsChecked()) {
        settings->warnLowerVersion = 0;
        settings->SaveToRegistry();
    }
    return true;
}
