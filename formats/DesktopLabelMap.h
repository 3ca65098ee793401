// Label texts on their way between a drawing object and a desktop page:
// keyed by the label's kind (for an outline's sides, by the side's index).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "formats/DesktopText.h"

using DesktopLabelMap = std::map<std::int32_t, VNF_TEXT_OBJECT>;

// The texts an object takes on import, keyed as above, lent by whoever holds
// them (the page being read, or a map) for the time of the import: a label
// text is read once into its label, so copying it on the way is waste.
class DesktopLabelRefs {
public:
    DesktopLabelRefs() = default;
    // Implicit: any map of texts can be lent as it is.
    DesktopLabelRefs(const DesktopLabelMap& labels);

    // A key already there keeps its text, as in a map's emplace.
    void Add(std::int32_t key, const VNF_TEXT_OBJECT& text);
    const VNF_TEXT_OBJECT* Find(std::int32_t key) const;
    // Emptied, its room kept for the next object's texts.
    void Clear() { refs_.clear(); }
    void Reserve(std::size_t count) { refs_.reserve(count); }

private:
    // Sorted by key. An object has a few labels, an outline one per side at
    // most, and texts come in key order: a sorted list beats a tree's nodes.
    std::vector<std::pair<std::int32_t, const VNF_TEXT_OBJECT*>> refs_;
};
