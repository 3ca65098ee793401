/*
 * Each function builds its dialog on the stack around the caller's record, stays in Create until
 * the window has closed, and reads the result before the dialog object goes.
 */
#include "dialogs/EditorDialogs.h"

#include "dialogs/ArcSolveWnd.h"
#include "dialogs/TurnWnd.h"

std::int32_t RunArcSolveDialog(HINSTANCE instance, HWND owner, ArcSolveData& data, DistoDevice* meter)
{
    ArcSolveWnd dialog(&data, u"Arc Properties");
    dialog.SetDistoDevice(meter);
    dialog.Create(instance, owner);
    return dialog.GetResult();
}

std::int32_t RunTurnDialog(HINSTANCE instance, HWND owner, TurnRecord& record, const SKETCH_SETTINGS& settings)
{
    TurnWnd dialog(&record, settings, u"Turn");
    dialog.Create(instance, owner);
    return dialog.GetResult();
}
