// What an owner does with the text and place of its text labels: the
// dimension, size and name labels of lines, rectangles and areas. The text
// label class implements it next to LabelLink.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/Point2D.h"

class LabelText {
public:
    virtual ~LabelText() = default;

    // The measure as the document formats dimensions, then the suffix.
    virtual void SetMeasureText(double value) = 0;
    virtual void SetLabelText(const std::u16string& text) = 0;
    // Parallel to the segment p-q, hung under its midpoint.
    virtual void PlaceAlongSegment(Point2D p, Point2D q) = 0;
    // Parallel to the chord, hung under the arc's midpoint.
    virtual void PlaceAlongArc(const ArcRecord& arc) = 0;
    virtual void CentreInRect(const WorldRect& rect) = 0;
    // Draw in the owner's colour (red, green, blue) instead of the font's.
    virtual void SetOwnerColour(bool use, std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    // The anchor of the label's text.
    virtual Point2D GetAnchor() const = 0;
    virtual void SetAnchor(Point2D anchor) = 0;
};
