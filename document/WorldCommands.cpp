// The document-level commands of the main menu.
#include "document/World.h"

#include "data/DocumentMessages.h"
#include "data/SketchSettings.h"
#include "shell/ToolController.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

constexpr std::int32_t StackCommandSettingsSheet = 1;

} // namespace

// Cases that break share the redraw at the end; those that return leave any redrawing to the
// method they called. An unknown code changes nothing and redraws nothing.
void WORLD::Receive(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t code, std::int32_t /*d*/)
{
    USERINTERFACE* ui = Ui();
    WORLDSCREEN* screen = Screen();
    switch (code) {
    case WorldCommand::New:
        NewDocument();
        return;
    case WorldCommand::Preferences:
        if (ui)
            ui->RunSettingsDialog(nullptr, SettingsDialog::Preferences);
        break;
    case WorldCommand::ObjectProperties:
        ObjectProperties();
        break;
    case WorldCommand::ZoomIn:
    case WorldCommand::ZoomOut:
        Zoom(code == WorldCommand::ZoomIn);
        return;
    case WorldCommand::UnZoom:
        if (screen)
            screen->ResetZoom();
        break;
    case WorldCommand::ZoomCenter:
        if (screen)
            screen->CenterOnFrame();
        break;
    case WorldCommand::ShowAll:
        ShowAll();
        break;
    case WorldCommand::CenterDrawing:
        CenterDrawing();
        break;
    // The shared redraw below is the whole command.
    case WorldCommand::Refresh:
        break;
    case WorldCommand::Page:
        OpenPageDialog();
        return;
    case WorldCommand::Calculations:
        if (ui)
            ui->RunSketchDialog(SketchDialog::Calculations);
        break;
    default:
        return;
    }
    Redraw();
}

bool WORLD::OnlyBaseTool() const
{
    // Depth 1 is the base tool alone. Without a controller the answer is false too, so callers
    // test the controller first to tell the two apart.
    return members_.controller && members_.controller->GetEditorDepth() == 1;
}

void WORLD::ObjectProperties()
{
    if (!members_.controller)
        return;
    if (OnlyBaseTool())
        ShowDocumentMessage({u"Please select an object to edit.", u"Notice", MessageButtons::Ok, false});
    else
        members_.controller->StackCommand(StackCommandSettingsSheet);
}

void WORLD::Zoom(bool in)
{
    WORLDSCREEN* screen = Screen();
    if (!Ui() || !screen || !members_.settings)
        return;
    // With a factor of 2, zooming in passes 2 and zooming out 0.5. Only zooming in also centres
    // the view on the drawing location, and only when the controller has one.
    const double factor = members_.settings->zoomFactor;
    if (in) {
        screen->ZoomBy(factor);
        if (const Point2D* location = members_.controller ? members_.controller->GetLocation() : nullptr)
            screen->SetViewCenter(*location);
    } else {
        screen->ZoomBy(1.0 / factor);
    }
    screen->Redraw();
}

void WORLD::OpenPageDialog()
{
    USERINTERFACE* ui = Ui();
    if (!ui || !members_.controller)
        return;
    // The dialog opens only while no other tool is stacked on the base one; otherwise the
    // controller shows its busy notice and the screen is not redrawn.
    if (OnlyBaseTool()) {
        ui->RunSketchDialog(SketchDialog::Page);
        Redraw();
    } else {
        members_.controller->ShowBusyNotice();
    }
}
