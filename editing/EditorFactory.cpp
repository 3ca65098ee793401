/*
 * Turns an editor kind number into a new editor through a table that pairs each kind with a maker
 * and, for some, a function that hands over starting data. Make only builds the bare editor; the
 * caller passes the data afterwards through the takeData of the same Entry. The factory keeps no
 * pointer to what it makes.
 */
#include "editing/EditorFactory.h"

#include <iostream>
#include <string>
#include <utility>

#include "data/AreaDefinition.h"
#include "editing/AreaEdit.h"
#include "editing/CircleEdit.h"
#include "editing/DefaultFocus.h"
#include "editing/FreeformCreator.h"
#include "editing/IconEdit.h"
#include "editing/LineEdit.h"
#include "editing/ObjectEditor.h"
#include "editing/PolyEdit.h"
#include "editing/RectangleEdit.h"
#include "editing/TextEdit.h"
#include "formats/DesktopBlock.h"

// A row's position is its kind number, so the order must match the numbers callers use:
// DEFAULT_FOCUS is 0 and ICON_EDIT is 9. An empty takeData throws when called, so it has to be
// tested first.
EditorFactory::EditorFactory()
{
    // Each kind's editor, and how it takes what it edits before it starts.
    table_ = {{
        {"DEFAULT_FOCUS", [] { return new DEFAULT_FOCUS; }, {}},
        {"TEXT_EDIT", [] { return new TEXT_EDIT; }, {}},
        {"LINE_EDIT", [] { return new LINE_EDIT; }, {}},
        {"ARC_EDIT", [] { return new ARC_EDIT; }, {}},
        {"RECTANGLE_EDIT", [] { return new RECTANGLE_EDIT; }, {}},
        {"CIRCLE_EDIT", [] { return new CIRCLE_EDIT; }, {}},
        {"POLY_EDIT", [] { return new POLY_EDIT; }, {}},
        {"AREA_EDIT", [] { return new AREA_EDIT; },
            [](OBJECT_EDITOR& editor, void* definition) {
                // Nothing checks the void pointer: it must be non-null and lead to an
                // AreaDefinition, and the editor must come from this row's maker.
                static_cast<AREA_EDIT&>(editor).SetDefinition(*static_cast<const AreaDefinition*>(definition));
            }},
        {"FREEFORM_CREATOR", [] { return new FREEFORM_CREATOR; }, {}},
        {"ICON_EDIT", [] { return new ICON_EDIT; },
            [](OBJECT_EDITOR& editor, void* block) {
                static_cast<ICON_EDIT&>(editor).SetSymbol(*static_cast<const VNF_OBJECT_TG_BLOCK_OBJECT*>(block));
            }},
    }};
}

// The pointer leads into the table itself, so a later SetEntry for that kind changes what it
// shows.
const EditorKindEntry* EditorFactory::Entry(std::uint32_t kind) const
{
    return kind < KindCount ? &table_[kind] : nullptr;
}

void EditorFactory::SetEntry(std::uint32_t kind, EditorKindEntry entry)
{
    if (kind < KindCount)
        table_[kind] = std::move(entry);
}

// A kind outside the table gives null silently; a row without a maker is also reported.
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
