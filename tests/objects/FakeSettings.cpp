// The settings record's unit for tests, before the settings step exists.
#include "objects/SketchUnit.h"
#include "tests/objects/ObjectFakes.h"

std::int32_t SketchCurrentUnit(const SKETCH_SETTINGS& settings)
{
    return settings.currentUnit;
}
