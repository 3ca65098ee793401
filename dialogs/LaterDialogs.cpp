// Nothing here opens yet: see LaterDialogs.h.
#include "dialogs/LaterDialogs.h"

#include "formats/DesktopBlock.h"

bool RunPreferencesSheet(HINSTANCE, HWND, ComponentBlock*)
{
    return false;
}

void RunSelectionSheet(HINSTANCE, HWND, ComponentBlock*, LLIST*) {}

bool RunChoosePage(HINSTANCE, HWND, ComponentBlock*)
{
    return false;
}

void RunCalculations(HINSTANCE, HWND, ComponentBlock*) {}

TextLibraryChoice RunTextLibrary(HINSTANCE, HWND, ComponentBlock*)
{
    return {};
}

AREA_CONTAINER* RunChooseArea(HINSTANCE, HWND, ComponentBlock*)
{
    return nullptr;
}

bool ReopenAreaOutline(OBJECT_EDITOR&)
{
    return false;
}

std::int32_t RunPageProperties(HINSTANCE, HWND, ComponentBlock*)
{
    return 0;
}

std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbols(HINSTANCE, HWND, ComponentBlock*)
{
    return nullptr;
}

bool RunNameListEditor(HINSTANCE, HWND, std::vector<std::u16string>&, const std::u16string&)
{
    return false;
}
