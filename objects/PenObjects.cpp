#include "objects/PenObjects.h"

#include "objects/RecordPack.h"

LLIST PEN_OBJECT::Save()
{
    LLIST records = OBJ_TEXTINFO::Save();
    records.Concat(PackPen(pen_));
    return records;
}

std::int32_t PEN_OBJECT::Load(LLIST records)
{
    OBJ_TEXTINFO::Load(records);
    pen_ = UnpackPen(records);
    return 0;
}

std::int32_t PEN_OBJECT::QueryPen(PenStyle* out)
{
    if (out)
        *out = *GetPen();
    return 1;
}

std::int32_t PEN_OBJECT::ApplyPen(const PenStyle* pen)
{
    if (pen)
        *GetPen() = *pen;
    return 1;
}

PEN_OBJECT& PEN_OBJECT::Assign(const PEN_OBJECT& other)
{
    SetPen(*other.GetPen());
    AssignTextInfo(other);
    return *this;
}

LLIST PEN_AND_BRUSH_OBJECT::Save()
{
    LLIST records = PEN_OBJECT::Save();
    records.Concat(PackBrush(brush_));
    return records;
}

std::int32_t PEN_AND_BRUSH_OBJECT::Load(LLIST records)
{
    PEN_OBJECT::Load(records);
    brush_ = UnpackBrush(records);
    return 0;
}

std::int32_t PEN_AND_BRUSH_OBJECT::QueryBrush(BrushStyle* out)
{
    if (out)
        *out = *GetBrush();
    return 1;
}

std::int32_t PEN_AND_BRUSH_OBJECT::ApplyBrush(const BrushStyle* brush)
{
    if (brush)
        *GetBrush() = *brush;
    return 1;
}

void PEN_AND_BRUSH_OBJECT::AssignPenAndBrush(const PEN_AND_BRUSH_OBJECT& other)
{
    const BrushStyle* theirs = other.GetBrush();
    const auto colourWord = static_cast<std::int32_t>(theirs->red | theirs->green << 8 | theirs->blue << 16 | theirs->padding << 24);
    SetBrush(colourWord, theirs->filled);
    Assign(other);
}

std::int32_t PEN_AND_BRUSH_OBJECT::SetBrush(std::int32_t colourWord, std::int32_t filled)
{
    const auto word = static_cast<std::uint32_t>(colourWord);
    brush_.red = static_cast<std::uint8_t>(word);
    brush_.green = static_cast<std::uint8_t>(word >> 8);
    brush_.blue = static_cast<std::uint8_t>(word >> 16);
    brush_.padding = static_cast<std::uint8_t>(word >> 24);
    brush_.filled = filled;
    return 0;
}
