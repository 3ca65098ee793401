// The view's commands: the frame's menus, the command buttons and the
// keys' commands.
#include <algorithm>
#include <array>

#include "data/SketchSettings.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/BluetoothWarningWnd.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "keypadcore/KeypadSelection.h"
#include "platform/dialog.h"
#include "shell/SipManager.h"
#include "shell/UserInterface.h"
#include "views/DrawWindow.h"

namespace {

namespace Command {
// Takes the view's WM_COMMAND messages and does the work here, hands them to the document through
// ToRouter, or leaves them to DefWindowProcW. OnCommand sorts by id: file commands first, then the
// router's ranges, then the commands handled in its two switches. Several buttons only send a
// second WM_COMMAND, so they end in the same code as the command they stand for. The on/off
// buttons keep their value in two places, the saved settings and the input state given to the
// command bar; Toggle, ToggleLaser and RunPreferences bring the two into step.
constexpr WORD About = 40002;
constexpr WORD New = 40003;
constexpr WORD Exit = 40007;
constexpr WORD Preferences = 40009;
constexpr WORD ObjectProperties = 40012;
constexpr WORD FreeForm = 40025;
constexpr WORD DefineArea = 40026;
constexpr WORD ZoomIn = 40031;
constexpr WORD ZoomOut = 40032;
constexpr WORD UnZoom = 40034;
constexpr WORD Import = 40043;
constexpr WORD ZoomButton = 41118;
constexpr WORD FreeFormButton = 41119;
constexpr WORD AutoShadeButton = 41121;
constexpr WORD SettingsButton = 41122;
constexpr WORD LaserButton = 41123;
constexpr WORD ZoomInButton = 41124;
constexpr WORD ZoomOutButton = 41125;
constexpr WORD StylusButton = 45141;
constexpr WORD TextMarkersButton = 45146;
constexpr WORD SymbolMarkersButton = 45147;
constexpr WORD PreviousPage = 45148;
constexpr WORD NextPage = 45149;
} // namespace Command

// The commands the view hands to the input router as they are.
bool GoesToRouter(WORD id)
{
    // The gaps count: 40009 (Preferences) and 40043 (Import) are left out, as the view does more
    // for them than pass them on. An id added to a range here no longer reaches the switches in
    // OnCommand.
    return (id >= 40010 && id <= 40017) || (id >= 40019 && id <= 40028) || (id >= 40030 && id <= 40042) ||
           id == 40044 || id == 45142 || id == 45143;
}

// New to Exit spans 40003 to 40007, which takes in the three ids between them; Import lies apart
// at 40043 and needs its own test.
bool IsFileCommand(WORD id) { return (id >= Command::New && id <= Command::Exit) || id == Command::Import; }

// Indexed from 0, so index 2 is COM3:. PortName clamps to this array's bounds, and its limit of 8
// has to change with the array's size.
constexpr std::array<const char16_t*, 9> PortNames{u"COM1:", u"COM2:", u"COM3:", u"COM4:", u"COM5:",
                                                  u"COM6:", u"COM7:", u"COM8:", u"COM9:"};

// Turns the setting and its input-state value to 1 from 0, else to 0; the
// setting is saved at once. The new value.
template <typename Field>
std::int32_t Toggle(SKETCH_SETTINGS& settings, Field SettingsRecord::*setting, USERINTERFACE& ui,
                    std::int32_t InputState::*value)
{
    // GetState gives a copy to work on: the changed value counts only once SetCommandBarState
    // hands the whole state back.
    InputState state = ui.GetState();
    // The input state decides, not the setting. If the two differ, say state 1 and setting 0, both
    // end up 0.
    const std::int32_t now = state.*value == 0 ? 1 : 0;
    settings.*setting = static_cast<Field>(now);
    settings.SaveToRegistry();
    state.*value = now;
    ui.SetCommandBarState(state);
    return now;
}

} // namespace

LRESULT DrawWindow::OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam);
    if (IsFileCommand(id))
        return OnFileCommand(id);
    if (GoesToRouter(id)) {
        // DefineArea (40026) is the one routed command with a second step: the area sheet is told
        // after the router has had it.
        ToRouter(id);
        if (id == Command::DefineArea)
            areaSheet.OnDefineCommand();
        return 0;
    }
    USERINTERFACE* ui = Ui();
    SKETCH_SETTINGS* settings = GetSettings();
    switch (id) {
    case Command::About: {
        AboutWindow about;
        about.Create(instance, MainWindow());
        return 0;
    }
    case Command::Preferences: RunPreferences(); return 0;
    case Command::ZoomButton: ToggleZoom(); return 0;
    case Command::FreeFormButton: SendMessageW(hwnd, WM_COMMAND, Command::FreeForm, 0); return 0;
    case Command::SettingsButton: {
        ToolController* controller = Members() ? Members()->controller : nullptr;
        // With more than one editor on the controller's stack the button opens the properties of
        // the object, otherwise the preferences. Without members or a controller it is the
        // preferences too.
        const bool editing = controller && controller->GetEditorDepth() > 1;
        SendMessageW(hwnd, WM_COMMAND, editing ? Command::ObjectProperties : Command::Preferences, 0);
        return 0;
    }
    case Command::LaserButton: ToggleLaser(); return 0;
    case Command::ZoomInButton: SendMessageW(hwnd, WM_COMMAND, Command::ZoomIn, 0); return 0;
    case Command::ZoomOutButton: SendMessageW(hwnd, WM_COMMAND, Command::ZoomOut, 0); return 0;
    case Command::PreviousPage: PreviousPage(); return 0;
    case Command::NextPage: NextPage(); return 0;
    default: break;
    }
    // The commands above do without these two pointers or check them on their own. Those below
    // dereference both, so a new case that needs them belongs after this test.
    if (!ui || !settings)
        return DefWindowProcW(hwnd, WM_COMMAND, wParam, lParam);
    switch (id) {
    case Command::AutoShadeButton:
        Toggle(*settings, &SettingsRecord::autoShadeArea, *ui, &InputState::autoShade);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case Command::StylusButton:
        Toggle(*settings, &SettingsRecord::stylusDrawingInput, *ui, &InputState::stylusInput);
        return 0;
    case Command::TextMarkersButton:
        Toggle(*settings, &SettingsRecord::showTextMarkers, *ui, &InputState::textMarkers);
        if (OBJECT_HOLDER* holder = Holder())
            holder->UpdateMarkers();
        return 0;
    case Command::SymbolMarkersButton:
        Toggle(*settings, &SettingsRecord::hideSymbolMarkers, *ui, &InputState::symbolMarkersHidden);
        if (WORLDSCREEN* screen = Screen())
            screen->Redraw();
        return 0;
    default: return DefWindowProcW(hwnd, WM_COMMAND, wParam, lParam);
    }
}

// Without a document the command is dropped silently; callers get no sign of it.
void DrawWindow::ToRouter(std::uint32_t command)
{
    if (document)
        document->PostCommand(WM_COMMAND, command, 0);
}

void DrawWindow::SetInputValue(std::int32_t InputState::*value, std::int32_t to)
{
    USERINTERFACE* ui = Ui();
    if (!ui)
        return;
    // Reads the state anew on each call and changes one field, so that several calls in a row, as
    // in RunPreferences, keep one another's values.
    InputState state = ui->GetState();
    state.*value = to;
    ui->SetCommandBarState(state);
}

void DrawWindow::RunPreferences()
{
    // The router's part comes first; the settings are read after it, so that the input state below
    // is set from what the preferences left behind.
    ToRouter(Command::Preferences);
    SelectKeypad();
    if (sipManager)
        sipManager->Show();
    const SKETCH_SETTINGS* settings = GetSettings();
    if (!settings)
        return;
    SetInputValue(&InputState::laserInput, settings->distoInput ? 1 : 0);
    SetInputValue(&InputState::stylusInput, settings->stylusDrawingInput ? 1 : 0);
    SetInputValue(&InputState::textMarkers, settings->showTextMarkers ? 1 : 0);
    SetInputValue(&InputState::symbolMarkersHidden, settings->hideSymbolMarkers ? 1 : 0);
    SetInputValue(&InputState::autoShade, settings->autoShadeArea ? 1 : 0);
    if (document->GetCurrentPath().empty())
        FollowDefaultSaveFormat();
}

void DrawWindow::ToggleZoom()
{
    USERINTERFACE* ui = Ui();
    if (!ui)
        return;
    // Read before the command is sent, so that both the command and the new flag follow from the
    // same old value: zoomed 1 sends UnZoom and ends at 0.
    const bool zoomed = ui->GetState().zoomed != 0;
    SendMessageW(Window(), WM_COMMAND, zoomed ? Command::UnZoom : Command::ZoomIn, 0);
    SetInputValue(&InputState::zoomed, zoomed ? 0 : 1);
}

void DrawWindow::PreviousPage()
{
    OBJECT_HOLDER* holder = Holder();
    if (!holder)
        return;
    const std::int32_t page = holder->GetCurrentPage();
    // Pages count from 1. From page 3 this goes to page 2; on page 1 there is none before, and a
    // new one is put in at position 1 if the user agrees.
    if (page != 1)
        holder->SetCurrentPage(page - 1);
    else if (MessageBoxW(Window(), u"Do you wish to insert a page?", u"Velumar", MB_YESNO) == IDYES)
        holder->InsertPage(1);
}

void DrawWindow::NextPage()
{
    OBJECT_HOLDER* holder = Holder();
    if (!holder)
        return;
    const std::int32_t page = holder->GetCurrentPage();
    // The last page's number equals the page count. On page 4 of 4 the user is asked, and the
    // number that AppendPage returns becomes the current page.
    if (page != holder->GetPageCount())
        holder->SetCurrentPage(page + 1);
    else if (MessageBoxW(Window(), u"Do you wish to add a page?", u"Velumar", MB_YESNO) == IDYES)
        holder->SetCurrentPage(holder->AppendPage());
}

std::u16string DrawWindow::PortName() const
{
    const SKETCH_SETTINGS* settings = GetSettings();
    // The setting is an index from 0 to 8, not a port number: 2 gives COM3:, -1 gives COM1: and 12
    // gives COM9:. Without settings it is COM1:.
    const std::int32_t port = settings ? std::clamp(settings->comPort, 0, 8) : 0;
    return PortNames[static_cast<std::size_t>(port)];
}

bool DrawWindow::WarnAndConnectMeter()
{
    BluetoothWarningWnd warning;
    warning.Create(instance, Window());
    // Connects only after the warning was answered with OK; a refusal, a missing meter and a
    // failed connection all give false.
    return warning.GetResult() == IDOK && meter && meter->Connect(PortName());
}

void DrawWindow::ToggleLaser()
{
    USERINTERFACE* ui = Ui();
    SKETCH_SETTINGS* settings = GetSettings();
    if (!ui || !settings || !meter)
        return;
    if (ui->GetState().laserInput == 0) {
        settings->distoInput = 1;
        settings->SaveToRegistry();
        // A meter already connected on the chosen port is left alone, without a warning. One
        // connected on another port is disconnected first, as the port setting may have changed
        // since.
        if (!meter->IsConnected() || meter->GetPortName() != PortName()) {
            if (meter->IsConnected())
                meter->Disconnect();
            WarnAndConnectMeter();
            SelectKeypad();
            if (sipManager)
                sipManager->Show();
        }
        SetInputValue(&InputState::laserInput, 1);
    } else {
        settings->distoInput = 0;
        settings->SaveToRegistry();
        if (meter->IsConnected())
            meter->Disconnect();
        SetInputValue(&InputState::laserInput, 0);
    }
}

// The counterpart of LeaveKeypad, called after each file dialog whether or not a file was chosen.
// It does not call Show; callers that need the panel shown do so afterwards.
void DrawWindow::SelectKeypad()
{
    if (!sipManager)
        return;
    SipState state;
    sipManager->SelectInputMethod(state, CLSID_Panel);
}
