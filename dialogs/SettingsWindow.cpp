/*
 * Builds the Preferences pages over one shared working copy and, after the run, carries what was
 * accepted into the document. The constructor fills the copy from the document's settings, or with
 * defaults, and hands the same pointer to each page. Open runs the sheet and then asks two pages
 * whether they were applied: one decides the commit, the other the meter's connection. The commit
 * has to come first, because the meter's port is read from the document's settings and not from
 * the copy.
 */
#include "dialogs/SettingsWindow.h"

#include <string>

#include "data/AreaAttributeMap.h"
#include "dialogs/BluetoothWarningWnd.h"
#include "dialogs/SettingsAnnotation.h"
#include "dialogs/SettingsBehavior.h"
#include "dialogs/SettingsDrawing.h"
#include "dialogs/SettingsFile.h"
#include "dialogs/SettingsInput.h"
#include "dialogs/SettingsLinesArcs.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/dialog.h"
#include "platform/shell.h"
#include "shell/UserInterface.h"

SettingsWindow::SettingsWindow(ComponentBlock* components, LPCWSTR caption)
    : FullScreenSheet(caption), components(components), workingCopy(std::make_unique<SKETCH_SETTINGS>())
{
    documentSettings = DocumentSettings(components);
    if (documentSettings)
        workingCopy->Assign(*documentSettings);
    else
        workingCopy->SetDefaults();
    SKETCH_SETTINGS* copy = workingCopy.get();
    drawing = new SettingsDrawing(copy, 0, u"Draw");
    drawing->SetCurrentUnitEnabled(!DocumentHasAreas());
    input = new SettingsInput(copy, 4, u"Input");
    AddPage(drawing);
    AddPage(new SettingsAnnotation(copy, 1, u"Annotate", components));
    AddPage(new SettingsLinesArcs(copy, 2, u"Free Form"));
    AddPage(new SettingsBehavior(copy, 3, u"Behavior"));
    AddPage(input);
    AddPage(new SettingsFile(copy, 5, u"File"));
}

SettingsWindow::~SettingsWindow()
{
    // The destructor's body runs before the members are destroyed, so the working copy the pages
    // point to still exists here.
    DeletePages();
}

// The Draw page is the first shown, so it hears of every OK; the Input page
// only when the user looked at it.
std::int32_t SettingsWindow::Open(HWND parent)
{
    const std::int32_t result = FullScreenSheet::Open(parent);
    if (drawing->WasApplied())
        Commit();
    if (input->WasApplied())
        ReconnectMeter();
    return result;
}

void SettingsWindow::Commit()
{
    if (!documentSettings)
        return;
    committed = true;
    documentSettings->Assign(*workingCopy);
    WorldMembers* members = components->world->Members();
    OBJECT_HOLDER* holder = components->world->Holder();
    if (holder)
        holder->UpdateMarkers();
    // The map is switched as a whole before the holder applies the attributes to the areas.
    if (members->areaAttributes) {
        if (documentSettings->perDeviceAreaDisplay)
            members->areaAttributes->SetAllEnabled();
        else
            members->areaAttributes->SetAllDisabled();
    }
    if (holder)
        holder->ApplyAreaAttributes();
}

// A meter already on the chosen port stays connected; any other connection
// is made anew once the user confirmed that Bluetooth is on.
void SettingsWindow::ReconnectMeter()
{
    USERINTERFACE* ui = components ? components->userInterface : nullptr;
    if (!ui || !documentSettings)
        return;
    DistoDevice& meter = ui->GetMeter();
    const SKETCH_SETTINGS& record = *documentSettings;
    if (!record.distoInput) {
        if (meter.IsConnected())
            meter.Disconnect();
        return;
    }
    // The number indexes PortNames, so one outside 0 to PortCount - 1 stops here and leaves an
    // existing connection as it is.
    if (record.comPort < 0 || record.comPort >= SettingsInput::PortCount)
        return;
    const std::u16string port = SettingsInput::PortNames[record.comPort];
    if (meter.IsConnected() && meter.GetPortName() == port)
        return;
    // The old connection goes before the question is asked; if the user cancels, the meter stays
    // disconnected.
    if (meter.IsConnected())
        meter.Disconnect();
    BluetoothWarningWnd warning;
    warning.Create(instance, FindWindowW(nullptr, caption));
    if (warning.GetResult() == IDOK)
        meter.Connect(port);
}

// The holder fills a temporary list that is only counted. A missing block, world or holder counts
// as no areas.
bool SettingsWindow::DocumentHasAreas() const
{
    OBJECT_HOLDER* holder = components && components->world ? components->world->Holder() : nullptr;
    if (!holder)
        return false;
    LLIST areas;
    holder->ListAreas(areas);
    return areas.Count() != 0;
}
