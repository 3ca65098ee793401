// Label texts on their way between a drawing object and a desktop page:
// keyed by the label's kind (for an outline's sides, by the side's index).
#pragma once

#include <cstdint>
#include <map>

#include "formats/DesktopText.h"

using DesktopLabelMap = std::map<std::int32_t, VNF_TEXT_OBJECT>;
