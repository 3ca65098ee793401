// What an owner asks of its labels beyond what every drawing object does;
// the text label class implements it.
#pragma once

#include <cstdint>

class OBJ_TEXTINFO;

class LabelLink {
public:
    virtual ~LabelLink() = default;
    virtual void SetOwner(OBJ_TEXTINFO* owner, std::int32_t ordinal) = 0;
    virtual void SetKind(std::int32_t kind) = 0;
    // Copies ordinal, kind, texts and style; not the owner.
    virtual void AssignLabel(const LabelLink& other) = 0;
};
