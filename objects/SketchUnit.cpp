/*
 * Reads the unit code from the settings as it stands, unconverted.
 */
#include "objects/SketchUnit.h"

#include "document/SketchSettings.h"

std::int32_t SketchCurrentUnit(const SKETCH_SETTINGS& settings)
{
    return settings.currentUnit;
}
