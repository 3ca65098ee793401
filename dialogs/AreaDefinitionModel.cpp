/*
 * Moves in the two lists taken by value and copies the attribute map; the area pointers still
 * refer to the caller's objects.
 */
#include "dialogs/AreaDefinitionModel.h"

#include <utility>

AreaDefinitionModel::AreaDefinitionModel(Definitions levelDefinitions, const AreaAttributeMap& attributes,
                                         std::vector<AREA_CONTAINER*> areas)
    : levelDefinitions(std::move(levelDefinitions)), attributes(attributes), areas(std::move(areas))
{
}
