/*
 * Provides the helpers that keep the fixed-size definition record well formed: bounded text
 * fields, the default font, clearing, the sign flags and the pixel width. They work on the record
 * or value passed in and share no state.
 */
#include "data/AreaDefinition.h"

#include <cmath>
#include <cstring>
#include <limits>

void SetDefinitionText(char16_t (&field)[AreaDefinition::TextUnits], std::u16string_view text)
{
    std::size_t i = 0;
    // Stops at 31 units or at a zero inside the text, whichever comes first; a text of 40 units
    // loses its last 9.
    for (; i + 1 < AreaDefinition::TextUnits && i < text.size() && text[i]; ++i)
        field[i] = text[i];
    // Zeroing the whole rest matters because the record is stored byte for byte, and parts of a
    // longer earlier text would be stored too.
    for (; i < AreaDefinition::TextUnits; ++i)
        field[i] = 0;
}

std::u16string DefinitionText(const char16_t (&field)[AreaDefinition::TextUnits])
{
    std::size_t length = 0;
    while (length < AreaDefinition::TextUnits && field[length])
        ++length;
    return std::u16string(field, length);
}

FontRecord DefaultLabelFont()
{
    FontRecord font;
    font.height = -11;
    font.weight = 400;
    font.SetFaceName(u"Tahoma");
    return font;
}

void ClearConvertedFields(AreaDefinition& definition)
{
    std::memset(static_cast<void*>(&definition), 0, AreaDefinition::ConvertedBytes);
}

void ApplyShading(AreaDefinition& definition, std::uint8_t shading)
{
    switch (shading) {
    case 0:
        definition.positive = 0;
        definition.autoSubtract = 0;
        break;
    case 1:
        definition.positive = 1;
        definition.autoSubtract = 0;
        break;
    case 2:
        definition.positive = 1;
        definition.autoSubtract = 1;
        break;
    default:
        break;
    }
}

std::uint8_t ShadingOf(const AreaDefinition& definition)
{
    // Tested first, so a record with autoSubtract set gives 2 even when positive is 0.
    if (definition.autoSubtract)
        return 2;
    return definition.positive ? 1 : 0;
}

std::int32_t LineWidthToPixels(double lineWidth)
{
    const double product = lineWidth * 6.0;
    // A width from a file may be anything; keep the conversion defined.
    if (!std::isfinite(product))
        return 0;
    // One below the largest value, which leaves room for the rounding step. Clamping must precede
    // the cast, as converting an out-of-range double is undefined.
    constexpr double limit = std::numeric_limits<std::int32_t>::max() - 1;
    if (product >= limit)
        return static_cast<std::int32_t>(limit);
    if (product <= -limit)
        return static_cast<std::int32_t>(-limit);
    // The cast drops the fraction towards zero and the steps below round it: 0.25 gives 1.5, then
    // 1, then 2, while 0.4 gives 2.4 and stays 2.
    std::int32_t width = static_cast<std::int32_t>(product);
    const double fraction = product - width;
    if (fraction > 0 && fraction >= 0.4999999)
        ++width;
    else if (fraction < 0 && fraction <= -0.4999999)
        --width;
    return width;
}
