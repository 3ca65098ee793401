// The dialogs the editors and the base tool open on the side being drawn,
// each run modally over owner on the caller's record. They return 1 when
// the user ended the dialog with OK (the record then holds the choice) and
// 0 otherwise (the record as it was). The input router's hooks of the same
// names run them in the program.
#pragma once

#include <cstdint>

#include "data/SketchSettings.h"
#include "distometer/DistoDevice.h"
#include "editing/ArcSolveData.h"
#include "editing/TurnRecord.h"
#include "platform/types.h"

// Arc Properties; while it is open the meter's readings (when a meter is
// given) fill it and the meter's keys are silenced.
std::int32_t RunArcSolveDialog(HINSTANCE instance, HWND owner, ArcSolveData& data, DistoDevice* meter);
// Turn; the distance is shown with the settings' decimal places.
std::int32_t RunTurnDialog(HINSTANCE instance, HWND owner, TurnRecord& record, const SKETCH_SETTINGS& settings);
