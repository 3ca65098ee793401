// The level of selectable objects that have a font and no labels.
#pragma once

#include <cstdint>

#include "objects/SelectableObject.h"

class FONT_OBJECT : public SELECTABLE_OBJECT {
public:
    LLIST Save() override;
    std::int32_t Load(LLIST records) override;
    std::int32_t QueryFont(FontRecord* out) override;
    std::int32_t ApplyFont(const FontRecord* font) override;

    // The other's font, then its page and unit.
    virtual void AssignFont(const FONT_OBJECT& other);
    virtual void SetFont(FontRecord font) { font_ = font; }
    virtual FontRecord* GetFont() { return &font_; }
    const FontRecord* GetFont() const { return &font_; }

protected:
    FONT_OBJECT() = default;

private:
    FontRecord font_;
};
