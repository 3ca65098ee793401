/*
 * Puts one font on top of a selectable object. Save appends the font record after the base class's
 * records, and Load hands the records to the base first and then unpacks the font.
 */
#include "objects/FontObject.h"

#include "objects/RecordPack.h"

LLIST FONT_OBJECT::Save()
{
    LLIST records = SELECTABLE_OBJECT::Save();
    records.Concat(PackFont(font_));
    return records;
}

std::int32_t FONT_OBJECT::Load(LLIST records)
{
    SELECTABLE_OBJECT::Load(records);
    UnpackFont(records, font_);
    return 0;
}

std::int32_t FONT_OBJECT::QueryFont(FontRecord* out)
{
    if (out)
        *out = *GetFont();
    return 1;
}

std::int32_t FONT_OBJECT::ApplyFont(const FontRecord* font)
{
    if (font)
        *GetFont() = *font;
    return 1;
}

void FONT_OBJECT::AssignFont(const FONT_OBJECT& other)
{
    SetFont(*other.GetFont());
    AssignSelectable(other);
}
