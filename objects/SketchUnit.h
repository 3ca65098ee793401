// The unit code of the open sketch, read from the settings record.
#pragma once

#include <cstdint>

class SKETCH_SETTINGS;

std::int32_t SketchCurrentUnit(const SKETCH_SETTINGS& settings);
