// What the area-definition sheet edits. The caller fills it from the
// document before the sheet opens and reads it back after the sheet closed
// accepted; the sheet never touches the document. A value: a nested sheet
// of sub-categories works on a copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/AreaAttributeMap.h"
#include "data/AreaDefinition.h"
#include "formats/DesktopAreaCodeTable.h"

class AREA_CONTAINER;
class AREADEFINETABLE;
class SKETCH_SETTINGS;

class AreaDefinitionModel {
public:
    using Definitions = std::vector<VNFILE_DAT_MEMBER>;

    // Copies of the three; the definition zero-filled, no area edited.
    AreaDefinitionModel(Definitions levelDefinitions, const AreaAttributeMap& attributes,
                        std::vector<AREA_CONTAINER*> areas);

    // The result when the sheet is accepted.
    AreaDefinition definition{};
    // The whole area-code tree, and the level the Define page lists.
    Definitions allDefinitions;
    Definitions levelDefinitions;
    // The per-device display styles by code; the Display page edits this
    // copy and saves it to the attribute file.
    AreaAttributeMap attributes;
    // The drawing's areas that are no poly-lines, on every page; not owned.
    std::vector<AREA_CONTAINER*> areas;
    const SKETCH_SETTINGS* settings = nullptr;
    // The sheet starts from this definition when set; not owned.
    const AreaDefinition* initialDefinition = nullptr;
    // A nested sheet lists the sub-categories of parentCode and offers "Back".
    bool isSubCategoryLevel = false;
    std::string parentCode;
    bool backPressed = false;
    // -1 for a new area.
    std::int32_t editedAreaId = -1;
    // The area this one is subtracted from; null for none. Not owned.
    AREA_CONTAINER* subtractFrom = nullptr;
    // Where "save this linestyle as the default" writes; not owned.
    AREADEFINETABLE* definitionTable = nullptr;
};
