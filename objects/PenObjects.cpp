/*
 * Gives labelled objects a pen, and a second level a brush as well, with their defaults, records
 * and desktop colour and line type. Each Save appends its own style after the base class's
 * records, and each Load unpacks in that order, so the two must change together. A pen given to
 * ShowWithPen is held apart from pen_, which is the one saved and exported.
 */
#include "objects/PenObjects.h"

#include "data/AreaCodeTables.h"
#include "data/SketchSettings.h"
#include "formats/DesktopEntity.h"
#include "geometry/Numeric.h"
#include "objects/RecordPack.h"
#include "objects/TextLabel.h"

void PEN_OBJECT::ApplyDefaultStyle()
{
    // Without settings the pen stays as it is.
    if (const SKETCH_SETTINGS* settings = Settings())
        pen_ = settings->freeFormPen;
}

TEXT_INFO* PEN_OBJECT::ShowLengthLabel(std::int32_t kind, double length)
{
    // The cast gives null both for a missing label and for one of another class, and callers rely
    // on that null to skip placing it.
    auto* label = dynamic_cast<TEXT_INFO*>(FindLabel(kind));
    if (label)
        label->SetMeasureText(DisplayLength(length, GetUnit()));
    return label;
}

void PEN_OBJECT::ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels)
{
    ImportDesktopLabels(labels);
    const COLORREF colour = ColorFromIndex(entity.common.colourCode);
    // A COLORREF keeps red in its lowest byte, then green, then blue: 0x007FFF splits into red
    // 255, green 127, blue 0.
    pen_.red = static_cast<std::uint8_t>(colour);
    pen_.green = static_cast<std::uint8_t>(colour >> 8);
    pen_.blue = static_cast<std::uint8_t>(colour >> 16);
    pen_.style = LineTypeFromName(entity.common.lineTypeName.Text());
}

void PEN_OBJECT::ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels)
{
    ExportDesktopLabels(labels);
    ExportDesktopPen(entity);
}

void PEN_OBJECT::ExportDesktopPen(VNF_OBJECT_TG_ENTITY_OBJECT& entity)
{
    // The reverse of the split on import: red 255, green 127 and blue 0 give 255 + 127 * 256 =
    // 32767, which is 0x007FFF.
    entity.common.colourCode = ColorToCode(static_cast<COLORREF>(pen_.red + pen_.green * 256 + pen_.blue * 65536));
    entity.common.lineTypeName.Set(LineTypeName(pen_.style));
}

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

void PEN_OBJECT::ShowWithPen(const PenStyle* pen)
{
    // Null ends the override, and pen_ is untouched either way.
    if (pen)
        shownPen_ = *pen;
    else
        shownPen_.reset();
}

PEN_OBJECT& PEN_OBJECT::Assign(const PEN_OBJECT& other)
{
    // Copies the other object's own pen; a pen it is being shown with for the moment is not
    // carried over.
    SetPen(*other.GetPen());
    AssignTextInfo(other);
    return *this;
}

void PEN_AND_BRUSH_OBJECT::ApplyDefaultStyle()
{
    if (const SKETCH_SETTINGS* settings = Settings()) {
        SetPen(settings->freeFormPen);
        brush_ = settings->defaultBrush;
    }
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
    // Packs the four bytes in the layout SetBrush takes apart, padding included: red 1, green 2,
    // blue 3 and padding 4 make 0x04030201.
    const auto colourWord = static_cast<std::int32_t>(theirs->red | theirs->green << 8 | theirs->blue << 16 | theirs->padding << 24);
    SetBrush(colourWord, theirs->filled);
    Assign(other);
}

std::int32_t PEN_AND_BRUSH_OBJECT::SetBrush(std::int32_t colourWord, std::int32_t filled)
{
    // A padding byte of 128 or more makes the signed word negative, so the bytes are shifted out
    // of an unsigned copy.
    const auto word = static_cast<std::uint32_t>(colourWord);
    brush_.red = static_cast<std::uint8_t>(word);
    brush_.green = static_cast<std::uint8_t>(word >> 8);
    brush_.blue = static_cast<std::uint8_t>(word >> 16);
    brush_.padding = static_cast<std::uint8_t>(word >> 24);
    brush_.filled = filled;
    return 0;
}
