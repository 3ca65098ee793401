// The next side of an outline as a distance and a turn, as the editors and
// the base tool hand it to the Turn dialog, edited in place.
#pragma once

#include <cstdint>

struct TurnRecord {
    double length = 0;     // in the units the editor shows
    std::int32_t turn = 0; // +1 left, -1 right, 0 none yet (shown as left)
    double angle = 90;     // deflection in degrees, 0 to 180
};
