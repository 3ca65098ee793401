/*
 * Runs the Text Library and Symbols dialogs for the drawing view and passes other dialog kinds to
 * the base router. Attach must come first, since it supplies the block and instance that both
 * dialogs are given.
 */
#include "program/ProgramUserInterface.h"

#include <string>

#include "dialogs/LibraryDialogs.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "formats/DesktopBlock.h"
#include "objects/ComponentBlock.h"

void ProgramUserInterface::Attach(ComponentBlock* block, HINSTANCE moduleInstance, HWND view, HWND menuBar)
{
    components = block;
    instance = moduleInstance;
    USERINTERFACE::Attach(block, moduleInstance, view, menuBar);
}

HWND ProgramUserInterface::Owner() const
{
    // Null when no view is attached, so the dialogs then get no owner.
    return GetViewWindow() ? GetParent(GetViewWindow()) : nullptr;
}

std::int32_t ProgramUserInterface::RunSketchDialog(std::int32_t kind)
{
    if (kind != SketchDialog::TextLibrary)
        return USERINTERFACE::RunSketchDialog(kind);
    std::u16string text;
    FontRecord style{};
    // A dialog that was not accepted starts no text; the result is 0 either way.
    if (!RunTextLibraryDialog(instance, Owner(), components, text, style))
        return 0;
    // The dialog's loop may have replaced the document's controller.
    WORLD* world = components ? components->world : nullptr;
    // Looked up only now, after the dialog has ended; a missing block, world or controller drops
    // the text.
    if (CONTROL_SELECTOR* controller = world ? world->Members()->controller : nullptr)
        controller->StartText(text, style);
    return 0;
}

std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> ProgramUserInterface::RunSymbolsDialog()
{
    return RunSymbolsBrowser(instance, Owner(), components);
}
