// Number texts of dimensions and meter distances. The settings record
// supplies the preferences (rounding mode, decimal places, strip trailing
// zeros); these functions take them as arguments so that they need nothing
// of the document. Texts use "." as the decimal point whatever the locale,
// and a value that rounds to zero never shows a minus sign.
#pragma once

#include <cstdint>
#include <string>

// Rounding modes of the meter input.
enum RoundingMode : std::int32_t {
    ROUND_NONE = 0,
    ROUND_WHOLE = 1,
    ROUND_HALF = 2,
    ROUND_QUARTER = 3,
    ROUND_TENTH = 4,
};

// x rounded as the mode says (any unknown mode prints six decimals), with
// trailing zeros always removed: the text typed for a meter distance.
std::u16string FormatByRoundingMode(std::int32_t roundingMode, double x);

// x with the given decimal places (0 is taken as 1, the settings record's
// own repair), trailing zeros removed when asked: the text of every dimension.
std::u16string FormatMeasure(double x, std::int32_t decimalPlaces, bool stripTrailingZeros);

// Removes the zeros after the last ".", and the "." when only zeros follow it.
void TrimTrailingZeros(std::u16string& text);
