#include "editing/EditorFactory.h"

#include <iostream>
#include <string>
#include <utility>

#include "document/AreaDefinition.h"
#include "editing/AreaEdit.h"
#include "editing/DefaultFocus.h"
#include "editing/ObjectEditor.h"
#include "editing/TextEdit.h"

EditorFactory::EditorFactory()
{
    // The editors come with their own tools; until then their kinds are
    // refused.
    table_ = {{
        {"DEFAULT_FOCUS", [] { return new DEFAULT_FOCUS; }, {}},
        {"TEXT_EDIT", [] { return new TEXT_EDIT; }, {}},
        {"LINE_EDIT", {}, {}},
        {"ARC_EDIT", {}, {}},
        {"RECTANGLE_EDIT", {}, {}},
        {"CIRCLE_EDIT", {}, {}},
        {"POLY_EDIT", {}, {}},
        {"AREA_EDIT", [] { return new AREA_EDIT; },
            [](OBJECT_EDITOR& editor, void* definition) {
                static_cast<AREA_EDIT&>(editor).SetDefinition(*static_cast<const AreaDefinition*>(definition));
            }},
        {"FREEFORM_CREATOR", {}, {}},
        {"ICON_EDIT", {}, {}},
    }};
}

const EditorKindEntry* EditorFactory::Entry(std::uint32_t kind) const
{
    return kind < KindCount ? &table_[kind] : nullptr;
}

void EditorFactory::SetEntry(std::uint32_t kind, EditorKindEntry entry)
{
    if (kind < KindCount)
        table_[kind] = std::move(entry);
}

OBJECT_EDITOR* EditorFactory::Make(std::uint32_t kind) const
{
    const EditorKindEntry* entry = Entry(kind);
    if (!entry)
        return nullptr;
    if (!entry->make) {
        std::cerr << "Velumar: the editor " << std::string(entry->className) << " (kind " << kind
                  << ") is not available.\n";
        return nullptr;
    }
    return entry->make();
}
