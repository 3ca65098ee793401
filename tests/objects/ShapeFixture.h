// The context of the shape tests: the text tests' renderer, settings and
// store.
#pragma once

#include <string>
#include <vector>

#include "formats/DesktopBlock.h"
#include "geometry/StringConversions.h"
#include "objects/RecordPack.h"
#include "tests/objects/TextFixture.h"

// The text tests' world (one world unit per pixel), dimensions at 2
// decimals without trailing zeros.
struct ShapeWorld : TextWorld {
    ShapeWorld()
    {
        settings.decimalPlaces = 2;
        settings.stripTrailingZeros = 1;
        // Only what the objects draw counts.
        screen.rectangles.clear();
        screen.polylines.clear();
    }

    // A new object of the class, attached (default style, labels, handles).
    template <class Shape>
    Shape& Make()
    {
        objects.push_back(std::make_unique<Shape>());
        objects.back()->Attach(&component, &members);
        return static_cast<Shape&>(*objects.back());
    }

    // The objects go before the store that holds their labels.
    std::vector<std::unique_ptr<DRAWABLE_OBJECT>> objects;
};

// The text of the label of that kind, or "(none)".
inline std::u16string LabelText(const OBJ_TEXTINFO& owner, std::int32_t kind)
{
    auto* label = dynamic_cast<TEXT_INFO*>(owner.FindLabel(kind));
    return label ? label->GetTextObject()->GetText() : u"(none)";
}

// The record types of a list, a mark counted as 100 + its value.
inline std::vector<std::int32_t> RecordTypes(LLIST records)
{
    std::vector<std::int32_t> out;
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* r = static_cast<const StorageRecord*>(item);
        out.push_back(r->type == RecordType::Mark ? 100 + ReadRecordInt32(*r, 0) : r->type);
    }
    return out;
}
