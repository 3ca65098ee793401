// The definition of one area code as every area keeps it: a fixed 456-byte
// record, copied whole by the area-definition dialogs and stored byte for
// byte by the area records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "styles/StyleRecords.h"

// Flags are bytes, not bool: the record is read back byte for byte from
// files, and a stored byte other than 0 or 1 must stay a valid value.
struct AreaDefinition {
    static constexpr std::size_t TextUnits = 32;

    char16_t code[TextUnits] = {};
    char16_t name[TextUnits] = {};
    char16_t description[TextUnits] = {};
    std::uint8_t padding0[4] = {};
    // The table's line-style code: 0 or 1000 + code.
    std::int32_t lineStyleCode = 0;
    // The table's line width as the table holds it.
    double lineWidth = 0.0;
    double value2 = 0.0;
    double factor = 0.0;
    std::uint8_t positive = 0;
    std::uint8_t autoSubtract = 0;
    std::uint8_t postName = 0;
    std::uint8_t postAreaCalc = 0;
    std::uint8_t flag4 = 0;
    std::uint8_t padding1[7] = {};
    std::uint8_t useDefaultStyles = 0;
    std::uint8_t padding2[3] = {};
    FontRecord dimensionFont;
    FontRecord labelFont;
    PenStyle linePen;
    // A filled word of 1000 or more is a pattern code.
    BrushStyle fillBrush;
    std::uint8_t padding3[4] = {};
    std::int32_t postCode = 0;
    std::uint8_t dimensionsLineColour = 0;
    std::uint8_t labelsLineColour = 0;
    std::uint8_t padding4[2] = {};

    // The bytes that the conversions with the area-code table fill and read.
    static constexpr std::size_t ConvertedBytes = 448;
};
static_assert(sizeof(AreaDefinition) == 456);
static_assert(std::is_trivially_copyable_v<AreaDefinition> && std::is_standard_layout_v<AreaDefinition>);
static_assert(offsetof(AreaDefinition, name) == 64 && offsetof(AreaDefinition, description) == 128);
static_assert(offsetof(AreaDefinition, lineStyleCode) == 196 && offsetof(AreaDefinition, lineWidth) == 200);
static_assert(offsetof(AreaDefinition, value2) == 208 && offsetof(AreaDefinition, factor) == 216);
static_assert(offsetof(AreaDefinition, positive) == 224 && offsetof(AreaDefinition, flag4) == 228);
static_assert(offsetof(AreaDefinition, useDefaultStyles) == 236);
static_assert(offsetof(AreaDefinition, dimensionFont) == 240 && offsetof(AreaDefinition, labelFont) == 332);
static_assert(offsetof(AreaDefinition, linePen) == 424 && offsetof(AreaDefinition, fillBrush) == 436);
static_assert(offsetof(AreaDefinition, postCode) == AreaDefinition::ConvertedBytes);
static_assert(offsetof(AreaDefinition, dimensionsLineColour) == 452);
static_assert(offsetof(AreaDefinition, labelsLineColour) == 453);

// A text field of the record: at most 31 units, so that the terminator
// always fits inside the field; the rest of the field is zeroed.
void SetDefinitionText(char16_t (&field)[AreaDefinition::TextUnits], std::u16string_view text);
// The text of a field up to its terminator, never beyond the field.
std::u16string DefinitionText(const char16_t (&field)[AreaDefinition::TextUnits]);

// The font of size and name labels when a definition is built afresh:
// height -11, weight 400, "Tahoma".
FontRecord DefaultLabelFont();

// Zero-fills the converted bytes; postCode and the line-colour flags stay.
void ClearConvertedFields(AreaDefinition& definition);

// The sign mode of a table or desktop record: 1 positive, 0 neither, 2 both
// positive and subtracted; other values leave the flags unchanged.
void ApplyShading(AreaDefinition& definition, std::uint8_t shading);
std::uint8_t ShadingOf(const AreaDefinition& definition);

// Pixel width of a table line width: lineWidth x 6, rounded away from zero
// from a fraction of 0.4999999 on.
std::int32_t LineWidthToPixels(double lineWidth);
