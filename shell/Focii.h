// The input interface of the drawing cursor: the input router hands it the
// view's pen, key and character input, already in the program's terms.
#pragma once

#include <cstdint>

#include "geometry/Point2D.h"

namespace PointerCode {
constexpr std::int32_t Other = -1;
constexpr std::int32_t Moved = 0;
constexpr std::int32_t Down = 1;
constexpr std::int32_t Up = 2;
} // namespace PointerCode

class FOCII {
public:
    FOCII() = default;
    FOCII(const FOCII&) = default;
    FOCII& operator=(const FOCII&) = default;
    virtual ~FOCII() = default;

    // A pen event at a world point (PointerCode).
    virtual void OnPointer(std::int32_t code, const Point2D& point) = 0;
    // A key command code of the input router.
    virtual void OnCommand(std::uint32_t command) = 0;
    virtual void OnChar(char16_t character) = 0;
    virtual void OnContextMenu(const Point2D& point) = 0;
};
