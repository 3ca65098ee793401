// What the options dialog lists of a layout, so that it needs no layout
// objects.
#pragma once

#include <string>

class KeyboardSummary {
public:
    KeyboardSummary() = default;
    KeyboardSummary(std::u16string layoutName, bool canRecolour) : name(std::move(layoutName)), recolourable(canRecolour)
    {
    }
    KeyboardSummary(const KeyboardSummary&) = default;
    KeyboardSummary& operator=(const KeyboardSummary&) = default;
    virtual ~KeyboardSummary() = default;

    virtual void Assign(const KeyboardSummary& other)
    {
        name = other.name;
        recolourable = other.recolourable;
    }

    std::u16string name;
    bool recolourable = false;
};
