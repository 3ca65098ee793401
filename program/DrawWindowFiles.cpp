// The view's file building blocks, its Exit command, and what it tells a
// host's control.
#include <iostream>
#include <string>

#include "controllink/ControlMessage.h"
#include "controllink/WindowsMessagingLink.h"
#include "dialogs/MessageCheckBoxWnd.h"
#include "document/SketchSettings.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "program/DrawWindow.h"
#include "shell/SipManager.h"

namespace {

constexpr WORD ExitCommand = 40007;

// A file command whose dialogs are not part of the program yet: it does
// nothing, and says so on the standard error.
void NotAvailable(std::u16string_view what)
{
    std::cerr << "Velumar: " << Utf16ToUtf8(what) << " is not available yet.\n";
}

} // namespace

// Gives 0 except when Exit runs to its end and answers 1. Unknown commands also give 0, without a
// message.
LRESULT DrawWindow::OnFileCommand(std::uint32_t command)
{
    switch (command) {
    case ExitCommand: return Exit();
    case 40003: NotAvailable(u"File New"); return 0;
    case 40004: NotAvailable(u"File Open"); return 0;
    case 40005: NotAvailable(u"File Save"); return 0;
    case 40006: NotAvailable(u"File Save As"); return 0;
    case 40043: NotAvailable(u"File Import"); return 0;
    default: return 0;
    }
}

// Each check can stop the exit with 0 before any notice is sent, so the control hears of the
// closing only once it is settled.
LRESULT DrawWindow::Exit()
{
    if (!CheckAreasClosed())
        return 0;
    bool proceed = true;
    // Both results are needed: Cancel leaves proceed true, while a Yes whose save failed returns
    // IDYES with proceed false. No passes both tests and exits without saving.
    if (AskSave(&proceed) == IDCANCEL || !proceed)
        return 0;
    NotifyControl(ControlNotice::SketchClosed);
    ToRouter(ExitCommand);
    NotifyControl(ControlNotice::ProgramClosing);
    return 1;
}

bool DrawWindow::CheckAreasClosed()
{
    // With no world there is no area to close, so the check passes.
    if (!World() || World()->AreAreasClosed())
        return true;
    MessageBoxW(Window(), u"Close current area(s) before continuing.", u"Invalid Operation.", MB_OK);
    return false;
}

// Returns the button chosen, or IDNO without asking when there is no document or nothing was
// modified. The pointer may be null; it turns false only when the user said Yes and the save did
// not succeed.
std::int32_t DrawWindow::AskSave(bool* proceed)
{
    if (proceed)
        *proceed = true;
    if (!document || !document->IsModified())
        return IDNO;
    const int answer = MessageBoxW(MainWindow(), u"Want to save this file?", u"Save?", MB_YESNOCANCEL);
    if (answer != IDYES)
        return answer;
    // Tries the current path first and falls back to asking for a name.
    const bool saved = SaveFile(document->GetCurrentPath(), true, true);
    if (proceed)
        *proceed = saved;
    return IDYES;
}

// The path is used as given unless showDialog is set, in which case the dialog receives it by
// reference and may replace it.
bool DrawWindow::OpenFile(std::u16string path, bool showDialog)
{
    if (showDialog) {
        SipState state;
        if (sipManager) {
            // The input method is switched before the dialog opens, and only when there is a
            // manager.
            sipManager->SelectNullInputMethod(state);
            sipManager->Show();
        }
        const bool chosen = OpenFileDialog(MainWindow(), path);
        // Comes before the answer is tested, so that a cancelled dialog reaches it too.
        SelectKeypad();
        if (!chosen)
            return false;
    }
    if (!document)
        return false;
    NotifyControl(ControlNotice::SketchClosed);
    const bool opened = document->Open(path) == 1;
    NotifyControl(ControlNotice::SketchOpened);
    if (opened) {
        // The window keeps its old title when the open failed.
        std::u16string title;
        document->BuildTitle(title);
        SetWindowTextW(Window(), title.c_str());
    }
    return opened;
}

// Has two routes: saving under the document's current path, then, if that is not wanted, not
// possible or fails, asking for a name. With askName false the second route is closed and the
// result is false.
bool DrawWindow::SaveFile(std::u16string path, bool saveInPlace, bool askName)
{
    // Starts as the current format and is handed to the dialog by reference, so it may come back
    // changed.
    std::int32_t format = GetFileFormat();
    if (saveInPlace && document && !document->GetCurrentPath().empty() && document->SaveCurrent()) {
        NotifyControl(ControlNotice::SketchSaved);
        return true;
    }
    if (!askName)
        return false;
    SipState state;
    if (sipManager) {
        sipManager->SelectNullInputMethod(state);
        sipManager->Show();
    }
    const bool chosen = SaveFileDialog(MainWindow(), path, format);
    SelectKeypad();
    if (!chosen || !document)
        return false;
    SKETCH_SETTINGS* settings = GetSettings();
    // GetFileFormat still gives the old format here because SetFileFormat runs further down. If
    // the old one is 5, choosing 3 warns, while 5 or 6 does not. Without settings there is no
    // warning.
    if (format < GetFileFormat() && settings && settings->warnLowerVersion) {
        MessageCheckBoxWnd warning(u"",
                                   u"Warning:  Saving to a lower file version may affect some of the attributes "
                                   u"associated with newer features.",
                                   u"Do not show this dialog again");
        warning.Create(instance, Window());
        // Any result but 1 ends the save before the format is changed or the document written.
        if (warning.GetResult() != 1) {
            MessageBoxW(Window(), u"File not saved.", u"", MB_OK);
            return false;
        }
        // The tick counts only when the warning was accepted; it is stored at once, so later saves
        // skip the question.
        if (warning.IsChecked()) {
            settings->warnLowerVersion = 0;
            settings->SaveToRegistry();
        }
    }
    SetFileFormat(format);
    if (document->Save(path) != 1)
        return false;
    // Notice and title follow a successful save only; the title is built afresh because the path
    // may be new.
    NotifyControl(ControlNotice::SketchSaved);
    std::u16string title;
    document->BuildTitle(title);
    SetWindowTextW(Window(), title.c_str());
    return true;
}

bool DrawWindow::OpenFileDialog(HWND, std::u16string&)
{
    NotAvailable(u"The open file dialog");
    return false;
}

bool DrawWindow::SaveFileDialog(HWND, std::u16string&, std::int32_t&)
{
    NotAvailable(u"The save file dialog");
    return false;
}

void DrawWindow::NotifyControl(ControlNotice code)
{
    // Callers need not check for a link themselves: without one the notice is dropped, and link is
    // dereferenced only past this test.
    if (!IsLinkConnected())
        return;
    WindowsMessagingLink transport(*link);
    ControlNoticeMessage notice;
    notice.code = code;
    notice.Send(transport);
}

std::int32_t DrawWindow::Respond(const EventType&)
{
    // The control's requests are not handled yet: each is answered 0.
    return 0;
}
