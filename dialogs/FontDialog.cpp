// Nothing opens yet: see FontDialog.h.
#include "dialogs/FontDialog.h"

bool RunFontDialog(HINSTANCE, HWND, ComponentBlock*, FontRecord&)
{
    return false;
}
