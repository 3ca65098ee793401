// The view's first-idle steps and its timers: tap-and-hold, and the opening
// and cancelling of the area-definition sheet.
#include "data/SketchSettings.h"
#include "dialogs/StartupFormat.h"
#include "platform/dialog.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "shell/UserInterface.h"
#include "views/DrawWindow.h"
#include "windowframework/ProgramKey.h"

namespace {

// Whether the program runs for the first time: no key, or no "RunOnce" in
// it, which is then made.
bool FirstRun()
{
    const ProgramKey key(KEY_ALL_ACCESS);
    if (!key)
        return true;
    if (RegQueryValueExW(key.Get(), u"RunOnce", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        return false;
    const DWORD zero = 0;
    RegSetValueExW(key.Get(), u"RunOnce", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof(zero));
    return true;
}

} // namespace

void DrawWindow::StartFirstIdle()
{
    // The document is made with the window, so it is there by now or it
    // could not be made: there is nothing to wait for.
    if (!document)
        return;
    AutoConnectMeter();
    AskDefaultFormatOnFirstRun();
    areaSheet.SetReady();
}

void DrawWindow::AutoConnectMeter()
{
    const SKETCH_SETTINGS* settings = GetSettings();
    if (!meter || meter->IsConnected() || !settings || !settings->distoInput || meterConnectTried)
        return;
    meterConnectTried = true;
    WarnAndConnectMeter();
}

void DrawWindow::AskDefaultFormatOnFirstRun()
{
    SKETCH_SETTINGS* settings = GetSettings();
    if (!settings || !FirstRun())
        return;
    if (MessageBoxW(Window(), u"Save files in Vorn v3.1 and higher file format?", u"Default file format", MB_YESNO)
        == IDYES) {
        settings->defaultSaveFormat = 1;
        document->SetFormatCode(32);
        return;
    }
    StartupFormat question(settings);
    question.Create(instance, MainWindow());
    if (document->GetCurrentPath().empty())
        document->SetFormatCode(settings->defaultSaveFormat == 1 ? 32 : 24);
}

void DrawWindow::DefineAreaForNewSketch()
{
    const SKETCH_SETTINGS* settings = GetSettings();
    if (!suppressDefineArea && settings && settings->defineAreaOnCreation)
        RequestDefineArea();
}

void DrawWindow::OnTimer(UINT_PTR id, bool inLoop)
{
    switch (id) {
    case HoldTimer: OnHoldTimer(); break;
    case DefineTimer: areaSheet.OnDefineTimer(inLoop); break;
    case CancelTimer: areaSheet.OnCancelTimer(); break;
    default: break;
    }
}

void DrawWindow::StartTimer(UINT_PTR id, UINT periodMs)
{
    SetTimer(Window(), id, periodMs, nullptr);
}

void DrawWindow::StopTimer(UINT_PTR id)
{
    KillTimer(Window(), id);
}

bool DrawWindow::IsSheetOpen()
{
    return document && document->IsDefineAreaOpen();
}

void DrawWindow::PostDefineCommand()
{
    PostMessageW(Window(), WM_COMMAND, DefineAreaCommand, 0);
}

void DrawWindow::AskSheetToCancel()
{
    if (document)
        document->NotifyDefineArea();
}

void DrawWindow::ActivateSheet()
{
    if (USERINTERFACE* ui = Ui())
        ui->ActivateDefineAreaDialog();
}
