/*
 * Turns numbers into text in three steps: round with RoundHalfAway, print with a fixed number of
 * decimals, then cut trailing zeros. Rounding before printing lets the project's own rule for
 * halves decide the digits, not the printing; only the default mode leaves that to the format.
 */
#include "geometry/MeasureText.h"

#include <cmath>

#include "geometry/Numeric.h"
#include "platform/strings.h"

namespace {

// Rounding can leave -0.0, and printing rounds tiny negatives to zero
// digits: neither should read "-0".
void DropNegativeZeroSign(std::u16string& text)
{
    if (text.empty() || text[0] != u'-')
        return;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // A digit other than zero means the value is truly negative: "-0.00" loses its sign,
        // "-0.50" keeps it.
        if (text[i] != u'0' && text[i] != u'.')
            return;
    }
    text.erase(0, 1);
}

std::u16string FixedText(double value, std::int32_t decimals)
{
    std::u16string text = FormatText(u"%.*f", static_cast<int>(decimals), value);
    DropNegativeZeroSign(text);
    return text;
}

} // namespace

std::u16string FormatByRoundingMode(std::int32_t roundingMode, double x)
{
    std::u16string text;
    switch (roundingMode) {
    case ROUND_WHOLE:
        text = FixedText(RoundHalfAway(x), 0);
        break;
    case ROUND_HALF:
        // Scaling makes the wanted step a whole number: 2.3 becomes 4.6, rounds to 5 and gives
        // 2.5.
        text = FixedText(RoundHalfAway(x * 2) * 0.5, 1);
        break;
    case ROUND_QUARTER:
        text = FixedText(RoundHalfAway(x * 4) * 0.25, 2);
        break;
    case ROUND_TENTH:
        text = FixedText(RoundHalfAway(x * 10) / 10, 1);
        break;
    default:
        text = FixedText(x, 6); // "%f"
        break;
    }
    TrimTrailingZeros(text);
    return text;
}

std::u16string FormatMeasure(double x, std::int32_t decimalPlaces, bool stripTrailingZeros)
{
    const std::int32_t decimals = decimalPlaces == 0 ? 1 : decimalPlaces;
    const double s = std::pow(10.0, decimals);
    // A negative value that rounds to zero keeps its sign ("-0.00"), as
    // dimensions always printed it.
    std::u16string text = FormatText(u"%.*f", static_cast<int>(decimals), RoundHalfAway(s * x) / s);
    if (stripTrailingZeros)
        TrimTrailingZeros(text);
    return text;
}

void TrimTrailingZeros(std::u16string& text)
{
    const std::size_t point = text.rfind(u'.');
    // Without a point the zeros belong to the whole number, so "100" stays as it is.
    if (point == std::u16string::npos)
        return;
    const std::size_t lastKept = text.find_last_not_of(u'0');
    // "5.00" loses its point too and becomes "5", while "2.50" becomes "2.5".
    if (lastKept == point)
        text.erase(point);
    else if (lastKept + 1 < text.size())
        text.erase(lastKept + 1);
}
