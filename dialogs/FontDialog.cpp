/*
 * Lets the dialog edit a copy of the caller's font and writes that copy back only when it was
 * applied.
 */
#include "dialogs/FontDialog.h"

#include "dialogs/EditFont.h"

bool RunFontDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, FontRecord& font)
{
    FontRecord edited = font;
    bool applied = false;
    {
        FontWindow dialog(&edited, block, 0, u"Font");
        dialog.Create(instance, owner);
        applied = dialog.WasApplied();
    }
    if (!applied)
        return false;
    edited.escapement = font.escapement;
    font = edited;
    return true;
}
