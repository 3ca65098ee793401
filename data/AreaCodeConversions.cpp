/*
 * Copies an area-code definition field by field between a table member, the fixed-size record and
 * a desktop area object, with the record on one side of each conversion. Text changes between
 * narrow and wide on the way, and colours, fills, line types and line styles pass through the code
 * lookups. The sign mode is one number outside the record and two flags inside it, translated by
 * ApplyShading and ShadingOf. The conversions are not exact inverses: the pen width is rounded to
 * whole pixels, and colours outside the lookup table come back as code 0.
 */
#include "data/AreaCodeConversions.h"

#include "data/AreaCodeTables.h"
#include "geometry/StringConversions.h"

namespace {

// Fill colour codes 9000 to 9066 carry a colour index instead of a colour.
bool IsIndexedFill(int colourCode)
{
    return colourCode >= 9000 && colourCode <= 9066;
}

void SetNarrowText(char16_t (&field)[AreaDefinition::TextUnits], const std::string& text)
{
    std::u16string wide;
    NarrowToWide(wide, text);
    SetDefinitionText(field, wide);
}

std::string NarrowText(const char16_t (&field)[AreaDefinition::TextUnits])
{
    const std::u16string wide = DefinitionText(field);
    std::string narrow;
    WideToNarrow(narrow, wide.data(), static_cast<std::int32_t>(wide.size()));
    return narrow;
}

} // namespace

void AreaCodeToRecord(const VNFILE_DAT_MEMBER& member, AreaDefinition& out)
{
    SetNarrowText(out.code, member.code.text);
    SetNarrowText(out.name, member.name.Text());
    SetNarrowText(out.description, member.description.Text());
    out.lineStyleCode = LineStyleCodeToRecord(member.lineStyleCode);
    out.lineWidth = member.lineWidth;
    out.value2 = member.value2;
    out.factor = member.factor;
    // A shading above 2 leaves both flags as they were: the old ones on a record in use, zero on
    // one just cleared.
    ApplyShading(out, member.shading);
    out.postName = member.showLabel3 != 0;
    out.postAreaCalc = member.showLabel2 != 0;
    out.flag4 = member.flag4 != 0;
    out.linePen.SetColour(ColorFromIndex(member.colourA));
    out.linePen.style = LineTypeFromName(member.lineType.Text());
    // The pen gets the rounded pixel width while lineWidth above keeps the exact value.
    out.linePen.width = LineWidthToPixels(member.lineWidth);
    out.fillBrush.SetColour(ColorFromIndex(member.colourB));
    out.fillBrush.filled = FillCodeToRecord(member.colourCode);
}

bool AreaCodeToRecordFull(const VNFILE_DAT_MEMBER* member, AreaDefinition* out)
{
    if (!member || !out)
        return false;
    // Clearing comes first because the cleared range includes both fonts and the pen and brush,
    // which the next steps fill.
    ClearConvertedFields(*out);
    out->dimensionFont = DefaultLabelFont();
    out->labelFont = DefaultLabelFont();
    AreaCodeToRecord(*member, *out);
    return true;
}

bool RecordToAreaCode(const AreaDefinition* record, VNFILE_DAT_MEMBER* out)
{
    if (!record || !out)
        return false;
    out->code.text = NarrowText(record->code);
    out->factor = record->factor;
    out->shading = ShadingOf(*record);
    // The short fields cut to what they keep, so the length byte matches the text.
    out->name.Set(NarrowText(record->name));
    out->description.Set(NarrowText(record->description));
    // Derived from the pen, not from the record's lineWidth, so a changed pen is what gets stored.
    // Rounding shows: 0.25 becomes 1.5, then 2 pixels, and returns as 0.333.
    out->lineWidth = record->linePen.width / 6.0;
    out->value2 = record->value2;
    out->lineType.Set(LineTypeName(record->linePen.style));
    out->colourCode = FillCodeFromRecord(record->fillBrush.filled);
    // The cast cannot lose anything, since the largest code in the lookup table is 9007.
    out->colourA = static_cast<std::int16_t>(ColorToCode(record->linePen.Colour()));
    out->colourB = static_cast<std::int16_t>(ColorToCode(record->fillBrush.Colour()));
    out->showLabel3 = record->postName;
    out->showLabel2 = record->postAreaCalc;
    out->lineStyleCode = LineStyleCodeFromRecord(record->lineStyleCode);
    out->flag4 = record->flag4;
    return true;
}

void AreaToRecord(AreaDefinition& out, const VNF_AREA_OBJECT& area)
{
    // The line style, line width and pen are not filled from the area, so they stay zero after
    // this.
    ClearConvertedFields(out);
    SetNarrowText(out.code, area.code.text);
    SetNarrowText(out.name, area.name.text);
    SetNarrowText(out.description, area.description.text);
    out.postName = area.label3Index != 0;
    out.postAreaCalc = area.label2Index != 0;
    out.factor = area.factor;
    ApplyShading(out, area.shading);
    out.dimensionFont = DefaultLabelFont();
    out.labelFont = DefaultLabelFont();
    out.fillBrush.filled = FillCodeToRecord(area.colourCode);
    const auto colour = static_cast<COLORREF>(area.colour);
    // The fill code decides how the colour number is read: with fill code 9001 a colour of 5 is an
    // index and gives blue, with fill code 6 the same number is taken as the colour value itself.
    out.fillBrush.SetColour(IsIndexedFill(static_cast<std::uint16_t>(area.colourCode)) ? ColorFromIndex(area.colour)
                                                                                        : colour);
}

void RecordToArea(VNF_AREA_OBJECT& out, const AreaDefinition& record)
{
    out.code.text = NarrowText(record.code);
    out.name.text = NarrowText(record.name);
    out.description.text = NarrowText(record.description);
    out.factor = record.factor;
    out.shading = ShadingOf(record);
    out.colourCode = FillCodeFromRecord(record.fillBrush.filled);
    // Tests the fill code stored just above, so that line must run first. A filled word of 10001
    // gives 9001, and the colour is then written as an index.
    out.colour = IsIndexedFill(out.colourCode) ? ColorToCode(record.fillBrush.Colour())
                                               : static_cast<std::int32_t>(record.fillBrush.Colour());
}
