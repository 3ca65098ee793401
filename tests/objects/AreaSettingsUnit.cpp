// The settings record's unit, as the document root reads it.
#include "document/SketchSettings.h"
#include "objects/SketchUnit.h"

std::int32_t SketchCurrentUnit(const SKETCH_SETTINGS& settings)
{
    return settings.currentUnit;
}
