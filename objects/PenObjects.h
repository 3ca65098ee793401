// The style levels of labelled objects: a pen, and a pen with a brush.
#pragma once

#include <cstdint>
#include <optional>

#include "objects/TextInfoObject.h"

class TEXT_INFO;
class VNF_OBJECT_TG_ENTITY_OBJECT;

class PEN_OBJECT : public OBJ_TEXTINFO {
public:
    // The free-form pen of the settings, when there are settings.
    void ApplyDefaultStyle() override;
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    std::int32_t QueryPen(PenStyle* out) override;
    std::int32_t ApplyPen(const PenStyle* pen) override;

    virtual void SetPen(PenStyle pen) { pen_ = pen; }
    virtual PenStyle* GetPen() { return &pen_; }
    const PenStyle* GetPen() const { return &pen_; }
    // A pen the object is drawn with for a while in place of its own (the
    // red of an object being placed): shown only, never stored or copied.
    // Null gives the object its own pen back.
    void ShowWithPen(const PenStyle* pen);
    // The pen the object is drawn with.
    const PenStyle& ShownPen() const { return shownPen_ ? *shownPen_ : pen_; }
    // Labels from the map, colour and line type from the entity; the pen's
    // width stays.
    virtual void ImportDesktop(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const DesktopLabelRefs& labels);
    // The shown labels into the map, the pen into the entity.
    virtual void ExportDesktop(VNF_OBJECT_TG_ENTITY_OBJECT& entity, DesktopLabelMap& labels);
    // The pen's colour code and line-type name.
    virtual void ExportDesktopPen(VNF_OBJECT_TG_ENTITY_OBJECT& entity);

    // The other's pen, then its labels, page and unit.
    PEN_OBJECT& Assign(const PEN_OBJECT& other);

protected:
    PEN_OBJECT() = default;
    // The label of the kind showing the length in the unit shown; null,
    // and nothing changed, when there is none.
    TEXT_INFO* ShowLengthLabel(std::int32_t kind, double length);

private:
    PenStyle pen_;
    std::optional<PenStyle> shownPen_;
};

class PEN_AND_BRUSH_OBJECT : public PEN_OBJECT {
public:
    // The free-form pen and the default fill of the settings.
    void ApplyDefaultStyle() override;
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    std::int32_t QueryBrush(BrushStyle* out) override;
    std::int32_t ApplyBrush(const BrushStyle* brush) override;

    // The other's brush, then the pen level's copy.
    virtual void AssignPenAndBrush(const PEN_AND_BRUSH_OBJECT& other);
    // Both words of the brush: the colour bytes as one word, and the fill.
    virtual std::int32_t SetBrush(std::int32_t colourWord, std::int32_t filled);
    virtual BrushStyle* GetBrush() { return &brush_; }
    const BrushStyle* GetBrush() const { return &brush_; }

protected:
    PEN_AND_BRUSH_OBJECT() = default;

private:
    BrushStyle brush_;
};
